// The library's flat interface: every function exported under its plain,
// undecorated TQ_UT_ name. Results are 1 for success and 0 for failure unless
// a function says otherwise.
#ifndef DEVEDU_TQ_UT_H_
#define DEVEDU_TQ_UT_H_

#include <string>
#include <vector>

#include "devedu/cstring.h"
#include "devedu/export.h"
#include "devedu/types.h"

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

// A path the host's modules share; set it once, early (not synchronised
// with readers).
DEVEDU_API void TQ_UT_SetRunTimeCommonScriptPath(const char* path);
DEVEDU_API void TQ_UT_GetRunTimeCommonScriptPath(CString& path);

// Appends the full path of every file under `folder` (given without a
// trailing '/') whose extension equals `extension` (without the dot, any
// case); a name without a dot is all extension, and names starting with '.'
// are skipped. Subfolders are searched when `recursive` is set. Returns 0
// when the search ran to its end or a folder could not be opened, otherwise
// the errno that ended it; paths found before stay in `result`.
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

// ---- Ciphers, secure file container, data-file headers, checksums -------

// ---- Named INI registry ---------------------------------------------------

// ---- Text utilities -------------------------------------------------------

// Appends to `out` the pieces of `text` between occurrences of `separator`
// (empty pieces too, untrimmed); an empty rest after the last separator is
// not appended. `out` is not cleared. Returns its size afterwards.
DEVEDU_API unsigned int TQ_UT_splitString(std::vector<std::string>& out, const std::string& text,
                                          char separator);

}  // extern "C"

#endif  // DEVEDU_TQ_UT_H_
