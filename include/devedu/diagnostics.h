// The library exception CTQException, and crash reports: the exception code
// and up to ten stack frames of a structured exception turned into text, as
// lists, as one string, or written to "crash_log.txt" with a message box.
//
// These functions have C++ linkage (their names carry their types). The
// trace functions share one process-wide record of the last walk; each call
// builds its own report, so calls on different threads do not mix frames.
// Call them on the faulting thread, from its filter (see devedu/exception.h:
// RunGuarded, SetUnhandledExceptionFilter): they read the frames the guard
// captured when the fault happened.
#ifndef DEVEDU_DIAGNOSTICS_H_
#define DEVEDU_DIAGNOSTICS_H_

#include <string>
#include <vector>

#include "devedu/cstring.h"
#include "devedu/exception.h"
#include "devedu/export.h"
#include "devedu/types.h"

// A user exception that carries one message text. Thrown by pointer through
// TQ_UT_ThrowException; the catcher calls Delete().
class DEVEDU_API CTQException : public CUserException {
 public:
  // Copies `message` (null: empty). `auto_delete` is the framework's flag:
  // nonzero when Delete() is to free the object. When the copy cannot be
  // allocated, the framework's CMemoryException is thrown instead.
  CTQException(const char* message, int auto_delete);
  ~CTQException() override;

  using CUserException::GetErrorMessage;
  // False and nothing touched for a null buffer or a capacity of 0.
  // Otherwise sets *help_context (when given) to 0; an empty message gives
  // an empty text and false; any other message is copied, cut to
  // `max_error` - 1 bytes without splitting a double-byte character, and
  // zero-terminated, and the answer is true even when it was cut.
  BOOL GetErrorMessage(char* buffer, UINT max_error, UINT* help_context = nullptr) const override;

 private:
  CString m_strMessage;
};

// Throws a new CTQException with `message` and the auto-delete flag, by
// pointer: catch it as CTQException*, CUserException*, CSimpleException*,
// CException*, CObject* or void*, and release it with Delete().
[[noreturn]] DEVEDU_API void TQ_UT_ThrowException(const char* message);

// Walks the stack of the fault in `pointers` (at most ten frames, innermost
// first) and appends each frame's function text, source file text and line
// to the three lists; what they held stays. Returns the size of `functions`
// afterwards. No frames are added when the process's stack-walk machine type
// (from "PROCESSOR_ARCHITECTURE", else the running processor's) is not the
// running processor's, or when the symbols cannot be read.
DEVEDU_API int TQ_UT_GetStackTraceFromUnhandledException(EXCEPTION_POINTERS* pointers,
                                                         std::vector<std::string>& functions,
                                                         std::vector<std::string>& files,
                                                         std::vector<int>& lines);

// The crash report of the fault: "Exception: <name>" (or "Unknown
// Exception..."), a line of 66 '-', then three lines per frame, every line
// ending in "\r\n". Texts are in code page 949.
DEVEDU_API std::string TQ_UT_GetMessageFromUnhandledException(EXCEPTION_POINTERS* pointers);

// A filter for guards and the unhandled filter: writes the crash report
// followed by one "MODULE NAME : " line per loaded module to
// "crash_log.txt" in the current folder (text mode: each "\n" stored as
// "\r\n"; an existing file is replaced whole; a path longer than 259
// characters, or a file that cannot be written, is skipped silently), then
// shows the message box "ZUZez" with the fixed notice. Returns 1
// (EXCEPTION_EXECUTE_HANDLER).
DEVEDU_API DWORD TQ_UT_ShowExceptionMessageFromUnhandledException(EXCEPTION_POINTERS* pointers);

#endif  // DEVEDU_DIAGNOSTICS_H_
