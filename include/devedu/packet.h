// CTQPacket: builds a byte packet, such as a message of fixed-width fields,
// in a growable heap buffer. Not thread-safe.
//
// The buffer is not NUL-terminated and is not freed by the destructor: the
// holder releases it with ReleaseBuffer or takes it over with Detach (and
// frees it with delete[]). Copies share the buffer field by field; only one
// of them may release, detach or grow it.
#ifndef DEVEDU_PACKET_H_
#define DEVEDU_PACKET_H_

#include "devedu/export.h"
#include "devedu/types.h"

class DEVEDU_API CTQPacket {
 public:
  CTQPacket() = default;
  CTQPacket(const CTQPacket&) = default;
  CTQPacket& operator=(const CTQPacket&) = default;
  virtual ~CTQPacket();

  // Empties the packet without freeing the buffer (already handed over).
  void Initialize();
  // Frees the buffer, if any, and empties the packet.
  void ReleaseBuffer();
  // Hands the buffer to the caller (null when empty) and empties the packet.
  BYTE* Detach();

  BYTE* GetBuffer() const { return buffer; }
  int GetDataSize() const { return dataSize; }
  int GetCurPos() const { return curPos; }

  // Grow the buffer by 256 bytes, or by `request` when that is larger,
  // keeping its bytes. 0 (packet unchanged) when memory or the 32-bit
  // capacity runs out.
  int ExpandBuffer();
  int ExpandBuffer(int request);

  // Each write returns 1 when its bytes were appended and 0, with nothing
  // written, when the buffer could not grow.
  int WriteChar(char ch);

  // Exactly `width` bytes: the text cut to the width, or the whole text
  // padded with blanks (pad non-zero) or NUL bytes (pad zero). A null text
  // is written as an empty one.
  int WriteString(const char* text, WORD width, int pad);

  // `count` copies of `ch`. A negative count is refused: 0, nothing written.
  int WriteRepeatChars(char ch, int count);

  // `count` bytes as they are.
  int WriteBytes(const void* data, WORD count);

  // The printf-formatted text, without terminator or fill; a text of 65 536
  // bytes or more is cut to its length modulo 65 536.
  int WriteFmtStr(const char* format, ...) DEVEDU_PRINTF(2, 3);

  // Public as in the packet's published layout.
  BYTE* buffer = nullptr;  // allocated with new[]
  int capacity = 0;        // bytes allocated
  int curPos = 0;          // where the next write goes; always equals dataSize
  int dataSize = 0;        // bytes written

 private:
  // Makes room for `n` more bytes: 0 when the buffer could not grow.
  int Reserve(long long n);
  // Appends `n` bytes produced by `fill(destination)` after making room.
  template <typename Fill>
  int Append(long long n, Fill fill);
};

#endif  // DEVEDU_PACKET_H_
