// The daily debug log: one text file per day in a folder the host names,
// with start and end banners around each open period, records filtered by
// the module log level and each flushed at once.
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "devedu/tq_ut.h"
#include "devedu/window.h"
#include "foundation/daily_log_files.h"
#include "foundation/module_settings.h"
#include "framework/base/local_time.h"
#include "framework/base/signal_stack.h"
#include "framework/files/text_file.h"

namespace {

using devedu::foundation::kRecordLimit;
using devedu::foundation::TimeStamp;
using devedu::framework::LocalTime;

constexpr char kFilePrefix[] = "TQDebug_";

struct DebugLog {
  std::mutex mutex;
  std::unique_ptr<devedu::framework::TextFile> file;
};

DebugLog& Log() {
  // Allocated and never deleted, so no destructor runs at exit and calls made while other statics
  // are being destroyed still find the log.
  static DebugLog* log = new DebugLog;
  return *log;
}

// A record passes when its level is at most the module's level: with the module at 3, a level-4
// record is dropped.
bool LevelPasses(int level) { return level <= devedu::foundation::ModuleLogLevel(); }

void WriteLine(const std::string& text) {
  DebugLog& log = Log();
  // The line is built before the lock is taken, so formatting never holds it.
  std::string line = TimeStamp(devedu::framework::Now()).str() + text + "\n";
  std::lock_guard lock(log.mutex);
  if (log.file) log.file->Write(line);
}

}  // namespace

void TQ_UT_OpenLog(const char* folder) {
  devedu::framework::EnsureSignalStack();
  DebugLog& log = Log();
  std::lock_guard lock(log.mutex);
  // Opening a log that is already open, or with a null or empty folder, does nothing, so a second
  // open keeps the first file.
  if (log.file || !folder || !*folder) return;
  LocalTime now = devedu::framework::Now();
  std::string today = devedu::foundation::DailyFileName(folder, kFilePrefix, now);
  // Old files are pruned before today's file is opened, leaving today's out of the count.
  devedu::foundation::PruneOlderDailyFiles(folder, kFilePrefix, today);
  log.file = devedu::framework::TextFile::OpenForAppend(today, devedu::framework::kShareRead);
  // Three blank lines and the start banner separate each open period within the same day's file.
  if (log.file) log.file->Write("\n\n\n" + TimeStamp(now).str() + "======= Start =======\n");
}

void TQ_UT_CloseLog() {
  devedu::framework::EnsureSignalStack();
  DebugLog& log = Log();
  std::lock_guard lock(log.mutex);
  if (!log.file) return;
  log.file->Write(TimeStamp(devedu::framework::Now()).str() + "======= End =======\n");
  // Closes the file; records are dropped until the next open.
  log.file.reset();
}

void TQ_UT_Log(int level, const char* format, ...) {
  devedu::framework::EnsureSignalStack();
  if (!LevelPasses(level)) return;
  DebugLog& log = Log();
  std::lock_guard lock(log.mutex);
  if (!log.file || !format) return;
  // Nothing adds a line end here, so the format must bring its own.
  log.file->Write(TimeStamp(devedu::framework::Now()).view());
  char text[kRecordLimit + 1];
  va_list args;
  va_start(args, format);
  std::string_view record = devedu::foundation::FormatRecord(text, format, args);
  va_end(args);
  log.file->Write(record);
}

BOOL TQ_UT_LogS(int level, const char* text) {
  devedu::framework::EnsureSignalStack();
  // A null text is logged as "(null)", and TRUE is returned whether or not the line was written.
  if (LevelPasses(level)) WriteLine(text ? text : "(null)");
  return TRUE;
}

LRESULT TQ_UT_SendMessageLog(int level, const char* label, const char* sub_label, int number,
                             HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  devedu::framework::EnsureSignalStack();
  CString description;
  description.Format("%s>%s(%d):SendMessage(%p,%d,%lx,%lx) ", label ? label : "(null)",
                     sub_label ? sub_label : "(null)", number, static_cast<void*>(window),
                     static_cast<int>(message), static_cast<unsigned long>(wparam),
                     static_cast<unsigned long>(lparam));
  // The same description is written with "start" before the send and "end" after it, and the level
  // is checked separately for each line.
  if (LevelPasses(level)) WriteLine(description.str() + "start");
  // The send happens whatever the level or the state of the log, and its result is returned
  // unchanged.
  LRESULT result = devedu::SendMessage(window, message, wparam, lparam);
  if (LevelPasses(level)) WriteLine(description.str() + "end");
  return result;
}
