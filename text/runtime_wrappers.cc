// The exported run-time wrappers. Each reports a failure the way the secure
// run-time does once its invalid-parameter handler returns: errno is set and
// the result (where there is one) is null; the process is never ended.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "devedu/text_conversions.h"
#include "text/secure_runtime.h"

namespace {

namespace text = devedu::text;

// Sets errno for a failure and tells whether the call succeeded. A cut
// that was asked for is a success.
bool Succeeded(int result) {
  // Any other nonzero result is itself the errno value, such as EINVAL.
  if (result == 0 || result == text::kTruncated) return true;
  errno = result;
  return false;
}

template <typename Pointer>
Pointer PointerOnSuccess(int result, Pointer pointer) {
  return Succeeded(result) ? pointer : nullptr;
}

// Copies with memmove, so overlapping ranges work for both wrappers; zero bytes succeed even with
// null pointers, and with a null source the destination is zeroed only when zero_without_source is
// set.
int CopyBytes(void* dst, const void* src, std::size_t n, bool zero_without_source) {
  if (n == 0) return 0;
  if (dst == nullptr) return EINVAL;
  if (src == nullptr) {
    if (zero_without_source) std::memset(dst, 0, n);
    return EINVAL;
  }
  std::memmove(dst, src, n);
  return 0;
}

}  // namespace

// Unlike MEMMOVE, a null source here zeroes the destination before failing.
void MEMCPY(void* dst, const void* src, std::size_t n) { Succeeded(CopyBytes(dst, src, n, true)); }

void MEMMOVE(void* dst, const void* src, std::size_t n) {
  Succeeded(CopyBytes(dst, src, n, false));
}

// RAND has no failure to report and forwards std::rand directly.
int RAND() { return std::rand(); }

void STRCPY(char* dst, std::size_t size, const char* src) {
  Succeeded(text::CopyString(dst, size, src));
}

void STRNCPY(char* dst, std::size_t size, const char* src, std::size_t count) {
  Succeeded(text::CopyBytes(dst, size, src, count));
}

char* STRTOK(char* str, const char* delimiters, char** context) {
  int error = 0;
  // NextToken reports its failure through error, and the token it returns is passed back whatever
  // that error is.
  char* token = text::NextToken(str, delimiters, context, error);
  Succeeded(error);
  return token;
}

void SPLITPATH(const char* path, char* drive, char* dir, char* fname, char* ext) {
  // A null output buffer is described with size 0; the drive field is 3 bytes and the others 256.
  auto size_of = [](const char* buffer, std::size_t size) -> std::size_t {
    return buffer ? size : 0;
  };
  Succeeded(text::SplitPath(path, {drive, size_of(drive, 3), dir, size_of(dir, 256), fname,
                                   size_of(fname, 256), ext, size_of(ext, 256)}));
}

FILE* FOPEN(const char* name, const char* mode) {
  // A null name or a mode that TranslateOpenMode rejects sets EINVAL and returns null without
  // calling fopen.
  char translated[8];
  if (name == nullptr || !text::TranslateOpenMode(mode, translated)) {
    errno = EINVAL;
    return nullptr;
  }
  return std::fopen(name, translated);
}

void ITOW(int value, wchar_t* buffer, std::size_t size, int radix) {
  Succeeded(text::IntegerToText(value, buffer, size, radix));
}

// ITOT returns buffer even when the conversion fails, while TCSLWR and the wrappers after it
// return null on failure.
char* ITOT(int value, char* buffer, std::size_t size, int radix) {
  Succeeded(text::IntegerToText(value, buffer, size, radix));
  return buffer;
}

wchar_t* WCSLWR(wchar_t* buffer, std::size_t size) {
  Succeeded(text::LowerWide(buffer, size));
  return buffer;
}

void MBSTOWCS(wchar_t* dst, const char* src, std::size_t n) {
  Succeeded(text::MultibyteToWide(dst, n, src));
}

// WCSTOMBS routes to the same CopyString call as STRCPY.
void WCSTOMBS(char* dst, const char* src, std::size_t size) {
  Succeeded(text::CopyString(dst, size, src));
}

char* TCSLWR(char* buffer, std::size_t size) {
  return PointerOnSuccess(text::LowerMultibyte(buffer, size), buffer);
}

char* STRUPR(char* buffer, std::size_t size) {
  return PointerOnSuccess(text::UpperMultibyte(buffer, size), buffer);
}

char* TCSNCCPY(char* dst, std::size_t size, const char* src, std::size_t count) {
  return PointerOnSuccess(text::CopyCharacters(dst, size, src, count), dst);
}

wchar_t* WCSNCPY(wchar_t* dst, std::size_t size, const wchar_t* src, std::size_t count) {
  return PointerOnSuccess(text::CopyWide(dst, size, src, count), dst);
}
