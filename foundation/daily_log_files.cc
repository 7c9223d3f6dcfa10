/*
 * Implements what the daily logs share: a time stamp built digit by digit when every field fits
 * its width and by snprintf when one does not, a record formatted into a fixed buffer that the
 * caller provides, the dated file name, and the pruning of older dated files. A caller passes
 * DailyFileName's result as `today` to PruneOlderDailyFiles, so the current day's file is never
 * counted or deleted.
 */
#include "foundation/daily_log_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "framework/base/ascii.h"
#include "framework/files/directory.h"
#include "framework/files/file_attributes.h"

namespace devedu::foundation {
namespace {

constexpr size_t kOlderFilesKept = 9;  // daily files kept beside today's

// _stricmp order: both sides folded to lower case.
int CompareNoCase(const std::string& a, const std::string& b) {
  // Equal up to the shorter length, the shorter string sorts first: "abc" against "ABCD" gives -1.
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    int ca = framework::ToLowerAscii(static_cast<unsigned char>(a[i]));
    int cb = framework::ToLowerAscii(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca - cb;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

TimeStamp::TimeStamp(const framework::LocalTime& t) {
  // When every field fits (hour, minute and second 0 to 99, millisecond 0 to 999), the digits
  // built by hand match printf; 123 hours or -1 take the snprintf path and give "123:05:07.1000 ".
  const bool plain = t.hour >= 0 && t.hour <= 99 && t.minute >= 0 && t.minute <= 99 &&
                     t.second >= 0 && t.second <= 99 && t.millisecond >= 0 && t.millisecond <= 999;
  if (!plain) {  // digits beyond the fields' widths: as printf widens them
    int length = std::snprintf(text_, sizeof text_, "%02d:%02d:%02d.%03d ", t.hour, t.minute,
                               t.second, t.millisecond);
    // snprintf returns the length it would have written, so the length is clamped to what the
    // buffer holds, and a negative return leaves an empty stamp.
    length_ = length > 0 ? std::min(static_cast<size_t>(length), sizeof text_ - 1) : 0;
    return;
  }
  // Every line of a log is stamped: digits by hand cost a fraction of printf.
  auto digit = [](int value) { return static_cast<char>('0' + value % 10); };
  const char stamp[] = {digit(t.hour / 10),
                        digit(t.hour),
                        ':',
                        digit(t.minute / 10),
                        digit(t.minute),
                        ':',
                        digit(t.second / 10),
                        digit(t.second),
                        '.',
                        digit(t.millisecond / 100),
                        digit(t.millisecond / 10),
                        digit(t.millisecond),
                        ' '};
  // The 13 characters and the terminator fit easily in the 32-character buffer.
  std::memcpy(text_, stamp, sizeof stamp);
  text_[sizeof stamp] = '\0';
  length_ = sizeof stamp;
}

std::string_view FormatRecord(char (&buffer)[kRecordLimit + 1], const char* format, va_list args) {
  int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (length < 0) return {};  // an encoding error leaves nothing to keep
  // vsnprintf returns the full length even when it cut the output, so the view is measured with
  // strnlen: 3000 characters of output give a 2048-character view, and a zero character written
  // into the record ends it there.
  return std::string_view(buffer, strnlen(buffer, kRecordLimit));
}

std::string DailyFileName(const std::string& folder, const char* prefix,
                          const framework::LocalTime& date) {
  char name[64];
  std::snprintf(name, sizeof name, "/%s%04d%02d%02d.log", prefix, date.year, date.month, date.day);
  return folder + name;
}

void PruneOlderDailyFiles(const std::string& folder, const char* prefix, const std::string& today) {
  const std::string pattern = std::string(prefix) + "*.log";
  std::vector<std::string> older;
  framework::DirectoryReader reader(folder);
  framework::DirectoryEntry entry;
  while (reader.Next(entry)) {
    // Directories are skipped even when their names match the pattern.
    if (entry.is_directory || !framework::MatchesWildcard(entry.name, pattern)) continue;
    std::string path = folder + "/" + entry.name;
    // The path is built as folder + "/" + name, the same form DailyFileName gives, so today's file
    // can be recognised and left out.
    if (CompareNoCase(path, today) != 0) older.push_back(std::move(path));
  }
  // Nine or fewer older files: nothing is sorted or deleted.
  if (older.size() <= kOlderFilesKept) return;
  // YYYYMMDD dates sort as text, so descending order puts the newest first and the first nine are
  // kept.
  std::stable_sort(older.begin(), older.end(), [](const std::string& a, const std::string& b) {
    return CompareNoCase(a, b) > 0;
  });
  for (size_t i = kOlderFilesKept; i < older.size(); ++i) {
    framework::RemoveFile(older[i]);  // a file that stays is no failure
  }
}

}  // namespace devedu::foundation
