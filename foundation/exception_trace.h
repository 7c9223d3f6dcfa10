// The walk behind the crash-report functions: the exception code of a fault
// and the texts of its stack frames, and the process-wide record of the last
// walk.
#ifndef DEVEDU_FOUNDATION_EXCEPTION_TRACE_H_
#define DEVEDU_FOUNDATION_EXCEPTION_TRACE_H_

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "devedu/exception.h"
#include "devedu/types.h"
#include "framework/debug/symbolizer.h"

namespace devedu::foundation {

constexpr size_t kMaxTraceFrames = 10;
constexpr size_t kMaxFunctionText = 2000;

struct StackFrameEntry {
  std::string function;  // empty when nothing names it
  std::string file;      // empty when nothing names it
  int line = 0;          // 0 when there is no line information
};

// The texts of one frame at `pc` whose caller continues at
// `return_address` (0 when unknown). `pc_is_return_address` tells that `pc`
// itself is a return address, so the call instruction before it is looked
// up. Falls back to the return address's names, then to the hexadecimal
// address, then to nothing.
StackFrameEntry DescribeFrame(framework::Symbolizer& symbols, ULONG_PTR pc,
                              ULONG_PTR return_address, bool pc_is_return_address);

// The machine type "PROCESSOR_ARCHITECTURE" names: "EM64T" and "AMD64" x64,
// "x86" x86; anything else, or null (no such variable), the running
// processor's.
DWORD MachineTypeFromEnvironment(const char* value);

struct Trace {
  DWORD exception_code = 0;
  std::vector<StackFrameEntry> frames;
};

class CExceptionTrace {
 public:
  explicit CExceptionTrace(DWORD machine_type);

  // The code and frames of the fault in `pointers` (null parts: code 0, no
  // frames), named through `symbols`; recorded as the last walk.
  Trace Walk(const EXCEPTION_POINTERS* pointers, framework::Symbolizer& symbols);
  // The same with the symbols of the modules loaded now.
  Trace Walk(const EXCEPTION_POINTERS* pointers);

  // "Exception: <name>\r\n" or "Unknown Exception...\r\n", the separator
  // line, and three lines per frame.
  std::string ReportText(const Trace& trace) const;
  // The header line and the separator line alone, into `out` of `capacity`
  // bytes; the length. Allocates nothing.
  size_t HeaderText(DWORD exception_code, char* out, size_t capacity) const;
  // The three lines of each frame.
  static std::string FrameLines(const Trace& trace);

  DWORD machine_type() const { return machine_type_; }
  // Copies of the last walk's record.
  Trace LastTrace() const;

 private:
  Trace Describe(const EXCEPTION_POINTERS* pointers, framework::Symbolizer* symbols) const;
  void Record(const Trace& trace);

  const std::map<DWORD, const char*> code_names_;
  const DWORD machine_type_;
  mutable std::mutex mutex_;  // guards last_
  Trace last_;
};

// The process-wide trace, built while the library loads.
CExceptionTrace& TheExceptionTrace();

}  // namespace devedu::foundation

#endif  // DEVEDU_FOUNDATION_EXCEPTION_TRACE_H_
