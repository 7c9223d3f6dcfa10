// The monitors of an X display, from XRandR.
#include "framework/present/x11_monitors.h"

#include <algorithm>

#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

namespace devedu::framework {
namespace {

// A monitor per CRTC that shows something, named after its first output.
std::vector<MonitorDescription> RandrMonitors(Display* display) {
  int event_base, error_base, major = 0, minor = 0;
  // XRandR 1.3 or later is required: 1.2 gives 102, which is below 103, and yields no monitors.
  if (!XRRQueryExtension(display, &event_base, &error_base) ||
      !XRRQueryVersion(display, &major, &minor) || major * 100 + minor < 103)
    return {};
  const Window root = DefaultRootWindow(display);
  XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
  if (!resources) return {};
  const RROutput primary = XRRGetOutputPrimary(display, root);
  std::vector<MonitorDescription> monitors;
  for (int i = 0; i < resources->ncrtc; ++i) {
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
    if (!crtc) continue;
    // A CRTC with no mode or no outputs shows nothing and is skipped.
    if (crtc->mode != None && crtc->noutput > 0) {
      MonitorDescription monitor;
      monitor.monitor = RECT(crtc->x, crtc->y, crtc->x + static_cast<LONG>(crtc->width),
                             crtc->y + static_cast<LONG>(crtc->height));
      monitor.work = monitor.monitor;
      // The monitor is primary when any of its outputs is the primary output.
      monitor.primary = std::find(crtc->outputs, crtc->outputs + crtc->noutput, primary) !=
                        crtc->outputs + crtc->noutput;
      // The name is copied with its length.
      if (XRROutputInfo* output = XRRGetOutputInfo(display, resources, crtc->outputs[0])) {
        monitor.device.assign(output->name, output->nameLen);
        XRRFreeOutputInfo(output);
      }
      monitors.push_back(monitor);
    }
    // Every CRTC info is freed, whether or not it became a monitor.
    XRRFreeCrtcInfo(crtc);
  }
  XRRFreeScreenResources(resources);
  return monitors;
}

// Bits per pixel of the default depth's images: 32 for a depth of 24.
int BitsPerPixel(Display* display) {
  const int depth = DefaultDepth(display, DefaultScreen(display));
  int count = 0;
  XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
  // 32 is kept when no pixmap format has the default depth. When several match, the last one wins.
  int bits_per_pixel = 32;
  for (int i = 0; i < count; ++i)
    if (formats[i].depth == depth) bits_per_pixel = formats[i].bits_per_pixel;
  if (formats) XFree(formats);
  return bits_per_pixel;
}

}  // namespace

std::vector<MonitorDescription> X11Monitors(Display* display) {
  std::vector<MonitorDescription> monitors = RandrMonitors(display);
  // With no usable XRandR data there is one monitor covering the whole default screen.
  if (monitors.empty()) {
    const int screen = DefaultScreen(display);
    const RECT whole(0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen));
    monitors.push_back({whole, whole, true, "screen", 32});
  }
  // `front()` is valid here because the list is never empty at this point.
  if (std::none_of(monitors.begin(), monitors.end(),
                   [](const MonitorDescription& m) { return m.primary; }))
    monitors.front().primary = true;
  const int bits_per_pixel = BitsPerPixel(display);
  // The 32 stored in the fallback monitor is overwritten with the display's real value.
  for (MonitorDescription& monitor : monitors) monitor.bits_per_pixel = bits_per_pixel;
  return monitors;
}

}  // namespace devedu::framework
