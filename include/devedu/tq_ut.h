// The library's flat interface: every function exported under its plain,
// undecorated TQ_UT_ name. Results are 1 for success and 0 for failure unless
// a function says otherwise.
#ifndef DEVEDU_TQ_UT_H_
#define DEVEDU_TQ_UT_H_

#include <iterator>
#include <list>
#include <string>
#include <vector>

#include "devedu/cstring.h"
#include "devedu/export.h"
#include "devedu/types.h"

#if defined(_WIN32)
// BSTR, VARTYPE and IDispatch, which <windows.h> leaves out when the program
// asked for WIN32_LEAN_AND_MEAN.
#include <oaidl.h>
#endif

extern "C" {

// ---- Module settings and paths ----------------------------------------

// Nonzero for a 32-bit process on a 64-bit system; computed once at load.
DEVEDU_API int TQ_UT_Is64BitOS();

// Writes the host executable's folder, ending in '/', into `buffer`, which
// must hold 260 characters; a longer folder is cut to 259.
DEVEDU_API void TQ_UT_GetModulePath(char* buffer);

// A slot the host's modules share; the library gives it no meaning.
DEVEDU_API void TQ_UT_SetBuilderMode(int mode);
DEVEDU_API int TQ_UT_GetBuilderMode();

// A path the host's modules share; the library gives it no meaning.
DEVEDU_API void TQ_UT_SetRunTimeCommonScriptPath(const char* path);
DEVEDU_API void TQ_UT_GetRunTimeCommonScriptPath(CString& path);

// Appends the full path of every file under `folder` (given without a
// trailing '/') whose extension equals `extension` (without the dot, any
// case); a name without a dot is all extension, and names starting with '.'
// are skipped. Subfolders are searched when `recursive` is set, following
// symbolic links to folders; a folder already entered in this search (the
// same device and inode, reached again through a link, whether a loop or a
// second way in) is not entered again, so links that loop cannot make the
// search endless and each file is reported once, under the first path that
// reached it. Returns 0 when the search ran to its end or a folder could not
// be opened, otherwise the errno that ended it; paths found before stay in
// `result`.
DEVEDU_API int TQ_UT_SearchFile(std::vector<std::string>& result, const std::string& folder,
                                const std::string& extension, bool recursive);

// 1 when `path` names an existing file that is not a folder, else 0.
DEVEDU_API int TQ_UT_FileExists(const char* path);

// Stores the calling thread's last system error through `code` and sets
// `text` to "%d:%s" (code and sentence) or, without a sentence, "%d".
DEVEDU_API void TQ_UT_GetLastError(DWORD* code, CString& text);

// ---- Daily debug log ----------------------------------------------------

// Opens "<folder>/TQDebug_YYYYMMDD.log" for appending, shared for reading
// only, after deleting all but the nine newest older daily files. Does
// nothing when already open or when `folder` is null or empty; a file that
// cannot be opened leaves the log closed.
DEVEDU_API void TQ_UT_OpenLog(const char* folder);

// Writes the end banner and closes the log; nothing when closed.
DEVEDU_API void TQ_UT_CloseLog();

// Writes a time stamp and the formatted text (cut at 2048 characters, no
// line feed added) when the log is open and `level` is at most the module
// log level.
DEVEDU_API void TQ_UT_Log(int level, const char* format, ...) DEVEDU_PRINTF(2, 3);

// Writes a time stamp, `text` and a line feed under the same condition.
// Always returns 1.
DEVEDU_API BOOL TQ_UT_LogS(int level, const char* text);

// Sends `message` to `window` synchronously and returns its result, logging
// one line before ("...start") and one after ("...end") when the level
// passes. The message is sent whether or not the log is open.
DEVEDU_API LRESULT TQ_UT_SendMessageLog(int level, const char* label, const char* sub_label,
                                        int number, HWND window, UINT message, WPARAM wparam,
                                        LPARAM lparam);

// ---- Performance log and script debug output ----------------------------

// A measurement with the performance counter (CLOCK_MONOTONIC in
// nanoseconds here, so 1 000 000 000 ticks per second). Owned by the caller.
struct tagTQUTPSM {
  LONGLONG llFrequency;  // ticks per second, stored by TQ_UT_PSM_Start
  LONGLONG llStart;      // the counter at TQ_UT_PSM_Start
  LONGLONG llEnd;        // the counter at TQ_UT_PSM_End
};

// Stores the counter's frequency and value in `timing`; nonzero when the
// counter could be read (0 for a null `timing`).
DEVEDU_API BOOL TQ_UT_PSM_Start(tagTQUTPSM* timing);

// Stores the counter's value in `timing` and returns the microseconds since
// TQ_UT_PSM_Start: (end - start) / (frequency / 1000000), both divisions
// truncating toward zero. A frequency below 1000000 ticks per second, whose
// divisor would be 0, gives (end - start) * 1000000 / frequency instead; a
// frequency <= 0 or a null `timing` gives 0.
DEVEDU_API LONGLONG TQ_UT_PSM_End(tagTQUTPSM* timing);

// The performance log collects timestamped lines in memory and writes them
// to "<folder>/TQPSM_YYYYMMDD.log" only in TQ_UT_PSM_Write. Any number of
// threads may collect while one writes: a line that arrives while the list
// is in use waits in a ring of 1000 slots and joins the list, in order,
// ahead of the next line collected once the list is free. Parking more
// than 1000 lines in that time loses the oldest of them; a line that has to
// wait before the first TQ_UT_PSM_Init is dropped.
//
// Empties the collected and waiting lines, takes today's date for the file
// name and deletes all but the nine newest older TQPSM_*.log files in
// `folder`. Does not open the file. Nothing for a null or empty `folder`.
DEVEDU_API void TQ_UT_PSM_Init(const char* folder);

// Collects "HH:MM:SS.mmm " and the formatted text, cut at 2048 characters.
DEVEDU_API void TQ_UT_PSM_Log(const char* format, ...) DEVEDU_PRINTF(1, 2);

// Collects "HH:MM:SS.mmm " and `text`.
DEVEDU_API void TQ_UT_PSM_LogS(const char* text);

// Appends the collected lines to the file, each followed by a line feed
// stored as "\r\n", shared for reading only while open, and empties the
// list. Nothing before the first TQ_UT_PSM_Init. When the file cannot be
// opened or a write fails, the lines not written stay for the next call
// (what part of a failed write reached the file then appears twice) and
// the last error (TQ_UT_GetLastError) tells why; it is 0 after a complete
// write. Lines waiting in the ring are not written: the next line
// collected moves them.
DEVEDU_API void TQ_UT_PSM_Write();

// Script debug output: TQ_UT_PRINT sends its text to `window` synchronously.
// With `mode` 1 the message is WM_COPYDATA with a COPYDATASTRUCT whose
// dwData is `message`, cbData the text's length without the terminating
// zero and lpData the text; with any other mode it is `message` itself with
// the address of a CString holding the text as lparam. wparam is 0 and the
// result is ignored. On Windows the system copies a WM_COPYDATA record into
// the receiving process, so mode 1 reaches a window of another process too;
// otherwise the message carries addresses valid only in this process during
// the send, so the receiver must be a window of this process. A window or
// message of 0 switches output off.
DEVEDU_API void TQ_UT_SetScriptDebugWndInfo(HWND window, int mode, UINT message);
// Nothing for a null `text`.
DEVEDU_API void TQ_UT_PRINT(const char* text);
// `text` and "\n", delivered as TQ_UT_PRINT delivers that longer text.
DEVEDU_API void TQ_UT_PRINTLN(const char* text);

// ---- Process utilities ----------------------------------------------------

// Processes are matched by the base name of their executable file (without
// a " (deleted)" mark; for a process whose executable cannot be read, the
// first word of its command line, then the kernel's short name), whole and
// ignoring ASCII case, in ascending process-id order; the calling process
// is a candidate.
//
// The id of the first process named `name`, or 0 when there is none. When
// the system's process list cannot be read at all the message box shows
// "SystemError:CreateToolhelp32Snapshot == null", and when it holds no
// readable process "SystemError:Process32First == FALSE"; both return 0.
DEVEDU_API DWORD TQ_UT_FindProcess(const char* name);
// Ends process `id` when it is not 0 (`name` is then ignored), otherwise the
// first process named `name` when it is not null. The process is killed at
// once (SIGKILL): it ends with the system's status for a killed process, as
// no exit code can be imposed on another process here. Failures (no such
// process, not permitted) are not reported.
DEVEDU_API void TQ_UT_ExitProcess(const char* name, DWORD id);
// The modal dialog that blocks one of this process's windows: walking the
// top-level windows of the window layer topmost first, the last active
// popup of the first window (not an owned window with WS_CHILD) whose popup
// is a dialog (class "#32770", or created as the host's dialog or property
// sheet), enabled, with a disabled owner. Null when no window has one. On
// Windows the windows are the system's and a dialog is known by its class.
DEVEDU_API HWND TQ_UT_GetLastModalPopup();

extern "C++" {
namespace devedu {
// Every process named `name`, matched as TQ_UT_FindProcess matches, in
// ascending id order; empty when there is none or the list cannot be read
// (nothing is shown).
DEVEDU_API std::vector<DWORD> FindProcesses(const char* name);
// True when process `id` is running now.
DEVEDU_API bool ProcessExists(DWORD id);
}  // namespace devedu
}  // extern "C++"

// ---- Ciphers, secure file container, data-file headers, checksums -------

// Checksums. Both update a running value the caller supplies and apply no
// inversion of their own.
// CRC-32 of IEEE 802.3, bit-reflected, one byte x at a time:
// *crc = (*crc >> 8) ^ table[(*crc ^ x) & 0xFF]. For the published CRC-32
// start from 0xFFFFFFFF and invert the result; the secure container starts
// from 0 and inverts nothing.
DEVEDU_API void TQ_UT_GetCRC32(const BYTE* data, DWORD length, DWORD* crc);
// Adler-32 of RFC 1950 (two names, one function): A is the low and B the
// high 16 bits of *adler, taken as they are; per byte A += x and B += A, both
// reduced modulo 65521 after every 5552 bytes and at the end. Nothing for a
// length <= 0. The published start is 1; the container starts from
// 0x00010000.
DEVEDU_API void TQ_UT_GetCRC(const BYTE* data, int length, DWORD* adler);
DEVEDU_API void TQ_UT_GetAdler32(const BYTE* data, int length, DWORD* adler);

// Ciphers: each is its own inverse and works in place; nothing happens for a
// length <= 0. The keys are settings (see securefile.h).
// The text cipher (two names, one function): b[i] ^= key[i mod key length].
DEVEDU_API void TQ_UT_TextCrypto(BYTE* data, int length);
DEVEDU_API void TQ_UT_ScriptCrypto(BYTE* data, int length);
// The short-data cipher: b[i] ^= shortDataKey[i mod key length].
DEVEDU_API void TQ_UT_SDC(BYTE* data, int length);
// The short-data text form: "#" and the Base64 of the enciphered text with
// "/", "+" and "=" stored as "@", "%" and "$". DecryptSD skips one leading
// "#", decodes up to the first character outside the alphabet and ends the
// result at the first zero byte.
DEVEDU_API void TQ_UT_EncryptSD(const char* text, CString& out);
DEVEDU_API void TQ_UT_DecryptSD(const char* text, CString& out);

class CTQMemoryIni;

// The secure file container (CTQCommonCrypto in securefile.h). Failures are
// shown through the host's message box and answered with 0 or null.
// Reads a container file: a new[] buffer of the plain payload (delete[] it)
// and its length in *length; null on failure.
DEVEDU_API BYTE* TQ_UT_CC_ReadFile(const char* path, DWORD* length);
// Writes `length` bytes as a container file. The caller's bytes are left
// enciphered.
DEVEDU_API int TQ_UT_CC_WriteFile(const char* path, BYTE* data, int length);
// Reads a container file and merges its payload into `document` with
// CTQMemoryIni::Analyze. 0 without a message for a null document.
DEVEDU_API int TQ_UT_CC_ReadIniFile(const char* path, CTQMemoryIni* document);
// Convert a file in place; nonzero `quiet` suppresses "Already encrypted
// [%s]" and "security error [%s]". The file is replaced in one atomic rename
// and is left as it was on any failure.
DEVEDU_API int TQ_UT_CC_EncryptFile(const char* path, int quiet);
DEVEDU_API int TQ_UT_CC_DecryptFile(const char* path, int quiet);
// Starts the enciphered program `path` (ending in ".exe", any case): its
// plain copy "<path without extension>.com" is written anew (owner-only
// permissions) and renamed over whatever held that name; when that cannot
// be done nothing is started. The copy is opened once, compared byte for
// byte with the deciphered program and checked against the container's CRC,
// and that open file itself is started without a shell, `parameters` split
// at blanks (double quotes group). The program is not a child of the
// caller and leaves no zombie. `window` is not used. The copy stays.
DEVEDU_API int TQ_UT_CC_ExecuteFile(HWND window, const char* path, const char* parameters);

// Data-file headers: 30 bytes, "NewPelmarFile ver %s" (binary files) or
// "NewPelmarMap ver %s" (map files) with the version, the byte 0x1A, then
// zero bytes. A version too long for the field is cut with the header.
DEVEDU_API void TQ_UT_SetMapFileVersion(const char* version);
DEVEDU_API void TQ_UT_GetMapFileVersion(CString& version);
// Sets `header` to the 30-byte map-file header; returns 30.
DEVEDU_API int TQ_UT_GetMapHeader(CString& header);
DEVEDU_API void TQ_UT_SetBinFileVersion(const char* version);
DEVEDU_API void TQ_UT_GetBinFileVersion(CString& version);
// Sets `header` to the 30-byte binary-file header; returns 30.
DEVEDU_API int TQ_UT_GetBinFileHeader(CString& header);
// Makes the reference header TQ_UT_IsBinFileHeader compares with from the
// current binary-file version; it does not follow later version changes.
DEVEDU_API void TQ_UT_MakeInternalBinFileHeader();
// 30 when `data` starts with the reference header, otherwise 0 (always 0
// before the first TQ_UT_MakeInternalBinFileHeader).
DEVEDU_API int TQ_UT_IsBinFileHeader(const BYTE* data, int length);

}  // extern "C"

