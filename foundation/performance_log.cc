// The performance log: timestamped lines collected in memory by any thread
// and written to the day's file only when the host asks, so that measuring
// does not pay for file access.
//
// Whoever moves lines into the line list or takes it out marks it in use;
// a collector that finds it in use parks its line in the ring instead of
// waiting, and the next collector that gets the list moves the parked lines
// in ahead of its own. A writer holds the list only to swap it for an empty
// one and writes the lines it took outside, so collectors park only during
// that swap or another collector's append. Only when 1000 lines already
// wait in the ring does a collector wait, for one of those short holds to
// end: no line is ever dropped. Writers and initialisers wait for the list
// and are serialised with each other.
#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "devedu/tq_ut.h"
#include "foundation/daily_log_files.h"
#include "foundation/performance_log.h"
#include "foundation/performance_log_ring.h"
#include "framework/base/last_error.h"
#include "framework/base/local_time.h"
#include "framework/base/signal_stack.h"
#include "framework/files/text_file.h"

namespace {

using devedu::foundation::ParkingRing;
using devedu::foundation::TimeStamp;
using devedu::foundation::WriteObserver;

constexpr char kFilePrefix[] = "TQPSM_";
constexpr size_t kChunkBytes = 64 * 1024;  // collected text per file write
// Collected text kept allocated after a write, so that the next lines need
// no allocation; a larger buffer is given back.
constexpr size_t kKeptCapacity = 4 * 1024 * 1024;

// Bits of PerformanceLog::in_use.
constexpr unsigned kAppending = 1;  // a collector moves lines into the list
constexpr unsigned kWriting = 2;    // a writer or initialiser holds the list

struct PerformanceLog {
  std::atomic<unsigned> in_use{0};
  // The line list: the collected lines, each followed by "\n", in one text
  // so that collecting a line allocates nothing. Only the holder of
  // `in_use` touches it.
  std::string text;
  ParkingRing ring;
  std::atomic<bool> ring_ready{false};  // the ring has no slots before the first init
  std::mutex writers;                   // serialises writes and initialisations
  std::string file_name;                // guarded by `writers`; empty before the first init
  // The writer's side of the swap: empty between writes, keeping its
  // allocation for the next swap. Guarded by `writers`.
  std::string taken;
  std::atomic<WriteObserver> write_observer{nullptr};
};

PerformanceLog& Log() {
  static PerformanceLog* log = new PerformanceLog;  // threads may still log at exit
  return *log;
}

// The list for a writer or initialiser: new collectors park from the moment
// it is asked for, and the one collector that may be appending finishes.
class WriterHold {
 public:
  explicit WriterHold(PerformanceLog& log) : log_(log) {
    log_.in_use.fetch_or(kWriting, std::memory_order_acquire);
    while (log_.in_use.load(std::memory_order_acquire) & kAppending) std::this_thread::yield();
  }
  ~WriterHold() { log_.in_use.fetch_and(~kWriting, std::memory_order_release); }
  WriterHold(const WriterHold&) = delete;
  WriterHold& operator=(const WriterHold&) = delete;

 private:
  PerformanceLog& log_;
};

// Parks `line` when the ring has slots (after the first init) and room.
bool TryPark(PerformanceLog& log, std::string& line) {
  return log.ring_ready.load(std::memory_order_acquire) && log.ring.TryPark(line);
}

// The list for a collector, if nobody else has it.
class CollectorHold {
 public:
  explicit CollectorHold(PerformanceLog& log) : log_(log) {
    unsigned idle = 0;
    held_ = log_.in_use.compare_exchange_strong(idle, kAppending, std::memory_order_acquire,
                                                std::memory_order_relaxed);
  }
  ~CollectorHold() {
    if (held_) log_.in_use.fetch_and(~kAppending, std::memory_order_release);
  }
  CollectorHold(const CollectorHold&) = delete;
  CollectorHold& operator=(const CollectorHold&) = delete;

  bool held() const { return held_; }

