// Side-by-side benchmark summaries: a console reporter that remembers each
// benchmark's fastest time per iteration and its counters, and the ratio
// lines printed after the table ("ratio LABEL: 2.10x (target >= 2.00x) met").
#ifndef DEVEDU_BENCH_COMPARISON_H_
#define DEVEDU_BENCH_COMPARISON_H_

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace devedu::bench {

// CPU time is steadier on a shared machine; real time counts waiting for I/O.
enum class Clock { kCpu, kReal };

class ComparisonReporter : public benchmark::ConsoleReporter {
 public:
  // Plain tables: colour codes would run into the summary lines.
  explicit ComparisonReporter(Clock clock = Clock::kCpu)
      : ConsoleReporter(OO_Tabular), clock_(clock) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) Record(run);
    ConsoleReporter::ReportRuns(runs);
    std::fflush(stdout);
  }

  // Seconds per iteration of the fastest run or repetition of `name` (the
  // function name, without options); 0 when it did not run.
  double Seconds(const std::string& name) const {
    auto it = seconds_.find(name);
    return it == seconds_.end() ? 0 : it->second;
  }

  // The last value of a user counter of `name`; 0 when absent.
  double Counter(const std::string& name, const std::string& counter) const {
    auto it = counters_.find(name + "\n" + counter);
    return it == counters_.end() ? 0 : it->second;
  }

  // How many times faster `ours` ran than `peer`; 0 when either is missing.
  double Speedup(const std::string& ours, const std::string& peer) const {
    double a = Seconds(ours), b = Seconds(peer);
    return a > 0 && b > 0 ? b / a : 0;
  }

 private:
  void Record(const Run& run) {
    bool fastest_of_repetitions = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
    if (run.run_type != Run::RT_Iteration && !fastest_of_repetitions) return;
    const std::string& name = run.run_name.function_name;
    double time = clock_ == Clock::kCpu ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
    double seconds = time / benchmark::GetTimeUnitMultiplier(run.time_unit);
    auto [it, inserted] = seconds_.emplace(name, seconds);
    if (!inserted) it->second = std::min(it->second, seconds);
    for (const auto& [counter, value] : run.counters)
      counters_[name + "\n" + counter] = value.value;
  }

  Clock clock_;
  std::map<std::string, double> seconds_;
  std::map<std::string, double> counters_;
};

// One summary line; nothing when the ratio could not be measured.
inline void PrintAtLeast(const char* label, double ratio, double target) {
  if (ratio <= 0) return;
  std::printf("ratio %s: %.2fx (target >= %.2fx) %s\n", label, ratio, target,
              ratio >= target ? "met" : "MISSED");
}

inline void PrintAtMost(const char* label, double ratio, double target) {
  if (ratio <= 0) return;
  std::printf("ratio %s: %.2fx (target <= %.2fx) %s\n", label, ratio, target,
              ratio <= target ? "met" : "MISSED");
}

inline void PrintWithoutTarget(const char* label, double ratio) {
  if (ratio > 0) std::printf("ratio %s: %.2fx (no target)\n", label, ratio);
}

// Benchmarks registered with repetitions are compared by their fastest
// repetition, the one least disturbed by whatever else the machine runs.
inline double Fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

// A benchmark run `times` times; the ratios compare its fastest repetition.
#define DEVEDU_REPEATED_BENCHMARK(name, times)           \
  BENCHMARK(name)                                        \
      ->Repetitions(times)                               \
      ->ComputeStatistics("min", devedu::bench::Fastest) \
      ->DisplayAggregatesOnly()

// benchmark::Initialize with the repetitions of all benchmarks run in a
// shuffled order, so that a slow spell of a shared machine falls on ours and
// the peer's alike. Flags on the command line come later and win.
inline void InitializeInterleaved(int* argc, char** argv) {
  static std::vector<char*> arguments;
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  arguments.assign(argv, argv + *argc);
  arguments.insert(arguments.begin() + 1, interleave);
  arguments.push_back(nullptr);
  int count = *argc + 1;
  benchmark::Initialize(&count, arguments.data());
}

}  // namespace devedu::bench

#endif  // DEVEDU_BENCH_COMPARISON_H_
