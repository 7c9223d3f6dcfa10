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

void ParkNumbers(ParkingRing& ring, int from, int to) {
  for (const std::string& line : Numbers(from, to)) ring.Park(line);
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
  ParkNumbers(ring, 0, 3);
  EXPECT_TRUE(ring.HasWaiting());
  std::string text = "before\n";
  ring.DrainInto(text);
  EXPECT_EQ(text, "before\n0\n1\n2\n");
  EXPECT_FALSE(ring.HasWaiting());
  ring.DrainInto(text);
  EXPECT_EQ(text, "before\n0\n1\n2\n");
}

TEST(ParkingRingTest, MoreThanASlotEachDisplacesTheOldest) {
  ParkingRing ring;
  ParkNumbers(ring, 0, 1005);
  EXPECT_EQ(Drain(ring), Numbers(5, 1005));
  EXPECT_EQ(ring.displaced(), 5u);
  // The slots go round again without losing anything.
  ParkNumbers(ring, 1005, 2000);
  EXPECT_EQ(Drain(ring), Numbers(1005, 2000));
  EXPECT_EQ(ring.displaced(), 5u);
}

TEST(ParkingRingTest, DiscardForgetsWaitingLines) {
  ParkingRing ring;
  ParkNumbers(ring, 0, 10);
  ring.Discard();
  EXPECT_FALSE(ring.HasWaiting());
  ring.Park("after");
  EXPECT_EQ(Drain(ring), std::vector<std::string>{"after"});
  EXPECT_EQ(ring.displaced(), 0u);
}

// Parkers on several threads while one drainer empties the ring: each line
// comes out at most once, each thread's lines in their order, and every
// line that does not come out was counted as displaced.
TEST(ParkingRingTest, ParkersAndOneDrainerLoseOnlyDisplacedLines) {
  constexpr int kThreads = 4;
  constexpr int kLinesEach = 20000;
  ParkingRing ring;
  std::atomic<int> running{kThreads};
  std::vector<std::thread> parkers;
  for (int t = 0; t < kThreads; ++t) {
    parkers.emplace_back([&ring, &running, t] {
      for (int i = 0; i < kLinesEach; ++i) ring.Park(std::to_string(t * kLinesEach + i));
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
  EXPECT_EQ(lines.size() + ring.displaced(), static_cast<size_t>(kThreads * kLinesEach));
}

}  // namespace
