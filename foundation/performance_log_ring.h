// The parking ring of the performance log: lines that arrive while the line
// list is in use wait here, numbered in arrival order, until the next
// collector that gets the list moves them over, ahead of its own line.
//
// Any number of threads park at once; one thread at a time, the holder of
// the line list, drains or discards. The ring holds at most 1000 waiting
// lines: a line that finds it full is refused, never stored over a waiting
// one, so every parked line is drained exactly once and in number order
// unless it is discarded.
#ifndef DEVEDU_FOUNDATION_PERFORMANCE_LOG_RING_H_
#define DEVEDU_FOUNDATION_PERFORMANCE_LOG_RING_H_

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace devedu::foundation {

class ParkingRing {
 public:
  static constexpr std::uint64_t kSlots = 1000;

  ParkingRing();
  ~ParkingRing();
  ParkingRing(const ParkingRing&) = delete;
  ParkingRing& operator=(const ParkingRing&) = delete;

  // Gives `line` the next number and stores it in slot (number mod 1000),
  // leaving `line` empty. False, with `line` as it was, when 1000 lines
  // already wait.
  bool TryPark(std::string& line);

  // Whether lines have been parked since the last drain or discard. Only
  // for the holder of the line list.
  bool HasWaiting() const;

  // Appends every line parked so far to `text` in number order, each
  // followed by "\n", waiting for a parker that has taken its number but
  // not yet stored its line. Only for the holder of the line list.
  void DrainInto(std::string& text);

  // Forgets every line parked so far. Only for the holder of the line list.
  void Discard();

 private:
  struct Slot;
  enum class Take { kTaken, kNotYetStored };

  Take TakeLine(std::uint64_t number, std::string& line);

  std::unique_ptr<Slot[]> slots_;
  std::atomic<std::uint64_t> parked_{0};
  // Written by the holder alone; parkers read it to see whether there is
  // room.
  std::atomic<std::uint64_t> drained_{0};
};

}  // namespace devedu::foundation

#endif  // DEVEDU_FOUNDATION_PERFORMANCE_LOG_RING_H_
