// devedu monitors: the display monitors the library sees, with their
// rectangles and work areas, and the virtual desktop that holds them: the
// display's when DISPLAY names one, else the configured layout.
#include <cstdlib>
#include <ostream>
#include <string>

#include "devedu/present.h"
#include "devedu/winint.h"
#include "tools/command.h"
#include "tools/rect_text.h"

namespace devedu::tool {
namespace {

void Print(int index, const CMonitor& monitor, std::ostream& out) {
  CString name;
  monitor.GetName(name);
  RECT rect;
  RECT work;
  monitor.GetMonitorRect(&rect);
  monitor.GetWorkAreaRect(&work);
  out << "monitor " << index << ": " << name.GetString()
      << (monitor.IsPrimaryMonitor() ? ", primary" : "") << ", " << monitor.GetBitsPerPixel()
      << " bits per pixel\n"
      << "  rectangle: " << DescribeRect(rect) << "\n"
      << "  work area: " << DescribeRect(work) << "\n";
}

int Run(Arguments& args, std::ostream& out) {
  const bool headless = args.TakeFlag("--headless");
  args.Positionals(0, 0);
  // On a display the monitors are the display's; otherwise the library's
  // configured layout.
  const char* display = std::getenv("DISPLAY");
  std::string why;
  if (!headless && display && *display && !StartDisplayPresenter("", &why))
    throw Failure("cannot open the display: " + why);
  CMonitors monitors;
  for (int i = 0; i < monitors.GetCount(); ++i) Print(i, monitors.GetMonitor(i), out);
  RECT desktop;
  CMonitors::GetVirtualDesktopRect(&desktop);
  out << "virtual desktop: " << DescribeRect(desktop) << "\n";
  StopDisplayPresenter();
  return 0;
}

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(Command, (devedu::tool::Command{
                                  "monitors", "[--headless]",
                                  "the monitors of $DISPLAY (or of the configured layout) with "
                                  "their rectangles and work areas",
                                  devedu::tool::Run}))
