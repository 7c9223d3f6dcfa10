// The presenter: keeps each layered window's last picture and, while a
// display presenter runs, shows windows on the display.
#include <cstring>
#include <limits>
#include <map>
#include <mutex>

#include "devedu/present.h"
#include "framework/image/pixel_rect.h"
#include "framework/present/display_backend.h"
#include "framework/window/window_events.h"

namespace devedu {
namespace {

namespace fw = devedu::framework;

bool IsLayered(HWND window) {
  return (static_cast<DWORD>(GetWindowLong(window, GWL_EXSTYLE)) & WS_EX_LAYERED) != 0;
}

bool IsTopLevel(HWND window) {
  return !(static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & WS_CHILD);
}

class Presenter final : public fw::WindowEventSink {
 public:
  Presenter() { fw::SetWindowEventSink(this); }

  // Takes the picture over and leaves the window's previous one (or an
  // empty one) in its place, so a caller can reuse the buffer.
  void Keep(HWND window, const RECT& rect, LayeredPicture& picture) {
    std::lock_guard lock(mutex_);
    LayeredPicture& kept = pictures_[window];
    std::swap(kept, picture);
    if (backend_) backend_->ShowPicture(window, rect, kept);
  }

  bool Picture(HWND window, LayeredPicture* picture) {
    std::lock_guard lock(mutex_);
    auto it = pictures_.find(window);
    if (it == pictures_.end()) return false;
    *picture = it->second;
    return true;
  }

  bool Start(const std::string& display, std::string* error) {
    std::unique_ptr<fw::DisplayBackend> backend = fw::OpenDisplayBackend(display, error);
    if (!backend) return false;
    SetMonitorLayout(backend->Monitors());
    std::lock_guard lock(mutex_);
    backend_ = std::move(backend);
    Replay();
    return true;
  }

  void Stop() {
    std::unique_ptr<fw::DisplayBackend> backend;
    {
      std::lock_guard lock(mutex_);
      backend = std::move(backend_);
    }
    if (backend) SetMonitorLayout({});
  }

  bool Running() {
    std::lock_guard lock(mutex_);
    return backend_ != nullptr;
  }

  // The backend pumps without the lock: what it delivers may change windows
  // and come back here. Only the pumping thread stops the presenter.
  bool Pump(int timeout_ms) {
    fw::DisplayBackend* backend;
    {
      std::lock_guard lock(mutex_);
      backend = backend_.get();
    }
    return backend && backend->Pump(timeout_ms);
  }

  void WindowPlaced(HWND window, const RECT& rect, bool visible) override {
    if (!IsTopLevel(window)) return;
    const bool layered = IsLayered(window);
    std::lock_guard lock(mutex_);
    if (backend_) backend_->Place(window, rect, visible, layered);
  }

  void WindowDestroyed(HWND window) override {
    std::lock_guard lock(mutex_);
    pictures_.erase(window);
    if (backend_) backend_->Forget(window);
  }

