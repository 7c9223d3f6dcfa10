// The secure run-time's string, number and path functions that the exported
// wrappers stand on, returning the run-time's result codes: 0, EINVAL (a
// null pointer or zero size), ERANGE (the result does not fit), EILSEQ (a
// byte sequence the code page does not define) or kTruncated (cut on
// request by kTruncateCount). On EINVAL with a usable destination, ERANGE
// and EILSEQ the destination is left an empty string; nothing is ever
// written past `size` units.
#ifndef DEVEDU_TEXT_SECURE_RUNTIME_H_
#define DEVEDU_TEXT_SECURE_RUNTIME_H_

#include <cstddef>

namespace devedu::text {

// The run-time's STRUNCATE: not an error, the copy was cut as asked.
inline constexpr int kTruncated = 80;

// strcpy_s.
int CopyString(char* dst, std::size_t size, const char* src);

// _mbsnbcpy_s: at most `count` bytes, never half a double-byte character.
int CopyBytes(char* dst, std::size_t size, const char* src, std::size_t count);

// _mbsncpy_s: at most `count` characters of the ANSI code page.
int CopyCharacters(char* dst, std::size_t size, const char* src, std::size_t count);

// wcsncpy_s: at most `count` units.
int CopyWide(wchar_t* dst, std::size_t size, const wchar_t* src, std::size_t count);

// _mbslwr_s / _mbsupr_s: ASCII letters outside double-byte characters of a
// string terminated within `size` bytes. A null buffer with size 0 is 0.
int LowerMultibyte(char* buffer, std::size_t size);
int UpperMultibyte(char* buffer, std::size_t size);

// _wcslwr_s: ASCII letters of a wide string terminated within `size` units.
int LowerWide(wchar_t* buffer, std::size_t size);

// _mbstok_s: the next token, or null (with `error` set to EINVAL for bad
// parameters, 0 otherwise).
char* NextToken(char* str, const char* delimiters, char** context, int& error);

// _itoa_s / _itow_s.
int IntegerToText(int value, char* buffer, std::size_t size, int radix);
int IntegerToText(int value, wchar_t* buffer, std::size_t size, int radix);

// mbstowcs_s with a count equal to the size: the ANSI code-page text in at
// most size - 1 wide characters and a terminator. A null dst with size 0
// converts nothing and is 0.
int MultibyteToWide(wchar_t* dst, std::size_t size, const char* src);

// _splitpath_s: each buffer with its size (0 for a null buffer). There is no
// drive on this platform; folders end at '/'.
struct PathParts {
  char* drive;
  std::size_t drive_size;
  char* dir;
  std::size_t dir_size;
  char* fname;
  std::size_t fname_size;
  char* ext;
  std::size_t ext_size;
};
int SplitPath(const char* path, const PathParts& parts);

// The stdio mode for a run-time mode ("r", "w" or "a", then any of '+', 'b',
// 't', 'x'), or false when the mode is not one.
bool TranslateOpenMode(const char* mode, char (&translated)[8]);

}  // namespace devedu::text

#endif  // DEVEDU_TEXT_SECURE_RUNTIME_H_
