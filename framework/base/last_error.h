// The calling thread's last system error: an errno value set by every
// framework service (0 on success), and its text.
#ifndef DEVEDU_FRAMEWORK_BASE_LAST_ERROR_H_
#define DEVEDU_FRAMEWORK_BASE_LAST_ERROR_H_

#include <string>

namespace devedu::framework {

int GetLastError();
void SetLastError(int code);

// Records the current errno as the last error and returns it.
int SetLastErrorFromErrno();

// The system's sentence for `code` (strerror), empty when it has none.
std::string SystemErrorText(int code);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_BASE_LAST_ERROR_H_
