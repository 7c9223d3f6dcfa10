/*
 * Implements CMemoryMappedFile as a CMemFile whose buffer is a view of a FileMapping. Open creates
 * the mapping, over named shared memory or a caller's file, and keeps the FileMapping pointer as
 * m_hFile. MapViewOfFile then hands the view to CMemFile, with m_nViewLength holding its true
 * length. Close unmaps and, while m_bCloseMapping is set, deletes the mapping; Detach clears that
 * flag so the mapping survives for Attach.
 */
#include <algorithm>
#include <climits>
#include <memory>

#include "devedu/host.h"
#include "devedu/winint.h"
#include "framework/files/file_mapping.h"

namespace {

using devedu::framework::FileMapping;
using devedu::framework::MappedView;

// Any handle other than hFileNull is taken to be a FileMapping pointer from Open or Attach.
FileMapping* MappingOf(HANDLE handle) {
  return handle == CFile::hFileNull ? nullptr : static_cast<FileMapping*>(handle);
}

// A caller's file HANDLE: the system's own on Windows, a descriptor
// (HandleFromDescriptor) elsewhere.
devedu::framework::FileHandle FileHandleOf(HANDLE file) {
#if defined(_WIN32)
  return file;
#else
  return static_cast<int>(reinterpret_cast<std::intptr_t>(file));
#endif
}

// High 1 and low 16 give 4294967312.
std::uint64_t Join(DWORD high, DWORD low) { return (std::uint64_t{high} << 32) | low; }

std::unique_ptr<FileMapping> CreateMapping(const char* name, HANDLE file, DWORD protection,
                                           std::uint64_t size) {
  // INVALID_HANDLE_VALUE means named shared memory; a null file handle yields no mapping.
  if (file == INVALID_HANDLE_VALUE) {
    return FileMapping::ForSharedMemory(name ? name : "", protection, size);
  }
  if (!file) return nullptr;
  return FileMapping::ForDescriptor(FileHandleOf(file), protection, size);
}

}  // namespace

// Deletes the FileMapping behind a handle; null and hFileNull return FALSE.
BOOL CloseMappingHandle(HANDLE mapping) {
  if (!mapping || mapping == CFile::hFileNull) return FALSE;
  delete MappingOf(mapping);
  return TRUE;
}

CMemoryMappedFile::CMemoryMappedFile() : CMemFile(1024) {}

CMemoryMappedFile::~CMemoryMappedFile() {
  if (m_hFile != hFileNull) CMemoryMappedFile::Close();
}

void CMemoryMappedFile::Close() {
  // When Detach has cleared the flag, the view is unmapped but the mapping stays alive and stays
  // in m_hFile.
  const BOOL close_mapping = m_bCloseMapping;
  if (m_hFile == hFileNull) return;
  UnmapView();
  if (close_mapping) {
    CloseMappingHandle(m_hFile);
    m_hFile = hFileNull;
  }
}

UINT CMemoryMappedFile::GetBufferPtr(UINT, UINT, void**, void**) { return 0; }

BOOL CMemoryMappedFile::Open(const char* lpName, HANDLE hFile, DWORD flProtect,
                             DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, DWORD /*dwReserved*/,
                             DWORD dwDesiredAccess, DWORD dwFileOffsetHigh, DWORD dwFileOffsetLow) {
  // A mapping held from before would otherwise never be closed.
  Close();
  // dwMaximumSizeLow is also the view length, so 0 maps up to the mapping's end.
  std::unique_ptr<FileMapping> mapping =
      CreateMapping(lpName, hFile, flProtect, Join(dwMaximumSizeHigh, dwMaximumSizeLow));
  if (!mapping) {
    devedu::ShowMessageBox("Unable to open shared file\n");
    return FALSE;
  }
  // From here m_hFile holds the mapping, and Close deletes it while m_bCloseMapping is set.
  m_hFile = mapping.release();
  return MapViewOfFile(dwDesiredAccess, dwFileOffsetHigh, dwFileOffsetLow, dwMaximumSizeLow);
}

