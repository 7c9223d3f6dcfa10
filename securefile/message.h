// Failures of the secure file operations are shown to the user at once
// through the host's message box.
#ifndef DEVEDU_SECUREFILE_MESSAGE_H_
#define DEVEDU_SECUREFILE_MESSAGE_H_

#include "devedu/export.h"

namespace devedu::securefile {

// Formats the text like printf and shows it in a message box.
void ShowMessage(const char* format, ...) DEVEDU_PRINTF(1, 2);

}  // namespace devedu::securefile

#endif  // DEVEDU_SECUREFILE_MESSAGE_H_
