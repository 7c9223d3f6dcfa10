// Windows integration: memory-mapped files (CMemoryMappedFile, CTQMMF), a
// view of a file mapping read and written as a memory file; redirection of
// the functions loaded modules import (CTQAPIHook); monitor geometry
// (CMonitor, CMonitors).
#ifndef DEVEDU_WININT_H_
#define DEVEDU_WININT_H_

#include <cstdint>
#include <map>
#include <string>

#include "devedu/carray.h"
#include "devedu/cstring.h"
#include "devedu/cwnd.h"
#include "devedu/exception.h"
#include "devedu/export.h"
#include "devedu/gdi.h"
#include "devedu/memfile.h"
#include "devedu/types.h"
#include "devedu/window.h"

#if !defined(_WIN32)
// On Windows the protections, view accesses and file handles are the
// system's own.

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
#endif  // !_WIN32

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
// that object, whatever size is asked for, when it belongs to the effective
// user and grants nothing to anyone else (otherwise the open fails with
// "Unable to open shared file\n"). A name lives while any mapping handle of
// it, in any process, is open: the last one closed (by Close, the
// destructor, or CloseMappingHandle after a Detach) removes it, and an
// object whose holders were all killed is replaced by a new, zeroed one of
// the size asked at the next open. Processes creating one new name at once
// all get the same object. Names get one leading '/', other '/' become '_';
// the objects are for the creating user only. A name given with a file
// handle is not registered: a file-backed mapping is shared through its
// file. A view asked with any write access (FILE_MAP_ALL_ACCESS included)
// is shared: its writes reach the memory or the file; only FILE_MAP_COPY
// alone gives a private copy. One object is for one thread at a time.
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

// ---- API hooking ----------------------------------------------------------

// Redirects the calls the process's loaded modules make to a function of a
// loaded library, by rewriting each module's import slots for it (its global
// offset table entries) to hold a replacement, and undoes it. The object
// records every redirection; its destructor undoes all it still holds.
//
// A hook is known by its key, dllName + ";" + funcName as passed. dllName is
// a name the library is loaded under ("libc.so.6"). A module imports the
// function from it when the symbol's version need names that library, or,
// for an unversioned symbol, when the module lists it among the libraries it
// needs (DT_NEEDED); either is compared without regard to ASCII case. A
// module's name is the file name of its path (the program's own from
// /proc/self/exe). Libraries have no ordinals on this platform: a funcName
// that reads as a non-zero number (atoi) finds nothing, so HookAPI answers
// null and UnhookAPI FALSE.
//
// On Windows dllName is a DLL name the loader knows ("kernel32.dll"), the
// slots are the entries of each module's import address table for that DLL,
// and a funcName that reads as a non-zero number names an export by ordinal
// (its low 16 bits), found whether the module imports it by name or by
// ordinal.
//
// Slots the dynamic linker has not bound yet (lazy binding) are rewritten
// too, and slots it made read-only (RELRO) are opened for the write and
// closed again. Only modules loaded at the time of the call are patched; a
// module whose headers cannot be read is left alone.
//
// One object is for one thread at a time. Each slot is rewritten with one
// aligned store, so a thread calling through it meanwhile reaches either the
// function or its replacement.
class DEVEDU_API CTQAPIHook : public CObject {
 public:
  CTQAPIHook();
  // Undoes every hook it still records (UnhookAPI for each key).
  ~CTQAPIHook() override;
  CTQAPIHook(const CTQAPIHook&) = delete;
  CTQAPIHook& operator=(const CTQAPIHook&) = delete;

  // In every loaded module whose name begins with `moduleFilter` (any ASCII
  // case; null or empty: every module), rewrites the slots of funcName from
  // dllName that hold the library's own function to hold `newProc`. When at
  // least one module was patched, the key records exactly those modules
  // (replacing an earlier record of the key) and newProc, and the library's
  // own function is returned; otherwise null. Modules already pointing at an
  // earlier replacement no longer hold the function and are not patched
  // again. Null, patching nothing, for a library that is not loaded (nothing
  // is loaded here), a function it does not define, and null arguments.
  PROC HookAPI(const char* dllName, const char* funcName, PROC newProc, const char* moduleFilter);

  // Rewrites the slots of the key's recorded modules that hold its
  // replacement back to the library's own function. TRUE when at least one
  // module was restored, and the key's records are dropped; FALSE otherwise
  // (a key never hooked, a library no longer loaded), keeping them.
  BOOL UnhookAPI(const char* dllName, const char* funcName);

 protected:
  // Key -> names of the modules patched for it (each mapped to 1).
  std::map<std::string, std::map<std::string, int>> m_mapHookedModules;
  // Key -> its replacement.
  std::map<std::string, PROC> m_mapNewProcs;

 private:
  // HookIAT under a guard: a module whose headers fault is not patched.
  BOOL Safe_HookIAT(const char* dllName, const char* funcName, HINSTANCE hModule, PROC procToFind,
                    PROC procToSet);
  // Rewrites the slots of funcName from dllName in hModule that hold
  // procToFind to hold procToSet; TRUE when one was rewritten.
  BOOL HookIAT(const char* dllName, const char* funcName, HINSTANCE hModule, PROC procToFind,
               PROC procToSet);
};

