/*
 * Tests PreferLargePages on aligned heap buffers: the contents must survive the hint, and only
 * ranges holding a whole large page may be marked. On Linux, the result is read back from the "hg"
 * flag in the VmFlags line of the buffer's mapping in /proc/self/smaps.
 */
#include "framework/base/large_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

using devedu::framework::kLargePageSize;
using devedu::framework::PreferLargePages;

// Memory from aligned_alloc is released with free.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

// The VmFlags line of the mapping holding `address`, from /proc/self/smaps.
std::string FlagsOfMappingAt(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  auto target = reinterpret_cast<std::uintptr_t>(address);
  bool inside = false;
  // Header lines in smaps start "begin-end" in hex. A header updates whether the target lies in
  // that mapping, and the first later VmFlags line belongs to it. An empty string means no such
  // line was found.
  for (std::string line; std::getline(smaps, line);) {
    std::uintptr_t begin = 0, end = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> begin >> dash >> end && dash == '-' &&
        line.find(':') > line.find(' ')) {
      inside = begin <= target && target < end;
      continue;
    }
    if (inside && line.rfind("VmFlags:", 0) == 0) return line;
  }
  return "";
}

TEST(LargePagesTest, MarksTheWholeLargePagesAndKeepsTheContents) {
  const size_t size = 3 * kLargePageSize;
  std::unique_ptr<char, FreeDeleter> buffer(
      static_cast<char*>(std::aligned_alloc(kLargePageSize, size)));
  ASSERT_NE(buffer, nullptr);
  // Writes each small page's index into its first byte, so any lost or moved contents would show.
  for (size_t i = 0; i < size; i += 4096) buffer.get()[i] = static_cast<char>(i / 4096);
  // One byte off the boundary on either side still holds a whole large page.
  PreferLargePages(buffer.get() + 1, size - 2);
  for (size_t i = 0; i < size; i += 4096) ASSERT_EQ(buffer.get()[i], static_cast<char>(i / 4096));
#if defined(__linux__)
  // Checks the mapping at b+L, the one page the hint covered.
  std::string flags = FlagsOfMappingAt(buffer.get() + kLargePageSize);
  ASSERT_FALSE(flags.empty());
  EXPECT_NE(flags.find(" hg"), std::string::npos) << flags;
#endif
}

TEST(LargePagesTest, RangesWithoutAWholeLargePageAreLeftAlone) {
  std::unique_ptr<char, FreeDeleter> buffer(
      static_cast<char*>(std::aligned_alloc(kLargePageSize, 2 * kLargePageSize)));
  ASSERT_NE(buffer, nullptr);
  PreferLargePages(nullptr, 4 * kLargePageSize);
  PreferLargePages(buffer.get(), 0);
  // This range runs from b+1 to b+L+1. It rounds to first = last = b+L, so there is nothing to
  // mark.
  PreferLargePages(buffer.get() + 1, kLargePageSize);  // straddles, holds none whole
  // SIZE_MAX exceeds the room left above a non-null start, so the overflow guard returns early.
  PreferLargePages(buffer.get(), SIZE_MAX);            // would wrap around
#if defined(__linux__)
  std::string flags = FlagsOfMappingAt(buffer.get());
  ASSERT_FALSE(flags.empty());
  EXPECT_EQ(flags.find(" hg"), std::string::npos) << flags;
#endif
}

}  // namespace
