// The message box of a process in its last act, inside a fatal signal's
// handler, where locks may be held and the heap may be broken.
#ifndef DEVEDU_FRAMEWORK_BASE_SIGNAL_SAFE_MESSAGE_BOX_H_
#define DEVEDU_FRAMEWORK_BASE_SIGNAL_SAFE_MESSAGE_BOX_H_

#include <string_view>

namespace devedu {

// Shows the box through the installed titled (else plain) handler, called
// in place without the sink's lock and without copying it; with no handler
// the text goes to standard error with write(2). Nothing here allocates;
// what the host's handler does is the host's affair.
int ShowMessageBoxFromSignalHandler(std::string_view title, std::string_view text);

// Sets up the handlers' store, which the first use allocates; called while
// a fault filter is installed, before any fault.
void PrepareMessageBoxForSignalHandler();

}  // namespace devedu

#endif  // DEVEDU_FRAMEWORK_BASE_SIGNAL_SAFE_MESSAGE_BOX_H_
