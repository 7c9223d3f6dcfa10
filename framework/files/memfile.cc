#include "devedu/memfile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

CFile::~CFile() = default;

CMemFile::CMemFile(UINT grow_bytes) : m_nGrowBytes(grow_bytes) {}

CMemFile::CMemFile(BYTE* buffer, UINT buffer_size, UINT grow_bytes) : m_nGrowBytes(grow_bytes) {
  Attach(buffer, buffer_size, grow_bytes);
}

// A subclass is gone already: this is the memory file's own Close.
CMemFile::~CMemFile() { CMemFile::Close(); }

void CMemFile::Attach(BYTE* buffer, UINT buffer_size, UINT grow_bytes) {
  if (m_lpBuffer && m_bAutoDelete) Free(m_lpBuffer);
  m_nGrowBytes = grow_bytes;
  m_nPosition = 0;
  m_nBufferSize = buffer ? buffer_size : 0;
  m_nFileSize = grow_bytes == 0 ? m_nBufferSize : 0;
  m_lpBuffer = buffer;
  m_bAutoDelete = FALSE;
}

BYTE* CMemFile::Detach() {
  BYTE* buffer = m_lpBuffer;
  m_lpBuffer = nullptr;
  m_nBufferSize = m_nFileSize = m_nPosition = 0;
  m_bAutoDelete = TRUE;
  return buffer;
}

ULONGLONG CMemFile::GetPosition() const { return m_nPosition; }

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
  if (from > end) return m_nPosition;
  const LONGLONG base = static_cast<LONGLONG>(from == begin     ? 0
                                              : from == current ? m_nPosition
                                                                : m_nFileSize);
  // Positions are kept within a signed offset, so sums of positions and
  // counts never wrap.
  LONGLONG target = 0;
  if (__builtin_add_overflow(base, offset, &target) || target < 0) return m_nPosition;
  m_nPosition = static_cast<SIZE_T>(target);
  return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG new_length) {
  if (new_length > m_nBufferSize) {
    GrowFile(static_cast<SIZE_T>(std::min<ULONGLONG>(new_length, SIZE_MAX)));
  }
  const SIZE_T length = static_cast<SIZE_T>(std::min<ULONGLONG>(new_length, m_nBufferSize));
  ZeroUpTo(length);
  m_nFileSize = length;
  m_nPosition = std::min(m_nPosition, m_nFileSize);
}

ULONGLONG CMemFile::GetLength() const { return m_nFileSize; }

UINT CMemFile::Read(void* buffer, UINT count) {
  if (m_nPosition >= m_nFileSize || !buffer) return 0;
  const UINT read = static_cast<UINT>(std::min<SIZE_T>(count, m_nFileSize - m_nPosition));
  std::memcpy(buffer, m_lpBuffer + m_nPosition, read);
  m_nPosition += read;
  return read;
}

void CMemFile::Write(const void* buffer, UINT count) {
  if (count == 0 || !buffer) return;
  if (m_nPosition + count > m_nBufferSize) GrowFile(m_nPosition + count);
  if (m_nPosition >= m_nBufferSize) return;
  ZeroUpTo(m_nPosition);
  const SIZE_T written = std::min<SIZE_T>(count, m_nBufferSize - m_nPosition);
  std::memcpy(m_lpBuffer + m_nPosition, buffer, written);
  m_nPosition += written;
  m_nFileSize = std::max(m_nFileSize, m_nPosition);
}

void CMemFile::Flush() {}

void CMemFile::Close() {
  if (m_lpBuffer && m_bAutoDelete) Free(m_lpBuffer);
  m_lpBuffer = nullptr;
  m_nBufferSize = m_nFileSize = m_nPosition = 0;
}

UINT CMemFile::GetBufferPtr(UINT command, UINT count, void** start, void** max) {
  if (command == bufferCheck) return bufferDirect;
  if (command == bufferCommit) {
    // The end moves to the position, but never past the buffer.
    m_nFileSize = std::max(m_nFileSize, std::min(m_nPosition, m_nBufferSize));
    return 0;
  }
  if (command == bufferWrite && m_nPosition + count > m_nBufferSize) {
    GrowFile(m_nPosition + count);
  }
  if (command == bufferWrite) ZeroUpTo(std::min(m_nPosition, m_nBufferSize));
  const SIZE_T limit = command == bufferWrite ? m_nBufferSize : m_nFileSize;
  // A position beyond the bytes gets none, at their end.
  const SIZE_T at = std::min(m_nPosition, limit);
  const UINT given = static_cast<UINT>(std::min<SIZE_T>(count, limit - at));
  if (start) *start = m_lpBuffer + at;
  if (max) *max = m_lpBuffer + at + given;
  m_nPosition += given;
  return given;
}

BYTE* CMemFile::Alloc(SIZE_T bytes) { return static_cast<BYTE*>(std::malloc(bytes)); }

BYTE* CMemFile::Realloc(BYTE* memory, SIZE_T bytes) {
  return static_cast<BYTE*>(std::realloc(memory, bytes));
}

void CMemFile::Free(BYTE* memory) { std::free(memory); }

void CMemFile::GrowFile(SIZE_T new_length) {
  if (new_length <= m_nBufferSize || m_nGrowBytes == 0) return;
  // Whole steps of the grow size, counted at once; a size no allocation
  // could ever give is refused without asking.
  const SIZE_T steps = (new_length - m_nBufferSize - 1) / m_nGrowBytes + 1;
  SIZE_T size = 0;
  if (__builtin_mul_overflow(steps, SIZE_T{m_nGrowBytes}, &size) ||
      __builtin_add_overflow(size, m_nBufferSize, &size) || size > PTRDIFF_MAX) {
    return;
  }
  // A caller's buffer is never reallocated: the file moves to one of its own.
  BYTE* grown = m_bAutoDelete ? Realloc(m_lpBuffer, size) : Alloc(size);
  if (!grown) return;
  const SIZE_T kept = m_bAutoDelete ? m_nBufferSize : m_nFileSize;
  if (!m_bAutoDelete && m_nFileSize > 0) std::memcpy(grown, m_lpBuffer, m_nFileSize);
  // What the file has not written yet reads as zeros, never as old heap bytes.
  std::memset(grown + kept, 0, size - kept);
  m_lpBuffer = grown;
  m_nBufferSize = size;
  m_bAutoDelete = TRUE;
}

void CMemFile::ZeroUpTo(SIZE_T until) {
  if (until > m_nFileSize) std::memset(m_lpBuffer + m_nFileSize, 0, until - m_nFileSize);
}
