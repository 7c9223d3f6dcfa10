// String, colour and geometry conversions, file tests, find and replace
// without regard to case, standard-string helpers and the secure run-time
// wrappers. All functions are stateless and may be called from any thread.
//
// Text is 8-bit in the ANSI code page (949 unless the host sets another).
// Case-insensitive searching folds ASCII letters only and is multibyte-aware
// like CString: a double-byte character is never split, and its trail byte
// is never matched or case-mapped on its own. Positions count bytes.
#ifndef DEVEDU_TEXT_CONVERSIONS_H_
#define DEVEDU_TEXT_CONVERSIONS_H_

#include <cstddef>
#include <cstdio>
#include <string>

#include "devedu/cstring.h"
#include "devedu/export.h"
#include "devedu/types.h"

// ---- Colours ----------------------------------------------------------------

// Reads hexadecimal digits from the last character to the first, each worth
// four more bits; a character that is not a hex digit counts as a zero digit.
// Digits beyond the 32nd bit are dropped. An empty text gives 0.
DEVEDU_API int HexToInt(const CString& text);

// r from characters 0-1, g from 3-4, b from 5 to the end, each by HexToInt;
// "12 34 56" and "12,34,56" read as 0x12, 0x34, 0x56.
DEVEDU_API void HexToDec(const CString& text, int& r, int& g, int& b);

// "RRGGBB" to a colour; any text that is not exactly 6 characters gives 0.
DEVEDU_API COLORREF HexToRGB(const CString& text);

// "RRGGBB" in upper-case hex digits.
DEVEDU_API CString RGBToHex(COLORREF color);

DEVEDU_API void ColorREFToRGB(COLORREF color, int& r, int& g, int& b);

// "r<sep> g<sep> b", e.g. "255, 0, 0" with sep ",". A null sep prints as
// "(null)", as the run-time's printf does.
DEVEDU_API CString RGBToString(COLORREF color, const char* sep);

// "RGB(r<sep>g<sep>b)", e.g. "RGB(255,0,0)" with sep ",".
DEVEDU_API CString RGBToFullString(COLORREF color, const char* sep);

// The first three integers of the text as red, green and blue; a value of
// 255 or more becomes 255, a smaller one (negative too) keeps its low byte.
// Missing values are 0.
DEVEDU_API COLORREF StringToRGB(const char* text);

// ---- Geometry ---------------------------------------------------------------

// "x<sep> y", "cx<sep> cy" and "left<sep> top<sep> right<sep> bottom".
DEVEDU_API CString PointToString(CPoint point, const char* sep);
DEVEDU_API CString SizeToString(CSize size, const char* sep);
DEVEDU_API CString RectToString(CRect rect, const char* sep);

// The next two or four integers of the text in field order. Anything that is
// neither '-' nor a digit separates numbers; a missing number is 0. A null
// text gives all zeros.
DEVEDU_API CPoint StringToPoint(const char* text);
DEVEDU_API CSize StringToSize(const char* text);
DEVEDU_API CRect StringToRect(const char* text);

// ---- Lists and bytes --------------------------------------------------------

// Splits the text, trimmed of white space at both ends, at every `sep` into
// `out` (emptied first) and returns the element count. Parts between two
// adjacent separators are kept as empty elements; an empty rest after the
// last separator is not. The parts are not trimmed. A null or empty `sep`
// gives the whole trimmed text as one element (none when it is empty).
DEVEDU_API int StringToArray(const CString& text, CStringArray& out, const char* sep);

// The elements joined with `sep` between them; a null sep joins with nothing.
DEVEDU_API CString ArrayToString(const CStringArray& array, const char* sep);

// Reverses BinaryToString: nBytes = length / 2 bytes, allocated with malloc
// (the caller frees them with free, even when nBytes is 0). An odd last
// character is ignored. Only upper-case hex digits convert correctly. On an
// allocation failure the result is null and nBytes 0.
DEVEDU_API BYTE* StringToBinary(const CString& text, int& nBytes);

// Two upper-case hex digits per byte; the digits of every fifth byte (index
// 0, 5, 10, ...) are each written as the next character code ('0' as '1',
// 'F' as 'G'). A null p or n <= 0 gives an empty text.
DEVEDU_API CString BinaryToString(const BYTE* p, int n);

// ---- Files ------------------------------------------------------------------

// TRUE when `path` names an existing file that is not a folder (FILEEXISTS)
// or an existing folder (DIRECTORYEXISTS). While the file system reports a
// transient conflict on the name (EAGAIN or EINTR), the test is retried every
// millisecond for up to 2 seconds. A null path gives FALSE.
DEVEDU_API BOOL FILEEXISTS(const char* path);
DEVEDU_API BOOL DIRECTORYEXISTS(const char* path);

// Creates `path` and every missing folder above it. Returns 0 when the folder
// exists afterwards, else the errno of the step that failed (EEXIST when a
// file is in the way, EINVAL for a null path).
DEVEDU_API int CREATEDIRECTORYS(const char* path);

// ---- Find and replace without regard to case --------------------------------

// Position of the first occurrence at or after `start` of `c` in either
// case, -1 when there is none or `start` is negative or past the end.
DEVEDU_API int FindNoCase(const CString& s, char c, int start = 0);

// Position of the first occurrence at or after `start` of `sub`, ignoring the
// case of ASCII letters; -1 when absent. A null sub finds nothing.
DEVEDU_API int FindNoCase(const CString& s, const char* sub, int start = 0);

// Position of the last occurrence of `sub` (or `c`) that starts at or before
// `start`, ignoring case; -1 or a start past the end searches from the last
// character. -1 when either text is empty or nothing matches.
DEVEDU_API int ReverseFindNoCase(const CString& s, char c, int start = -1);
DEVEDU_API int ReverseFindNoCase(const CString& s, const char* sub, int start = -1);

