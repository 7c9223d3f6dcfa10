// devedu crash-report demo: real faults inside guarded blocks, each written
// up by the crash-report filter, and the reports it wrote.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "devedu/diagnostics.h"
#include "devedu/host.h"
#include "tools/command.h"
#include "tools/file_io.h"
#include "tools/file_system.h"
#include "tools/terminal_text.h"

namespace devedu::tool {
namespace {

volatile std::uintptr_t demo_zero = 0;

// The faults, kept out of the sanitizers' reach so that the processor
// itself faults.
[[gnu::noinline]] __attribute__((no_sanitize("address", "undefined"))) void WriteThroughNull() {
  *reinterpret_cast<volatile int*>(demo_zero) = 1;
}

[[gnu::noinline]] __attribute__((no_sanitize("undefined"))) void DivideByZero() {
  volatile int dividend = 7;
  volatile int divisor = static_cast<int>(demo_zero);
  dividend = dividend / divisor;
}

// An abort is no fault a guard takes (the process ends), so the demo's
// third fault is an illegal instruction.
[[gnu::noinline]] void ExecuteIllegalInstruction() {
  if (demo_zero == 0) __builtin_trap();
}

struct Fault {
  const char* what;
  void (*run)();
};

// Makes `folder` the current folder until the end of the scope.
class CurrentFolder {
 public:
  explicit CurrentFolder(const std::filesystem::path& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CurrentFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }
  CurrentFolder(const CurrentFolder&) = delete;
  CurrentFolder& operator=(const CurrentFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(std::istreambuf_iterator<char>(in), {});
  std::erase(bytes, '\r');
  return bytes;
}

// Each fault runs guarded in this process with the crash-report filter,
// which writes crash_log.txt into a temporary folder and shows its box.
int RunDemo(Arguments& args, std::ostream& out) {
  args.Positionals(0, 0);
  const Fault faults[] = {{"write through a null pointer", WriteThroughNull},
                          {"integer divide by zero", DivideByZero},
                          {"illegal instruction", ExecuteIllegalInstruction}};
  std::filesystem::path folder = PathOf(MakeTemporaryFolder("devedu-crash-"));
  TitledMessageBoxHandler previous =
      SetTitledMessageBoxHandler([&out](std::string_view title, std::string_view text) {
        out << "message box \"" << ToTerminalText(title, "the box title")
            << "\": " << ToTerminalText(text, "the box text") << "\n";
        return IDOK;
      });
  bool all_reported = true;
  {
    CurrentFolder current(folder);
    for (const Fault& fault : faults) {
      out << "== " << fault.what << " ==\n";
      std::filesystem::remove("crash_log.txt");
      bool returned = RunGuarded(fault.run, TQ_UT_ShowExceptionMessageFromUnhandledException);
      std::string report = ReadText("crash_log.txt");
      all_reported = all_reported && !returned && !report.empty();
      out << "guarded block returned " << (returned ? "normally" : "after the fault") << "\n"
          << ToTerminalText(report, "crash_log.txt");
    }
  }
  SetTitledMessageBoxHandler(std::move(previous));
  std::filesystem::remove_all(folder);
  if (!all_reported) throw Failure("a fault was not reported");
  return 0;
}

constexpr Verb kCrashReportVerbs[] = {
    {"demo", "",
     "fault inside guarded blocks (null write, divide by zero, illegal instruction) and show the "
     "crash report each one wrote",
     RunDemo},
};

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(Command,
                     (devedu::tool::Command{"crash-report", "",
                                            "crash reports of faults caught in guarded blocks",
                                            nullptr, devedu::tool::kCrashReportVerbs}))
