// CTQMemoryIni against inih, in one run:
//   - parsing the same generated INI text of 10 MiB (and 1 MiB, to show
//     that parsing time grows linearly): Analyze into a document against
//     ini_parse_string with a callback that copies section, name and value;
//   - GetValue by key and value name on a document of 10 000 keys against a
//     std::unordered_map look-up of the composite name.
// A summary with the ratios and targets follows the benchmark table.
#include <benchmark/benchmark.h>
#include <ini.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/comparison.h"
#include "devedu/config.h"

namespace {

constexpr size_t kMiB = 1024 * 1024;
constexpr int kLookupKeys = 10000;
constexpr int kValuesPerKey = 5;

// Window and chart settings as the client writes them: a window section
// (placement, font, columns) and a chart section (period, indicators,
// colours) per screen, with a comment line now and then and a blank line
// between sections. Key names repeat from section to section, values are
// numbers, lists and short texts.
void AppendWindow(std::string& text, int screen) {
  char block[1024];
  std::snprintf(block, sizeof block,
                "[Window_%04d]\n"
                "; placement of screen %d\n"
                "Left=%d\nTop=%d\nWidth=%d\nHeight=%d\nVisible=%d\nMaximized=0\n"
                "FontName=Gulim\nFontSize=%d\nCaption=Current price %04d\n"
                "Columns=code,name,price,change,rate,volume,amount\n"
                "ColumnWidths=60,120,80,70,60,90,%d\n"
                "SortColumn=%d\nSortAscending=%d\nLinkGroup=%d\n\n",
                screen, screen, screen * 7 % 1600, screen * 13 % 900, 400 + screen % 800,
                300 + screen % 600, screen % 2, 9 + screen % 4, screen, 80 + screen % 40,
                screen % 7, screen % 2, screen % 5);
  text += block;
}

void AppendChart(std::string& text, int screen) {
  char block[1024];
  std::snprintf(block, sizeof block,
                "[Chart_%04d]\n"
                "Code=%06d\nPeriod=%s\nCount=%d\n"
                "Indicator1=MA,5,20,60,120\nIndicator2=Volume,%d\nIndicator3=MACD,12,26,9\n"
                "Indicator4=RSI,%d\nLineColor1=0x00%06X\nLineColor2=0x00%06X\n"
                "BackColor=0x00FFFFFF\nGridStyle=%d\nScaleType=%d\nShowCrossLine=%d\n"
                "; last saved by chart window %d\n"
                "Memo=%s\n\n",
                screen, screen * 37 % 1000000, screen % 3 == 0 ? "day" : "min,5",
                100 + screen % 400, screen % 20, 14 + screen % 3, screen * 2654435761u % 0xFFFFFF,
                screen * 40503u % 0xFFFFFF, screen % 3, screen % 2, (screen + 1) % 2, screen,
                screen % 4 == 0 ? "watch the breakout above the 60-day line" : "");
  text += block;
}

std::string GenerateIni(size_t size) {
  std::string text;
  text.reserve(size + 2048);
  for (int screen = 0; text.size() < size; ++screen) {
    AppendWindow(text, screen);
    AppendChart(text, screen);
  }
  text.resize(size);
  return text;
}

const std::string& IniText(size_t size) {
  static std::map<size_t, std::string> texts;
  auto [it, added] = texts.try_emplace(size);
  if (added) it->second = GenerateIni(size);
  return it->second;
}

void AnalyzeText(benchmark::State& state, size_t size) {
  const std::string& text = IniText(size);
  for (auto _ : state) {
    CTQMemoryIni doc;
    benchmark::DoNotOptimize(doc.Analyze(text.data(), static_cast<int>(text.size())));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

struct Entry {
  std::string section, name, value;
};

int CopyEntry(void* user, const char* section, const char* name, const char* value) {
  static_cast<std::vector<Entry>*>(user)->push_back(Entry{section, name, value});
  return 1;
}

void InihText(benchmark::State& state, size_t size) {
  const std::string& text = IniText(size);
  for (auto _ : state) {
    std::vector<Entry> entries;
    benchmark::DoNotOptimize(ini_parse_string(text.c_str(), CopyEntry, &entries));
    benchmark::DoNotOptimize(entries.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_Analyze_10MiB(benchmark::State& state) { AnalyzeText(state, 10 * kMiB); }
void BM_Analyze_1MiB(benchmark::State& state) { AnalyzeText(state, kMiB); }
void BM_Inih_10MiB(benchmark::State& state) { InihText(state, 10 * kMiB); }

struct LookupSet {
  CTQMemoryIni doc;
  std::unordered_map<std::string, std::string> map;
  std::vector<std::pair<std::string, std::string>> names;  // shuffled
  std::vector<std::string> composites;                     // the same order
};

const LookupSet& Lookups() {
  static const LookupSet* set = [] {
    auto* s = new LookupSet;
    for (int key = 0; key < kLookupKeys; ++key) {
      std::string key_name = "Window" + std::to_string(key);
      for (int v = 0; v < kValuesPerKey; ++v) {
        std::string value_name = "Option" + std::to_string(v);
        std::string value = std::to_string(key * v);
        s->doc.SetValue(key_name, value_name, value);
        s->map.emplace(key_name + '\x1f' + value_name, value);
        s->names.emplace_back(key_name, value_name);
      }
    }
    std::shuffle(s->names.begin(), s->names.end(), std::mt19937(7));
    for (const auto& [key, value] : s->names) s->composites.push_back(key + '\x1f' + value);
    return s;
  }();
  return *set;
}

void BM_GetValue_10000Keys(benchmark::State& state) {
  const LookupSet& set = Lookups();
  size_t i = 0;
  for (auto _ : state) {
    const auto& [key, value] = set.names[i];
    benchmark::DoNotOptimize(set.doc.GetValue(key, value));
    i = (i + 1) % set.names.size();
  }
}

void BM_UnorderedMap_10000Keys(benchmark::State& state) {
  const LookupSet& set = Lookups();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(set.map.find(set.composites[i]));
    i = (i + 1) % set.composites.size();
  }
}

// Each benchmark is repeated, the repetitions of all of them interleaved; the
// summary compares the fastest repetitions.

DEVEDU_REPEATED_BENCHMARK(BM_Analyze_10MiB, 5)->Unit(benchmark::kMillisecond);
DEVEDU_REPEATED_BENCHMARK(BM_Inih_10MiB, 5)->Unit(benchmark::kMillisecond);
DEVEDU_REPEATED_BENCHMARK(BM_Analyze_1MiB, 5)->Unit(benchmark::kMillisecond);
DEVEDU_REPEATED_BENCHMARK(BM_GetValue_10000Keys, 5);
DEVEDU_REPEATED_BENCHMARK(BM_UnorderedMap_10000Keys, 5);

}  // namespace

int main(int argc, char** argv) {
  devedu::bench::InitializeInterleaved(&argc, argv);
  devedu::bench::ComparisonReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nSummary (fastest of 5 repetitions, CPU time per iteration)\n");
  devedu::bench::PrintAtLeast("Analyze 10 MiB throughput / inih throughput",
                              reporter.Speedup("BM_Analyze_10MiB", "BM_Inih_10MiB"), 8);
  devedu::bench::PrintAtMost("GetValue time / unordered_map look-up time",
                             reporter.Speedup("BM_UnorderedMap_10000Keys", "BM_GetValue_10000Keys"),
                             1.5);
  devedu::bench::PrintAtMost("Analyze 10 MiB time / Analyze 1 MiB time",
                             reporter.Speedup("BM_Analyze_1MiB", "BM_Analyze_10MiB"), 12);
  benchmark::Shutdown();
  return 0;
}