// The same functions for callers holding their bytes as char.
inline void TQ_UT_GetCRC32(const char* data, DWORD length, DWORD* crc) {
  TQ_UT_GetCRC32(reinterpret_cast<const BYTE*>(data), length, crc);
}
inline void TQ_UT_GetCRC(const char* data, int length, DWORD* adler) {
  TQ_UT_GetCRC(reinterpret_cast<const BYTE*>(data), length, adler);
}
inline void TQ_UT_GetAdler32(const char* data, int length, DWORD* adler) {
  TQ_UT_GetAdler32(reinterpret_cast<const BYTE*>(data), length, adler);
}
inline void TQ_UT_TextCrypto(char* data, int length) {
  TQ_UT_TextCrypto(reinterpret_cast<BYTE*>(data), length);
}
inline void TQ_UT_ScriptCrypto(char* data, int length) {
  TQ_UT_ScriptCrypto(reinterpret_cast<BYTE*>(data), length);
}
inline void TQ_UT_SDC(char* data, int length) { TQ_UT_SDC(reinterpret_cast<BYTE*>(data), length); }
inline int TQ_UT_CC_WriteFile(const char* path, char* data, int length) {
  return TQ_UT_CC_WriteFile(path, reinterpret_cast<BYTE*>(data), length);
}
inline int TQ_UT_IsBinFileHeader(const char* data, int length) {
  return TQ_UT_IsBinFileHeader(reinterpret_cast<const BYTE*>(data), length);
}

