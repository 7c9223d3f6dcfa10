/*
 * Keeps the one installed sink in an atomic pointer and forwards placement and destruction to
 * whatever sink is installed at the moment of each call.
 */
#include "framework/window/window_events.h"

#include <atomic>

namespace devedu::framework {
namespace {

std::atomic<WindowEventSink*> the_sink{nullptr};

}  // namespace

WindowEventSink* SetWindowEventSink(WindowEventSink* sink) { return the_sink.exchange(sink); }

void NotifyPlaced(HWND window) {
  WindowEventSink* sink = the_sink.load();
  RECT rect;
  // Nothing is reported when no sink is installed or the window's rectangle cannot be read.
  if (!sink || !GetWindowRect(window, &rect)) return;
  sink->WindowPlaced(window, rect, IsWindowVisible(window) != 0);
}

void NotifyDestroyed(HWND window) {
  if (WindowEventSink* sink = the_sink.load()) sink->WindowDestroyed(window);
}

}  // namespace devedu::framework
