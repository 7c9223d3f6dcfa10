// What the crash-report tests compare against: the report's separator, the
// box's text, and the report split into its lines.
#ifndef DEVEDU_FOUNDATION_TESTING_CRASH_REPORT_TEXT_H_
#define DEVEDU_FOUNDATION_TESTING_CRASH_REPORT_TEXT_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devedu/diagnostics.h"
#include "devedu/tq_ut.h"

namespace devedu::testing {

inline constexpr char kSeparator[] =
    "------------------------------------------------------------------";
inline constexpr char kBoxText[] =
    "\xB4\xD9\xB8\xA5 \xC0\xDB\xBE\xF7 \xC1\xDF\xC0\xD4\xB4\xCF\xB4\xD9. "
    "\xC0\xE1\xBD\xC3\xC8\xC4 \xB4\xD9\xBD\xC3 \xBD\xC3\xB5\xB5\xC7\xD8 "
    "\xC1\xD6\xBD\xCA\xBD\xC3\xBF\xE4.";

// A guard's filter that keeps what the trace functions made of the fault
// in `kept_message`.
inline std::string kept_message;

inline DWORD KeepMessage(EXCEPTION_POINTERS* pointers) {
  kept_message = TQ_UT_GetMessageFromUnhandledException(pointers);
  return EXCEPTION_EXECUTE_HANDLER;
}

// The report's lines, split at "\r\n" (`line_end`).
inline std::vector<std::string> LinesOf(const std::string& text,
                                        const std::string& line_end = "\r\n") {
  std::vector<std::string> result;
  size_t start = 0;
  for (size_t end; (end = text.find(line_end, start)) != std::string::npos;
       start = end + line_end.size()) {
    result.push_back(text.substr(start, end - start));
  }
  EXPECT_EQ(start, text.size()) << "text does not end with a line end";
  return result;
}

// The lines of the report of a guarded write through a null pointer, after
// checking its head: the exception line, the separator, then frames of
// three lines each, at least two of them. Empty when it is shorter.
inline std::vector<std::string> AccessViolationReportLines(const std::string& text) {
  std::vector<std::string> report = LinesOf(text);
  EXPECT_GE(report.size(), 2u + 3 * 2);
  if (report.size() < 2u + 3 * 2) return {};
  EXPECT_EQ(report[0], "Exception: EXCEPTION_ACCESS_VIOLATION");
  EXPECT_EQ(report[1], kSeparator);
  EXPECT_EQ((report.size() - 2) % 3, 0u);
  return report;
}

}  // namespace devedu::testing

#endif  // DEVEDU_FOUNDATION_TESTING_CRASH_REPORT_TEXT_H_
