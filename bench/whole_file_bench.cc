// TQ_UT_OpeReadFile of a 64 MiB file (read with pread into a new buffer)
// beside what a caller does without it: open, size, allocate and one read
// into the buffer. The file is in the page cache for both; real time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/comparison.h"
#include "devedu/tq_ut.h"

namespace {

constexpr size_t kSize = 64u << 20;

const std::string& FilePath() {
  static const std::string path = [] {
    const char* folder = std::getenv("TMPDIR");
    std::string name =
        std::string(folder && *folder ? folder : "/tmp") + "/devedu-bench-whole-file";
    std::vector<BYTE> bytes(kSize);
    for (size_t i = 0; i < kSize; ++i) bytes[i] = static_cast<BYTE>(i * 2654435761u >> 24);
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, bytes.data(), kSize) != static_cast<ssize_t>(kSize)) std::abort();
    close(fd);
    return name;
  }();
  return path;
}

BYTE* ReadPlain(const std::string& path, size_t* size) {
  int fd = open(path.c_str(), O_RDONLY);
  struct stat info {};
  if (fd < 0 || fstat(fd, &info) != 0) std::abort();
  *size = static_cast<size_t>(info.st_size);
  auto* data = new BYTE[*size + 1];
  if (read(fd, data, *size) != static_cast<ssize_t>(*size)) std::abort();
  close(fd);
  return data;
}

void BM_OpeReadFile(benchmark::State& state) {
  const std::string& path = FilePath();
  for (auto _ : state) {
    int status = 0;
    CString error;
    std::unique_ptr<BYTE[]> data(TQ_UT_OpeReadFile(path.c_str(), 1, 0, &status, error, 0, 0, 0));
    if (status != static_cast<int>(kSize)) std::abort();
    benchmark::DoNotOptimize(data.get());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kSize));
}
DEVEDU_REPEATED_BENCHMARK(BM_OpeReadFile, 5)->Unit(benchmark::kMillisecond);

void BM_PlainRead(benchmark::State& state) {
  const std::string& path = FilePath();
  for (auto _ : state) {
    size_t size = 0;
    std::unique_ptr<BYTE[]> data(ReadPlain(path, &size));
    benchmark::DoNotOptimize(data.get());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kSize));
}
DEVEDU_REPEATED_BENCHMARK(BM_PlainRead, 5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  FilePath();  // written (and so in the page cache) before either runs
  devedu::bench::InitializeInterleaved(&argc, argv);
  devedu::bench::ComparisonReporter reporter(devedu::bench::Clock::kReal);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Time of ours over time of the plain read.
  devedu::bench::PrintAtMost("TQ_UT_OpeReadFile / plain read",
                             reporter.Speedup("BM_PlainRead", "BM_OpeReadFile"), 1.2);
  benchmark::Shutdown();
  unlink(FilePath().c_str());
  return 0;
}
