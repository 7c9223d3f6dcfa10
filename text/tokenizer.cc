#include "devedu/tokenizer.h"

#include <cstdlib>
#include <cstring>

#include "framework/base/ansi_decoder.h"
#include "framework/base/code_page.h"
#include "text/delimiter_scan.h"

namespace {

using devedu::text::kDelimiterWindow;

constexpr char kEmpty[] = "";
constexpr int kWindow = static_cast<int>(kDelimiterWindow);
constexpr size_t kTokenBufferSize = 0x7FFFFF;

// Where the streaming reads and Trim place their results, shared by every
// tokenizer in the process.
char tokenBuffer[kTokenBufferSize];

// The streaming reads skip these before reading: blank and 0x09-0x0D.
bool IsSkippedSpace(unsigned char byte) { return byte == ' ' || (byte >= 0x09 && byte <= 0x0D); }

// Trim removes only these four.
bool IsTrimmedSpace(char byte) {
  return byte == ' ' || byte == '\r' || byte == '\n' || byte == '\t';
}

// Copies `length` bytes (cut to the longest token) into the shared buffer,
// terminated. `source` may lie in the buffer itself.
const char* PlaceInBuffer(const char* source, size_t length) {
  if (length > static_cast<size_t>(CTQTokenizer::kMaxTokenLength)) {
    length = static_cast<size_t>(CTQTokenizer::kMaxTokenLength);
  }
  std::memmove(tokenBuffer, source, length);
  tokenBuffer[length] = '\0';
  return tokenBuffer;
}

// PlaceInBuffer for a token of the tokenizer's own text, which ends at
// `text_end` (its terminator). Short tokens, the common case, are copied as
// one fixed 16-byte block where that stays inside the text.
const char* PlaceToken(const char* source, size_t length, const char* text_end) {
  constexpr size_t kBlock = 16;
  if (length < kBlock && source + kBlock <= text_end + 1) {
    std::memcpy(tokenBuffer, source, kBlock);
    tokenBuffer[length] = '\0';
    return tokenBuffer;
  }
  return PlaceInBuffer(source, length);
}

const char* PlaceTrimmed(const char* begin, size_t length) {
  const char* end = begin + length;
  while (begin < end && IsTrimmedSpace(*begin)) ++begin;
  while (end > begin && IsTrimmedSpace(end[-1])) --end;
  return PlaceInBuffer(begin, static_cast<size_t>(end - begin));
}

// The byte at `p` is 0x80 or above: where the scan goes on after it (past a
// whole double-byte character), or null when it is itself a delimiter.
// The code page's lead bytes are looked up only when such a byte occurs.
const unsigned char* PastHighByte(const unsigned char* p, const unsigned char* end,
                                  const std::array<bool, 256>& table,
                                  const devedu::framework::AnsiDecoder*& decoder) {
  if (decoder == nullptr) decoder = &devedu::framework::AnsiDecoder::Current();
  if (p + 1 < end && decoder->IsLead(*p)) return p + 2;
  return table[*p] ? nullptr : p + 1;
}

// The first byte in [p, end) that is in `table`, never the second byte of a
// double-byte character; `end` when there is none.
const unsigned char* FindDelimiter(const unsigned char* p, const unsigned char* end,
                                   const std::array<bool, 256>& table) {
  const devedu::framework::AnsiDecoder* decoder = nullptr;
  while (p < end) {
    if (*p >= 0x80) {
      const unsigned char* next = PastHighByte(p, end, table, decoder);
      if (next == nullptr) return p;
      p = next;
      continue;
    }
    if (table[*p]) return p;
    ++p;
  }
  return end;
}

CString Trimmed(const CString& piece) {
  CString copy = piece;
  return copy.Trim();
}

}  // namespace

CTQTokenizer::CTQTokenizer() = default;

CTQTokenizer::CTQTokenizer(const char* source) {
  size_t length = source != nullptr ? std::strlen(source) : 0;
  // Zeros after the terminator let the delimiter scan read whole windows.
  text = new char[length + 1 + kDelimiterWindow];
  std::memcpy(text, source != nullptr ? source : kEmpty, length);
  std::memset(text + length, 0, 1 + kDelimiterWindow);
  textLength = static_cast<int>(length);
}

