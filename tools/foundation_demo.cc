// Demo section: the module settings and a daily debug log.
#include <fstream>
#include <sstream>

#include "devedu/host.h"
#include "devedu/tq_ut.h"
#include "tools/command.h"
#include "tools/demo_window.h"
#include "tools/file_system.h"

namespace devedu::tool {
namespace {

void ShowFoundation(const std::string& folder, std::ostream& out) {
  char module_path[260];
  // module_path is printed twice: once alone, and once with _system.dat appended straight after
  // it.
  TQ_UT_GetModulePath(module_path);
  out << "The library reads its log level from [System] LogLevel= in _system.dat beside\n"
      << "the program (0 when missing) and keeps 8-bit text in an ANSI code page.\n"
      << "program folder:       " << TextFromLibrary(module_path) << "\n"
      << "settings file:        " << TextFromLibrary(module_path) << "_system.dat\n"
      << "32-bit on 64-bit:     " << (TQ_UT_Is64BitOS() ? "yes" : "no") << "\n"
      << "ANSI code page:       " << devedu::GetAnsiCodePage() << " (Korean)\n";

  // The log is opened inside `folder`, whose name is passed in the library's form.
  TQ_UT_OpenLog(LibraryFileName(folder).c_str());
  TQ_UT_LogS(0, "demo: a text line at level 0");
  TQ_UT_Log(0, "demo: %d formatted values, pi=%.4f\n", 2, 3.14159);
  TQ_UT_LogS(9, "demo: a level-9 line, filtered out unless LogLevel >= 9");
  // A window that answers message + wparam, to show a logged send.
  HWND window = CreateDemoWindow();
  LRESULT answer =
      window ? TQ_UT_SendMessageLog(0, "demo", "ShowFoundation", __LINE__, window, 0x400, 7, 0) : 0;
  // DestroyDemoWindow is called even with a null window; the backend without a window layer
  // ignores it.
  DestroyDemoWindow(window);
  TQ_UT_CloseLog();

  std::vector<std::string> logs;
  // Found names come back in the library's form, which is why each is passed through
  // TextFromLibrary below.
  TQ_UT_SearchFile(logs, LibraryFileName(folder), "log", false);
  if (window) {
    out << "message 0x400 with wparam 7 sent through the log, answered " << answer
        << " (0x400 + 7)\n";
  } else {
    out << "message sent through the log: " << kNoWindowLayer << "\n";
  }
  for (const std::string& found : logs) {
    const std::string path = TextFromLibrary(found);
    out << "debug log (its level-9 line only with LogLevel >= 9):\n  " << path << "\n";
    // PathOf opens the file without going through a narrow code page.
    std::ifstream in(PathOf(path), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string shown = text.str();
    std::erase(shown, '\r');
    // For an all-newline log, find_first_not_of gives npos; min clamps it to the size, so substr
    // yields an empty string.
    out << shown.substr(std::min(shown.size(), shown.find_first_not_of('\n')));
  }
}

}  // namespace
}  // namespace devedu::tool

// Registers this section with the number 10 and the printer ShowFoundation.
DEVEDU_TOOL_REGISTER(DemoSection, (devedu::tool::DemoSection{10, "Settings and debug log",
                                                             devedu::tool::ShowFoundation}))
