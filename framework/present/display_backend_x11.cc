// The X11 display backend. A layered window is an override-redirect window
// on a 32-bit ARGB visual holding its premultiplied picture, which is what
// a compositor blends; a plain top-level window is an ordinary grey window
// that a window manager frames and lets the user move. Pointer events and
// those moves go back to the window layer; the monitors come from XRandR.
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devedu/present.h"
#include "devedu/window.h"
#include "framework/present/display_backend.h"
#include "framework/present/display_backend_x11.h"
#include "framework/present/x11_monitors.h"

// Xlib's headers define macros such as None, Status and Bool; they come
// after the library's own headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace devedu::framework {
namespace {

constexpr long kEventMask =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | ExposureMask | StructureNotifyMask;
constexpr unsigned long kGreyLevel = 0xC0C0;

// The connections of open backends. A protocol error on one of them (a
// window too large to allocate, say) is ignored, and a broken connection
// is left to the backend's exit handler, rather than ending the process as
// Xlib's default handlers do. Connections of other Xlib users in the
// process keep the handlers that were there before.
//
// These tables, like the list of open backends below, are never destroyed:
// Xlib may call the handlers on another thread while the process exits.
std::mutex& OurDisplaysMutex() {
  static std::mutex& mutex = *new std::mutex;
  return mutex;
}
std::vector<Display*>& OurDisplays() {
  static auto& displays = *new std::vector<Display*>;
  return displays;
}
bool IsOurs(Display* display) {
  std::lock_guard lock(OurDisplaysMutex());
  const std::vector<Display*>& ours = OurDisplays();
  return std::find(ours.begin(), ours.end(), display) != ours.end();
}
XErrorHandler previous_error_handler = nullptr;
XIOErrorHandler previous_io_error_handler = nullptr;

int OnProtocolError(Display* display, XErrorEvent* event) {
  if (IsOurs(display)) return 0;
  return previous_error_handler ? previous_error_handler(display, event) : 0;
}

int OnBrokenConnection(Display* display) {
  if (IsOurs(display)) return 0;
  return previous_io_error_handler ? previous_io_error_handler(display) : 0;
}

// Xlib must be told it is used from several threads before the first
// connection opens.
void PrepareXlib() {
  static std::once_flag once;
  std::call_once(once, [] {
    XInitThreads();
    previous_error_handler = XSetErrorHandler(OnProtocolError);
    previous_io_error_handler = XSetIOErrorHandler(OnBrokenConnection);
  });
}

std::string DisplayName(const std::string& display) {
  if (!display.empty()) return display;
  const char* variable = std::getenv("DISPLAY");
  return variable ? variable : "";
}

// X windows have at least one pixel each way.
unsigned Extent(LONG length) { return static_cast<unsigned>(std::max<LONG>(length, 1)); }

class X11DisplayBackend;

std::mutex& OpenBackendsMutex() {
  static std::mutex& mutex = *new std::mutex;
  return mutex;
}
std::vector<X11DisplayBackend*>& OpenBackends() {
  static auto& backends = *new std::vector<X11DisplayBackend*>;
  return backends;
}

class X11DisplayBackend final : public DisplayBackend {
 public:
  X11DisplayBackend(Display* display, const XVisualInfo& argb);
  ~X11DisplayBackend() override;

  void ShowPicture(HWND window, const RECT& rect, const LayeredPicture& picture) override;
  void Place(HWND window, const RECT& rect, bool visible, bool layered) override;
  void Forget(HWND window) override;
  bool Pump(int timeout_ms) override;
  std::vector<MonitorDescription> Monitors() override;

  Window WindowOf(HWND window);

 private:
  // The X window that shows a top-level window of the window layer.
  struct Shown {
    Window xwindow = 0;
    bool layered = false;
    RECT rect;
    // What the window layer asked for, and what the display has.
    bool visible = false;
    bool mapped = false;
    LayeredPicture picture;  // kept to repaint exposed parts
  };
  // A call into the window layer that an event asks for. It runs without
  // mutex_, as it may come back into the backend.
  using WindowLayerCall = std::function<void()>;

  static void OnConnectionLost(Display* display, void* backend);

