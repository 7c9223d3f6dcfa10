// The demo sections in a build without the library's window layer.
#include "tools/demo_window.h"

namespace devedu::tool {

HWND CreateDemoWindow() { return nullptr; }

void DestroyDemoWindow(HWND) {}

}  // namespace devedu::tool
