/*
 * Checks ChangeVariantType on a table of conversions among I2, I4, R4, R8 and BOOL, and checks
 * that text converts neither to nor from numbers. Every variant comes from the zero-filled helpers
 * in test_object.h, so one byte comparison of the whole variant checks both its type and its
 * value.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/automation/testing/test_object.h"
#include "framework/automation/variant_conversion.h"

namespace {

using devedu::framework::ChangeVariantType;
using namespace devedu::testing;

// One case: `from` is converted to `to`, and the call must answer `code` and leave the variant
// equal to `expected`.
struct Conversion {
  const char* what;
  VARIANT from;
  VARTYPE to;
  HRESULT code;
  VARIANT expected;  // `from` itself when the conversion fails
};

TEST(ChangeVariantTypeTest, NumbersAndBooleansConvertAmongThemselves) {
  // Worked cases: 2.5 rounds to 2 and 3.5 to 4, because halves go to the even neighbour. 32768 is
  // one past INT16_MAX and 2147483648 one past INT32_MAX, and 1e39 is beyond FLT_MAX, so those
  // three overflow and keep their source. VARIANT{} is VT_EMPTY, which is not a number.
  const Conversion conversions[] = {
      {"same type", I4Variant(-7), VT_I4, S_OK, I4Variant(-7)},
      {"short widens", I2Variant(-5), VT_I4, S_OK, I4Variant(-5)},
      {"long to real", I4Variant(71500), VT_R8, S_OK, R8Variant(71500)},
      {"half rounds to even", R8Variant(2.5), VT_I4, S_OK, I4Variant(2)},
      {"half rounds to even upward", R8Variant(3.5), VT_I2, S_OK, I2Variant(4)},
      {"negative half", R4Variant(-0.5f), VT_I4, S_OK, I4Variant(0)},
      {"true is -1", BoolVariant(true), VT_I4, S_OK, I4Variant(-1)},
      {"nonzero is true", R8Variant(0.25), VT_BOOL, S_OK, BoolVariant(true)},
      {"zero is false", I2Variant(0), VT_BOOL, S_OK, BoolVariant(false)},
      {"double narrows to single", R8Variant(1.5), VT_R4, S_OK, R4Variant(1.5f)},
      {"short overflows", I4Variant(32768), VT_I2, DISP_E_OVERFLOW, I4Variant(32768)},
      {"long overflows", R8Variant(2147483648.0), VT_I4, DISP_E_OVERFLOW, R8Variant(2147483648.0)},
      {"single overflows", R8Variant(1e39), VT_R4, DISP_E_OVERFLOW, R8Variant(1e39)},
      {"empty is no number", VARIANT{}, VT_I4, DISP_E_TYPEMISMATCH, VARIANT{}},
  };
  for (const Conversion& c : conversions) {
    SCOPED_TRACE(c.what);
    // Converted in a copy, because the table is const and the call changes its argument in place.
    VARIANT value = c.from;
    EXPECT_EQ(ChangeVariantType(value, c.to), c.code);
    // Checked before the byte comparison so that a wrong type shows up as a readable failure.
    EXPECT_EQ(value.vt, c.expected.vt);
    // Made from zeros, the two agree byte for byte when the values do.
    EXPECT_EQ(std::memcmp(&value, &c.expected, sizeof value), 0);
  }
}

TEST(ChangeVariantTypeTest, TextIsNoNumberAndNoNumberIsText) {
  // "12" looks like a number, yet text is never parsed. Only the same-type case succeeds, through
  // the early return, and the BSTR is then freed.
  VARIANT text = TextVariant(u"12");
  EXPECT_EQ(ChangeVariantType(text, VT_I4), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(text.vt, VT_BSTR);
  EXPECT_EQ(ChangeVariantType(text, VT_BSTR), S_OK);
  VariantClear(&text);
  VARIANT number = I4Variant(12);
  EXPECT_EQ(ChangeVariantType(number, VT_BSTR), DISP_E_TYPEMISMATCH);
}

}  // namespace
