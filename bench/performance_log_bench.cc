// The performance log's collecting cost and its losses under load.
//
// TQ_UT_PSM_Log of a 60-character order line runs against snprintf of the
// same line into a stack buffer, on one thread; every 10 000 lines, outside
// the timed region, the lines are written out and the file removed, so
// memory and disk stay bounded and the log runs as it does between a
// host's writes. The ratio (our time over snprintf's) is printed at the end.
//
// Then four threads collect 1 000 000 lines between them while one thread
// writes the log every millisecond; the lines in the file are counted
// against the lines produced (target: at most 0.1 % lost).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/comparison.h"
#include "devedu/tq_ut.h"

namespace {

// "order 000123 KR4101V60002 buy qty 0002 price 352.15 acct 1234" is 60.
#define ORDER_LINE "order %06d %s buy qty %04d price %.2f acct %d"
constexpr int kResetEvery = 10000;

std::string MakeFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "devedu-psm-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

const std::string& Folder() {
  static const std::string folder = MakeFolder();
  return folder;
}

void WriteAndRemove(const std::string& folder) {
  TQ_UT_PSM_Write();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::filesystem::remove(entry.path());
  }
}

void BM_PsmLog(benchmark::State& state) {
  TQ_UT_PSM_Init(Folder().c_str());
  int n = 0;
  for (auto _ : state) {
    TQ_UT_PSM_Log(ORDER_LINE, n % 1000000, "KR4101V60002", 2, 352.15, 1234);
    if (++n % kResetEvery == 0) {
      state.PauseTiming();
      WriteAndRemove(Folder());
      state.ResumeTiming();
    }
  }
  WriteAndRemove(Folder());
}

void BM_Snprintf(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    char line[128];
    int length = std::snprintf(line, sizeof line, ORDER_LINE, n++ % 1000000, "KR4101V60002", 2,
                               352.15, 1234);
    benchmark::DoNotOptimize(line);
    benchmark::DoNotOptimize(length);
  }
}

DEVEDU_REPEATED_BENCHMARK(BM_PsmLog, 5);
DEVEDU_REPEATED_BENCHMARK(BM_Snprintf, 5);

size_t CountLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  size_t lines = 0;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) lines += buffer[i] == '\n';
  }
  return lines;
}

void MeasureLossUnderLoad() {
  constexpr int kThreads = 4;
  constexpr int kLinesEach = 250000;
  const std::string folder = MakeFolder();
  TQ_UT_PSM_Init(folder.c_str());
  const auto start = std::chrono::steady_clock::now();

  std::atomic<int> running{kThreads};
  std::thread writer([&running] {
    int writes = 0;
    while (running.load() > 0) {
      TQ_UT_PSM_Write();
      ++writes;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::printf("writer: %d writes\n", writes);
  });
  std::vector<std::thread> collectors;
  for (int t = 0; t < kThreads; ++t) {
    collectors.emplace_back([&running, t] {
      for (int i = 0; i < kLinesEach; ++i)
        TQ_UT_PSM_Log(ORDER_LINE, i, "KR4101V60002", t, 352.15, 1234);
      running.fetch_sub(1);
    });
  }
  for (std::thread& collector : collectors) collector.join();
  writer.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  TQ_UT_PSM_LogS("end");  // moves the lines still parked into the list
  TQ_UT_PSM_Write();      // and writes everything still collected
  size_t in_file = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    in_file += CountLines(entry.path().string());
  }
  const size_t produced = static_cast<size_t>(kThreads) * kLinesEach;
  const size_t written = in_file > 0 ? in_file - 1 : 0;  // less the "end" line
  const size_t lost = produced > written ? produced - written : 0;
  const double lost_percent = 100.0 * static_cast<double>(lost) / static_cast<double>(produced);
  std::printf(
      "load: %d threads collected %zu lines in %.3f s while one thread wrote every 1 ms\n"
      "load: lines in the file %zu (+1 closing line), lost %zu (%.4f %%, target <= 0.1 %%) %s\n",
      kThreads, produced, seconds, written, lost, lost_percent,
      lost_percent <= 0.1 ? "met" : "NOT MET");
  std::filesystem::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv) {
  devedu::bench::InitializeInterleaved(&argc, argv);
  devedu::bench::ComparisonReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  devedu::bench::PrintAtMost("TQ_UT_PSM_Log of a 60-character line / snprintf into a stack buffer",
                             reporter.Speedup("BM_Snprintf", "BM_PsmLog"), 2.0);
  std::filesystem::remove_all(Folder());
  MeasureLossUnderLoad();
  benchmark::Shutdown();
  return 0;
}
