/*
 * Checks Version() against the headers, and DEVEDU_VERSION as major*10000+minor*100+patch, e.g.
 * 1.2.3 as 10203.
 */
#include <gtest/gtest.h>

#include "devedu/version.h"

namespace {

TEST(LibraryVersionTest, TheLoadedLibraryReportsTheVersionOfItsHeaders) {
  EXPECT_STREQ(devedu::Version(), DEVEDU_VERSION_STRING);
  EXPECT_EQ(DEVEDU_VERSION,
            DEVEDU_VERSION_MAJOR * 10000 + DEVEDU_VERSION_MINOR * 100 + DEVEDU_VERSION_PATCH);
}

}  // namespace