  // For a collector that did not get the list: parks `line` and returns
  // true, or, while the ring is full, waits until either the ring has room
  // or the list is free, and returns false holding the list. The list is
  // held only for a swap or an append, so the wait is short.
  bool ParkOrTakeList(std::string& line) {
    for (;;) {
      if (TryPark(log_, line)) return true;
      unsigned idle = 0;
      if (log_.in_use.compare_exchange_weak(idle, kAppending, std::memory_order_acquire,
                                            std::memory_order_relaxed)) {
        held_ = true;
        return false;
      }
      std::this_thread::yield();
    }
  }

 private:
  PerformanceLog& log_;
  bool held_;
};

// Collects the line made of `stamp` and `text`.
void Collect(std::string_view stamp, std::string_view text) {
  PerformanceLog& log = Log();
  CollectorHold hold(log);
  if (!hold.held()) {
    std::string line = std::string(stamp).append(text);
    if (hold.ParkOrTakeList(line)) return;
  }
  if (log.ring.HasWaiting()) log.ring.DrainInto(log.text);
  log.text.append(stamp).append(text).push_back('\n');
}

// Writes `text` in writes of about kChunkBytes, each of whole lines where
// they fit. Returns how many bytes went out in writes that succeeded; the
// rest (among them a failed write, part of which may have reached the
// file) stays for the next call, so that no line is lost unnoticed.
size_t WriteCollected(devedu::framework::TextFile& file, std::string_view text) {
  size_t written = 0;
  while (written < text.size()) {
    size_t end = std::min(written + kChunkBytes, text.size());
    if (end < text.size()) {
      size_t line_end = text.rfind('\n', end - 1);
      if (line_end != std::string_view::npos && line_end >= written) end = line_end + 1;
    }
    if (!file.Write(text.substr(written, end - written))) break;
    written = end;
  }
  return written;
}

// Returns the lines a failed write left, from byte `written` of the taken
// text on, to the front of the list: they came before any line collected
// since the swap.
void PutBackUnwritten(PerformanceLog& log, size_t written) {
  log.taken.erase(0, written);
  WriterHold hold(log);
  log.taken.append(log.text);
  log.text.swap(log.taken);
  log.taken.clear();
}

}  // namespace

namespace devedu::foundation {

void SetPerformanceLogWriteObserver(WriteObserver observer) { Log().write_observer = observer; }

}  // namespace devedu::foundation

void TQ_UT_PSM_Init(const char* folder) {
  devedu::framework::EnsureSignalStack();
  if (folder == nullptr || *folder == '\0') return;
  PerformanceLog& log = Log();
  std::lock_guard writers(log.writers);
  {
    WriterHold hold(log);
    std::string().swap(log.text);
    log.ring.Discard();
    log.ring_ready.store(true, std::memory_order_release);
  }
  std::string today =
      devedu::foundation::DailyFileName(folder, kFilePrefix, devedu::framework::Now());
  devedu::foundation::PruneOlderDailyFiles(folder, kFilePrefix, today);
  log.file_name = std::move(today);
}

void TQ_UT_PSM_Log(const char* format, ...) {
  devedu::framework::EnsureSignalStack();
  if (format == nullptr) return;
  char text[devedu::foundation::kRecordLimit + 1];
  va_list args;
  va_start(args, format);
  std::string_view record = devedu::foundation::FormatRecord(text, format, args);
  va_end(args);
  Collect(TimeStamp(devedu::framework::Now()).view(), record);
}

void TQ_UT_PSM_LogS(const char* text) {
  devedu::framework::EnsureSignalStack();
  Collect(TimeStamp(devedu::framework::Now()).view(), text ? text : "(null)");
}

void TQ_UT_PSM_Write() {
  devedu::framework::EnsureSignalStack();
  PerformanceLog& log = Log();
  std::lock_guard writers(log.writers);
  if (log.file_name.empty()) return;
  auto file =
      devedu::framework::TextFile::OpenForAppend(log.file_name, devedu::framework::kShareRead);
  if (!file) return;  // the lines wait for the next write; the last error says why
  {
    WriterHold hold(log);
    if (WriteObserver observer = log.write_observer.load()) observer();
    log.text.swap(log.taken);
  }
  const size_t written = WriteCollected(*file, log.taken);
  if (written < log.taken.size()) return PutBackUnwritten(log, written);  // the last error says why
  log.taken.clear();
  if (log.taken.capacity() > kKeptCapacity) std::string().swap(log.taken);
  devedu::framework::SetLastError(0);
}
