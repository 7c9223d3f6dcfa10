/*
 * Builds a byte buffer that writes append to: each write reserves room, growing by at least 256
 * bytes, then fills its bytes and advances curPos and dataSize together. The buffer is freed only
 * by ReleaseBuffer; Detach hands it to the caller and Initialize forgets it without freeing, so
 * whoever holds the pointer must delete[] it.
 */
#include "devedu/packet.h"

#include <climits>
#include <cstdarg>
#include <cstring>
#include <new>

#include "devedu/cstring.h"

namespace {

constexpr int kMinimumGrowth = 256;

}  // namespace

CTQPacket::~CTQPacket() = default;  // the holder owns the buffer

void CTQPacket::Initialize() {
  buffer = nullptr;
  capacity = curPos = dataSize = 0;
}

void CTQPacket::ReleaseBuffer() {
  delete[] buffer;
  Initialize();
}

BYTE* CTQPacket::Detach() {
  BYTE* detached = buffer;
  Initialize();
  return detached;
}

int CTQPacket::ExpandBuffer() { return ExpandBuffer(kMinimumGrowth); }

int CTQPacket::ExpandBuffer(int request) {
  const int increment = request < kMinimumGrowth ? kMinimumGrowth : request;
  // Growth that would push capacity past INT_MAX is refused, leaving buffer and capacity
  // untouched.
  if (increment > INT_MAX - capacity) return 0;
  // With nothrow, a failed allocation returns 0 and the old buffer stays in place.
  BYTE* grown =
      new (std::nothrow) BYTE[static_cast<size_t>(capacity) + static_cast<size_t>(increment)];
  if (grown == nullptr) return 0;
  if (buffer != nullptr) {
    std::memcpy(grown, buffer, static_cast<size_t>(capacity));
    delete[] buffer;
  }
  buffer = grown;
  capacity += increment;
  return 1;
}

// Room check before a write of n bytes: one growth by n (at least 256)
// always suffices, since curPos never exceeds capacity.
int CTQPacket::Reserve(long long n) {
  // Example: curPos 1001 and capacity 1256 with n 300 fails this check, so capacity grows by 300
  // to 1556.
  if (curPos + n <= capacity) return 1;
  if (n > INT_MAX) return 0;
  return ExpandBuffer(static_cast<int>(n));
}

template <typename Fill>
int CTQPacket::Append(long long n, Fill fill) {
  if (n == 0) return 1;
  if (!Reserve(n)) return 0;
  fill(buffer + curPos);
  curPos += static_cast<int>(n);
  dataSize += static_cast<int>(n);
  return 1;
}

int CTQPacket::WriteChar(char ch) {
  // Growing for one byte takes the plain 256-byte step.
  return Append(1, [ch](BYTE* out) { *out = static_cast<BYTE>(ch); });
}

int CTQPacket::WriteString(const char* text, WORD width, int pad) {
  // strnlen stops at width, so a longer text is cut to width and a shorter one has the rest of its
  // field filled with spaces or zero bytes.
  const size_t length = text != nullptr ? strnlen(text, width) : 0;
  return Append(width, [&](BYTE* out) {
    if (length > 0) std::memcpy(out, text, length);
    std::memset(out + length, pad != 0 ? ' ' : '\0', width - length);
  });
}

int CTQPacket::WriteRepeatChars(char ch, int count) {
  if (count < 0) return 0;
  return Append(count, [&](BYTE* out) {
    std::memset(out, static_cast<BYTE>(ch), static_cast<size_t>(count));
  });
}

int CTQPacket::WriteBytes(const void* data, WORD count) {
  if (data == nullptr && count > 0) return 0;
  return Append(count, [&](BYTE* out) { std::memcpy(out, data, count); });
}

int CTQPacket::WriteFmtStr(const char* format, ...) {
  CString text;
  va_list args;
  va_start(args, format);
  text.FormatV(format, args);
  va_end(args);
  // The width is the formatted text's own length, so pad never adds bytes here.
  return WriteString(text.GetString(), static_cast<WORD>(text.GetLength()), 1);
}
