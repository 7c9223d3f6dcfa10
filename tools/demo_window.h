// A window of the library's window layer for the demo sections, one that
// answers each message with message + wparam. The layer is not in every
// build (demo_window.cc where it is, demo_window_absent.cc where not).
#ifndef DEVEDU_TOOLS_DEMO_WINDOW_H_
#define DEVEDU_TOOLS_DEMO_WINDOW_H_

#include "devedu/types.h"

namespace devedu::tool {

// Null when this build has no window layer.
HWND CreateDemoWindow();
void DestroyDemoWindow(HWND window);

// What a demo line says in place of the window's part.
inline constexpr char kNoWindowLayer[] = "(no window layer in this build)";

}  // namespace devedu::tool

#endif  // DEVEDU_TOOLS_DEMO_WINDOW_H_