extern "C" {

// ---- Named INI registry ---------------------------------------------------

class CTQMemIni;

// Documents loaded from secure container files and shared by file name (the
// name exactly as given: case and spelling count). The registry owns them
// until TQ_UT_ENV_Clear; callers borrow. Unguarded: callers serialise these
// calls and the use of the documents.
//
// Loads the container file into a new document through TQ_UT_CC_ReadIniFile
// and registers it under `fileName`, in place of (but without destroying)
// any earlier one. 1 when loaded; 0 on failure, the earlier entry kept.
DEVEDU_API int TQ_UT_ENV_ReadIniFile(const char* fileName);
// The document registered under exactly `fileName`, or null.
DEVEDU_API CTQMemIni* TQ_UT_ENV_GetMemIni(const char* fileName);
// Destroys every registered document and empties the registry.
DEVEDU_API void TQ_UT_ENV_Clear();

// ---- Whole-file reading ---------------------------------------------------

// Reads the file `path` whole, through a memory mapping, into a new[]
// buffer of its size + 1 bytes (the last not set; delete[] it). *status is
// the size on success, 0 for an empty file ("data empty"), -999 for a file
// of 2 GiB or more, which the size cannot be told in ("too big data "), and
// -1 for any other failure, with `error` set to "open error(%s)",
// "GetFileSizeEx(%s) error", "CreateFileMapping(%s) error", "MapViewOfFile(%s)
// error", "memory alloc error" or "UnmapViewOfFile(%s) error", %s being
// the last error as TQ_UT_GetLastError words it; `error` is empty on success.
// Nothing is shown.
//
// `access` 0 is read access letting others read only; otherwise its high 16
// bits are the access (GENERIC_READ 0x80000000, GENERIC_WRITE 0x40000000)
// and its low 16 the sharing allowed (FILE_SHARE_READ 1, FILE_SHARE_WRITE 2;
// FILE_SHARE_DELETE 4 has no effect). `mapping` 0 is a read-only mapping and
// view; otherwise its high 16 bits are the page protection and its low 16
// the view access (PAGE_* and FILE_MAP_* of winint.h), which the access must
// allow (a read-write mapping of a file opened for reading fails with
// EACCES). `mode` is not used.
DEVEDU_API BYTE* TQ_UT_RawOpenReadFile(const char* path, int* status, CString& error, DWORD access,
                                       DWORD mapping, int mode);
// The same, attempted up to `tries` times (at least once) with `pause`
// milliseconds (at least 0) between attempts; an empty or too big file is
// not tried again. With a negative `mode` every attempt after the first runs
// on a worker thread of its own while the caller sleeps `pause` between
// looks at it.
DEVEDU_API BYTE* TQ_UT_OpeReadFile(const char* path, int tries, int pause, int* status,
                                   CString& error, DWORD access, DWORD mapping, int mode);

// ---- Global data registry and ID map --------------------------------------

// Process-wide tables through which the host's modules find each other's
// windows and values. The record tagTQUTGD is in devedu/registry.h.
struct tagTQUTGD;

// The global-data registry maps a name (exact, case-sensitive) to a copy of
// a record. Unguarded: call it from one thread (the host's user-interface
// thread) or serialise the calls.
//
// Stores a copy of `*data` under `name`, replacing any record there.
// Nothing for a null or empty `name` or a null `data`.
DEVEDU_API void TQ_UT_SetGD(const char* name, const tagTQUTGD* data);
// 1 and the record copied into `*data` when `name` is registered; 0 with
// `*data` untouched when it is not (or `data` is null).
DEVEDU_API BOOL TQ_UT_GetGD(const char* name, tagTQUTGD* data);
// The window registered under `name`, or null.
DEVEDU_API HWND TQ_UT_GetHwndGD(const char* name);
// One of, in this order: `removeAll` equal to 1 removes every entry (no
// other value counts); else a non-null `name` removes that entry (`window`
// is not looked at); else a non-null `window` removes every entry whose
// window it is; else nothing.
DEVEDU_API void TQ_UT_RemoveGD(const char* name, HWND window, int removeAll);

// The ID map maps a number to a key text. Safe from any thread: each call
// is one operation under the map's lock.
//
// Stores a copy of `key` under `id`, replacing any key there. Nothing for a
// null `key`.
DEVEDU_API void TQ_UT_SetIDtoKey(UINT id, const char* key);
// 1 and the key copied into `key` when `id` is present; 0 with `key`
// untouched when it is not.
DEVEDU_API BOOL TQ_UT_LookupIDtoKey(UINT id, CString& key);
// 1 when `id` is present, else 0.
DEVEDU_API BOOL TQ_UT_IsIDtoKey(UINT id);
// The number of IDs present.
DEVEDU_API int TQ_UT_GetCountIDtoKey();
// 1 when `id` was present and is now removed, 0 when it was absent.
DEVEDU_API BOOL TQ_UT_RemoveID(UINT id);

// ---- Automation property access -------------------------------------------

// Calls on a late-bound object (devedu/automation.h): one lookup by name,
// then one invocation, both with IID_NULL and LOCALE_SYSTEM_DEFAULT. The
// object stays the caller's: no reference is added or released. A null
// object or name gives 0. A name the object does not know gives 0 with no
// message. Names and results pass between the ANSI code page and UTF-16.
#if !defined(_WIN32)
class IDispatch;
#endif

// Reads the object's "Name" property into `name` when it is a string;
// otherwise `name` keeps its text. 1 when `name` is non-empty afterwards
// (even when the read failed), 0 when it is empty or "Name" is unknown.
// Exceptions and faults inside the object reach the caller.
DEVEDU_API BOOL TQ_UT_Safe_GetName(IDispatch* object, CString& name);

// Writes `name` (still the caller's to free) to the object's "Name"
// property. 1 when the object accepted it. Exceptions and faults inside the
// object reach the caller.
DEVEDU_API BOOL TQ_UT_Safe_SetName(IDispatch* object, BSTR name);

// Reads property `name` into `value` as text: a string as it is, a 16- or
// 32-bit integer as "%d", a single or double real as "%f" (six decimals).
// A result of any other type, or a failed read, leaves `value` as it was.
// 1 when `value` is non-empty afterwards. Every exception and every fault
// inside the object is caught and gives 0; `value` may have been changed by
// then.
DEVEDU_API BOOL TQ_UT_Safe_GetProp(IDispatch* object, const char* name, CString& value);

// Calls method `name` with the arguments after `parameter_types`, a type
// list of VTS_ codes, and stores its result as `return_type` through
// `return_value` (see COleDispatchDriver::InvokeHelperV). An automation
// error or other framework exception from the call is shown in the message
// box (its own text, OK button) and the answer is still 1: 1 means the
// method was found and called, not that it succeeded. A C++ exception
// other than a framework one, or a fault inside the object, gives 0, as
// does running out of memory for the name.
DEVEDU_API BOOL TQ_UT_Safe_FireMethod(IDispatch* object, const char* name, VARTYPE return_type,
                                      void* return_value, const BYTE* parameter_types, ...);

// ---- Text utilities -------------------------------------------------------

// Appends to `out` the pieces of `text` between occurrences of `separator`
// (empty pieces too, untrimmed); an empty rest after the last separator is
// not appended. `out` is not cleared. Returns its size afterwards.
DEVEDU_API unsigned int TQ_UT_splitString(std::vector<std::string>& out, const std::string& text,
                                          char separator);

extern "C++" {
// The same for callers that collect the pieces in a std::list.
inline unsigned int TQ_UT_splitString(std::list<std::string>& out, const std::string& text,
                                      char separator) {
  std::vector<std::string> pieces;
  TQ_UT_splitString(pieces, text, separator);
  out.insert(out.end(), std::make_move_iterator(pieces.begin()),
             std::make_move_iterator(pieces.end()));
  return static_cast<unsigned int>(out.size());
}
}  // extern "C++"

}  // extern "C"

#endif  // DEVEDU_TQ_UT_H_