CTQTokenizer::CTQTokenizer(const CString& source) : CTQTokenizer(source.GetString()) {
  InitTokenizer(source);
}

CTQTokenizer::CTQTokenizer(const CString& source, const char* delimiterChars) {
  SetTokenKey(delimiterChars);
  InitTokenizer(source);
}

CTQTokenizer::~CTQTokenizer() { delete[] text; }

void CTQTokenizer::SetDelimiters(const char* chars, size_t length, const char* extra) {
  size_t extra_length = std::strlen(extra);
  if (length > 0) std::memcpy(delimiters, chars, length);  // `chars` may be null when empty
  std::memcpy(delimiters + length, extra, extra_length);
  delimiters[length + extra_length] = '\0';
  isDelimiter.fill(false);
  for (const char* p = delimiters; *p != '\0'; ++p)
    isDelimiter[static_cast<unsigned char>(*p)] = true;
  delimiterRows = devedu::text::RowsOf(isDelimiter);
  windowStart = kNoWindow;
}

void CTQTokenizer::SetTokenKey(const char* delimiterChars) {
  size_t length = delimiterChars != nullptr ? std::strlen(delimiterChars) : 0;
  if (length >= 123) length = 0;  // too long: the four white-space characters alone
  SetDelimiters(delimiterChars, length, " \r\n\t");
}

void CTQTokenizer::SetTokenKeyForBuilder(const char* delimiterChars) {
  size_t length = delimiterChars != nullptr ? std::strlen(delimiterChars) : 0;
  if (length >= 127) length = 0;  // too long: an empty set
  SetDelimiters(delimiterChars, length, kEmpty);
}

void CTQTokenizer::InitTokenizer(CString source) {
  tokens.RemoveAll();
  if (source.IsEmpty()) return;
  char split = delimiters[0];
  if (split == '\0') {
    tokens.Add(Trimmed(source));
    return;
  }
  std::string_view whole = source.view();
  size_t piece_start = 0;
  for (size_t pos = 0; pos < whole.size();
       pos += static_cast<size_t>(devedu::framework::CharLength(whole, pos))) {
    if (whole[pos] != split || devedu::framework::CharLength(whole, pos) != 1) continue;
    tokens.Add(Trimmed(CString(whole.substr(piece_start, pos - piece_start))));
    piece_start = pos + 1;
  }
  if (piece_start < whole.size()) tokens.Add(Trimmed(CString(whole.substr(piece_start))));
}

int CTQTokenizer::SkipWhitespace(int position) const {
  while (position < textLength && IsSkippedSpace(static_cast<unsigned char>(text[position])))
    ++position;
  return position;
}

namespace {

const devedu::text::DelimiterMasker masks = devedu::text::FastestDelimiterMasker();

// The lead bytes of a code page from 0x80 up (the streaming reads pair only
// those), as a set the delimiter masker marks. Each thread keeps the set of
// the code page it met last.
struct LeadBytes {
  const devedu::framework::AnsiDecoder* decoder = nullptr;
  std::array<bool, 256> table{};
  devedu::text::ByteSetRows rows{};
};

const LeadBytes& LeadBytesOf(const devedu::framework::AnsiDecoder& decoder) {
  thread_local LeadBytes leads;
  if (leads.decoder != &decoder) {
    for (unsigned byte = 0; byte < 256; ++byte)
      leads.table[byte] = byte >= 0x80 && decoder.IsLead(static_cast<unsigned char>(byte));
    leads.rows = devedu::text::RowsOf(leads.table);
    leads.decoder = &decoder;
  }
  return leads;
}

}  // namespace

// The masks of the window holding `position` (made anew when it lies
// outside) tell where the first delimiter is. Where bytes of 0x80 or above
// come before it, the window's lead bytes tell which delimiters stand as
// characters of their own: after a byte that cannot lead a character
// starts, and from there characters are pairs up to the next such byte.
const unsigned char* CTQTokenizer::NextDelimiter(int position) {
  auto* base = reinterpret_cast<const unsigned char*>(text);
  const unsigned char* end = base + textLength;
  while (position < textLength) {
    if (position < windowStart || position >= windowStart + kWindow) {
      devedu::text::DelimiterMasks made = masks(base + position, isDelimiter, delimiterRows);
      windowStart = position;
      windowDelimiters = made.delimiters;
      windowHigh = made.high;
      windowLeadsOf = nullptr;
    }
    int shift = position - windowStart;
    std::uint64_t marked = windowDelimiters >> shift;
    std::uint64_t high = windowHigh >> shift;
    // Up to and including the first delimiter, or the whole window.
    std::uint64_t upto = marked != 0 ? marked ^ (marked - 1) : ~std::uint64_t{0};
    if ((high & upto) != 0) return PastDoubleBytes(position, marked, shift);
    if (marked != 0) return base + position + __builtin_ctzll(marked);
    position = windowStart + kWindow;
  }
  return end;
}

