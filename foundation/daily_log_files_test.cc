/*
 * Checks that TimeStamp matches printf for in-range fields, for single digits padded with zeros,
 * for the largest values and for out-of-range fields that take the snprintf path (123 hours, 1000
 * milliseconds, a negative hour), and that DailyFileName joins the folder, the prefix and the
 * zero-padded date.
 */
#include "foundation/daily_log_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using devedu::foundation::TimeStamp;
using devedu::framework::LocalTime;

struct StampCase {
  LocalTime time;
  const char* stamp;
};

constexpr StampCase kStampCases[] = {
    {{2026, 1, 1, 0, 0, 0, 0}, "00:00:00.000 "},
    {{2026, 1, 1, 9, 8, 7, 6}, "09:08:07.006 "},
    {{2026, 1, 1, 23, 59, 59, 999}, "23:59:59.999 "},
    {{2026, 1, 1, 10, 20, 30, 45}, "10:20:30.045 "},
    {{2026, 1, 1, 123, 5, 7, 1000}, "123:05:07.1000 "},  // widened as printf widens
    {{2026, 1, 1, -1, 0, 0, 0}, "-1:00:00.000 "},
};

class TimeStampTest : public ::testing::TestWithParam<StampCase> {};

TEST_P(TimeStampTest, FormatsLikePrintf) {
  EXPECT_EQ(TimeStamp(GetParam().time).str(), GetParam().stamp);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeStampTest, ::testing::ValuesIn(kStampCases));

TEST(DailyFileNameTest, JoinsFolderPrefixAndDate) {
  EXPECT_EQ(devedu::foundation::DailyFileName("/logs", "TQPSM_", {2026, 3, 5, 0, 0, 0, 0}),
            "/logs/TQPSM_20260305.log");
}

}  // namespace
