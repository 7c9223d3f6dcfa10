// The library's own automation strings and variants (Windows has the
// system's): their allocator fails when the fault table says so.
#include <gtest/gtest.h>

#include <cerrno>

#include "devedu/automation.h"
#include "framework/automation/testing/test_object.h"
#include "framework/base/fault_injection.h"

namespace {

using devedu::framework::FaultPoint;
using devedu::framework::ScopedFault;

TEST(SysStringTest, FailedAllocationGivesNull) {
  ScopedFault out_of_memory(FaultPoint::kAllocate, ENOMEM);
  EXPECT_EQ(SysAllocString(u"Name"), nullptr);
  EXPECT_EQ(SysAllocStringLen(u"Name", 4), nullptr);
}

TEST(VariantTest, CopyThatCannotAllocateLeavesTheTargetEmpty) {
  VARIANT source = devedu::testing::TextVariant(u"Name");
  VARIANT target = devedu::testing::I2Variant(3);
  {
    ScopedFault out_of_memory(FaultPoint::kAllocate, ENOMEM);
    EXPECT_EQ(VariantCopy(&target, &source), E_OUTOFMEMORY);
  }
  EXPECT_EQ(target.vt, VT_EMPTY);
  VariantClear(&source);
}

}  // namespace
