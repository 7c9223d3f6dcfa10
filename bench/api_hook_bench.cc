// CTQAPIHook::HookAPI and UnhookAPI of the C library's getenv in every
// module of this program, one pair per iteration; the program has about 30
// modules loaded. There is no peer to compare with: the line after the table
// holds the time of a pair against its target. Real time, since every
// read-only slot costs two mprotect calls.
#include <benchmark/benchmark.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>

#include "bench/comparison.h"
#include "devedu/winint.h"

namespace {

constexpr char kLibrary[] = "libc.so.6";
constexpr char kFunction[] = "getenv";
constexpr double kTargetMicroseconds = 1000;

using Getenv = char* (*)(const char*);
Getenv own_getenv = nullptr;

char* ReplacementGetenv(const char* name) { return own_getenv(name); }

PROC Replacement() { return reinterpret_cast<PROC>(&ReplacementGetenv); }

// The hook with the number of modules it patched in view.
class CountingHook : public CTQAPIHook {
 public:
  size_t PatchedModules() const {
    auto record = m_mapHookedModules.find(std::string(kLibrary) + ";" + kFunction);
    return record == m_mapHookedModules.end() ? 0 : record->second.size();
  }
};

int LoadedModuleCount() {
  int count = 0;
  dl_iterate_phdr([](dl_phdr_info*, size_t, void* data) { return ++*static_cast<int*>(data), 0; },
                  &count);
  return count;
}

void BM_HookAndUnhook(benchmark::State& state) {
  CTQAPIHook hook;
  for (auto _ : state) {
    if (!hook.HookAPI(kLibrary, kFunction, Replacement(), nullptr)) std::abort();
    if (!hook.UnhookAPI(kLibrary, kFunction)) std::abort();
  }
}
DEVEDU_REPEATED_BENCHMARK(BM_HookAndUnhook, 5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  size_t patched = 0;
  {
    CountingHook hook;
    own_getenv =
        reinterpret_cast<Getenv>(hook.HookAPI(kLibrary, kFunction, Replacement(), nullptr));
    if (!own_getenv) std::abort();
    patched = hook.PatchedModules();
  }
  devedu::bench::InitializeInterleaved(&argc, argv);
  devedu::bench::ComparisonReporter reporter(devedu::bench::Clock::kReal);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double microseconds = reporter.Seconds("BM_HookAndUnhook") * 1e6;
  if (microseconds > 0) {
    std::printf(
        "api hook: %d modules loaded, %zu import getenv; HookAPI + UnhookAPI %.1f us "
        "(target < %.0f us) %s\n",
        LoadedModuleCount(), patched, microseconds, kTargetMicroseconds,
        microseconds < kTargetMicroseconds ? "met" : "MISSED");
  }
  benchmark::Shutdown();
  return 0;
}
