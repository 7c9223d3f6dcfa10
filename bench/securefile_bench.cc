// The secure-data building blocks over 64 MiB, each beside its peer in the
// same run: CRC-32 and Adler-32 against zlib, Base64 against OpenSSL's block
// functions, the container and text ciphers in place against memcpy of the
// same bytes, and a container file written and read against the same bytes
// written and read plainly. The ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/comparison.h"
#include "devedu/securefile.h"
#include "devedu/tq_ut.h"

namespace {

// 64 MiB is 67,108,864 bytes. That is a multiple of 8 and of 64, so the word loops below reach the
// end exactly and never stop part-way through a block.
constexpr size_t kSize = 64u << 20;

// Generated once on first use, which is before any timed loop, and shared by every benchmark. The
// fixed seed 42 gives the same bytes on every run, so results from separate runs compare like with
// like.
const std::vector<BYTE>& Data() {
  static const std::vector<BYTE> data = [] {
    std::vector<BYTE> bytes(kSize);
    std::mt19937_64 random(42);
    // The loop runs 8,388,608 times, one 64-bit draw per 8 bytes. memcpy stores each word
    // regardless of the vector's alignment.
    for (size_t i = 0; i < kSize; i += 8) {
      std::uint64_t word = random();
      std::memcpy(bytes.data() + i, &word, 8);
    }
    return bytes;
  }();
  return data;
}

// Setting bytes processed makes the table show a rate per second. kSize is passed even where the
// input is text, such as the Base64 decodes, so the rates are all per 64 MiB of payload.
void CountBytes(benchmark::State& state, size_t bytes) {
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}

// ---- Checksums ---------------------------------------------------------

// One read pass over the same 64 MiB, the limit a checksum can approach:
// eight independent sums of 64-bit words, which the compiler vectorises.
void BM_ReadPass(benchmark::State& state) {
  const std::vector<BYTE>& data = Data();
  for (auto _ : state) {
    std::uint64_t sums[8] = {};
    // Each step consumes 64 bytes, 1,048,576 steps in all. The eight lanes do not depend on each
    // other, so no addition waits for the one before it.
    for (size_t i = 0; i < kSize; i += sizeof sums) {
      std::uint64_t words[8];
      std::memcpy(words, data.data() + i, sizeof words);
      for (int lane = 0; lane < 8; ++lane) sums[lane] += words[lane];
    }
    // Without this use of the sums, the compiler could drop the whole loop.
    benchmark::DoNotOptimize(sums);
  }
  CountBytes(state, kSize);
}
DEVEDU_REPEATED_BENCHMARK(BM_ReadPass, 5)->Unit(benchmark::kMillisecond);

void BM_GetCRC32(benchmark::State& state) {
  const std::vector<BYTE>& data = Data();
  for (auto _ : state) {
    // The seeds match the zlib calls further down: 0 for CRC-32 and 1 for Adler-32.
    DWORD crc = 0;
    TQ_UT_GetCRC32(data.data(), static_cast<DWORD>(data.size()), &crc);
    benchmark::DoNotOptimize(crc);
  }
  CountBytes(state, kSize);
}
DEVEDU_REPEATED_BENCHMARK(BM_GetCRC32, 5)->Unit(benchmark::kMillisecond);

void BM_ZlibCrc32(benchmark::State& state) {
  const std::vector<BYTE>& data = Data();
  for (auto _ : state)
    benchmark::DoNotOptimize(crc32(0, data.data(), static_cast<uInt>(data.size())));
  CountBytes(state, kSize);
}
DEVEDU_REPEATED_BENCHMARK(BM_ZlibCrc32, 5)->Unit(benchmark::kMillisecond);

void BM_GetAdler32(benchmark::State& state) {
  const std::vector<BYTE>& data = Data();
  for (auto _ : state) {
    DWORD adler = 1;
    TQ_UT_GetAdler32(data.data(), static_cast<int>(data.size()), &adler);
    benchmark::DoNotOptimize(adler);
  }
  CountBytes(state, kSize);
}
DEVEDU_REPEATED_BENCHMARK(BM_GetAdler32, 5)->Unit(benchmark::kMillisecond);

void BM_ZlibAdler32(benchmark::State& state) {
  const std::vector<BYTE>& data = Data();
  for (auto _ : state)
    benchmark::DoNotOptimize(adler32(1, data.data(), static_cast<uInt>(data.size())));
  CountBytes(state, kSize);
}
DEVEDU_REPEATED_BENCHMARK(BM_ZlibAdler32, 5)->Unit(benchmark::kMillisecond);

// ---- Base64 --------------------------------------------------------------

const std::string& Encoded() {
  // Encoded once on first use, outside any timed loop. Both decode benchmarks and their reused
  // variants then read the same text.
  static const std::string text =
      CTQBase64::base64_encode(Data().data(), static_cast<unsigned>(kSize));
  return text;
}

void BM_Base64Encode(benchmark::State& state) {
  const std::vector<BYTE>& data = Data();
  for (auto _ : state) {
    std::string text = CTQBase64::base64_encode(data.data(), static_cast<unsigned>(data.size()));
    benchmark::DoNotOptimize(text.data());
  }
  CountBytes(state, kSize);
}
DEVEDU_REPEATED_BENCHMARK(BM_Base64Encode, 5)->Unit(benchmark::kMillisecond);

void BM_OpenSslEncodeBlock(benchmark::State& state) {
  const std::vector<BYTE>& data = Data();
  for (auto _ : state) {
    // EVP_EncodeBlock writes 4 characters per 3 input bytes, including a padded last group, plus a
    // terminating NUL. For 67,108,864 bytes that is 22,369,622 groups, giving 89,478,488
    // characters plus 1. kSize / 3 * 4 + 5 = 89,478,484 + 5, exactly that size. The buffer is
    // allocated inside the loop, so fresh memory is paid for as it is on our side.
    std::unique_ptr<unsigned char[]> text(new unsigned char[kSize / 3 * 4 + 5]);
    benchmark::DoNotOptimize(
        EVP_EncodeBlock(text.get(), data.data(), static_cast<int>(data.size())));
  }
  CountBytes(state, kSize);
}
DEVEDU_REPEATED_BENCHMARK(BM_OpenSslEncodeBlock, 5)->Unit(benchmark::kMillisecond);

void BM_Base64Decode(benchmark::State& state) {
  const std::string& text = Encoded();
  for (auto _ : state) {
    std::string bytes = CTQBase64::base64_decode(text);
    benchmark::DoNotOptimize(bytes.data());
  }
  CountBytes(state, kSize);
}
DEVEDU_REPEATED_BENCHMARK(BM_Base64Decode, 5)->Unit(benchmark::kMillisecond);

void BM_OpenSslDecodeBlock(benchmark::State& state) {
  const std::string& text = Encoded();
  for (auto _ : state) {
    // The allocation allows 3 bytes per 4 characters, plus spare room for a trailing group.
    std::unique_ptr<unsigned char[]> bytes(new unsigned char[text.size() / 4 * 3 + 3]);
    benchmark::DoNotOptimize(EVP_DecodeBlock(bytes.get(),
                                             reinterpret_cast<const unsigned char*>(text.data()),
                                             static_cast<int>(text.size())));
  }
  CountBytes(state, kSize);
}
DEVEDU_REPEATED_BENCHMARK(BM_OpenSslDecodeBlock, 5)->Unit(benchmark::kMillisecond);

// The peer's block functions into one buffer faulted in before timing: the
// coding alone, without the cost of fresh memory that both sides above pay
// for their results. For reference; no target.
void BM_OpenSslEncodeBlockReused(benchmark::State& state) {
  const std::vector<BYTE>& data = Data();
  // The constructor writes every byte before timing starts, so the pages are present when the loop
  // runs.
  std::vector<unsigned char> text(kSize / 3 * 4 + 5, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        EVP_EncodeBlock(text.data(), data.data(), static_cast<int>(data.size())));
  }
  CountBytes(state, kSize);
}
DEVEDU_REPEATED_BENCHMARK(BM_OpenSslEncodeBlockReused, 5)->Unit(benchmark::kMillisecond);

