// The automation errors: a failed call by its result code, and an error the
// object raised with its own description.
#include <new>
#include <string_view>

#include "devedu/automation.h"
#include "framework/base/code_page.h"

namespace {

struct CodeMessage {
  SCODE code;
  const char* message;
};

constexpr CodeMessage kCodeMessages[] = {
    {E_NOTIMPL, "Not implemented."},
    {E_POINTER, "Invalid pointer."},
    {E_FAIL, "Unspecified error."},
    {E_OUTOFMEMORY, "Out of memory."},
    {E_INVALIDARG, "The parameter is incorrect."},
    {DISP_E_MEMBERNOTFOUND, "Member not found."},
    {DISP_E_PARAMNOTFOUND, "Parameter not found."},
    {DISP_E_TYPEMISMATCH, "Type mismatch."},
    {DISP_E_UNKNOWNNAME, "Unknown name."},
    {DISP_E_BADVARTYPE, "Bad variable type."},
    {DISP_E_EXCEPTION, "Exception occurred."},
    {DISP_E_OVERFLOW, "Out of present range."},
    {DISP_E_BADPARAMCOUNT, "Invalid number of parameters."},
};

std::string_view MessageOf(SCODE code) {
  for (const CodeMessage& entry : kCodeMessages) {
    if (entry.code == code) return entry.message;
  }
  return {};
}

// Copies `message` into `buffer` of `max_error` bytes, cut on a character
// boundary and zero-terminated. False for no buffer or no message.
BOOL CopyMessage(std::string_view message, char* buffer, UINT max_error, UINT* help_context) {
  if (!buffer || max_error == 0) return FALSE;
  if (help_context) *help_context = 0;
  size_t count = devedu::framework::WholeCharactersWithin(message, max_error - 1);
  message.copy(buffer, count);
  buffer[count] = '\0';
  return message.empty() ? FALSE : TRUE;
}

}  // namespace

COleException::~COleException() = default;

BOOL COleException::GetErrorMessage(char* buffer, UINT max_error, UINT* help_context) const {
  return CopyMessage(MessageOf(m_sc), buffer, max_error, help_context);
}

void AfxThrowOleException(SCODE code) {
  COleException* exception = nullptr;
  try {
    exception = new COleException(code);
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
  throw exception;
}

COleDispatchException::COleDispatchException(const char* description, UINT help_context, WORD code)
    : m_wCode(code),
      m_strDescription(description ? description : ""),
      m_dwHelpContext(help_context),
      m_scError(0) {}

COleDispatchException::~COleDispatchException() = default;

BOOL COleDispatchException::GetErrorMessage(char* buffer, UINT max_error,
                                            UINT* help_context) const {
  // The description is a zero-terminated text: it ends at its first zero.
  return CopyMessage(m_strDescription.GetString(), buffer, max_error, help_context);
}
