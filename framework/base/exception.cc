// The framework's exception classes: messages, reporting through the host's
// message box, and release by the catcher.
#include "devedu/exception.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "devedu/host.h"

// The destructors are defaulted and defined here, out of line.
CObject::~CObject() = default;
CException::~CException() = default;
CSimpleException::~CSimpleException() = default;
CUserException::~CUserException() = default;
CInvalidArgException::~CInvalidArgException() = default;

// Throws a pointer to a fresh heap object. The catcher therefore takes a CException* and ends it
// with Delete().
void AfxThrowInvalidArgException() { throw new CInvalidArgException; }
CMemoryException::~CMemoryException() = default;

namespace {

// ReportError's buffer size: a longer message is cut to 511 characters plus the terminator.
constexpr UINT kReportBufferSize = 512;
constexpr char kNoMessage[] = "No error message is available.";
constexpr char kOutOfMemory[] = "Out of memory.";

// Copies `text` into `buffer` of `max_error` bytes, cut and zero-terminated.
BOOL CopyMessage(std::string_view text, char* buffer, UINT max_error, UINT* help_context) {
  // With no buffer, or no room even for the terminator, this returns FALSE and writes neither the
  // buffer nor help_context.
  if (!buffer || max_error == 0) return FALSE;
  if (help_context) *help_context = 0;
  // For example, "Out of memory." (14 bytes) with max_error 8 gives count 7 and buffer[7] = 0,
  // which leaves "Out of ".
  size_t count = std::min<size_t>(text.size(), max_error - 1);
  std::memcpy(buffer, text.data(), count);
  buffer[count] = '\0';
  return TRUE;
}

}  // namespace

// Forwards to the const overload, so a subclass that overrides only that one serves callers that
// hold either a const or a non-const object.
BOOL CException::GetErrorMessage(char* buffer, UINT max_error, UINT* help_context) {
  return static_cast<const CException*>(this)->GetErrorMessage(buffer, max_error, help_context);
}

// The base has no message: it empties the buffer when there is room, zeroes the help context and
// reports FALSE.
BOOL CException::GetErrorMessage(char* buffer, UINT max_error, UINT* help_context) const {
  if (buffer && max_error > 0) buffer[0] = '\0';
  if (help_context) *help_context = 0;
  return FALSE;
}

int CException::ReportError() {
  char message[kReportBufferSize];
  // When the exception has no message, the fixed fallback sentence is shown instead; either way
  // the box's answer is returned.
  if (!GetErrorMessage(message, kReportBufferSize)) return devedu::ShowMessageBox(kNoMessage);
  return devedu::ShowMessageBox(message);
}

void CException::Delete() {
  // Only a positive flag frees the object, so objects made with FALSE (locals, a shared instance)
  // survive a catcher's Delete().
  if (m_bAutoDelete > 0) delete this;
}

BOOL CMemoryException::GetErrorMessage(char* buffer, UINT max_error, UINT* help_context) const {
  return CopyMessage(kOutOfMemory, buffer, max_error, help_context);
}

void AfxThrowMemoryException() {
  // Each call throws the same object, made on the first call and never freed here, so no
  // allocation is needed once memory has run out.
  static CMemoryException* const the_exception = new CMemoryException;
  throw the_exception;
}
