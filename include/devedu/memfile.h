// The framework's file interface (CFile) and its memory file (CMemFile): a
// file whose bytes are a buffer in memory, read, written and sought like a
// file. Only the memory file has an implementation here; CFile is the
// interface its users and subclasses see.
#ifndef DEVEDU_MEMFILE_H_
#define DEVEDU_MEMFILE_H_

#include <cstddef>
#include <cstdint>

#include "devedu/export.h"
#include "devedu/types.h"

// On Windows these are the system's own, from <windows.h>.
#if !defined(_WIN32)
using ULONGLONG = std::uint64_t;
using SIZE_T = std::size_t;

// The handle value that stands for "no handle" (a file handle that failed
// to open, or a mapping backed by shared memory instead of a file).
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));
#endif

class DEVEDU_API CFile {
 public:
  enum SeekPosition { begin = 0, current = 1, end = 2 };
  enum BufferCommand { bufferRead, bufferWrite, bufferCommit, bufferCheck };
  enum BufferFlags { bufferDirect = 0x01, bufferBlocking = 0x02 };

  // m_hFile when the file holds no handle.
  static inline const HANDLE hFileNull = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

  CFile() = default;
  CFile(const CFile&) = delete;
  CFile& operator=(const CFile&) = delete;
  virtual ~CFile();

  virtual ULONGLONG GetPosition() const = 0;
  // Moves the position `offset` bytes from `from`; a position before the
  // start, or past the largest signed 64-bit offset, is refused and the
  // position stays. Returns the position.
  virtual ULONGLONG Seek(LONGLONG offset, UINT from) = 0;
  virtual void SetLength(ULONGLONG new_length) = 0;
  virtual ULONGLONG GetLength() const = 0;
  // Reads up to `count` bytes at the position; returns how many were read.
  virtual UINT Read(void* buffer, UINT count) = 0;
  virtual void Write(const void* buffer, UINT count) = 0;
  virtual void Flush() = 0;
  virtual void Close() = 0;
  // Direct access to the file's buffer (see CMemFile); 0 when there is none.
  virtual UINT GetBufferPtr(UINT command, UINT count = 0, void** start = nullptr,
                            void** max = nullptr) = 0;

  HANDLE m_hFile = hFileNull;
};

class DEVEDU_API CMemFile : public CFile {
 public:
  // An empty file whose buffer grows in steps of `grow_bytes`.
  explicit CMemFile(UINT grow_bytes = 1024);
  // A file over the caller's buffer (see Attach).
  CMemFile(BYTE* buffer, UINT buffer_size, UINT grow_bytes = 0);
  ~CMemFile() override;

  // Makes the caller's `buffer` the file's bytes. With `grow_bytes` 0 the
  // file is the whole buffer and never grows; otherwise it starts empty and
  // grows into a new buffer once the caller's is full. The caller keeps
  // owning its buffer.
  void Attach(BYTE* buffer, UINT buffer_size, UINT grow_bytes = 0);
  // Hands the buffer back and leaves the file empty.
  BYTE* Detach();

  ULONGLONG GetPosition() const override;
  ULONGLONG Seek(LONGLONG offset, UINT from) override;
  void SetLength(ULONGLONG new_length) override;
  ULONGLONG GetLength() const override;
  UINT Read(void* buffer, UINT count) override;
  // Writes at the position, growing the file as far as GrowFile lets it; of
  // a write that runs past what the buffer can hold, the part that fits is
  // written and the rest dropped (all of it when the position is past the
  // buffer and it cannot grow there, e.g. far past the end: no allocation
  // could hold it). A write past the end leaves zeros in the gap.
  void Write(const void* buffer, UINT count) override;
  void Flush() override;
  // Releases a buffer the file allocated itself and empties the file.
  void Close() override;
  // bufferCheck answers bufferDirect; bufferRead and bufferWrite give the
  // bytes at the position (at most `count`, writing grows the file first)
  // and move past them; bufferCommit moves the end to the position, but not
  // past the buffer. A position past the bytes gets none, at their end.
  UINT GetBufferPtr(UINT command, UINT count = 0, void** start = nullptr,
                    void** max = nullptr) override;

 protected:
  virtual BYTE* Alloc(SIZE_T bytes);
  virtual BYTE* Realloc(BYTE* memory, SIZE_T bytes);
  virtual void Free(BYTE* memory);
  // Makes the buffer hold at least `new_length` bytes, in steps of the
  // grow size, the new bytes zeroed; nothing when the file may not grow,
  // the size is more than any allocation can give, or allocating fails.
  virtual void GrowFile(SIZE_T new_length);

  UINT m_nGrowBytes;
  SIZE_T m_nPosition = 0;
  SIZE_T m_nBufferSize = 0;
  SIZE_T m_nFileSize = 0;
  BYTE* m_lpBuffer = nullptr;
  BOOL m_bAutoDelete = TRUE;

 private:
  // Zeroes the buffer from the end of the file to `until` (inside the buffer)
  // as the file extends over it, so that a gap never shows older bytes.
  void ZeroUpTo(SIZE_T until);
};

#endif  // DEVEDU_MEMFILE_H_