void BM_OpenSslDecodeBlockReused(benchmark::State& state) {
  const std::string& text = Encoded();
  std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3, 1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(EVP_DecodeBlock(bytes.data(),
                                             reinterpret_cast<const unsigned char*>(text.data()),
                                             static_cast<int>(text.size())));
  }
  CountBytes(state, kSize);
}
DEVEDU_REPEATED_BENCHMARK(BM_OpenSslDecodeBlockReused, 5)->Unit(benchmark::kMillisecond);

// ---- Ciphers in place against a copy -------------------------------------

void BM_CryptoData(benchmark::State& state) {
  // The work runs on a private copy, so Data() stays as generated. Each iteration ciphers the
  // previous iteration's output in place, and the result is not checked.
  std::vector<BYTE> buffer = Data();
  for (auto _ : state) {
    CTQCommonCrypto::CryptoData(buffer.data(), static_cast<int>(buffer.size()), 1);
    benchmark::ClobberMemory();
  }
  CountBytes(state, kSize);
}
// Registered without repetitions, so Seconds reads the single iteration run rather than a "min"
// aggregate. The same holds for the other cipher and file benchmarks below.
BENCHMARK(BM_CryptoData)->Unit(benchmark::kMillisecond);

void BM_TextCrypto(benchmark::State& state) {
  std::vector<BYTE> buffer = Data();
  for (auto _ : state) {
    TQ_UT_TextCrypto(buffer.data(), static_cast<int>(buffer.size()));
    benchmark::ClobberMemory();
  }
  CountBytes(state, kSize);
}
BENCHMARK(BM_TextCrypto)->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state) {
  const std::vector<BYTE>& data = Data();
  // The destination is separate from the source, so each iteration reads 64 MiB and writes 64 MiB.
  std::vector<BYTE> copy(kSize);
  for (auto _ : state) {
    std::memcpy(copy.data(), data.data(), kSize);
    benchmark::ClobberMemory();
  }
  CountBytes(state, kSize);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

// ---- Container files against plain files ---------------------------------

std::string FilePath(const char* name) {
  // TMPDIR is used when it is set and non-empty, otherwise /tmp. For example, "container" becomes
  // "/tmp/devedu-bench-container".
  const char* folder = std::getenv("TMPDIR");
  return std::string(folder && *folder ? folder : "/tmp") + "/devedu-bench-" + name;
}

void WritePlain(const std::string& path, const BYTE* data, size_t size) {
  // O_TRUNC makes each call rewrite the file from empty. Any failure to open, or a short write,
  // aborts the program, so a timing is never reported for a partial file.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
  close(fd);
}

// What a caller does to have a file whole in memory.
BYTE* ReadPlain(const std::string& path, size_t* size) {
  int fd = open(path.c_str(), O_RDONLY);
  struct stat info {};
  // The size comes from fstat, and a single read must return all of it or the program aborts. The
  // caller owns the new[] buffer and must release it with delete[].
  if (fd < 0 || fstat(fd, &info) != 0) std::abort();
  *size = static_cast<size_t>(info.st_size);
  auto* data = new BYTE[*size];
  if (read(fd, data, *size) != static_cast<ssize_t>(*size)) std::abort();
  close(fd);
  return data;
}

void BM_ContainerWrite(benchmark::State& state) {
  // The container writer gets its own copy of the payload, which leaves Data() untouched whatever
  // the call does to its input.
  std::vector<BYTE> payload = Data();
  const std::string path = FilePath("container");
  for (auto _ : state) {
    if (!TQ_UT_CC_WriteFile(path.c_str(), payload.data(), static_cast<int>(payload.size())))
      std::abort();
  }
  CountBytes(state, kSize);
}
BENCHMARK(BM_ContainerWrite)->Unit(benchmark::kMillisecond);

void BM_PlainWrite(benchmark::State& state) {
  const std::vector<BYTE>& payload = Data();
  const std::string path = FilePath("plain");
  for (auto _ : state) WritePlain(path, payload.data(), payload.size());
  CountBytes(state, kSize);
}
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);