// ---- Monitors --------------------------------------------------------------

// One display monitor of the window layer's monitor layout, by handle. The
// object owns nothing; copies share the handle. Questions about a handle
// that is not a monitor (an empty object, a monitor of a replaced layout)
// see an empty rectangle at (0, 0) and no flags.
class DEVEDU_API CMonitor : public CObject {
 public:
  CMonitor() = default;
  CMonitor(const CMonitor& other);
  CMonitor& operator=(const CMonitor& other);
  ~CMonitor() override;

  operator HMONITOR() const { return m_hMonitor; }  // NOLINT: implicit like the framework's
  BOOL operator==(const CMonitor& other) const { return m_hMonitor == other.m_hMonitor; }
  BOOL operator!=(const CMonitor& other) const { return m_hMonitor != other.m_hMonitor; }

  void Attach(HMONITOR monitor) { m_hMonitor = monitor; }
  HMONITOR Detach();

  // A context for the monitor, its viewport origin minus the monitor's
  // top-left corner and its extent the monitor's size, so that desktop
  // coordinates address the monitor's pixels; the caller deletes it
  // (DeleteDC). Null for no monitor.
  HDC CreateDCA() const;
  // Bits per pixel of the monitor's display; 0 for no monitor.
  int GetBitsPerPixel() const;
  // The device name; empty for no monitor.
  void GetName(CString& name) const;

  // The point lies in the monitor rectangle (right and bottom excluded); the
  // window's rectangle or the rectangle shares at least one pixel with it.
  // FALSE for a null window or rectangle.
  BOOL IsOnMonitor(POINT point) const;
  BOOL IsOnMonitor(const CWnd* window) const;
  BOOL IsOnMonitor(const RECT* rect) const;

  void GetMonitorRect(RECT* rect) const;
  void GetWorkAreaRect(RECT* rect) const;

  // Centres *rect on the work area (bWorkArea) or the monitor rectangle,
  // keeping its size; halves of odd differences truncate toward zero.
  void CenterRectToMonitor(RECT* rect, BOOL bWorkArea) const;
  // Moves the window there, without sizing, stacking or activating it.
  void CenterWindowToMonitor(CWnd* window, BOOL bWorkArea) const;
  // Moves *rect inside the work area or the monitor rectangle, keeping its
  // size; a rectangle larger than that area is aligned to its left or top.
  void ClipRectToMonitor(RECT* rect, BOOL bWorkArea) const;

  // The monitor's flags are exactly MONITORINFOF_PRIMARY.
  BOOL IsPrimaryMonitor() const;
  // The handle is not null and is a monitor of the current layout.
  BOOL IsMonitor() const;

  HMONITOR m_hMonitor = nullptr;
};

// The monitors of the layout at construction, in layout order, and static
// questions about the whole desktop.
class DEVEDU_API CMonitors : public CObject {
 public:
  CMonitors();
  ~CMonitors() override;
  CMonitors(const CMonitors&) = delete;
  CMonitors& operator=(const CMonitors&) = delete;

  int GetCount() const { return m_arrMonitors.GetSize(); }
  // A copy of monitor `index`; throws CInvalidArgException* for an index
  // outside 0 ... GetCount() - 1.
  CMonitor GetMonitor(int index) const;

  // The monitor of the point (0, 0), else the primary one.
  static CMonitor GetPrimaryMonitor();
  // FALSE for null and for a handle that is not a monitor of the layout.
  static BOOL IsMonitor(HMONITOR monitor);
  // All monitors have the same bits per pixel.
  static BOOL AllMonitorsShareDisplayFormat();
  static int GetMonitorCount();
  // The smallest rectangle holding every monitor.
  static void GetVirtualDesktopRect(RECT* rect);

  // A monitor contains or touches the rectangle, point or window. FALSE for
  // a null rectangle or window.
  static BOOL IsOnScreen(const RECT* rect);
  static BOOL IsOnScreen(POINT point);
  static BOOL IsOnScreen(const CWnd* window);

  // The monitor of the rectangle, point or window, else the nearest one; an
  // empty monitor for a null rectangle or window.
  static CMonitor GetNearestMonitor(const RECT* rect);
  static CMonitor GetNearestMonitor(POINT point);
  static CMonitor GetNearestMonitor(const CWnd* window);

 protected:
  // Owned monitors, one per monitor of the layout.
  CArray<CMonitor*> m_arrMonitors;
};

namespace devedu {

// How the dynamic linker fills a loaded module's import slots.
struct ImportBinding {
  // All at load (linked with -z now, or LD_BIND_NOW set); else each on the
  // first call through it (lazy binding).
  bool now;
  // The data slots are read-only once filled (RELRO)...
  bool relro;
  // ...and so is every slot (full RELRO: RELRO with the module linked to be
  // bound at load).
  bool full_relro;
};

// The binding of the loaded module named `module` (the file name of its
// path, exactly; null or empty: the program itself). False when no loaded
// module has that name or its headers cannot be read.
DEVEDU_API bool GetImportBinding(const char* module, ImportBinding* binding);

}  // namespace devedu

#endif  // DEVEDU_WININT_H_
