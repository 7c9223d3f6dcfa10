#include "framework/base/last_error.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using devedu::framework::GetLastError;
using devedu::framework::SetLastError;

// Each thread has its own value, 0 to start with. The threads meet through
// plain spins, since on Windows any system call (a wait, a join) may change
// the last error being checked.
TEST(LastErrorTest, IsPerThread) {
  std::atomic<bool> other_set{false};
  std::atomic<bool> main_set{false};
  int other_initial = -1;
  int other_final = -1;
  std::thread other([&] {
    other_initial = GetLastError();
    SetLastError(7);
    other_set = true;
    while (!main_set) {
    }
    other_final = GetLastError();
  });
  while (!other_set) {
  }
  SetLastError(2);
  main_set = true;
  const int main_final = GetLastError();
  other.join();
  EXPECT_EQ(other_initial, 0);
  EXPECT_EQ(other_final, 7);
  EXPECT_EQ(main_final, 2);
}

}  // namespace
