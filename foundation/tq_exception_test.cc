/*
 * Tests CTQException::GetErrorMessage and TQ_UT_ThrowException. The message cases check that at
 * most capacity - 1 bytes are copied, cut back to whole two-byte characters, and that the result
 * is FALSE for an empty or null message. They also check that the help context is set to zero,
 * while a null buffer or zero capacity leaves everything untouched. A thrown exception is a heap
 * pointer that can be caught as each base class and as void*, then released with Delete.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <type_traits>

#include "devedu/diagnostics.h"

namespace {

struct MessageCase {
  const char* what;
  const char* message;
  UINT capacity;
  BOOL expected_result;
  std::string expected_text;
};

TEST(CTQExceptionTest, GetErrorMessageCopiesWholeCharactersWithinTheBuffer) {
  // "가나" in code page 949: two double-byte characters.
  const MessageCase cases[] = {
      {"fits", "disk full", 64, TRUE, "disk full"},
      {"cut to capacity - 1", "abcdefgh", 5, TRUE, "abcd"},
      {"one byte buffer", "abcdefgh", 1, TRUE, ""},
      {"empty message", "", 16, FALSE, ""},
      {"null message", nullptr, 16, FALSE, ""},
      {"Korean fits", "\xB0\xA1\xB3\xAA", 5, TRUE, "\xB0\xA1\xB3\xAA"},
      {"cut would split the second", "\xB0\xA1\xB3\xAA", 4, TRUE, "\xB0\xA1"},
      {"cut between characters", "\xB0\xA1\xB3\xAA", 3, TRUE, "\xB0\xA1"},
      {"cut would split the first", "\xB0\xA1\xB3\xAA", 2, TRUE, ""},
      {"ASCII then a split character", "a\xB0\xA1", 3, TRUE, "a"},
  };
  // In "cut to capacity - 1", capacity 5 leaves room for 4 bytes and the terminator, so "abcdefgh"
  // becomes "abcd".
  for (const MessageCase& c : cases) {
    CTQException exception(c.message, FALSE);
    char buffer[64];
    // Filling the buffer with 'X' makes a missing terminator show up as trailing X's in
    // std::string(buffer).
    std::fill(std::begin(buffer), std::end(buffer), 'X');
    // Starting at 99 shows the help context is written even where the result is FALSE.
    UINT help = 99;
    EXPECT_EQ(exception.GetErrorMessage(buffer, c.capacity, &help), c.expected_result) << c.what;
    EXPECT_EQ(std::string(buffer), c.expected_text) << c.what;
    EXPECT_EQ(help, 0u) << c.what;
  }
}

TEST(CTQExceptionTest, MissingBufferOrCapacityZeroTouchesNothing) {
  CTQException exception("message", FALSE);
  UINT help = 99;
  EXPECT_FALSE(exception.GetErrorMessage(nullptr, 16, &help));
  EXPECT_EQ(help, 99u);
  char buffer[4] = {'X', 'X', 'X', 'X'};
  EXPECT_FALSE(exception.GetErrorMessage(buffer, 0, &help));
  EXPECT_EQ(help, 99u);
  EXPECT_EQ(buffer[0], 'X');
  // Capacity 4 copies 3 bytes, giving "mes".
  EXPECT_TRUE(exception.GetErrorMessage(buffer, sizeof buffer));  // no help context asked
  EXPECT_STREQ(buffer, "mes");
}

// The message of an exception thrown by TQ_UT_ThrowException and caught as
// T*, read through the object's own class, then released.
template <typename T>
std::string CaughtAs() {
  try {
    TQ_UT_ThrowException("caught here");
  } catch (T* caught) {
    // For void* only the cast through void* is possible; for class types, the dynamic_cast from
    // the caught base replaces it.
    auto* exception = static_cast<CTQException*>(static_cast<void*>(caught));
    if constexpr (!std::is_void_v<T>) exception = dynamic_cast<CTQException*>(caught);
    char buffer[32];
    exception->GetErrorMessage(buffer, sizeof buffer);
    exception->Delete();  // the sanitizer build reports a leak if this kept it
    return buffer;
  } catch (...) {
  }
  // Reached when the thrown pointer did not match T* and fell to the catch-all.
  return "not caught";
}

TEST(CTQExceptionTest, ThrownPointerIsCaughtAsEveryBaseAndAsVoidPointer) {
  EXPECT_EQ(CaughtAs<CTQException>(), "caught here");
  EXPECT_EQ(CaughtAs<CUserException>(), "caught here");
  EXPECT_EQ(CaughtAs<CSimpleException>(), "caught here");
  EXPECT_EQ(CaughtAs<CException>(), "caught here");
  EXPECT_EQ(CaughtAs<CObject>(), "caught here");
  EXPECT_EQ(CaughtAs<void>(), "caught here");
}

}  // namespace
