#include "framework/debug/frame_helper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

using devedu::framework::RunFrameHelper;

// System programs stand in for the helper: echo shows the arguments it got,
// sleep takes the process id for seconds and so runs out of time, false
// fails, and a missing program cannot start.
TEST(FrameHelperTest, PassesPidAndFramesAndReturnsOnlyWhatAHelperThatEndedWellWrote) {
  const ULONG_PTR frames[] = {0x1, 0xdeadbeef, 0x7f0000001000};
  char out[256];
  size_t length = RunFrameHelper("/bin/echo", frames, 3, out, sizeof out, 5000);
  EXPECT_EQ(std::string(out, length), std::to_string(getpid()) + " 1 deadbeef 7f0000001000\n");

  struct Failing {
    const char* helper;
    int timeout_ms;
  };
  const Failing failing[] = {
      {"/bin/false", 5000}, {"/bin/sleep", 200}, {"/no/such/helper", 5000}, {"", 5000}};
  for (const Failing& helper : failing) {
    EXPECT_EQ(RunFrameHelper(helper.helper, frames, 3, out, sizeof out, helper.timeout_ms), 0u)
        << helper.helper;
  }
}

TEST(FrameHelperTest, OutputLongerThanTheBufferCountsAsFailed) {
  ULONG_PTR frames[devedu::framework::kMaxHelperFrames + 4];
  for (ULONG_PTR& frame : frames) frame = 0xffffffffffff;
  char out[16];
  EXPECT_EQ(RunFrameHelper("/bin/echo", frames, std::size(frames), out, sizeof out, 5000), 0u);
  char enough[512];
  size_t length =
      RunFrameHelper("/bin/echo", frames, std::size(frames), enough, sizeof enough, 5000);
  // Only the first kMaxHelperFrames frames are passed.
  std::string text(enough, length);
  EXPECT_EQ(std::count(text.begin(), text.end(), ' '),
            static_cast<long>(devedu::framework::kMaxHelperFrames));
}

}  // namespace
