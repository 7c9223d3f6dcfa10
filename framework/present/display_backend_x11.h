// What the X11 display backend shows, for the tests that read it back from
// the display.
#ifndef DEVEDU_FRAMEWORK_PRESENT_DISPLAY_BACKEND_X11_H_
#define DEVEDU_FRAMEWORK_PRESENT_DISPLAY_BACKEND_X11_H_

#include "devedu/types.h"

namespace devedu::framework {

// The X window (an XID) that shows `window` on an open X11 backend; 0 when
// no open backend shows it.
unsigned long X11WindowOf(HWND window);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_PRESENT_DISPLAY_BACKEND_X11_H_
