/*
 * Treats EAGAIN and EINTR as path errors a retry may get past.
 */
#include "framework/files/file_attributes.h"

#include <cerrno>

namespace devedu::framework {

bool IsTransientPathError(int error) { return error == EAGAIN || error == EINTR; }

}  // namespace devedu::framework
