// CTQException: the library's exception with one message text.
#include <cstring>
#include <new>

#include "devedu/diagnostics.h"
#include "framework/base/code_page.h"
#include "framework/base/signal_stack.h"

CTQException::CTQException(const char* message, int auto_delete) : CUserException(auto_delete) {
  try {
    m_strMessage = message;
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}

CTQException::~CTQException() = default;

BOOL CTQException::GetErrorMessage(char* buffer, UINT max_error, UINT* help_context) const {
  if (!buffer || max_error == 0) return FALSE;
  if (help_context) *help_context = 0;
  // The message is a zero-terminated text: it ends at its first zero byte.
  std::string_view message(m_strMessage.GetString());
  size_t count = devedu::framework::WholeCharactersWithin(message, max_error - 1);
  std::memcpy(buffer, message.data(), count);
  buffer[count] = '\0';
  return message.empty() ? FALSE : TRUE;
}

void TQ_UT_ThrowException(const char* message) {
  // A thread that reports its failures this way gets its stack overflows
  // reported too.
  devedu::framework::EnsureSignalStack();
  CTQException* exception = nullptr;
  try {
    exception = new CTQException(message, TRUE);
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  throw exception;
}
