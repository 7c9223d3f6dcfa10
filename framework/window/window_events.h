// What a presenter learns from the window layer: a window was made, moved,
// resized, shown or hidden, or it is gone. One sink at a time; it is called
// without the layer's lock, on the thread that changed the window.
#ifndef DEVEDU_FRAMEWORK_WINDOW_WINDOW_EVENTS_H_
#define DEVEDU_FRAMEWORK_WINDOW_WINDOW_EVENTS_H_

#include "devedu/window.h"

namespace devedu::framework {

class WindowEventSink {
 public:
  virtual ~WindowEventSink() = default;
  virtual void WindowPlaced(HWND window, const RECT& rect, bool visible) = 0;
  virtual void WindowDestroyed(HWND window) = 0;
};

// Installs the sink (null: none) and returns the previous one.
WindowEventSink* SetWindowEventSink(WindowEventSink* sink);

void NotifyPlaced(HWND window);
void NotifyDestroyed(HWND window);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_WINDOW_WINDOW_EVENTS_H_
