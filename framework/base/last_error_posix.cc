#include "framework/base/last_error.h"

#include <cerrno>
#include <cstring>

namespace devedu::framework {
namespace {
thread_local int last_error = 0;
}  // namespace

int GetLastError() { return last_error; }
void SetLastError(int code) { last_error = code; }

int SetLastErrorFromSystem() {
  last_error = errno;
  return last_error;
}

std::string SystemErrorText(int code) {
  // Unlike strerror, which makes up "Unknown error N", this has no sentence
  // for a code the system does not define.
  const char* text = strerrordesc_np(code);
  return text ? text : "";
}

}  // namespace devedu::framework
