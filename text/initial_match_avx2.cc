// The initial-consonant scan with AVX2. For each aligned block of 32 bytes
// it marks the bytes that can start a character matching the first query
// unit, and, where the first units match only double-byte characters, those
// two and four bytes on that can start the next ones. Only positions marked
// in every such mask are looked at character by character; in names of
// Hangul syllables that is a small part of the syllables.
//
// Blocks are read whole at aligned addresses, which never cross into a page
// the text does not reach; the bytes before the text and after its
// terminator are masked out. The address checker would see those reads as
// out of bounds, so it does not watch this function.
#include "text/initial_match.h"

#if defined(__x86_64__) || defined(__i386__)
#include "text/byte_set_avx2.h"

namespace devedu::text {
namespace {

#define DEVEDU_UNCHECKED_READS __attribute__((no_sanitize_address))

struct BlockMasks {
  std::uint32_t terminator = 0;
  std::array<std::uint32_t, kMaxChain> starts{};
};

template <std::size_t kChain, bool kHighOnly>
DEVEDU_UNCHECKED_READS DEVEDU_TEXT_AVX2 inline BlockMasks MasksOf(const unsigned char* block,
                                                                  const PreparedQuery& query) {
  __m256i bytes = _mm256_load_si256(reinterpret_cast<const __m256i*>(block));
  Avx2Nibbles nibbles = NibblesOf(bytes);
  BlockMasks masks;
  masks.terminator = static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_setzero_si256())));
  for (std::size_t k = 0; k < kChain; ++k) {
    Avx2ByteSet set = LoadByteSet(query.first_bytes[k]);
    masks.starts[k] = kHighOnly ? HighMembersOf(nibbles, set) : MembersOf(nibbles, set);
  }
  return masks;
}

// Marks of the block's positions that may start a match: the first unit's
// at the position, the next ones' two and four bytes on (in `next` for the
// last positions of the block).
template <std::size_t kChain>
std::uint32_t Candidates(const BlockMasks& block, const BlockMasks& next) {
  std::uint64_t candidates = block.starts[0];
  for (std::size_t k = 1; k < kChain; ++k) {
    std::uint64_t later = block.starts[k] | std::uint64_t{next.starts[k]} << 32;
    candidates &= later >> (2 * k);
  }
  return static_cast<std::uint32_t>(candidates);
}

template <std::size_t kChain, bool kHighOnly>
DEVEDU_UNCHECKED_READS DEVEDU_TEXT_AVX2 inline __attribute__((always_inline)) int ScanBlocks(
    const PreparedQuery& query, const unsigned char* text) {
  std::size_t skip = reinterpret_cast<std::uintptr_t>(text) % 32;
  const unsigned char* block = text - skip;
  BlockMasks current = MasksOf<kChain, kHighOnly>(block, query);
  std::uint32_t from_text = ~0u << skip;
  current.terminator &= from_text;
  current.starts[0] &= from_text;
  CandidateCheck check(query, text);
  for (;;) {
    BlockMasks next;
    if (current.terminator == 0) next = MasksOf<kChain, kHighOnly>(block + 32, query);
    std::uint32_t candidates = Candidates<kChain>(current, next);
    if (current.terminator != 0) candidates &= (current.terminator & -current.terminator) - 1;
    for (; candidates != 0; candidates &= candidates - 1) {
      auto offset = static_cast<std::size_t>(block + __builtin_ctz(candidates) - text);
      if (check.MatchesAt(offset)) return static_cast<int>(offset);
    }
    if (current.terminator != 0) return -1;
    block += 32;
    current = next;
  }
}

DEVEDU_UNCHECKED_READS DEVEDU_TEXT_AVX2 int ScanAvx2(const PreparedQuery& query,
                                                     const unsigned char* text) {
  bool high_only = query.first_bytes_high_only;
  switch (query.chain) {
    case 1:
      return high_only ? ScanBlocks<1, true>(query, text) : ScanBlocks<1, false>(query, text);
    case 2:
      return high_only ? ScanBlocks<2, true>(query, text) : ScanBlocks<2, false>(query, text);
    default:
      return high_only ? ScanBlocks<3, true>(query, text) : ScanBlocks<3, false>(query, text);
  }
}

#undef DEVEDU_UNCHECKED_READS

}  // namespace

const QueryScanner* VectorQueryScanner() {
  static const QueryScanner scanner{"avx2", ScanAvx2};
  static const bool usable = __builtin_cpu_supports("avx2");
  return usable ? &scanner : nullptr;
}

}  // namespace devedu::text

#else

namespace devedu::text {
const QueryScanner* VectorQueryScanner() { return nullptr; }
}  // namespace devedu::text

#endif
