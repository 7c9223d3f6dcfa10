#include "framework/last_error.h"

#include <cerrno>
#include <cstring>

namespace devedu::framework {
namespace {
thread_local int last_error = 0;
}  // namespace

int GetLastError() { return last_error; }
void SetLastError(int code) { last_error = code; }

int SetLastErrorFromErrno() {
  last_error = errno;
  return last_error;
}

std::string SystemErrorText(int code) {
  char buffer[256];
  // The GNU strerror_r returns a pointer that may or may not be `buffer`.
  const char* text = strerror_r(code, buffer, sizeof buffer);
  return text ? text : "";
}

}  // namespace devedu::framework
