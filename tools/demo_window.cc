/*
 * Creates and destroys the demo window through the window layer; its procedure ignores the window
 * handle and lparam.
 */
#include "tools/demo_window.h"

#include "devedu/window.h"

namespace devedu::tool {

HWND CreateDemoWindow() {
  return devedu::CreateWindowHandle([](HWND, UINT message, WPARAM wparam, LPARAM) {
    return static_cast<LRESULT>(message + wparam);
  });
}

void DestroyDemoWindow(HWND window) { devedu::DestroyWindowHandle(window); }

}  // namespace devedu::tool
