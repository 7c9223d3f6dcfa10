#include "devedu/memfile.h"

#include <algorithm>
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
  const LONGLONG base = from == begin     ? 0
                        : from == current ? static_cast<LONGLONG>(m_nPosition)
                                          : static_cast<LONGLONG>(m_nFileSize);
  if (from <= end && offset >= -base) m_nPosition = static_cast<SIZE_T>(base + offset);
  return m_nPosition;
}

void CMemFile::SetLength(ULONGLONG new_length) {
  if (new_length > m_nBufferSize) GrowFile(static_cast<SIZE_T>(new_length));
  m_nFileSize = std::min<SIZE_T>(static_cast<SIZE_T>(new_length), m_nBufferSize);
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
    m_nFileSize = std::max(m_nFileSize, m_nPosition);
    return 0;
  }
  if (command == bufferWrite && m_nPosition + count > m_nBufferSize) {
    GrowFile(m_nPosition + count);
  }
  const SIZE_T limit = command == bufferWrite ? m_nBufferSize : m_nFileSize;
  const UINT given =
      static_cast<UINT>(std::min<SIZE_T>(count, limit - std::min(limit, m_nPosition)));
  if (start) *start = m_lpBuffer + m_nPosition;
  m_nPosition += given;
  if (max) *max = m_lpBuffer + m_nPosition;
  return given;
}

BYTE* CMemFile::Alloc(SIZE_T bytes) { return static_cast<BYTE*>(std::malloc(bytes)); }

BYTE* CMemFile::Realloc(BYTE* memory, SIZE_T bytes) {
  return static_cast<BYTE*>(std::realloc(memory, bytes));
}

void CMemFile::Free(BYTE* memory) { std::free(memory); }

void CMemFile::GrowFile(SIZE_T new_length) {
  if (new_length <= m_nBufferSize || m_nGrowBytes == 0) return;
  // A caller's buffer is never reallocated: the file moves to one of its own.
  SIZE_T size = m_nBufferSize;
  while (size < new_length) size += m_nGrowBytes;
  BYTE* grown = m_bAutoDelete ? Realloc(m_lpBuffer, size) : Alloc(size);
  if (!grown) return;
  if (!m_bAutoDelete && m_lpBuffer) std::memcpy(grown, m_lpBuffer, m_nFileSize);
  m_lpBuffer = grown;
  m_nBufferSize = size;
  m_bAutoDelete = TRUE;
}
