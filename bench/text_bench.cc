// CHangulUtil::Find over a search-as-you-type list of 1 MB of stock names in
// code page 949 against strstr over the same bytes, and the tokenizer's
// streaming GetToken over 10 MiB of comma-separated text against strtok_r.
// Each pair runs side by side in one benchmark; the ratios (peer time over
// ours, on the same bytes) are printed at the end. StringToArray and
// ReplaceNoCase run on the first N and 10N bytes of the same text; their
// ratios (time at 10N over time at N) show that the work grows linearly.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "bench/comparison.h"
#include "devedu/hangul.h"
#include "devedu/text_conversions.h"
#include "devedu/tokenizer.h"
#include "framework/base/code_page.h"

namespace {

using devedu::framework::Utf8ToAnsi;

// Company stems and endings of listed names, and fund brands with their
// themes, combined into a list that looks like a real master file.
const char* const kStems[] = {
    "삼성",   "현대",   "LG",       "SK",       "한화",     "롯데", "두산",     "CJ",    "GS",
    "포스코", "대한",   "한국",     "신한",     "KB",       "하나", "미래에셋", "키움",  "NH",
    "카카오", "네이버", "셀트리온", "아모레",   "코오롱",   "효성", "동원",     "대우",  "금호",
    "한진",   "유한",   "녹십자",   "에코프로", "엘앤에프", "HD",   "한미",     "오리온"};
const char* const kMiddles[] = {"글로벌", "테크",   "메디",   "에코",
                                "그린",   "스마트", "디지털", "퓨처"};
const char* const kEndings[] = {
    "전자",   "화학",     "건설",     "중공업", "생명",       "화재",       "증권", "제약",
    "바이오", "에너지",   "솔루션",   "홀딩스", "물산",       "엔지니어링", "리츠", "전자우",
    "2우B",   "스팩1호",  "푸드",     "케미칼", "디스플레이", "반도체",     "소재", "텔레콤",
    "모비스", "글로비스", "오토에버", "시스템", "인베스트",   "로지스틱스", "SDI",  "바이오로직스"};
const char* const kBrands[] = {"KODEX",  "TIGER", "KBSTAR", "ARIRANG",
                               "HANARO", "KOSEF", "ACE",    "SOL"};
const char* const kThemes[] = {" 200",           " 미국S&P500",   " 레버리지",
                               " 인버스",        " 2차전지산업",  " 반도체",
                               " 코스닥150",     " 단기채권",     " 200선물인버스2X",
                               " 미국나스닥100", " 차이나CSI300", " 골드선물(H)"};

template <typename T, size_t N>
const T& Pick(const T (&items)[N], size_t index) {
  return items[index % N];
}

std::vector<CString> StockNames() {
  std::vector<CString> names;
  size_t bytes = 0;
  for (size_t i = 0; bytes < 1u << 20; ++i) {
    std::string name;
    if (i % 10 == 0) {
      name = std::string(Pick(kBrands, i / 10)) + Pick(kThemes, i / 80);
    } else {
      name = Pick(kStems, i);
      if ((i / 3) % 3 == 0) name += Pick(kMiddles, i / 7);
      name += Pick(kEndings, i / 35);
    }
    names.emplace_back(Utf8ToAnsi(name));
    bytes += static_cast<size_t>(names.back().GetLength());
  }
  return names;
}

const std::vector<CString>& Names() {
  static const std::vector<CString> names = StockNames();
  return names;
}

int64_t TotalBytes(const std::vector<CString>& names) {
  int64_t total = 0;
  for (const CString& name : names) total += name.GetLength();
  return total;
}

const CString& Query() {
  static const CString query(Utf8ToAnsi("ㅅㅅㅈ"));  // the initials of a three-syllable name
  return query;
}

// CPU time of the calling thread: the two sides of a pair are timed
// alternately in each iteration, so that other work on the machine weighs on
// both alike.
double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs `ours` and `peer` once per iteration over `bytes` bytes each, the
// first of the two taking turns, and reports both throughputs and their
// ratio from each side's fastest repetition: the one least disturbed by
// other work on the machine.
template <typename Ours, typename Peer>
void RunPair(benchmark::State& state, int64_t bytes, Ours ours, Peer peer) {
  double ours_seconds = 1e9;
  double peer_seconds = 1e9;
  auto time = [](auto& work, double& fastest) {
    double start = ThreadSeconds();
    work();
    fastest = std::min(fastest, ThreadSeconds() - start);
  };
  bool ours_first = true;
  for (auto _ : state) {
    if (ours_first) {
      time(ours, ours_seconds);
      time(peer, peer_seconds);
    } else {
      time(peer, peer_seconds);
      time(ours, ours_seconds);
    }
    ours_first = !ours_first;
  }
  double total = static_cast<double>(bytes);
  state.counters["ours_MB/s"] = total / ours_seconds / 1e6;
  state.counters["peer_MB/s"] = total / peer_seconds / 1e6;
  state.counters["ratio"] = peer_seconds / ours_seconds;
}

void BM_HangulFind_vs_strstr(benchmark::State& state) {
  const std::vector<CString>& names = Names();
  const CString& query = Query();
  int64_t our_hits = 0;
  int64_t peer_hits = 0;
  RunPair(
      state, TotalBytes(names),
      [&] {
        for (const CString& name : names) our_hits += CHangulUtil::Find(name, query) >= 0;
      },
      [&] {
        for (const CString& name : names) {
          const char* found = std::strstr(name.GetString(), query.GetString());
          benchmark::DoNotOptimize(found);
          peer_hits += found != nullptr;
        }
      });
  state.counters["hits/pass"] =
      static_cast<double>(our_hits) / static_cast<double>(state.iterations());
  state.counters["peer_hits/pass"] =
      static_cast<double>(peer_hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HangulFind_vs_strstr)->MinTime(1.0);

// Rows of a price file: code, name, price, change, rate, volume.
const std::string& Csv() {
  static const std::string csv = [] {
    const std::vector<CString>& names = Names();
    std::string text;
    char row[160];
    for (size_t i = 0; text.size() < 10u << 20; ++i) {
      const CString& name = names[i % names.size()];
      std::snprintf(row, sizeof row, "%06zu,%s,%zu,%d,%.2f,%zu\n", i % 999999, name.GetString(),
                    1000 + i * 37 % 90000, static_cast<int>(i % 601) - 300,
                    static_cast<double>(static_cast<int>(i % 61) - 30) / 10, i * 7919 % 10000000);
      text += row;
    }
    text.resize(10u << 20);
    return text;
  }();
  return csv;
}

constexpr char kKeys[] = ",";
constexpr char kKeysWithWhitespace[] = ", \r\n\t";  // what SetTokenKey(",") makes

void BM_GetToken_vs_strtok_r(benchmark::State& state) {
  const std::string& csv = Csv();
  std::vector<char> copy(csv.size() + 1);
  int64_t our_tokens = 0;
  int64_t peer_tokens = 0;
  RunPair(
      state, static_cast<int64_t>(csv.size()),
      [&] {
        CTQTokenizer tokenizer(csv.c_str());  // copies the text, as strtok_r's side does
        tokenizer.SetTokenKey(kKeys);
        while (!tokenizer.IsEOS()) {
          benchmark::DoNotOptimize(tokenizer.GetToken());
          ++our_tokens;
        }
      },
      [&] {
        std::memcpy(copy.data(), csv.c_str(), csv.size() + 1);
        char* context = nullptr;
        for (char* token = strtok_r(copy.data(), kKeysWithWhitespace, &context); token != nullptr;
             token = strtok_r(nullptr, kKeysWithWhitespace, &context)) {
          benchmark::DoNotOptimize(token);
          ++peer_tokens;
        }
      });
  state.counters["tokens/pass"] =
      static_cast<double>(our_tokens) / static_cast<double>(state.iterations());
  state.counters["peer_tokens/pass"] =
      static_cast<double>(peer_tokens) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GetToken_vs_strtok_r)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// N for the growth benchmarks: small enough that a scan which restarts from
// the beginning for every match still finishes at 10N within seconds.
constexpr size_t kGrowthBytes = 16u << 10;

// Runs `work` on the first N and the first 10N bytes of the price file,
// alternately in each iteration, and reports the time at 10N over the time
// at N: about 10 when the work grows linearly, about 100 when quadratically.
template <typename Work>
void RunGrowth(benchmark::State& state, Work work) {
  const CString small(std::string_view(Csv()).substr(0, kGrowthBytes));
  const CString large(std::string_view(Csv()).substr(0, 10 * kGrowthBytes));
  double small_seconds = 0;
  double large_seconds = 0;
  for (auto _ : state) {
    double start = ThreadSeconds();
    work(small);
    double middle = ThreadSeconds();
    work(large);
    large_seconds += ThreadSeconds() - middle;
    small_seconds += middle - start;
  }
  double iterations = static_cast<double>(state.iterations());
  state.counters["N_MB/s"] =
      static_cast<double>(small.GetLength()) * iterations / small_seconds / 1e6;
  state.counters["10N_MB/s"] =
      static_cast<double>(large.GetLength()) * iterations / large_seconds / 1e6;
  state.counters["growth"] = large_seconds / small_seconds;
}

void BM_StringToArray_growth(benchmark::State& state) {
  CStringArray fields;
  RunGrowth(state, [&](const CString& text) {
    benchmark::DoNotOptimize(StringToArray(text, fields, ","));
  });
}
BENCHMARK(BM_StringToArray_growth)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// Every comma of the price file is a match; the copy of the text is part of
// the measured work and grows linearly itself.
void BM_ReplaceNoCase_growth(benchmark::State& state) {
  RunGrowth(state, [](const CString& text) {
    CString copy(text);
    benchmark::DoNotOptimize(ReplaceNoCase(copy, ",", "; "));
  });
}
BENCHMARK(BM_ReplaceNoCase_growth)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  devedu::bench::ComparisonReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::fflush(stdout);
  devedu::bench::PrintAtLeast("CHangulUtil::Find / strstr throughput",
                              reporter.Counter("BM_HangulFind_vs_strstr", "ratio"), 0.5);
  devedu::bench::PrintAtLeast("CTQTokenizer::GetToken / strtok_r throughput",
                              reporter.Counter("BM_GetToken_vs_strtok_r", "ratio"), 2.0);
  devedu::bench::PrintAtMost("StringToArray time at 10N / N",
                             reporter.Counter("BM_StringToArray_growth", "growth"), 12.0);
  devedu::bench::PrintAtMost("ReplaceNoCase time at 10N / N",
                             reporter.Counter("BM_ReplaceNoCase_growth", "growth"), 12.0);
  benchmark::Shutdown();
  return 0;
}
