// Device contexts of windows and the bitmaps compatible with them.
#include "devedu/present.h"

namespace devedu {

HDC GetDC(HWND window) {
  if (window && !IsWindow(window)) return nullptr;
  return CreateCompatibleDC(nullptr);
}

int ReleaseDC(HWND, HDC dc) { return DeleteDC(dc) ? 1 : 0; }

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  return CreateDIBSection(width, -height, 32);
}

}  // namespace devedu
