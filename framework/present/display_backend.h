// A display that shows windows: what the presenter asks of a backend. The
// presenter calls it from the threads that change windows, one call at a
// time (under the presenter's lock), and Pump() from the thread that
// pumps events, without that lock.
#ifndef DEVEDU_FRAMEWORK_PRESENT_DISPLAY_BACKEND_H_
#define DEVEDU_FRAMEWORK_PRESENT_DISPLAY_BACKEND_H_

#include <memory>
#include <string>

#include "devedu/present.h"
#include "devedu/window.h"

namespace devedu::framework {

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;

  // A layered window's new picture; `rect` has the picture's size.
  virtual void ShowPicture(HWND window, const RECT& rect, const LayeredPicture& picture) = 0;
  // A top-level window moved, was resized, shown or hidden. Layered
  // windows keep their picture; plain ones are shown as plain windows.
  virtual void Place(HWND window, const RECT& rect, bool visible, bool layered) = 0;
  virtual void Forget(HWND window) = 0;
  // See devedu::PumpDisplayEvents.
  virtual bool Pump(int timeout_ms) = 0;
  // The display's monitors, for the window layer's layout.
  virtual std::vector<MonitorDescription> Monitors() = 0;
};

// Opens the backend on `display` (empty: $DISPLAY); null with the reason
// in *error when the library was built without one or it cannot open.
std::unique_ptr<DisplayBackend> OpenDisplayBackend(const std::string& display, std::string* error);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_PRESENT_DISPLAY_BACKEND_H_
