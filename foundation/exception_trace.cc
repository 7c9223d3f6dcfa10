/*
 * Turns a fault's EXCEPTION_POINTERS into a Trace: the exception code, then up to ten frame
 * descriptions taken from the captured fault frames. A Symbolizer names each frame, falling back
 * to the caller's names, then to the bare address. Frames are walked only when the trace's machine
 * type matches the running processor. Otherwise just the code is kept. Each Walk stores its result
 * as the last trace under a mutex, and ReportText formats a trace as a header, a separator, and
 * three lines per frame. One process-wide instance is built while the library loads.
 */
#include "foundation/exception_trace.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>

#include "framework/debug/exception_code.h"
#include "framework/debug/fault_frames.h"
#include "framework/debug/machine_type.h"

namespace devedu::foundation {
namespace {

// " 으로 반환될 것이다." in code page 949: the frame returns into the place
// named before it.
constexpr char kReturnsIntoSuffix[] =
    " \xC0\xB8\xB7\xCE \xB9\xDD\xC8\xAF\xB5\xC9 \xB0\xCD\xC0\xCC\xB4\xD9.";
// Put before a caller's name when a frame's own name or module is unknown. The frame's text then
// reads as this prefix, the caller's name, and kReturnsIntoSuffix.
constexpr char kUnknownPrefix[] = "Unknown, ";
constexpr char kSeparator[] =
    "------------------------------------------------------------------\r\n";

// Builds a lookup from the framework's table of exception codes. If a code appears twice, emplace
// keeps the first name.
std::map<DWORD, const char*> CodeNames() {
  std::map<DWORD, const char*> names;
  for (const framework::ExceptionCodeName& known : framework::kExceptionCodeNames) {
    names.emplace(known.code, known.name);
  }
  return names;
}

// The buffer holds "0x", two hex digits per byte of ULONG_PTR, and the terminator, so any address
// fits. The output is lowercase and unpadded: 0x401000 prints as "0x401000".
std::string Hexadecimal(ULONG_PTR address) {
  char text[2 + 2 * sizeof(ULONG_PTR) + 1];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(address));
  return text;
}

// A return address is the instruction after the call: the call itself,
// whose names and line are wanted, is one byte before.
ULONG_PTR CallSite(ULONG_PTR return_address) { return return_address - 1; }

// Tries the lookup address's function first, cut to kMaxFunctionText characters. It then tries the
// caller's function, wrapped in the prefix and suffix. As a last resort it prints the hex of pc,
// not of lookup, so a return-address frame shows its raw address.
std::string FunctionText(framework::Symbolizer& symbols, ULONG_PTR lookup, ULONG_PTR pc,
                         ULONG_PTR return_address) {
  if (std::optional<std::string> name = symbols.FunctionAt(lookup)) {
    return name->substr(0, kMaxFunctionText);
  }
  // A return address of 0 means the caller is unknown, so no caller lookup is tried.
  if (return_address != 0) {
    if (std::optional<std::string> caller = symbols.FunctionAt(CallSite(return_address))) {
      return kUnknownPrefix + caller->substr(0, kMaxFunctionText) + kReturnsIntoSuffix;
    }
  }
  return Hexadecimal(pc);
}

// A source line gives both the file and the line number. Without one, only a module name or the
// caller's module fills the file, and the line stays 0. When nothing is found, the file stays
// empty.
void SetFileAndLine(framework::Symbolizer& symbols, ULONG_PTR lookup, ULONG_PTR return_address,
                    StackFrameEntry& entry) {
  if (std::optional<framework::SourceLine> source = symbols.SourceLineAt(lookup)) {
    entry.file = source->file;
    entry.line = source->line;
  } else if (std::optional<std::string> module = symbols.ModuleAt(lookup)) {
    entry.file = *module;
  } else if (return_address != 0) {
    if (std::optional<std::string> caller = symbols.ModuleAt(CallSite(return_address))) {
      entry.file = kUnknownPrefix + *caller + kReturnsIntoSuffix;
    }
  }
}

}  // namespace

StackFrameEntry DescribeFrame(framework::Symbolizer& symbols, ULONG_PTR pc,
                              ULONG_PTR return_address, bool pc_is_return_address) {
  // For a return address, the call instruction one byte earlier is looked up. Example: pc 0x402000
  // is looked up at 0x401fff.
  ULONG_PTR lookup = pc_is_return_address ? CallSite(pc) : pc;
  StackFrameEntry entry;
  entry.function = FunctionText(symbols, lookup, pc, return_address);
  SetFileAndLine(symbols, lookup, return_address, entry);
  return entry;
}

DWORD MachineTypeFromEnvironment(const char* value) {
  // Comparisons are exact and case-sensitive, so "amd64" or "X86" fall through to the running
  // processor's type.
  if (value && (std::strcmp(value, "EM64T") == 0 || std::strcmp(value, "AMD64") == 0)) {
    return framework::kMachineX64;
  }
  if (value && std::strcmp(value, "x86") == 0) return framework::kMachineX86;
  return framework::RunningMachineType();
}

