// The monitors of an X display: one per XRandR CRTC that shows something,
// named after its first output, the work area the whole monitor (X keeps
// no work area of its own), the primary output's monitor primary (else the
// first), at the bits per pixel of the default depth's images. One monitor
// of the screen's size when XRandR has nothing to say.
#ifndef DEVEDU_FRAMEWORK_PRESENT_X11_MONITORS_H_
#define DEVEDU_FRAMEWORK_PRESENT_X11_MONITORS_H_

#include <vector>

#include "devedu/window.h"

// After the library's headers: Xlib defines macros such as None and Bool.
#include <X11/Xlib.h>

namespace devedu::framework {

std::vector<MonitorDescription> X11Monitors(Display* display);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_PRESENT_X11_MONITORS_H_
