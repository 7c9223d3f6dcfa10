// The crash-report functions for exception filters: the stack trace as
// lists, the report as text, and the report written to "crash_log.txt" with
// a message box.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "devedu/diagnostics.h"
#include "devedu/host.h"
#include "foundation/exception_trace.h"
#include "framework/base/signal_safe_message_box.h"
#include "framework/base/signal_stack.h"
#if !defined(_WIN32)
#include "framework/debug/frame_helper.h"
#endif
#include "framework/debug/loaded_modules.h"
#include "framework/debug/machine_type.h"
#include "framework/debug/unhandled_fault.h"
#include "framework/files/signal_safe_file.h"
#include "framework/files/text_file.h"

namespace {

using devedu::foundation::TheExceptionTrace;
using devedu::foundation::Trace;

constexpr char kCrashLogName[] = "crash_log.txt";
constexpr size_t kMaxPath = 260;  // with the terminating zero
constexpr char kBoxTitle[] = "ZUZez";
// "다른 작업 중입니다. 잠시후 다시 시도해 주십시요." in code page 949:
// another task is in progress, please try again shortly.
constexpr char kBoxText[] =
    "\xB4\xD9\xB8\xA5 \xC0\xDB\xBE\xF7 \xC1\xDF\xC0\xD4\xB4\xCF\xB4\xD9. "
    "\xC0\xE1\xBD\xC3\xC8\xC4 \xB4\xD9\xBD\xC3 \xBD\xC3\xB5\xB5\xC7\xD8 "
    "\xC1\xD6\xBD\xCA\xBD\xC3\xBF\xE4.";

// How long a dying process waits for the helper that names its frames.
constexpr int kFrameHelperTimeoutMs = 3000;

// Text in a fixed buffer; what does not fit is left off. Allocates nothing.
class FixedText {
 public:
  FixedText(char* data, size_t capacity) : data_(data), capacity_(capacity) {}
  void Append(const char* text, size_t size) {
    size = std::min(size, capacity_ - length_);
    std::memcpy(data_ + length_, text, size);
    length_ += size;
  }
  void Append(const char* text) { Append(text, std::strlen(text)); }
  void AppendHex(unsigned long long number) {
    char digits[16];
    size_t count = 0;
    do {
      digits[count++] = "0123456789abcdef"[number % 16];
      number /= 16;
    } while (number != 0);
    while (count > 0) Append(&digits[--count], 1);
  }
  // Room for `extra` bytes written straight after the text.
  char* end() { return data_ + length_; }
  size_t room() const { return capacity_ - length_; }
  void Grow(size_t extra) { length_ += std::min(extra, room()); }
  const char* data() const { return data_; }
  size_t length() const { return length_; }

