// The daily debug log: one text file per day in a folder the host names,
// with start and end banners around each open period, records filtered by
// the module log level and each flushed at once.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devedu/tq_ut.h"
#include "devedu/window.h"
#include "foundation/module_settings.h"
#include "framework/base/ascii.h"
#include "framework/base/local_time.h"
#include "framework/files/directory.h"
#include "framework/files/file_attributes.h"
#include "framework/files/text_file.h"

namespace {

using devedu::framework::LocalTime;

constexpr int kRecordLimit = 2048;     // characters of one formatted record
constexpr size_t kOlderFilesKept = 9;  // daily files kept beside today's

struct DebugLog {
  std::mutex mutex;
  std::unique_ptr<devedu::framework::TextFile> file;
};

DebugLog& Log() {
  static DebugLog* log = new DebugLog;
  return *log;
}

// "%02d:%02d:%02d.%03d " (the time stamp and its blank) in a buffer of its
// own, so that a formatted record needs no heap memory.
struct Stamp {
  explicit Stamp(const LocalTime& t) {
    length = std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d ", t.hour, t.minute, t.second,
                           t.millisecond);
  }
  std::string_view view() const { return std::string_view(text, static_cast<size_t>(length)); }
  std::string str() const { return std::string(view()); }
  char text[32];
  int length;
};

bool LevelPasses(int level) { return level <= devedu::foundation::ModuleLogLevel(); }

// _stricmp order: both sides folded to lower case.
int CompareNoCase(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ca = devedu::framework::ToLowerAscii(static_cast<unsigned char>(a[i]));
    int cb = devedu::framework::ToLowerAscii(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca - cb;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Deletes all but the nine newest daily files other than today's; their
// names differ only in the date, so the newest sort last.
void PruneOlderFiles(const std::string& folder, const std::string& today) {
  std::vector<std::string> older;
  devedu::framework::DirectoryReader reader(folder);
  devedu::framework::DirectoryEntry entry;
  while (reader.Next(entry)) {
    if (entry.is_directory || !devedu::framework::MatchesWildcard(entry.name, "TQDebug_*.log")) {
      continue;
    }
    std::string path = folder + "/" + entry.name;
    if (CompareNoCase(path, today) != 0) older.push_back(std::move(path));
  }
  if (older.size() <= kOlderFilesKept) return;
  std::stable_sort(older.begin(), older.end(), [](const std::string& a, const std::string& b) {
    return CompareNoCase(a, b) > 0;
  });
  for (size_t i = kOlderFilesKept; i < older.size(); ++i) {
    devedu::framework::RemoveFile(older[i]);  // a file that stays is no failure
  }
}

void WriteLine(const std::string& text) {
  DebugLog& log = Log();
  std::string line = Stamp(devedu::framework::Now()).str() + text + "\n";
  std::lock_guard lock(log.mutex);
  if (log.file) log.file->Write(line);
}

}  // namespace

void TQ_UT_OpenLog(const char* folder) {
  DebugLog& log = Log();
  std::lock_guard lock(log.mutex);
  if (log.file || !folder || !*folder) return;
  LocalTime now = devedu::framework::Now();
  char name[32];
  std::snprintf(name, sizeof name, "/TQDebug_%04d%02d%02d.log", now.year, now.month, now.day);
  std::string today = folder + std::string(name);
  PruneOlderFiles(folder, today);
  log.file = devedu::framework::TextFile::OpenForAppend(today, devedu::framework::kShareRead);
  if (log.file) log.file->Write("\n\n\n" + Stamp(now).str() + "======= Start =======\n");
}

void TQ_UT_CloseLog() {
  DebugLog& log = Log();
  std::lock_guard lock(log.mutex);
  if (!log.file) return;
  log.file->Write(Stamp(devedu::framework::Now()).str() + "======= End =======\n");
  log.file.reset();
}

void TQ_UT_Log(int level, const char* format, ...) {
  if (!LevelPasses(level)) return;
  DebugLog& log = Log();
  std::lock_guard lock(log.mutex);
  if (!log.file || !format) return;
  log.file->Write(Stamp(devedu::framework::Now()).view());
  char text[kRecordLimit + 1];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  log.file->Write(std::string_view(text, strnlen(text, kRecordLimit)));
}

BOOL TQ_UT_LogS(int level, const char* text) {
  if (LevelPasses(level)) WriteLine(text ? text : "(null)");
  return TRUE;
}

LRESULT TQ_UT_SendMessageLog(int level, const char* label, const char* sub_label, int number,
                             HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  CString description;
  description.Format("%s>%s(%d):SendMessage(%p,%d,%lx,%lx) ", label ? label : "(null)",
                     sub_label ? sub_label : "(null)", number, static_cast<void*>(window),
                     static_cast<int>(message), static_cast<unsigned long>(wparam),
                     static_cast<unsigned long>(lparam));
  if (LevelPasses(level)) WriteLine(description.str() + "start");
  LRESULT result = devedu::SendMessage(window, message, wparam, lparam);
  if (LevelPasses(level)) WriteLine(description.str() + "end");
  return result;
}
