/*
 * Checks CArray at its bounds. Reads outside the range return a default and writes there do
 * nothing. SetAtGrow and InsertAt grow the array, RemoveAt clamps its count, and a negative
 * SetSize empties it.
 */
#include "devedu/carray.h"

#include <gtest/gtest.h>

namespace {

TEST(CArrayTest, OutOfRangeReadsDefaultAndWritesNothing) {
  CArray<int> array;
  EXPECT_EQ(array.Add(7), 0);
  EXPECT_EQ(array.GetAt(-1), 0);
  EXPECT_EQ(array.GetAt(1), 0);
  array.SetAt(1, 9);
  array.SetAt(-1, 9);
  EXPECT_EQ(array.GetSize(), 1);
  EXPECT_EQ(array.GetAt(0), 7);
}

TEST(CArrayTest, GrowsInsertsAndRemoves) {
  CArray<int> array;
  array.SetAtGrow(2, 5);
  EXPECT_EQ(array.GetSize(), 3);
  EXPECT_EQ(array[0], 0);
  array.InsertAt(0, 1);
  // Size 3 after SetAtGrow, then 4 after InsertAt(0); inserting at 6 makes it 7.
  array.InsertAt(6, 8);  // past the end: grows first
  EXPECT_EQ(array.GetSize(), 7);
  EXPECT_EQ(array[0], 1);
  EXPECT_EQ(array[6], 8);
  array.RemoveAt(1, 100);  // clamped to the end
  EXPECT_EQ(array.GetSize(), 1);
  array.SetSize(-3);
  EXPECT_TRUE(array.IsEmpty());
}

}  // namespace
