// devedu monitors: the display monitors the library sees, with their
// rectangles and work areas, and the virtual desktop that holds them.
#include <ostream>
#include <string>

#include "devedu/winint.h"
#include "tools/command.h"

namespace devedu::tool {
namespace {

std::string Describe(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + " - " +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom) + " (" +
         std::to_string(rect.Width()) + " x " + std::to_string(rect.Height()) + ")";
}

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
      << "  rectangle: " << Describe(rect) << "\n"
      << "  work area: " << Describe(work) << "\n";
}

int Run(Arguments& args, std::ostream& out) {
  args.Positionals(0, 0);
  CMonitors monitors;
  for (int i = 0; i < monitors.GetCount(); ++i) Print(i, monitors.GetMonitor(i), out);
  RECT desktop;
  CMonitors::GetVirtualDesktopRect(&desktop);
  out << "virtual desktop: " << Describe(desktop) << "\n";
  return 0;
}

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(Command, (devedu::tool::Command{
                                  "monitors", "",
                                  "the display monitors with their rectangles and work areas",
                                  devedu::tool::Run}))