void CMemoryMappedFile::Flush(DWORD dwOffset, DWORD dwBytes) {
  if (!m_lpBuffer) return;
  const SIZE_T length = m_nFileSize;
  if (dwOffset >= length) return;
  // Worked: with length 4096, offset 4000 and 200 bytes flush 96; 0 bytes flush to the end; an
  // offset at or past the end flushes nothing.
  const SIZE_T rest = length - dwOffset;
  devedu::framework::FlushView(m_lpBuffer + dwOffset,
                               dwBytes == 0 ? rest : std::min<SIZE_T>(dwBytes, rest));
}

void CMemoryMappedFile::SetLength(DWORD) {}

void CMemoryMappedFile::SetLength(ULONGLONG) {}

BOOL CMemoryMappedFile::Attach(HANDLE* hMapping, DWORD dwBytes, DWORD dwDesiredAccess,
                               DWORD dwFileOffsetHigh, DWORD dwFileOffsetLow) {
  if (!hMapping) return FALSE;
  Close();
  // The caller's handle is not cleared; once the view maps, this object deletes the mapping on
  // Close.
  m_hFile = *hMapping;
  return MapViewOfFile(dwDesiredAccess, dwFileOffsetHigh, dwFileOffsetLow, dwBytes);
}

HANDLE CMemoryMappedFile::Detach() {
  HANDLE mapping = m_hFile;
  // Cleared so Close only unmaps, then restored afterwards for the next Open, leaving the caller
  // to free the mapping.
  m_bCloseMapping = FALSE;
  Close();
  m_hFile = hFileNull;
  m_bCloseMapping = TRUE;
  return mapping;
}

BOOL CMemoryMappedFile::MapViewOfFile(DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                                      DWORD dwFileOffsetLow, DWORD dwBytes) {
  if (!UnmapView()) return FALSE;
  FileMapping* mapping = MappingOf(m_hFile);
  const MappedView view =
      mapping ? mapping->MapView(dwDesiredAccess, Join(dwFileOffsetHigh, dwFileOffsetLow), dwBytes)
              : MappedView{};
  if (!view) {
    devedu::ShowMessageBox("Unable to map view of a file");
    return FALSE;
  }
  // A view of 0 bytes reaches to the end of the mapping; the memory file
  // takes all of it (a buffer cannot pass 4 GiB).
  CMemFile::Attach(static_cast<BYTE*>(view.address),
                   static_cast<UINT>(std::min<size_t>(view.length, UINT_MAX)), 0);
  // Kept whole for UnmapView, since the buffer size handed to CMemFile is cut at UINT_MAX.
  m_nViewLength = view.length;
  m_bCloseMapping = TRUE;
  return TRUE;
}

BOOL CMemoryMappedFile::UnmapViewOfFile() { return UnmapView() ? TRUE : FALSE; }

bool CMemoryMappedFile::UnmapView() {
  // A null address means no view was mapped, which counts as success.
  const MappedView view{CMemFile::Detach(), m_nViewLength};
  m_nViewLength = 0;
  if (!view.address || devedu::framework::UnmapView(view)) return true;
  devedu::ShowMessageBox("Unable to Unmap View");
  return false;
}

UINT CMemoryMappedFile::ReadFile(void* p, UINT n) { return Read(p, n); }

void CMemoryMappedFile::WriteFile(const void* p, UINT n) { Write(p, n); }

CMemoryMappedFile::operator BYTE*() const { return m_lpBuffer; }

// The allocation hooks return nothing, leaving the mapped view as the memory file's only buffer.
BYTE* CMemoryMappedFile::Alloc(SIZE_T) { return nullptr; }

BYTE* CMemoryMappedFile::Realloc(BYTE*, SIZE_T) { return nullptr; }

void CMemoryMappedFile::Free(BYTE*) {}

void CMemoryMappedFile::GrowFile(SIZE_T) {}

CTQMMF::CTQMMF() = default;

CTQMMF::~CTQMMF() = default;