void BM_ContainerRead(benchmark::State& state) {
  const std::string path = FilePath("container-read");
  std::vector<BYTE> payload = Data();
  // Written once before timing, so the loop measures reading alone.
  TQ_UT_CC_WriteFile(path.c_str(), payload.data(), static_cast<int>(payload.size()));
  for (auto _ : state) {
    DWORD length = 0;
    std::unique_ptr<BYTE[]> data(TQ_UT_CC_ReadFile(path.c_str(), &length));
    // A length other than kSize means the payload did not come back at its full size. The run
    // aborts instead of timing a wrong read.
    if (!data || length != kSize) std::abort();
  }
  CountBytes(state, kSize);
  // Only this benchmark's file is removed here. The two files written by the write benchmarks are
  // removed at the end of main.
  unlink(path.c_str());
}
BENCHMARK(BM_ContainerRead)->Unit(benchmark::kMillisecond);

void BM_PlainRead(benchmark::State& state) {
  const std::string path = FilePath("plain-read");
  // Written once before the loop, so each iteration only opens, sizes, reads and frees.
  WritePlain(path, Data().data(), kSize + 38);  // the container's size
  for (auto _ : state) {
    size_t size = 0;
    std::unique_ptr<BYTE[]> data(ReadPlain(path, &size));
    benchmark::DoNotOptimize(data.get());
  }
  CountBytes(state, kSize);
  unlink(path.c_str());
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  using devedu::bench::PrintAtLeast;
  using devedu::bench::PrintWithoutTarget;
  devedu::bench::InitializeInterleaved(&argc, argv);
  // Real time is used, since the file benchmarks spend time waiting for the disk, which CPU time
  // would leave out.
  devedu::bench::ComparisonReporter reporter(devedu::bench::Clock::kReal);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nSummary (fastest of the repetitions, real time per iteration)\n");
  for (const char* name :
       {"BM_ReadPass", "BM_GetCRC32", "BM_ZlibCrc32", "BM_GetAdler32", "BM_ZlibAdler32",
        "BM_Base64Encode", "BM_OpenSslEncodeBlock", "BM_Base64Decode", "BM_OpenSslDecodeBlock"}) {
    // Benchmarks that did not run, for example ones left out by a filter, give 0 and print no
    // line.
    double seconds = reporter.Seconds(name);
    // The rate is in decimal gigabytes. For example, 10 ms for the 64 MiB prints 6.71 GB/s.
    if (seconds > 0) std::printf("%-24s %7.2f GB/s of 64 MiB\n", name, kSize / seconds / 1e9);
  }
  // Speedup divides the peer's time by ours. The target 4.0 therefore means our CRC-32 must take
  // at most a quarter of zlib's time.
  PrintAtLeast("TQ_UT_GetCRC32 / zlib crc32", reporter.Speedup("BM_GetCRC32", "BM_ZlibCrc32"), 4.0);
  // A target of 0.5 allows up to twice the time of the plain read pass.
  PrintAtLeast("TQ_UT_GetCRC32 / read pass", reporter.Speedup("BM_GetCRC32", "BM_ReadPass"), 0.5);
  PrintAtLeast("TQ_UT_GetAdler32 / zlib adler32",
               reporter.Speedup("BM_GetAdler32", "BM_ZlibAdler32"), 2.0);
  PrintAtLeast("TQ_UT_GetAdler32 / read pass", reporter.Speedup("BM_GetAdler32", "BM_ReadPass"),
               0.5);
  PrintAtLeast("base64_encode / EVP_EncodeBlock",
               reporter.Speedup("BM_Base64Encode", "BM_OpenSslEncodeBlock"), 1.5);
  PrintAtLeast("base64_decode / EVP_DecodeBlock",
               reporter.Speedup("BM_Base64Decode", "BM_OpenSslDecodeBlock"), 1.5);
  PrintWithoutTarget("base64_encode / EVP_EncodeBlock into memory already faulted in",
                     reporter.Speedup("BM_Base64Encode", "BM_OpenSslEncodeBlockReused"));
  PrintWithoutTarget("base64_decode / EVP_DecodeBlock into memory already faulted in",
                     reporter.Speedup("BM_Base64Decode", "BM_OpenSslDecodeBlockReused"));
  // A ratio of at least 1.0 means ciphering 64 MiB in place is no slower than copying it.
  PrintAtLeast("CryptoData in place / memcpy", reporter.Speedup("BM_CryptoData", "BM_Memcpy"), 1.0);
  PrintAtLeast("TQ_UT_TextCrypto in place / memcpy", reporter.Speedup("BM_TextCrypto", "BM_Memcpy"),
               1.0);
  PrintWithoutTarget("TQ_UT_CC_WriteFile / plain write",
                     reporter.Speedup("BM_ContainerWrite", "BM_PlainWrite"));
  // Within 1.5x the time means at least 1/1.5 of the throughput.
  PrintAtLeast("TQ_UT_CC_ReadFile / plain read",
               reporter.Speedup("BM_ContainerRead", "BM_PlainRead"), 1 / 1.5);
  // The cleanup runs after all benchmarks have finished, since the write benchmarks rewrite these
  // paths on every iteration.
  benchmark::Shutdown();
  unlink(FilePath("container").c_str());
  unlink(FilePath("plain").c_str());
  return 0;
}
