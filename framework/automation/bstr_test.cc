/*
 * Checks the system-string calls the framework relies on: that a BSTR keeps its units behind a
 * 4-byte prefix and ends in a zero, that embedded zeros and missing text are kept, and that null
 * stands for the empty string. It also checks that an injected allocation fault surfaces as the
 * framework's CMemoryException. It checks that ANSI text converts through the code page both ways.
 * Finally, it checks that VariantCopy and VariantClear each own and release their text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "devedu/automation.h"
#include "framework/automation/automation_text.h"
#include "framework/automation/testing/test_object.h"
#include "framework/base/fault_injection.h"

namespace {

using devedu::framework::AllocAnsiSysString;
using devedu::framework::AnsiOfSysString;
using devedu::framework::FaultPoint;
using devedu::framework::ScopedFault;
using devedu::framework::ScopedSysString;
using devedu::testing::TextOf;

// "삼성전자" in code page 949.
constexpr char kSamsungAnsi[] = "\xBB\xEF\xBC\xBA\xC0\xFC\xC0\xDA";

// Reads the 32-bit count stored just before the first unit, using memcpy so that the read is
// neither unaligned nor type-punned. For "Price" it holds 10, which is five units of two bytes
// each, so it counts bytes, not characters.
std::uint32_t PrefixOf(BSTR text) {
  std::uint32_t bytes;
  std::memcpy(&bytes, reinterpret_cast<const char*>(text) - sizeof bytes, sizeof bytes);
  return bytes;
}

TEST(SysStringTest, KeepsItsUnitsBehindTheirByteCountAndEndsInZero) {
  ScopedSysString text(SysAllocString(OLESTR("Price")));
  ASSERT_NE(text.get(), nullptr);
  EXPECT_EQ(SysStringLen(text.get()), 5u);
  EXPECT_EQ(PrefixOf(text.get()), 10u);
  // The unit after the last one is the terminating zero, which the prefix's count of 10 does not
  // include.
  EXPECT_EQ(text.get()[5], 0);
  EXPECT_EQ(TextOf(text.get()), u"Price");
}

TEST(SysStringTest, HoldsZeroUnitsOfItsOwnAndZerosForNoText) {
  // SysAllocStringLen takes its length from the argument, not from a zero, so the zero in the
  // middle is kept as an ordinary unit.
  ScopedSysString with_zero(SysAllocStringLen(OLESTR("a\0b"), 3));
  EXPECT_EQ(SysStringLen(with_zero.get()), 3u);
  EXPECT_EQ(TextOf(with_zero.get()), std::u16string(u"a\0b", 3));
  // A null source with a length still allocates that many units, and they read as zeros.
  ScopedSysString zeros(SysAllocStringLen(nullptr, 2));
  EXPECT_EQ(TextOf(zeros.get()), std::u16string(2, u'\0'));
  // Empty text gives a real allocation of length zero, unlike a null source, which gives null.
  ScopedSysString empty(SysAllocString(OLESTR("")));
  ASSERT_NE(empty.get(), nullptr);
  EXPECT_EQ(SysStringLen(empty.get()), 0u);
}

TEST(SysStringTest, NullIsTheEmptyString) {
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  // Freeing null is allowed and does nothing.
  SysFreeString(nullptr);
  EXPECT_EQ(AnsiOfSysString(nullptr), "");
}

TEST(SysStringTest, FailedAllocationGivesTheFrameworksMemoryException) {
  // While this scope lives, the allocation fault point is armed, so the allocation inside
  // AllocAnsiSysString fails.
  ScopedFault out_of_memory(FaultPoint::kAllocate, ENOMEM);
  try {
    SysFreeString(AllocAnsiSysString("Name"));
    ADD_FAILURE() << "no exception";
  } catch (CMemoryException* e) {
    // Framework exceptions are thrown by pointer and released with Delete.
    e->Delete();
  }
}

TEST(SysStringTest, AnsiTextRoundTripsThroughTheCodePage) {
  ScopedSysString text(AllocAnsiSysString(kSamsungAnsi));
  EXPECT_EQ(TextOf(text.get()), u"삼성전자");
  EXPECT_EQ(AnsiOfSysString(text.get()), kSamsungAnsi);
  // A character the code page cannot hold comes out as a question mark, and the digit after it is
  // unaffected.
  ScopedSysString foreign(SysAllocString(OLESTR("\u0E011")));  // no Thai in code page 949
  EXPECT_EQ(AnsiOfSysString(foreign.get()), "?1");
}

TEST(VariantTest, CopyOwnsItsTextAndClearEmpties) {
  VARIANT source = devedu::testing::TextVariant(u"Name");
  VARIANT copy = devedu::testing::I4Variant(7);
  // The copy first releases the integer it held, then gets text of its own, which outlives
  // clearing the source.
  ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
  VariantClear(&source);
  EXPECT_EQ(source.vt, VT_EMPTY);
  ASSERT_EQ(copy.vt, VT_BSTR);
  EXPECT_EQ(TextOf(copy.bstrVal), u"Name");
  VARIANT number = devedu::testing::R8Variant(1.5);
  ASSERT_EQ(VariantCopy(&copy, &number), S_OK);  // releases the text it held
  EXPECT_EQ(copy.dblVal, 1.5);
}

}  // namespace