CExceptionTrace::CExceptionTrace(DWORD machine_type)
    : code_names_(CodeNames()), machine_type_(machine_type) {}

Trace CExceptionTrace::Walk(const EXCEPTION_POINTERS* pointers, framework::Symbolizer& symbols) {
  Trace trace = Describe(pointers, &symbols);
  Record(trace);
  return trace;
}

Trace CExceptionTrace::Walk(const EXCEPTION_POINTERS* pointers) {
  // Another processor's stack cannot be walked here: no symbols needed.
  std::unique_ptr<framework::Symbolizer> symbols;
  // A foreign machine type leaves symbols null. Describe then returns only the code, so nothing is
  // opened for a walk that cannot run.
  if (machine_type_ == framework::RunningMachineType()) symbols = framework::OpenProcessSymbols();
  Trace trace = Describe(pointers, symbols.get());
  Record(trace);
  return trace;
}

Trace CExceptionTrace::Describe(const EXCEPTION_POINTERS* pointers,
                                framework::Symbolizer* symbols) const {
  Trace trace;
  // A null pointers argument gives exception code 0 and no frames. A null ExceptionRecord also
  // leaves the code at 0.
  if (!pointers) return trace;
  if (pointers->ExceptionRecord) trace.exception_code = pointers->ExceptionRecord->ExceptionCode;
  const CONTEXT* context = pointers->ContextRecord;
  if (!symbols || !context || machine_type_ != framework::RunningMachineType()) return trace;
  ULONG_PTR frames[framework::kMaxFaultFrames];
  size_t captured = framework::FaultFrames(*context, frames, std::size(frames));
  // Frame i's caller is frames[i+1], and the last frame gets 0. Frame 0 is the faulting pc itself,
  // and every later frame is a return address. With three captured frames, the calls are
  // (f0,f1,false), (f1,f2,true) and (f2,0,true). The output stops at kMaxTraceFrames even if more
  // frames were captured.
  for (size_t i = 0; i < captured && trace.frames.size() < kMaxTraceFrames; ++i) {
    ULONG_PTR return_address = i + 1 < captured ? frames[i + 1] : 0;
    trace.frames.push_back(DescribeFrame(*symbols, frames[i], return_address, i > 0));
  }
  return trace;
}

void CExceptionTrace::Record(const Trace& trace) {
  // The whole trace is copied in under the lock, so LastTrace never sees a half-written record.
  std::lock_guard lock(mutex_);
  last_ = trace;
}

Trace CExceptionTrace::LastTrace() const {
  std::lock_guard lock(mutex_);
  return last_;
}

// Copies the parts in order and stops at the first one that would overflow, returning the bytes
// written so far. No terminator is written. A known code gives "Exception: " plus the name and
// "\r\n". An unknown code gives the fixed line with two empty parts. The separator comes last, so
// a long name can push it out.
size_t CExceptionTrace::HeaderText(DWORD exception_code, char* out, size_t capacity) const {
  auto name = code_names_.find(exception_code);
  const char* parts[] = {name != code_names_.end() ? "Exception: " : "Unknown Exception...\r\n",
                         name != code_names_.end() ? name->second : "",
                         name != code_names_.end() ? "\r\n" : "", kSeparator};
  size_t length = 0;
  for (const char* part : parts) {
    size_t size = std::strlen(part);
    if (length + size > capacity) return length;
    std::memcpy(out + length, part, size);
    length += size;
  }
  return length;
}

std::string CExceptionTrace::FrameLines(const Trace& trace) {
  std::string text;
  for (const StackFrameEntry& frame : trace.frames) {
    // The misspelled placeholders are matched exactly by the report test. Changing them changes
    // the report text.
    text += "Function : " + (frame.function.empty() ? "UnkownFunction" : frame.function) + "\r\n";
    text += "    [Source File : " + (frame.file.empty() ? "UnkownFile" : frame.file) + "]\r\n";
    text += "    [Source Line : " + std::to_string(frame.line) + "]\r\n";
  }
  return text;
}

std::string CExceptionTrace::ReportText(const Trace& trace) const {
  char header[128];
  // The length returned is used to build the string, because the header buffer is never
  // terminated.
  return std::string(header, HeaderText(trace.exception_code, header, sizeof header)) +
         FrameLines(trace);
}

// The function-local static is initialized once, even with concurrent first calls. It reads
// PROCESSOR_ARCHITECTURE at that moment.
CExceptionTrace& TheExceptionTrace() {
  // Never destroyed: a fault during static termination may still report.
  static CExceptionTrace* trace =
      new CExceptionTrace(MachineTypeFromEnvironment(std::getenv("PROCESSOR_ARCHITECTURE")));
  return *trace;
}

namespace {
// Decided while the library loads, as the environment is then.
[[maybe_unused]] const CExceptionTrace& built_at_load = TheExceptionTrace();
}  // namespace

}  // namespace devedu::foundation
