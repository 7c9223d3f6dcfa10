#include <gtest/gtest.h>

#include <thread>

#include "devedu/thread_local.h"

namespace {

struct CountedState : CNoTrackObject {
  ~CountedState() override { ++destroyed; }
  int value;
  static inline int destroyed = 0;
};

// Asks for the thread's state from its own destructor, when armed.
struct LateAsker {
  ~LateAsker() {
    if (armed) value_seen_late = CThreadLocal<CountedState>()->value;
  }
  bool armed = false;
  static inline int value_seen_late = -1;
};
thread_local LateAsker late_asker;

TEST(ThreadLocalTest, EachThreadGetsItsOwnZeroedObjectUntilItEnds) {
  CThreadLocal<CountedState> state;
  CountedState* const mine = state.GetData();
  mine->value = 7;
  const int destroyed_before = CountedState::destroyed;
  bool own_object = false;
  int value_found = -1;
  std::thread([&] {
    CountedState* other = state.GetData();
    own_object = other != mine && CThreadLocal<CountedState>().GetData() == other;
    value_found = other->value;
    other->value = 9;
  }).join();
  EXPECT_TRUE(own_object);
  EXPECT_EQ(value_found, 0);
  EXPECT_EQ(state->value, 7);
  EXPECT_EQ(CountedState::destroyed, destroyed_before + 1);
}

// A thread-local object made before the state, asking for it from its
// destructor after the state went, finds a fresh zeroed one in the same
// storage rather than the destroyed one.
TEST(ThreadLocalTest, AnObjectAskedForAfterTheThreadsStateWentIsMadeAgain) {
  std::thread([] {
    late_asker.armed = true;
    CThreadLocal<CountedState>()->value = 5;
  }).join();
  EXPECT_EQ(LateAsker::value_seen_late, 0);
}

}  // namespace
