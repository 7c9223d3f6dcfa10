// Putting windows on a screen: device contexts of windows, the layered
// window update that shows a composed picture with per-pixel alpha, and
// the presenters that keep or display those pictures.
//
// The headless presenter is always there: it keeps the last picture each
// layered window was given, for tests and for writing out. A display
// presenter (X11, when the library was built with it) can be started on
// top of it; it shows each layered window as a real window with alpha,
// feeds the pointer's button and motion events back as window messages,
// and takes the monitor layout from the display.
#ifndef DEVEDU_PRESENT_H_
#define DEVEDU_PRESENT_H_

#include <cstdint>
#include <string>
#include <vector>

#include "devedu/export.h"
#include "devedu/gdi.h"
#include "devedu/types.h"
#include "devedu/window.h"

#if !defined(_WIN32)
// UpdateLayeredWindow's flags (on Windows <windows.h>'s own).
constexpr DWORD ULW_COLORKEY = 0x01;
constexpr DWORD ULW_ALPHA = 0x02;
constexpr DWORD ULW_OPAQUE = 0x04;
#endif

namespace devedu {

// A context for drawing on the window. Windows here have no surface of
// their own: it is a memory context without a bitmap, good for making
// compatible contexts and bitmaps. ReleaseDC frees it.
DEVEDU_API HDC GetDC(HWND window);
DEVEDU_API int ReleaseDC(HWND window, HDC dc);

// A zero-filled 32-bit top-down bitmap, as a display's compatible bitmap.
DEVEDU_API HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

// Shows `size` pixels of the bitmap selected into `source` (from
// `source_point`) as the window's picture, with the window moved to
// `dest_point` and sized to `size` (either may be null to keep it). With
// ULW_ALPHA the source is premultiplied and `blend`'s constant alpha
// scales it; ULW_OPAQUE makes every pixel opaque. FALSE, changing
// nothing, for a window without WS_EX_LAYERED, a source without a bitmap,
// a rectangle outside it, or a colour key (not offered).
DEVEDU_API BOOL UpdateLayeredWindow(HWND window, HDC dest, const POINT* dest_point,
                                    const CSize* size, HDC source, const POINT* source_point,
                                    COLORREF key, const BLENDFUNCTION* blend, DWORD flags);

// The last picture of a layered window: premultiplied 0xAARRGGBB pixels,
// top row first, `width` per row.
struct LayeredPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};

// The window's last picture; false when it has none.
DEVEDU_API bool GetLayeredWindowPicture(HWND window, LayeredPicture* picture);

// Starts the display presenter on the display named by `display` (empty:
// the DISPLAY environment variable). The layered windows shown so far
// appear; from then on layered windows are shown on it, and the monitor
// layout is the display's. False, with the reason in *error, when the
// library has no display presenter or the display cannot be opened.
DEVEDU_API bool StartDisplayPresenter(const std::string& display, std::string* error);
DEVEDU_API void StopDisplayPresenter();
DEVEDU_API bool DisplayPresenterRunning();

// Waits up to `timeout_ms` for the display's events and delivers them on
// the calling thread: pointer events as DeliverMouseInput does, and moves
// of plain top-level windows made by the user as SetWindowPos. False when
// no display presenter runs or the display went away.
DEVEDU_API bool PumpDisplayEvents(int timeout_ms);

}  // namespace devedu

#endif  // DEVEDU_PRESENT_H_