// The first of the `marked` delimiters (shifted to `position`, a character
// start) that stands as a character of its own, by the window's lead bytes;
// when none does, the walk over characters from `position` decides.
const unsigned char* CTQTokenizer::PastDoubleBytes(int position, std::uint64_t marked, int shift) {
  auto* base = reinterpret_cast<const unsigned char*>(text);
  const devedu::framework::AnsiDecoder& decoder = devedu::framework::AnsiDecoder::Current();
  if (windowLeadsOf != &decoder) {
    const LeadBytes& leads = LeadBytesOf(decoder);
    windowLeads = masks(base + windowStart, leads.table, leads.rows).delimiters;
    windowLeadsOf = &decoder;
  }
  std::uint64_t leads = windowLeads >> shift;
  for (; marked != 0; marked &= marked - 1) {
    int at = __builtin_ctzll(marked);
    std::uint64_t others_before = ~leads & ((std::uint64_t{1} << at) - 1);
    int run_start = others_before != 0 ? 64 - __builtin_clzll(others_before) : 0;
    if ((at - run_start) % 2 != 0) continue;  // the second byte of a pair
    if (((leads >> at) & 1) != 0 && position + at + 1 < textLength) continue;  // leads a pair
    return base + position + at;
  }
  return FindDelimiter(base + position, base + textLength, isDelimiter);
}

const char* CTQTokenizer::GetToken() {
  if (readPos >= textLength) return kEmpty;
  if (IsSkippedSpace(static_cast<unsigned char>(text[readPos]))) readPos = SkipWhitespace(readPos);
  auto* start = reinterpret_cast<const unsigned char*>(text) + readPos;
  auto* end = reinterpret_cast<const unsigned char*>(text) + textLength;
  const unsigned char* found = NextDelimiter(readPos);
  size_t length = static_cast<size_t>(found - start);
  const char* text_end = text + textLength;
  if (found == end) {
    readPos = textLength;
    return PlaceToken(reinterpret_cast<const char*>(start), length, text_end);
  }
  if (length == 0) {
    readPos += 1;
    return PlaceToken(reinterpret_cast<const char*>(found), 1, text_end);
  }
  readPos += static_cast<int>(length) + 1;
  return PlaceToken(reinterpret_cast<const char*>(start), length, text_end);
}

bool CTQTokenizer::IsEOS() { return readPos >= textLength; }

const char* CTQTokenizer::GetDviLeft(const char* separator) {
  if (divPos >= textLength) return kEmpty;
  divPos = SkipWhitespace(divPos);
  const char* rest = text + divPos;
  const char* found = std::strstr(rest, separator != nullptr ? separator : kEmpty);
  if (found == nullptr) {
    divPos = textLength;
    return rest;
  }
  int length = static_cast<int>(found - rest);
  divPos += length + static_cast<int>(std::strlen(separator != nullptr ? separator : kEmpty));
  if (length == 0) return kEmpty;
  readPos += length + 1;
  return PlaceTrimmed(rest, static_cast<size_t>(length));
}

void CTQTokenizer::GetDviLeft(const char* separator, char* destination) {
  const char* part = GetDviLeft(separator);
  if (destination != nullptr) std::strcpy(destination, part);
}

const char* CTQTokenizer::Trim(const char* source) {
  if (source == nullptr) return kEmpty;
  return PlaceTrimmed(source, std::strlen(source));
}

int CTQTokenizer::GetTokenCnt() { return tokens.GetSize(); }

CString CTQTokenizer::GetToken(int index) { return tokens.GetAt(index); }

int CTQTokenizer::GetTokenInt(int index) { return std::atoi(tokens.GetAt(index).GetString()); }
