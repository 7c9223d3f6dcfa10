#include "text/initial_match.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace devedu::text {
namespace {

// Lead-byte tests: by range where the code page's lead bytes form one (as
// 0x81-0xFE in code page 949), which keeps a table look-up out of the scan.
// Bytes below 0x80 never lead: keys of pairs stay apart from single bytes.
struct RangeLead {
  unsigned first;
  unsigned span;
  bool operator()(unsigned byte) const { return byte - first <= span; }
};

struct TableLead {
  const framework::AnsiDecoder* decoder;
  bool operator()(unsigned byte) const {
    return byte >= 0x80 && decoder->IsLead(static_cast<unsigned char>(byte));
  }
};

// The key of the character at `p` (not the terminator) and its length.
template <typename IsLead>
unsigned KeyAt(IsLead is_lead, const unsigned char* p, int& length) {
  unsigned byte = *p;
  if (is_lead(byte) && p[1] != 0) {
    length = 2;
    return byte << 8 | p[1];
  }
  length = 1;
  return byte;
}

// Whether the characters from `p` on match filters 1..n-1.
template <typename IsLead>
bool FollowingMatch(const PreparedQuery& query, IsLead is_lead, const unsigned char* p) {
  for (size_t k = 1; k < query.filters.size(); ++k) {
    if (*p == 0) return false;
    int length = 0;
    if (!query.filters[k]->Matches(KeyAt(is_lead, p, length))) return false;
    p += length;
  }
  return true;
}

template <typename IsLead>
int Scan(const PreparedQuery& query, IsLead is_lead, const unsigned char* text) {
  const CharacterFilter& first = *query.filters[0];
  for (const unsigned char* p = text; *p != 0;) {
    int length = 0;
    unsigned key = KeyAt(is_lead, p, length);
    if (first.Matches(key) && FollowingMatch(query, is_lead, p + length))
      return static_cast<int>(p - text);
    p += length;
  }
  return -1;
}

}  // namespace

CharacterFilter::CharacterFilter(const framework::AnsiDecoder& decoder, char16_t unit,
                                 CharGubun kind)
    : bits_(0x10000 / 64, 0) {
  auto set_if_match = [&](unsigned key, const unsigned char* bytes, int length) {
    if (MapForClass(decoder.Decode(bytes, bytes + length).unit, kind) == unit) {
      bits_[key >> 6] |= std::uint64_t{1} << (key & 63);
    }
  };
  for (unsigned lead = 1; lead < 256; ++lead) {
    const unsigned char single[1] = {static_cast<unsigned char>(lead)};
    set_if_match(lead, single, 1);  // also a lead byte alone before the terminator
    if (!decoder.IsLead(static_cast<unsigned char>(lead))) continue;
    for (unsigned trail = 1; trail < 256; ++trail) {
      const unsigned char pair[2] = {static_cast<unsigned char>(lead),
                                     static_cast<unsigned char>(trail)};
      set_if_match(lead << 8 | trail, pair, 2);
    }
  }
}

std::shared_ptr<const CharacterFilter> SharedFilter(const framework::AnsiDecoder& decoder,
                                                    char16_t unit, CharGubun kind) {
  using Key = std::tuple<const framework::AnsiDecoder*, char16_t, CharGubun>;
  thread_local std::map<Key, std::shared_ptr<const CharacterFilter>> filters;
  std::shared_ptr<const CharacterFilter>& slot = filters[Key(&decoder, unit, kind)];
  if (!slot) {
    // 8 KiB each: start afresh now and then. Queries in use keep theirs.
    if (filters.size() > 32) {
      filters.clear();
      return SharedFilter(decoder, unit, kind);
    }
    slot = std::make_shared<const CharacterFilter>(decoder, unit, kind);
  }
  return slot;
}

bool CharacterFilter::MatchesSingleBytes() const {
  for (unsigned key = 0; key < 256; key += 64) {
    if (bits_[key >> 6] != 0) return true;
  }
  return false;
}

std::array<bool, 256> CharacterFilter::FirstBytes() const {
  std::array<bool, 256> first{};
  for (unsigned key = 0; key < 0x10000; ++key) {
    if (Matches(key)) first[key < 256 ? key : key >> 8] = true;
  }
  return first;
}

namespace {

int ScanPortable(const PreparedQuery& query, const unsigned char* text) {
  unsigned char first = 0;
  unsigned char last = 0;
  if (query.decoder->LeadRange(first, last) && first >= 0x80) {
    return Scan(query, RangeLead{first, static_cast<unsigned>(last - first)}, text);
  }
  return Scan(query, TableLead{query.decoder}, text);
}

}  // namespace

PreparedQuery PrepareQuery(const framework::AnsiDecoder& decoder, const char16_t* units,
                           const CharGubun* classes, std::size_t count) {
  static const QueryScan fastest = QueryScanners().back().scan;
  PreparedQuery query;
  query.decoder = &decoder;
  query.scan = fastest;
  for (std::size_t i = 0; i < count; ++i) {
    query.filters.push_back(SharedFilter(decoder, units[i], classes[i]));
  }
  if (count == 0) return query;
  query.chain = 1;
  while (query.chain < std::min(count, kMaxChain) &&
         !query.filters[query.chain - 1]->MatchesSingleBytes()) {
    ++query.chain;
  }
  query.first_bytes_high_only = true;
  for (std::size_t k = 0; k < query.chain; ++k) {
    std::array<bool, 256> first = query.filters[k]->FirstBytes();
    query.first_bytes[k] = RowsOf(first);
    for (unsigned byte = 0; byte < 0x80; ++byte) {
      if (first[byte]) query.first_bytes_high_only = false;
    }
  }
  return query;
}

bool CandidateCheck::MatchesAt(std::size_t offset) {
  TableLead is_lead{query_->decoder};
  // A byte that cannot lead ends a character, so a character starts after
  // it; from there, characters are lead byte pairs up to `offset`.
  std::size_t start = offset;
  while (start > boundary_ && is_lead(text_[start - 1])) --start;
  if ((offset - start) % 2 != 0) {
    boundary_ = offset + 1;  // `offset` holds the second byte of a pair
    return false;
  }
  boundary_ = offset;
  int length = 0;
  unsigned key = KeyAt(is_lead, text_ + offset, length);
  return query_->filters[0]->Matches(key) &&
         FollowingMatch(*query_, is_lead, text_ + offset + length);
}

std::vector<QueryScanner> QueryScanners() {
  std::vector<QueryScanner> scanners{{"portable", ScanPortable}};
  if (const QueryScanner* vector = VectorQueryScanner()) scanners.push_back(*vector);
  return scanners;
}

}  // namespace devedu::text
