#include "foundation/performance_log_ring.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using devedu::foundation::ParkingRing;

std::vector<std::string> Numbers(int from, int to) {
  std::vector<std::string> lines;
  for (int i = from; i < to; ++i) lines.push_back(std::to_string(i));
  return lines;
}

// Parks each number; true when the ring took every one.
bool ParkNumbers(ParkingRing& ring, int from, int to) {
  bool all = true;
  for (std::string line : Numbers(from, to)) all = ring.TryPark(line) && all;
  return all;
}

// The lines of `text`, each of which must end with "\n".
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a drained line without its line feed";
      break;
    }
    lines.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::vector<std::string> Drain(ParkingRing& ring) {
  std::string text;
  ring.DrainInto(text);
  return SplitLines(text);
}

TEST(ParkingRingTest, DrainsInParkingOrderAndOnlyOnce) {
  ParkingRing ring;
  EXPECT_FALSE(ring.HasWaiting());
  EXPECT_TRUE(ParkNumbers(ring, 0, 3));
  EXPECT_TRUE(ring.HasWaiting());
  std::string text = "before\n";
  ring.DrainInto(text);
  EXPECT_EQ(text, "before\n0\n1\n2\n");
  EXPECT_FALSE(ring.HasWaiting());
  ring.DrainInto(text);
  EXPECT_EQ(text, "before\n0\n1\n2\n");
}

// A full ring refuses the line and keeps every line it holds.
TEST(ParkingRingTest, AFullRingRefusesALineAndKeepsTheOthers) {
  ParkingRing ring;
  EXPECT_TRUE(ParkNumbers(ring, 0, 1000));
  std::string refused = "refused";
  EXPECT_FALSE(ring.TryPark(refused));
  EXPECT_EQ(refused, "refused");  // still the caller's
  EXPECT_EQ(Drain(ring), Numbers(0, 1000));
  // The slots go round again without losing anything.
  EXPECT_TRUE(ParkNumbers(ring, 1000, 1500));
  EXPECT_EQ(Drain(ring), Numbers(1000, 1500));
  EXPECT_TRUE(ParkNumbers(ring, 1500, 2500));
  EXPECT_EQ(Drain(ring), Numbers(1500, 2500));
}

TEST(ParkingRingTest, DiscardForgetsWaitingLines) {
  ParkingRing ring;
  EXPECT_TRUE(ParkNumbers(ring, 0, 1000));
  ring.Discard();
  EXPECT_FALSE(ring.HasWaiting());
  std::string after = "after";
  EXPECT_TRUE(ring.TryPark(after));  // the discarded lines make room
  EXPECT_EQ(Drain(ring), std::vector<std::string>{"after"});
}

// Parkers on several threads, each trying again while the ring is full,
// and one drainer emptying it: every line comes out exactly once, each
// thread's lines in their order.
TEST(ParkingRingTest, ParkersAndOneDrainerLoseNoLine) {
  constexpr int kThreads = 4;
  constexpr int kLinesEach = 20000;
  ParkingRing ring;
  std::atomic<int> running{kThreads};
  std::vector<std::thread> parkers;
  for (int t = 0; t < kThreads; ++t) {
    parkers.emplace_back([&ring, &running, t] {
      for (int i = 0; i < kLinesEach; ++i) {
        std::string line = std::to_string(t * kLinesEach + i);
        while (!ring.TryPark(line)) std::this_thread::yield();
      }
      running.fetch_sub(1);
    });
  }
  std::string text;
  while (running.load() > 0) ring.DrainInto(text);
  for (std::thread& parker : parkers) parker.join();
  ring.DrainInto(text);
  const std::vector<std::string> lines = SplitLines(text);

  std::vector<int> last(kThreads, -1);
  for (const std::string& line : lines) {
    int number = std::stoi(line);
    int thread = number / kLinesEach;
    ASSERT_GT(number % kLinesEach, last[thread]) << "thread " << thread << " out of order";
    last[thread] = number % kLinesEach;
  }
  EXPECT_EQ(lines.size(), static_cast<size_t>(kThreads * kLinesEach));
}

}  // namespace
