// Demo section: the library exception and the report of a guarded fault.
#include <cstdint>
#include <string>

#include "devedu/diagnostics.h"
#include "tools/command.h"

namespace devedu::tool {
namespace {

// volatile keeps the compiler from seeing that the address is zero, so the write is really made
// and faults.
volatile std::uintptr_t null_address = 0;

[[gnu::noinline]] __attribute__((no_sanitize("address", "undefined"))) void FaultForTheDemo() {
  *reinterpret_cast<volatile int*>(null_address) = 1;
}

std::string report;
constexpr size_t kWidth = 100;

// The filter RunGuarded calls: it keeps the report text in `report` and returns
// EXCEPTION_EXECUTE_HANDLER, so the guarded block ends and the program goes on.
DWORD KeepReport(EXCEPTION_POINTERS* pointers) {
  report = TQ_UT_GetMessageFromUnhandledException(pointers);
  return EXCEPTION_EXECUTE_HANDLER;
}

void ShowCrashReport(const std::string&, std::ostream& out) {
  try {
    // The library exception is caught as a pointer; its message is cut to the 64-byte buffer, and
    // Delete releases it.
    TQ_UT_ThrowException("order rejected: limit exceeded");
  } catch (CException* caught) {
    char message[64];
    caught->GetErrorMessage(message, sizeof message);
    out << "caught CTQException:  " << message << "\n";
    caught->Delete();
  }

  bool returned = RunGuarded(FaultForTheDemo, KeepReport);
  out << "guarded null write:   " << (returned ? "no fault" : "caught, the program goes on")
      << "\n";
  // The header, the separator and the innermost frame, each line cut to
  // the demo's width.
  size_t start = 0;
  // At most five lines, split at CR LF.
  for (int line = 0; line < 5 && start < report.size(); ++line) {
    size_t end = report.find("\r\n", start);
    std::string text = report.substr(start, end - start);
    // A 130-character line prints 97 characters plus "...", 100 columns in all.
    out << (text.size() > kWidth ? text.substr(0, kWidth - 3) + "..." : text) << "\n";
    // A last line with no CR LF sets start to the end, which ends the loop.
    start = end == std::string::npos ? report.size() : end + 2;
  }
}

}  // namespace
}  // namespace devedu::tool

// Order 12 places this section early in the demo and names its folder "12".
DEVEDU_TOOL_REGISTER(DemoSection, (devedu::tool::DemoSection{12, "Exceptions and crash reports",
                                                             devedu::tool::ShowCrashReport}))
