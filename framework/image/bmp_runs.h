// The run-length encodings of 8-bit and 4-bit BMP files.
#ifndef DEVEDU_FRAMEWORK_IMAGE_BMP_RUNS_H_
#define DEVEDU_FRAMEWORK_IMAGE_BMP_RUNS_H_

#include <cstddef>
#include <cstdint>

namespace devedu::framework {

// Takes the pixels a run-length stream sets, with x counted from the left
// and y from the bottom row. Put() returns false to stop the walk.
class RunSink {
 public:
  virtual bool Put(std::int32_t x, std::int32_t y, std::uint8_t index) = 0;

 protected:
  ~RunSink() = default;
};

// WalkRuns() follows the stream of `bits` (8 or 4) per index over a picture
// of `width` x `height`: encoded runs, absolute runs (padded to two bytes),
// end of line, delta and end of bitmap. Pixels the stream places past the
// end of their row, or above the top row, are dropped; pixels it never
// sets are not visited. The walk ends at end of bitmap or once the stream
// has moved above the top row. False when the stream ends before that, or
// when the sink stops it.
bool WalkRuns(const std::uint8_t* stream, std::size_t size, int bits, std::int32_t width,
              std::int32_t height, RunSink& sink);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_IMAGE_BMP_RUNS_H_
