// Windows integration: memory-mapped files (CMemoryMappedFile, CTQMMF), a
// view of a file mapping read and written as a memory file.
#ifndef DEVEDU_WININT_H_
#define DEVEDU_WININT_H_

#include <cstdint>

#include "devedu/export.h"
#include "devedu/memfile.h"
#include "devedu/types.h"

// Page protection of a mapping (CMemoryMappedFile::Open).
constexpr DWORD PAGE_READONLY = 0x02;
constexpr DWORD PAGE_READWRITE = 0x04;
constexpr DWORD PAGE_WRITECOPY = 0x08;
constexpr DWORD PAGE_EXECUTE_READ = 0x20;
constexpr DWORD PAGE_EXECUTE_READWRITE = 0x40;
constexpr DWORD PAGE_EXECUTE_WRITECOPY = 0x80;

// Access of a view: read, read and write, or a private copy of the pages.
constexpr DWORD FILE_MAP_COPY = 0x01;
constexpr DWORD FILE_MAP_WRITE = 0x02;
constexpr DWORD FILE_MAP_READ = 0x04;
constexpr DWORD FILE_MAP_EXECUTE = 0x20;
constexpr DWORD FILE_MAP_ALL_ACCESS = 0xF001F;

// A file HANDLE here is an open file descriptor: HandleFromDescriptor(fd).
// It must be open for reading, and for writing when the protection allows
// writing; the mapping keeps a duplicate, so the caller may close it.
inline HANDLE HandleFromDescriptor(int fd) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(fd));
}

// A mapping HANDLE (CMemoryMappedFile::Detach) names the library's mapping
// object. Closes one the caller owns; FALSE for the null handle.
DEVEDU_API BOOL CloseMappingHandle(HANDLE mapping);

// A view of a file mapping as a memory file: Read, Write, Seek and
// GetLength work on the view, whose size is fixed. A read or write that
// runs past the end of the view is cut at its end. Failures are shown in the
// host's message box ("Unable to open shared file\n", "Unable to map view of
// a file", "Unable to Unmap View") and answered with FALSE.
//
// Shared memory (hFile INVALID_HANDLE_VALUE) with a name is an object other
// processes open by the same name; opening a name that exists attaches to
// that object, whatever size is asked for. The object is removed from the
// system when the mapping handle that created it is closed (by Close or the
// destructor of the CMemoryMappedFile that created it, or CloseMappingHandle
// after a Detach): views already mapped stay valid, later opens of the name
// make a new object. Names get one leading '/', other '/' become '_'; the
// objects are for the creating user only. A name given with a file handle
// is not registered: a file-backed mapping is shared through its file.
// One object is for one thread at a time.
class DEVEDU_API CMemoryMappedFile : public CMemFile {
 public:
  CMemoryMappedFile();
  ~CMemoryMappedFile() override;

  // Unmaps the view and closes the mapping handle (see Detach).
  void Close() override;
  // No direct access to the view through the buffer interface: 0.
  UINT GetBufferPtr(UINT command, UINT count = 0, void** start = nullptr,
                    void** max = nullptr) override;

  // Creates the mapping of `hFile` (or of shared memory named `lpName`) with
  // `flProtect` and a size of dwMaximumSizeHigh:dwMaximumSizeLow bytes (0 for
  // a file: as large as the file), then maps a view of dwMaximumSizeLow
  // bytes at the given offset with `dwDesiredAccess`. `dwReserved` is not
  // read. Offsets are multiples of the page size.
  virtual BOOL Open(const char* lpName, HANDLE hFile, DWORD flProtect, DWORD dwMaximumSizeHigh,
                    DWORD dwMaximumSizeLow, DWORD dwReserved, DWORD dwDesiredAccess,
                    DWORD dwFileOffsetHigh, DWORD dwFileOffsetLow);
  // Writes `dwBytes` of the view from `dwOffset` (0: to the end of the view)
  // to the file and waits; nothing at or beyond the end of the view.
  virtual void Flush(DWORD dwOffset, DWORD dwBytes);
  // The view's size is fixed: both do nothing.
  virtual void SetLength(DWORD dwNewLength);
  void SetLength(ULONGLONG new_length) override;
  using CMemFile::Flush;

  // Takes *hMapping as the mapping handle (this object now closes it) and
  // maps a view as MapViewOfFile does.
  BOOL Attach(HANDLE* hMapping, DWORD dwBytes, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
              DWORD dwFileOffsetLow);
  // Unmaps the view and hands the mapping handle to the caller, who closes
  // it (Attach to another object, or CloseMappingHandle).
  HANDLE Detach();

  // Replaces the view with one of `dwBytes` bytes (0: to the end of the
  // mapping) at the given offset.
  BOOL MapViewOfFile(DWORD dwDesiredAccess, DWORD dwFileOffsetHigh, DWORD dwFileOffsetLow,
                     DWORD dwBytes);
  BOOL UnmapViewOfFile();

  // Read and Write of the view.
  UINT ReadFile(void* p, UINT n);
  void WriteFile(const void* p, UINT n);

  // The start of the view; null when none is mapped.
  operator BYTE*() const;  // NOLINT: the conversion callers use

 protected:
  BYTE* Alloc(SIZE_T bytes) override;
  BYTE* Realloc(BYTE* memory, SIZE_T bytes) override;
  void Free(BYTE* memory) override;
  void GrowFile(SIZE_T new_length) override;

  BOOL m_bCloseMapping = TRUE;

 private:
  // Takes the view from the memory file and unmaps it; true when there was
  // none or it was unmapped, false after showing "Unable to Unmap View".
  bool UnmapView();

  SIZE_T m_nViewLength = 0;  // the whole mapped length, for unmapping
};

class DEVEDU_API CTQMMF : public CMemoryMappedFile {
 public:
  CTQMMF();
  ~CTQMMF() override;
};

#endif  // DEVEDU_WININT_H_