// Replaces every non-overlapping occurrence of `find`, ignoring case, by
// `repl` (null means empty) and returns the number of replacements. Text
// outside the matches keeps its case. An empty or null find replaces nothing.
DEVEDU_API int ReplaceNoCase(CString& s, const char* find, const char* repl);

// Replaces every occurrence of `from` by `to`, and repeats over the result
// until `from` no longer occurs. A null or empty `from`, or a `to` that
// contains `from` (which would never finish), is refused: the text comes back
// unchanged. A null text gives an empty result; a null `to` means empty.
DEVEDU_API CString ReplaceAll(const char* text, const char* from, const char* to);

// ---- Standard-string helpers --------------------------------------------------

// White space is ' ', '\t', '\n', '\v', '\f' and '\r'.
DEVEDU_API std::string TrimLeft(const std::string& text);
DEVEDU_API std::string TrimRight(const std::string& text);
DEVEDU_API std::string Trim(const std::string& text);

// ASCII letters change case; double-byte characters of the ANSI code page are
// left whole (a trail byte that looks like a letter is not mapped).
DEVEDU_API std::string MakeLower(const std::string& text);
DEVEDU_API std::string MakeUpper(const std::string& text);

// True exactly when the two are equal (CompareNoCase: after MakeLower).
DEVEDU_API bool Compare(const std::string& a, const std::string& b);
DEVEDU_API bool CompareNoCase(const std::string& a, const std::string& b);

// ---- Secure run-time wrappers -------------------------------------------------
//
// Each follows the contract of the secure run-time function it wraps: a null
// pointer, a zero size or a destination too small for the result sets errno
// (EINVAL, ERANGE or EILSEQ) and leaves the destination, when there is one
// with room, an empty terminated string; it never writes past `size` units
// and never aborts. Sizes and counts are in bytes for 8-bit text and in
// wchar_t units for wide text. Wide text holds one character per unit.
// Multibyte functions never split a double-byte character of the ANSI code
// page.

// Passed as a count to STRNCPY, TCSNCCPY and WCSNCPY: copy as much as fits
// and cut the rest, which is not an error (TCSNCCPY and WCSNCPY return dst).
inline constexpr std::size_t kTruncateCount = static_cast<std::size_t>(-1);

// n bytes from src to dst (overlap allowed). A null src zeroes dst.
DEVEDU_API void MEMCPY(void* dst, const void* src, std::size_t n);
DEVEDU_API void MEMMOVE(void* dst, const void* src, std::size_t n);

// The run-time's pseudo-random number, 0 to RAND_MAX of this platform.
DEVEDU_API int RAND();

// src into dst of `size` bytes; too long a src leaves dst empty.
DEVEDU_API void STRCPY(char* dst, std::size_t size, const char* src);

// At most `count` bytes of src into dst; a double-byte character that the
// count would cut is left out. Too little room leaves dst empty.
DEVEDU_API void STRNCPY(char* dst, std::size_t size, const char* src, std::size_t count);

// The next token of `str` (or, when str is null, of the text *context left
// off), delimited by any character of `delimiters` (double-byte delimiters
// match whole characters). Null when no token is left or a parameter is bad.
DEVEDU_API char* STRTOK(char* str, const char* delimiters, char** context);

// Splits a path at its last '/' and the last '.' after it. drive receives
// "" (3 bytes), dir the folder with its final '/', fname the name and ext the
// extension with its dot (256 bytes each). A null buffer is skipped. When a
// part does not fit, every given buffer is left empty (errno ERANGE).
DEVEDU_API void SPLITPATH(const char* path, char* drive, char* dir, char* fname, char* ext);

// Opens a stream like fopen_s: mode is "r", "w" or "a", then at most one
// each of '+', 'b' or 't', and 'x' (after "w" only). Streams do not translate
// line ends. Null, with errno set, on a bad parameter or failure.
DEVEDU_API FILE* FOPEN(const char* name, const char* mode);

// value in `radix` (2-36) into buffer of `size` units; a negative value is
// signed only in radix 10 (otherwise its 32-bit pattern is written).
DEVEDU_API void ITOW(int value, wchar_t* buffer, std::size_t size, int radix);
DEVEDU_API char* ITOT(int value, char* buffer, std::size_t size, int radix);

// Lower-cases the ASCII letters of a terminated wide string within size
// units; the buffer is returned even on error.
DEVEDU_API wchar_t* WCSLWR(wchar_t* buffer, std::size_t size);

// Converts the ANSI code-page text src into at most n wide units (the
// terminator included) in dst. Text that does not fit, or a byte sequence the
// code page does not define, leaves dst empty.
DEVEDU_API void MBSTOWCS(wchar_t* dst, const char* src, std::size_t n);

// A plain copy of the 8-bit src into dst of `size` bytes, as STRCPY.
DEVEDU_API void WCSTOMBS(char* dst, const char* src, std::size_t size);

// Lower- or upper-cases the ASCII letters outside double-byte characters of a
// terminated string within size bytes: the buffer, or null on error.
DEVEDU_API char* TCSLWR(char* buffer, std::size_t size);
DEVEDU_API char* STRUPR(char* buffer, std::size_t size);

// At most `count` characters (a double-byte character counts one) of src
// into dst: dst, or null on error.
DEVEDU_API char* TCSNCCPY(char* dst, std::size_t size, const char* src, std::size_t count);

// At most `count` wide units of src into dst: dst, or null on error.
DEVEDU_API wchar_t* WCSNCPY(wchar_t* dst, std::size_t size, const wchar_t* src, std::size_t count);

#endif  // DEVEDU_TEXT_CONVERSIONS_H_
