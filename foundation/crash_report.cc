// The crash-report functions for exception filters: the stack trace as
// lists, the report as text, and the report written to "crash_log.txt" with
// a message box.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "devedu/diagnostics.h"
#include "devedu/host.h"
#include "foundation/exception_trace.h"
#include "framework/base/shell_path.h"
#include "framework/debug/loaded_modules.h"
#include "framework/files/file_replacement.h"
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

// "MODULE NAME : name(0xstart ~ end)\r\n" for each module, in load order.
std::string ModuleLines() {
  std::string lines;
  for (const devedu::framework::LoadedModule& module : devedu::framework::LoadedModules()) {
    char range[64];
    std::snprintf(range, sizeof range, "(0x%llx ~ %llx)\r\n",
                  static_cast<unsigned long long>(module.start),
                  static_cast<unsigned long long>(module.end));
    lines += "MODULE NAME : ";
    lines += devedu::framework::PathFindFileName(module.path);
    lines += range;
  }
  return lines;
}

// "crash_log.txt" in the current folder; empty when the name would not fit
// in the path limit.
std::string CrashLogPath() {
  std::error_code error;
  std::string folder = std::filesystem::current_path(error).string();
  if (error || folder.empty()) return {};
  if (folder.back() != '/') folder += '/';
  std::string path = folder + kCrashLogName;
  return path.size() < kMaxPath ? path : std::string();
}

// Replaces the crash log with `report` and a line feed in text mode. A log
// that cannot be written is given up without a word: the box still shows.
void WriteCrashLog(const std::string& report) {
  std::string path = CrashLogPath();
  if (path.empty()) return;
  std::unique_ptr<devedu::framework::FileReplacement> file =
      devedu::framework::FileReplacement::Begin(path, "crash", 0644);
  if (!file) return;
  std::string bytes = devedu::framework::ToTextMode(report + "\n");
  if (file->Write(bytes.data(), bytes.size()) && file->Finish()) file->Commit();
}

}  // namespace

int TQ_UT_GetStackTraceFromUnhandledException(EXCEPTION_POINTERS* pointers,
                                              std::vector<std::string>& functions,
                                              std::vector<std::string>& files,
                                              std::vector<int>& lines) {
  Trace trace = TheExceptionTrace().Walk(pointers);
  for (devedu::foundation::StackFrameEntry& frame : trace.frames) {
    functions.push_back(std::move(frame.function));
    files.push_back(std::move(frame.file));
    lines.push_back(frame.line);
  }
  return static_cast<int>(functions.size());
}

std::string TQ_UT_GetMessageFromUnhandledException(EXCEPTION_POINTERS* pointers) {
  devedu::foundation::CExceptionTrace& trace = TheExceptionTrace();
  return trace.ReportText(trace.Walk(pointers));
}

DWORD TQ_UT_ShowExceptionMessageFromUnhandledException(EXCEPTION_POINTERS* pointers) {
  std::string report = TQ_UT_GetMessageFromUnhandledException(pointers) + ModuleLines();
  WriteCrashLog(report);
  devedu::ShowMessageBox(kBoxTitle, kBoxText);
  return EXCEPTION_EXECUTE_HANDLER;
}
