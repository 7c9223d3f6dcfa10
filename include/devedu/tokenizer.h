// CTQTokenizer: splits 8-bit text (ANSI code page) in two independent ways
// that share one object.
//
// Streaming: a private copy of the text read forward by GetToken, which cuts
// at any byte of the delimiter set, and by GetDviLeft, which cuts at a
// separator string. Their results (and Trim's) point into one process-wide
// buffer that the next GetToken, GetDviLeft or Trim on ANY tokenizer
// overwrites: copy a result before the next such call, and use the streaming
// reads from one thread at a time.
//
// Split list: InitTokenizer cuts a string at the first delimiter character
// into a numbered list of trimmed tokens. The list uses no shared state.
#ifndef DEVEDU_TOKENIZER_H_
#define DEVEDU_TOKENIZER_H_

#include <array>
#include <cstdint>

#include "devedu/cstring.h"
#include "devedu/export.h"

class DEVEDU_API CTQTokenizer {
 public:
  // Longest token the streaming reads return, in bytes.
  static constexpr int kMaxTokenLength = 0x7FFFFF - 1;

  // Empty: no streaming text, an empty delimiter set and an empty list.
  CTQTokenizer();
  // Copies `source` (up to its NUL) for streaming; a null `source` is empty.
  // The delimiter set stays empty until SetTokenKey or SetTokenKeyForBuilder.
  explicit CTQTokenizer(const char* source);
  // Copies `source` for streaming and builds the list from it (one token,
  // the whole text trimmed, as the delimiter set is empty).
  explicit CTQTokenizer(const CString& source);
  // Sets the delimiters as SetTokenKey does and builds the list from
  // `source`; no streaming text.
  CTQTokenizer(const CString& source, const char* delimiterChars);
  ~CTQTokenizer();

  CTQTokenizer(const CTQTokenizer&) = delete;
  CTQTokenizer& operator=(const CTQTokenizer&) = delete;

  // The set becomes `delimiterChars` plus blank, CR, LF and TAB; with 123 or
  // more characters given, only those four.
  void SetTokenKey(const char* delimiterChars);
  // The set becomes exactly `delimiterChars`; with 127 or more, empty.
  void SetTokenKeyForBuilder(const char* delimiterChars);

  // Rebuilds the list: `source` cut at every occurrence of the first
  // delimiter character (never the second byte of a double-byte character),
  // each piece trimmed of white space and kept even when empty; an empty
  // rest after the last cut is dropped. No delimiters: one token, the whole
  // text trimmed. An empty text gives an empty list.
  void InitTokenizer(CString source);

  // Next token of the streaming text after skipping white space: the bytes
  // before the next delimiter (which is consumed), or the delimiter itself
  // when it comes first, or the rest when there is none. "" at the end.
  const char* GetToken();
  // True once GetToken has read the whole streaming text.
  bool IsEOS();

  // Next part of the streaming text, after skipping white space, up to the
  // next `separator`, trimmed; the separator is consumed and GetToken's
  // position moves on by the part's length plus one. When `separator` starts
  // the rest: "" and the separator is skipped. When it does not occur: the
  // rest of the text, untrimmed at its end, pointing into the tokenizer's own
  // copy (valid while the tokenizer lives). "" at the end.
  const char* GetDviLeft(const char* separator);
  // The same part copied into `destination`, which must be large enough.
  void GetDviLeft(const char* separator, char* destination);

  // `source` without leading and trailing blanks, CR, LF and TAB, in the
  // shared buffer. A null `source` gives "".
  static const char* Trim(const char* source);

  int GetTokenCnt();
  // The token at `index`; "" when the index is out of range.
  CString GetToken(int index);
  // atoi of the token at `index`; 0 when the index is out of range.
  int GetTokenInt(int index);

 private:
  void SetDelimiters(const char* chars, size_t length, const char* extra);
  int SkipWhitespace(int position) const;
  const unsigned char* NextDelimiter(int position);
  const unsigned char* PastDoubleBytes(int position, std::uint64_t marked, int shift);

  char* text = nullptr;
  int textLength = 0;
  int readPos = 0;
  int divPos = 0;
  char delimiters[128] = {};
  CStringArray tokens;
  std::array<bool, 256> isDelimiter{};  // the set as a byte table
  // The same set as rows of bit masks looked up by a byte's low nibble, for
  // the vector scan (one row for bytes below 0x80, one for the rest).
  std::array<unsigned char, 32> delimiterRows{};
  // Which of the 64 bytes of `text` from windowStart are delimiters and
  // which are 0x80 or above, kept between GetToken calls.
  static constexpr int kNoWindow = -64;
  int windowStart = kNoWindow;
  std::uint64_t windowDelimiters = 0;
  std::uint64_t windowHigh = 0;
  // The window's lead bytes in the code page of windowLeadsOf (its decoder;
  // null until a read needs them).
  const void* windowLeadsOf = nullptr;
  std::uint64_t windowLeads = 0;
};

#endif  // DEVEDU_TOKENIZER_H_