 private:
  // Shows the windows there are on a backend that just started.
  void Replay() {
    EnumWindows(
        [](HWND window, LPARAM self) {
          reinterpret_cast<Presenter*>(self)->ReplayOne(window);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(this));
  }

  void ReplayOne(HWND window) {
    RECT rect;
    if (!GetWindowRect(window, &rect)) return;
    const bool layered = IsLayered(window);
    backend_->Place(window, rect, IsWindowVisible(window) != 0, layered);
    auto it = pictures_.find(window);
    if (layered && it != pictures_.end()) backend_->ShowPicture(window, rect, it->second);
  }

  std::mutex mutex_;
  std::map<HWND, LayeredPicture> pictures_;
  std::unique_ptr<fw::DisplayBackend> backend_;
};

Presenter& ThePresenter() {
  static Presenter* presenter = new Presenter;
  return *presenter;
}

// Premultiplied 0xAARRGGBB of one source pixel, after the update's rules.
std::uint32_t Converted(const unsigned char* pixel, int bits, BYTE constant_alpha, bool opaque) {
  std::uint32_t b = pixel[0], g = pixel[1], r = pixel[2];
  std::uint32_t a = bits == 32 ? pixel[3] : 255;
  if (opaque) a = 255;
  if (constant_alpha != 255) {
    const auto scale = [constant_alpha](std::uint32_t v) {
      return (v * constant_alpha + 127) / 255;
    };
    b = scale(b), g = scale(g), r = scale(r), a = scale(a);
  }
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// Whether a window can have the rectangle: its edges are 32-bit coordinates.
bool FitsInCoordinates(const fw::PixelRect& rect) {
  const fw::PixelRect all{std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::min(),
                          std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max()};
  return rect.Within(all);
}

// The `size` pixels of the source bitmap from `origin`; false when the
// bitmap cannot give them.
bool Take(HDC source, POINT origin, CSize size, BYTE constant_alpha, bool opaque,
          LayeredPicture* picture) {
  BITMAP info;
  if (!GetBitmap(GetCurrentBitmap(source), &info)) return false;
  if (info.bmBitsPixel != 32 && info.bmBitsPixel != 24) return false;
  if (size.cx <= 0 || size.cy <= 0 ||
      !fw::PixelRect::FromCorner(origin.x, origin.y, size.cx, size.cy)
           .Within(fw::PixelRect::Bitmap(info.bmWidth, info.bmHeight)))
    return false;
  picture->width = size.cx;
  picture->height = size.cy;
  picture->pixels.resize(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
  const int bytes = info.bmBitsPixel / 8;
  // Blue, green, red, alpha in memory is 0xAARRGGBB as a 32-bit number.
  const bool as_they_are = info.bmBitsPixel == 32 && constant_alpha == 255 && !opaque;
  const auto* bits = static_cast<const unsigned char*>(info.bmBits);
  for (LONG y = 0; y < size.cy; ++y) {
    const LONG top_row = origin.y + y;
    const LONG row = info.bmBottomUp ? info.bmHeight - 1 - top_row : top_row;
    const unsigned char* pixel =
        bits + static_cast<std::ptrdiff_t>(row) * info.bmWidthBytes + origin.x * bytes;
    std::uint32_t* out = picture->pixels.data() + static_cast<std::size_t>(y) * size.cx;
    if (as_they_are) {
      std::memcpy(out, pixel, static_cast<std::size_t>(size.cx) * 4);
      continue;
    }
    for (LONG x = 0; x < size.cx; ++x, pixel += bytes)
      out[x] = Converted(pixel, info.bmBitsPixel, constant_alpha, opaque);
  }
  return true;
}

}  // namespace

BOOL UpdateLayeredWindow(HWND window, HDC, const POINT* dest_point, const CSize* size, HDC source,
                         const POINT* source_point, COLORREF, const BLENDFUNCTION* blend,
                         DWORD flags) {
  RECT rect;
  if (!IsLayered(window) || !GetWindowRect(window, &rect) || (flags & ULW_COLORKEY)) return FALSE;
  const CSize picture_size = size ? *size : CSize(rect.Width(), rect.Height());
  const BYTE constant_alpha = blend && (flags & ULW_ALPHA) ? blend->SourceConstantAlpha : 255;
  // The buffer of the picture this one replaces comes back here, so that
  // refreshes of one size allocate nothing.
  thread_local LayeredPicture picture;
  const POINT at = dest_point ? *dest_point : POINT(rect.left, rect.top);
  if (!FitsInCoordinates(fw::PixelRect::FromCorner(at.x, at.y, picture_size.cx, picture_size.cy)))
    return FALSE;
  if (!Take(source, source_point ? *source_point : POINT(0, 0), picture_size, constant_alpha,
            (flags & ULW_OPAQUE) != 0, &picture))
    return FALSE;
  // Moving and sizing may make the window update itself again, which
  // reuses the buffer: the picture goes to the presenter first.
  ThePresenter().Keep(window, RECT(at.x, at.y, at.x + picture_size.cx, at.y + picture_size.cy),
                      picture);
  SetWindowPos(window, nullptr, at.x, at.y, picture_size.cx, picture_size.cy,
               SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

bool GetLayeredWindowPicture(HWND window, LayeredPicture* picture) {
  return picture && ThePresenter().Picture(window, picture);
}

bool StartDisplayPresenter(const std::string& display, std::string* error) {
  std::string ignored;
  return ThePresenter().Start(display, error ? error : &ignored);
}

void StopDisplayPresenter() { ThePresenter().Stop(); }

bool DisplayPresenterRunning() { return ThePresenter().Running(); }

bool PumpDisplayEvents(int timeout_ms) { return ThePresenter().Pump(timeout_ms); }

}  // namespace devedu