  Shown& Ensure(HWND window, bool layered, const RECT& rect);
  Window CreateLayered(const RECT& rect);
  Window CreatePlain(const RECT& rect);
  void Configure(Shown& shown, const RECT& rect);
  void Paint(const Shown& shown);
  bool WaitForEvents(int timeout_ms);
  WindowLayerCall Handle(const XEvent& event);
  WindowLayerCall MovedByUser(Window xwindow);
  Shown* Find(Window xwindow, HWND* window);

  Display* const display_;
  Visual* const argb_visual_;
  Colormap argb_colormap_;
  GC argb_gc_;
  unsigned long grey_pixel_;
  std::atomic<bool> lost_{false};
  std::mutex mutex_;  // every Xlib call on display_, and shown_
  std::map<HWND, Shown> shown_;
};

X11DisplayBackend::X11DisplayBackend(Display* display, const XVisualInfo& argb)
    : display_(display), argb_visual_(argb.visual) {
  const Window root = DefaultRootWindow(display_);
  argb_colormap_ = XCreateColormap(display_, root, argb_visual_, AllocNone);
  // A GC serves every drawable of its depth: one for all layered windows.
  const Pixmap sample = XCreatePixmap(display_, root, 1, 1, 32);
  argb_gc_ = XCreateGC(display_, sample, 0, nullptr);
  XFreePixmap(display_, sample);
  XColor grey{};
  grey.red = grey.green = grey.blue = kGreyLevel;
  grey_pixel_ = XAllocColor(display_, DefaultColormap(display_, DefaultScreen(display_)), &grey)
                    ? grey.pixel
                    : WhitePixel(display_, DefaultScreen(display_));
  XSetIOErrorExitHandler(display_, OnConnectionLost, this);
  {
    std::lock_guard lock(OurDisplaysMutex());
    OurDisplays().push_back(display_);
  }
  std::lock_guard lock(OpenBackendsMutex());
  OpenBackends().push_back(this);
}

X11DisplayBackend::~X11DisplayBackend() {
  {
    std::lock_guard lock(OpenBackendsMutex());
    std::erase(OpenBackends(), this);
  }
  // Closing the connection destroys its windows and colormap; a GC also
  // has memory on this side (freed without a request once the connection
  // broke).
  XFreeGC(display_, argb_gc_);
  XCloseDisplay(display_);
  // One entry only: a connection opened meanwhile may have the same address.
  std::lock_guard lock(OurDisplaysMutex());
  std::vector<Display*>& ours = OurDisplays();
  ours.erase(std::find(ours.begin(), ours.end(), display_));
}

// Xlib's default ends the process when the connection breaks; returning
// from here leaves the connection marked broken and Pump answers false.
void X11DisplayBackend::OnConnectionLost(Display*, void* backend) {
  static_cast<X11DisplayBackend*>(backend)->lost_ = true;
}

// A picture may come without a Place before it (an update that leaves the
// window where it is), so whether the window is visible is asked of the
// window layer, before taking mutex_.
void X11DisplayBackend::ShowPicture(HWND window, const RECT& rect, const LayeredPicture& picture) {
  const bool visible = IsWindowVisible(window) != 0;
  std::lock_guard lock(mutex_);
  if (lost_) return;
  Shown& shown = Ensure(window, true, rect);
  shown.picture = picture;
  shown.visible = visible;
  const bool was_mapped = shown.mapped;
  Configure(shown, rect);
  if (was_mapped) Paint(shown);  // a window mapped just now was painted
  XSync(display_, False);
}

void X11DisplayBackend::Place(HWND window, const RECT& rect, bool visible, bool layered) {
  std::lock_guard lock(mutex_);
  if (lost_) return;
  Shown& shown = Ensure(window, layered, rect);
  shown.visible = visible;
  Configure(shown, rect);
  XSync(display_, False);
}

void X11DisplayBackend::Forget(HWND window) {
  std::lock_guard lock(mutex_);
  auto it = shown_.find(window);
  if (it == shown_.end()) return;
  if (!lost_) {
    XDestroyWindow(display_, it->second.xwindow);
    XSync(display_, False);
  }
  shown_.erase(it);
}

Window X11DisplayBackend::WindowOf(HWND window) {
  std::lock_guard lock(mutex_);
  auto it = shown_.find(window);
  return it == shown_.end() ? 0 : it->second.xwindow;
}

// The window's X window, made anew when the window became layered or
// stopped being so.
X11DisplayBackend::Shown& X11DisplayBackend::Ensure(HWND window, bool layered, const RECT& rect) {
  Shown& shown = shown_[window];
  if (shown.xwindow && shown.layered == layered) return shown;
  if (shown.xwindow) XDestroyWindow(display_, shown.xwindow);
  shown.xwindow = layered ? CreateLayered(rect) : CreatePlain(rect);
  shown.layered = layered;
  shown.rect = rect;
  shown.mapped = false;
  return shown;
}

Window X11DisplayBackend::CreateLayered(const RECT& rect) {
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.colormap = argb_colormap_;
  attributes.border_pixel = 0;
  attributes.background_pixel = 0;
  attributes.event_mask = kEventMask;
  return XCreateWindow(
      display_, DefaultRootWindow(display_), rect.left, rect.top, Extent(rect.Width()),
      Extent(rect.Height()), 0, 32, InputOutput, argb_visual_,
      CWOverrideRedirect | CWColormap | CWBorderPixel | CWBackPixel | CWEventMask, &attributes);
}

Window X11DisplayBackend::CreatePlain(const RECT& rect) {
  XSetWindowAttributes attributes{};
  attributes.background_pixel = grey_pixel_;
  attributes.event_mask = kEventMask;
  const Window xwindow =
      XCreateWindow(display_, DefaultRootWindow(display_), rect.left, rect.top,
                    Extent(rect.Width()), Extent(rect.Height()), 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWBackPixel | CWEventMask, &attributes);
  // Static gravity: a window manager puts its frame around the window
  // rather than the frame at the window's position, so the window sits
  // where the window layer has it and a move comes back unchanged.
  XSizeHints hints{};
  hints.flags = USPosition | PWinGravity;
  hints.win_gravity = StaticGravity;
  XSetWMNormalHints(display_, xwindow, &hints);
  return xwindow;
}

void X11DisplayBackend::Configure(Shown& shown, const RECT& rect) {
  if (rect != shown.rect) {
    XMoveResizeWindow(display_, shown.xwindow, rect.left, rect.top, Extent(rect.Width()),
                      Extent(rect.Height()));
    shown.rect = rect;
  }
  if (shown.visible && !shown.mapped) {
    XMapWindow(display_, shown.xwindow);
    shown.mapped = true;
    // Nothing of an unmapped window is kept: the picture goes in again.
    Paint(shown);
  } else if (!shown.visible && shown.mapped) {
    XUnmapWindow(display_, shown.xwindow);
    shown.mapped = false;
  }
}

// Puts the picture's premultiplied 0xAARRGGBB pixels as they are: the
// ARGB visual's pixel layout.
void X11DisplayBackend::Paint(const Shown& shown) {
  const LayeredPicture& picture = shown.picture;
  if (!shown.layered || !shown.mapped || picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() < static_cast<size_t>(picture.width) * picture.height)
    return;
  XImage image{};
  image.width = picture.width;
  image.height = picture.height;
  image.format = ZPixmap;
  image.data = reinterpret_cast<char*>(const_cast<std::uint32_t*>(picture.pixels.data()));
  image.byte_order = image.bitmap_bit_order =
      std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  image.bitmap_unit = image.bitmap_pad = image.depth = image.bits_per_pixel = 32;
  image.bytes_per_line = picture.width * 4;
  image.red_mask = 0xFF0000;
  image.green_mask = 0xFF00;
  image.blue_mask = 0xFF;
  if (!XInitImage(&image)) return;
  XPutImage(display_, shown.xwindow, argb_gc_, &image, 0, 0, 0, 0, Extent(picture.width),
            Extent(picture.height));
}

bool X11DisplayBackend::Pump(int timeout_ms) {
  if (!WaitForEvents(timeout_ms)) return false;
  for (;;) {
    WindowLayerCall call;
    {
      std::lock_guard lock(mutex_);
      if (lost_ || XPending(display_) == 0) break;
      XEvent event;
      XNextEvent(display_, &event);
      call = Handle(event);
    }
    if (call) call();
  }
  return !lost_;
}

// Waits without mutex_, so that windows can change meanwhile (events that
// such a change reads into Xlib's queue wait for the next pump). False when
// the connection broke.
bool X11DisplayBackend::WaitForEvents(int timeout_ms) {
  {
    std::lock_guard lock(mutex_);
    if (lost_) return false;
    if (XEventsQueued(display_, QueuedAfterFlush) > 0) return !lost_;
  }
  pollfd connection{ConnectionNumber(display_), POLLIN, 0};
  int ready;
  do {
    ready = poll(&connection, 1, timeout_ms);
  } while (ready < 0 && errno == EINTR);
  if (ready < 0 || (connection.revents & (POLLERR | POLLHUP | POLLNVAL))) lost_ = true;
  return !lost_;
}

X11DisplayBackend::WindowLayerCall X11DisplayBackend::Handle(const XEvent& event) {
  const auto mouse = [](UINT message, int x, int y, WPARAM flags) -> WindowLayerCall {
    return [=] { DeliverMouseInput(message, POINT(x, y), flags); };
  };
  switch (event.type) {
    case ButtonPress:
      if (event.xbutton.button != Button1) return {};
      return mouse(WM_LBUTTONDOWN, event.xbutton.x_root, event.xbutton.y_root, MK_LBUTTON);
    case ButtonRelease:
      if (event.xbutton.button != Button1) return {};
      return mouse(WM_LBUTTONUP, event.xbutton.x_root, event.xbutton.y_root, 0);
    case MotionNotify:
      return mouse(WM_MOUSEMOVE, event.xmotion.x_root, event.xmotion.y_root,
                   event.xmotion.state & Button1Mask ? MK_LBUTTON : 0);
    case Expose:
      if (event.xexpose.count == 0) {
        HWND window;
        if (Shown* shown = Find(event.xexpose.window, &window)) Paint(*shown);
      }
      return {};
    case ConfigureNotify:
      return MovedByUser(event.xconfigure.window);
    default:
      return {};
  }
}

// A plain window that is no longer where the window layer has it was
// moved by the user or the window manager: the window layer follows. Its
// position is asked of the server, as the event's coordinates are relative
// to a window manager's frame.
X11DisplayBackend::WindowLayerCall X11DisplayBackend::MovedByUser(Window xwindow) {
  HWND window;
  Shown* shown = Find(xwindow, &window);
  if (!shown || shown->layered) return {};
  int x, y;
  Window child;
  if (!XTranslateCoordinates(display_, xwindow, DefaultRootWindow(display_), 0, 0, &x, &y,
                             &child) ||
      (x == shown->rect.left && y == shown->rect.top))
    return {};
  // Taken as the window's place now, so the Place the move brings back
  // changes nothing.
  shown->rect.OffsetRect(x - shown->rect.left, y - shown->rect.top);
  return [window, x, y] {
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
}

X11DisplayBackend::Shown* X11DisplayBackend::Find(Window xwindow, HWND* window) {
  for (auto& [handle, shown] : shown_) {
    if (shown.xwindow == xwindow) {
      *window = handle;
      return &shown;
    }
  }
  return nullptr;
}

std::vector<MonitorDescription> X11DisplayBackend::Monitors() {
  std::lock_guard lock(mutex_);
  if (lost_) return {};
  return X11Monitors(display_);
}

}  // namespace

std::unique_ptr<DisplayBackend> OpenDisplayBackend(const std::string& display, std::string* error) {
  const auto fail = [error](const std::string& reason) {
    if (error) *error = reason;
    return nullptr;
  };
  PrepareXlib();
  const std::string name = DisplayName(display);
  Display* connection = XOpenDisplay(display.empty() ? nullptr : display.c_str());
  if (!connection)
    return fail("cannot open the X display \"" + name + "\"" +
                (name.empty() ? " (DISPLAY is not set)" : ""));
  XVisualInfo argb{};
  if (!XMatchVisualInfo(connection, DefaultScreen(connection), 32, TrueColor, &argb) ||
      argb.red_mask != 0xFF0000 || argb.green_mask != 0xFF00 || argb.blue_mask != 0xFF) {
    XCloseDisplay(connection);
    return fail("the X display \"" + name + "\" has no 32-bit ARGB visual for layered windows");
  }
  return std::make_unique<X11DisplayBackend>(connection, argb);
}

unsigned long X11WindowOf(HWND window) {
  std::lock_guard lock(OpenBackendsMutex());
  for (X11DisplayBackend* backend : OpenBackends())
    if (const Window xwindow = backend->WindowOf(window)) return xwindow;
  return 0;
}

}  // namespace devedu::framework
