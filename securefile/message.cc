/*
 * Formats a printf-style message into a CString and hands its text to the host's message box.
 */
#include "securefile/message.h"

#include <cstdarg>

#include "devedu/cstring.h"
#include "devedu/host.h"

namespace devedu::securefile {

void ShowMessage(const char* format, ...) {
  CString text;
  va_list args;
  va_start(args, format);
  text.FormatV(format, args);
  va_end(args);
  ShowMessageBox(text.view());
}

}  // namespace devedu::securefile