 private:
  char* data_;
  size_t capacity_;
  size_t length_ = 0;
};

// "MODULE NAME : name(0xstart ~ end)\r\n".
void AppendModuleLine(const char*, const char* name, ULONG_PTR start, ULONG_PTR end,
                      void* context) {
  FixedText& text = *static_cast<FixedText*>(context);
  text.Append("MODULE NAME : ");
  text.Append(name);
  text.Append("(0x");
  text.AppendHex(start);
  text.Append(" ~ ");
  text.AppendHex(end);
  text.Append(")\r\n");
}

// One line per loaded module, in load order.
std::string ModuleLines() {
  std::string lines;
  devedu::framework::ForEachLoadedModule(
      [](const char* path, const char* name, ULONG_PTR start, ULONG_PTR end, void* context) {
        char line[4200];
        FixedText text(line, sizeof line);
        AppendModuleLine(path, name, start, end, &text);
        static_cast<std::string*>(context)->append(text.data(), text.length());
      },
      &lines);
  return lines;
}

// "crash_log.txt" in the current folder into `path`; false when the name
// would not fit in the path limit.
bool CrashLogPath(char (&path)[kMaxPath]) {
  if (!devedu::framework::CurrentFolderName(path, sizeof path)) return false;
  FixedText text(path, sizeof path - 1);
  text.Grow(std::strlen(path));
  if (path[text.length() - 1] != '/') text.Append("/");
  text.Append(kCrashLogName);
  if (text.room() == 0) return false;
  *text.end() = '\0';
  return true;
}

// Replaces the crash log with `bytes`, already in text mode. A log that
// cannot be written (no room for the name, or something other than our own
// file at it) is given up without a word: the box still shows.
void WriteCrashLog(const char* bytes, size_t size) {
  char path[kMaxPath];
  if (CrashLogPath(path)) devedu::framework::ReplaceOwnRegularFile(path, bytes, size);
}

// ---- The report of a dying process ---------------------------------------
//
// On POSIX systems only: on Windows the unhandled filter runs while the
// system dispatches the exception, and the report is made as in a guard.
#if !defined(_WIN32)
//
// In the unhandled filter the fault may have left locks held - the
// allocator's when the C library found heap corruption - so the report is
// made in memory reserved while the library loads, the frames are named by
// a helper program started for it, and the file is written with plain
// system calls.

constexpr size_t kReportCapacity = 256 * 1024;
char dying_report[kReportCapacity];
char dying_file_bytes[2 * kReportCapacity + 2];
char frame_helper[4096];

// The helper beside the installed library, else the one of this build.
void FindFrameHelper() {
  std::string library_folder;
  if (auto module =
          devedu::framework::ModuleFileAt(reinterpret_cast<ULONG_PTR>(&FindFrameHelper))) {
    library_folder = module->substr(0, module->rfind('/') + 1);
  }
  for (const std::string& candidate : {library_folder + DEVEDU_CRASH_FRAMES_FROM_LIBRARY,
                                       std::string(DEVEDU_CRASH_FRAMES_BUILT)}) {
    std::error_code error;
    if (candidate.size() < sizeof frame_helper &&
        std::filesystem::is_regular_file(candidate, error)) {
      std::memcpy(frame_helper, candidate.c_str(), candidate.size() + 1);
      return;
    }
  }
}

[[maybe_unused]] const bool prepared_at_load = [] {
  FindFrameHelper();
  devedu::PrepareMessageBoxForSignalHandler();
  return true;
}();

// Every line feed as a carriage return and a line feed, as a text-mode
// file stores it.
size_t ToTextModeInto(const char* text, size_t size, char* out) {
  size_t length = 0;
  for (size_t i = 0; i < size; ++i) {
    if (text[i] == '\n') out[length++] = '\r';
    out[length++] = text[i];
  }
  return length;
}

void WriteReportWhileDying(const EXCEPTION_POINTERS* pointers) {
  const devedu::foundation::CExceptionTrace& trace = TheExceptionTrace();
  FixedText report(dying_report, kReportCapacity - 1);
  DWORD code = pointers && pointers->ExceptionRecord ? pointers->ExceptionRecord->ExceptionCode : 0;
  report.Grow(trace.HeaderText(code, report.end(), report.room()));
  const CONTEXT* context = pointers ? pointers->ContextRecord : nullptr;
  if (context && trace.machine_type() == devedu::framework::RunningMachineType()) {
    size_t count = std::min<size_t>(context->FrameCount, kContextFrameCapacity);
    report.Grow(devedu::framework::RunFrameHelper(
        frame_helper, context->Frames, count, report.end(), report.room(), kFrameHelperTimeoutMs));
  }
  devedu::framework::ForEachLoadedModule(AppendModuleLine, &report);
  report.Append("\n");
  WriteCrashLog(dying_file_bytes, ToTextModeInto(report.data(), report.length(), dying_file_bytes));
}

#endif  // !_WIN32

}  // namespace

int TQ_UT_GetStackTraceFromUnhandledException(EXCEPTION_POINTERS* pointers,
                                              std::vector<std::string>& functions,
                                              std::vector<std::string>& files,
                                              std::vector<int>& lines) {
  devedu::framework::EnsureSignalStack();
  Trace trace = TheExceptionTrace().Walk(pointers);
  for (devedu::foundation::StackFrameEntry& frame : trace.frames) {
    functions.push_back(std::move(frame.function));
    files.push_back(std::move(frame.file));
    lines.push_back(frame.line);
  }
  return static_cast<int>(functions.size());
}

std::string TQ_UT_GetMessageFromUnhandledException(EXCEPTION_POINTERS* pointers) {
  devedu::framework::EnsureSignalStack();
  devedu::foundation::CExceptionTrace& trace = TheExceptionTrace();
  return trace.ReportText(trace.Walk(pointers));
}

DWORD TQ_UT_ShowExceptionMessageFromUnhandledException(EXCEPTION_POINTERS* pointers) {
#if !defined(_WIN32)
  if (devedu::framework::IsReportingUnhandledFault()) {
    WriteReportWhileDying(pointers);
    devedu::ShowMessageBoxFromSignalHandler(kBoxTitle, kBoxText);
    return EXCEPTION_EXECUTE_HANDLER;
  }
#endif
  // From here on a stack overflow of this thread is reported too.
  devedu::framework::EnsureSignalStack();
  std::string bytes = devedu::framework::ToTextMode(
      TQ_UT_GetMessageFromUnhandledException(pointers) + ModuleLines() + "\n");
  WriteCrashLog(bytes.data(), bytes.size());
  devedu::ShowMessageBox(kBoxTitle, kBoxText);
  return EXCEPTION_EXECUTE_HANDLER;
}
