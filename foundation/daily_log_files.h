// What the daily log files share: the "%02d:%02d:%02d.%03d " time stamp of
// their lines, the formatted record cut at 2048 characters, the
// "<folder>/<prefix>YYYYMMDD.log" name of a day's file, and the pruning that
// keeps nine older daily files beside today's.
#ifndef DEVEDU_FOUNDATION_DAILY_LOG_FILES_H_
#define DEVEDU_FOUNDATION_DAILY_LOG_FILES_H_

#include <cstdarg>
#include <string>
#include <string_view>

#include "devedu/export.h"
#include "framework/base/local_time.h"

namespace devedu::foundation {

// "%02d:%02d:%02d.%03d " (the time stamp and its blank) in a buffer of its
// own, so that stamping a line needs no heap memory.
class TimeStamp {
 public:
  explicit TimeStamp(const framework::LocalTime& time);
  std::string_view view() const { return std::string_view(text_, length_); }
  std::string str() const { return std::string(view()); }

 private:
  char text_[32];
  size_t length_;
};

// Characters of one formatted record; longer output is cut without error.
inline constexpr int kRecordLimit = 2048;

// vsnprintf of `format` into `buffer`, cut at kRecordLimit characters; the
// view covers the characters kept.
std::string_view FormatRecord(char (&buffer)[kRecordLimit + 1], const char* format, va_list args)
    DEVEDU_PRINTF(2, 0);

// "<folder>/<prefix>YYYYMMDD.log" for the date of `date`.
std::string DailyFileName(const std::string& folder, const char* prefix,
                          const framework::LocalTime& date);

// Deletes all but the nine newest files "<prefix>*.log" in `folder` other
// than `today` (compared without regard to case). The full paths are sorted
// in descending case-insensitive order, so with names that differ only in
// their date the oldest go. Files that cannot be deleted stay, silently.
void PruneOlderDailyFiles(const std::string& folder, const char* prefix, const std::string& today);

}  // namespace devedu::foundation

#endif  // DEVEDU_FOUNDATION_DAILY_LOG_FILES_H_
