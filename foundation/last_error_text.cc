// The last-error text: the calling thread's last system error as a code and
// a sentence, the wording every failure message of the library quotes.
#include "devedu/tq_ut.h"
#include "framework/base/last_error.h"
#include "framework/base/signal_stack.h"

void TQ_UT_GetLastError(DWORD* code, CString& text) {
  devedu::framework::EnsureSignalStack();
  int error = devedu::framework::GetLastError();
  if (code) *code = static_cast<DWORD>(error);
  CString sentence(devedu::framework::SystemErrorText(error));
  sentence.Replace("\r\n", "");
  if (sentence.IsEmpty()) {
    text.Format("%d", error);
  } else {
    text.Format("%d:%s", error, sentence.GetString());
  }
}
