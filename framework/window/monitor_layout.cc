// The monitor layout the window layer answers monitor questions from.
#include <algorithm>
#include <cstring>
#include <limits>

#include "devedu/window.h"
#include "framework/window/window_table.h"

namespace devedu {
namespace {

namespace fw = devedu::framework;

// A single primary 1920 by 1080 monitor whose work area is the whole screen; it is used until a
// layout is set and whenever an empty one is given.
std::vector<MonitorDescription> DefaultLayout() {
  MonitorDescription primary;
  primary.monitor = RECT(0, 0, 1920, 1080);
  primary.work = primary.monitor;
  primary.primary = true;
  primary.device = "DISPLAY1";
  return {primary};
}

// Numbers the monitors with handles never used before.
void Install(fw::WindowTable& table, const std::vector<MonitorDescription>& monitors) {
  // next_monitor is never reset, so handles from an earlier layout never match a new record and
  // FindMonitor returns null for them.
  table.monitors.clear();
  for (const MonitorDescription& description : monitors) {
    table.monitors.push_back({reinterpret_cast<HMONITOR>(table.next_monitor), description});
    table.next_monitor += 0x10;
  }
}

const std::vector<fw::MonitorRecord>& Monitors(fw::WindowTable& table) {
  // Installs the default on first use, so the list always has at least one record and front() in
  // Fallback has an element.
  if (table.monitors.empty()) Install(table, DefaultLayout());
  return table.monitors;
}

const fw::MonitorRecord* FindMonitor(fw::WindowTable& table, HMONITOR monitor) {
  for (const fw::MonitorRecord& record : Monitors(table)) {
    if (record.handle == monitor) return &record;
  }
  return nullptr;
}

long long Overlap(const RECT& a, const RECT& b) {
  // long long keeps the product of the two sides from overflowing; (0,0,10,10) and (5,5,20,20)
  // overlap 5 by 5, giving 25, while edges that only touch give 0.
  const long long width = std::min(a.right, b.right) - std::max(a.left, b.left);
  const long long height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

// Squared distance from the point to the nearest pixel of the rectangle.
long long DistanceSquared(const RECT& rect, POINT point) {
  // Right and bottom are exclusive: against (0,0,1920,1080) the point (1925, 10) lies 1925 - 1920
  // + 1 = 6 pixels past the last column, giving 36.
  const long long dx = point.x < rect.left     ? rect.left - point.x
                       : point.x >= rect.right ? point.x - rect.right + 1
                                               : 0;
  const long long dy = point.y < rect.top       ? rect.top - point.y
                       : point.y >= rect.bottom ? point.y - rect.bottom + 1
                                                : 0;
  return dx * dx + dy * dy;
}

// The primary flag returns the first monitor marked primary, or the first monitor when none is
// marked. The nearest flag keeps the earlier monitor on equal distances. Any other flag gives
// null.
HMONITOR Fallback(fw::WindowTable& table, POINT point, DWORD flags) {
  const std::vector<fw::MonitorRecord>& monitors = Monitors(table);
  if (flags == MONITOR_DEFAULTTOPRIMARY) {
    for (const fw::MonitorRecord& record : monitors) {
      if (record.description.primary) return record.handle;
    }
    return monitors.front().handle;
  }
  if (flags != MONITOR_DEFAULTTONEAREST) return nullptr;
  const fw::MonitorRecord* nearest = &monitors.front();
  for (const fw::MonitorRecord& record : monitors) {
    if (DistanceSquared(record.description.monitor, point) <
        DistanceSquared(nearest->description.monitor, point)) {
      nearest = &record;
    }
  }
  return nearest->handle;
}

HMONITOR FromRect(fw::WindowTable& table, const RECT& rect, DWORD flags) {
  const POINT corner(rect.left, rect.top);
  const fw::MonitorRecord* best = nullptr;
  long long best_area = 0;
  for (const fw::MonitorRecord& record : Monitors(table)) {
    // An empty rectangle scores 1 on a monitor that contains its corner and 0 elsewhere; a
    // non-empty one scores its overlap area.
    const long long area = rect.IsRectEmpty()
                               ? DistanceSquared(record.description.monitor, corner) == 0
                               : Overlap(rect, record.description.monitor);
    // The strict comparison lets the first monitor win a tie, and a score of 0 never counts as a
    // match.
    if (area > best_area) best = &record, best_area = area;
  }
  // With no positive score, the top-left corner decides through the flags.
  return best ? best->handle : Fallback(table, corner, flags);
}

RECT Bounds(const std::vector<fw::MonitorRecord>& monitors) {
  constexpr LONG kMax = std::numeric_limits<LONG>::max();
  constexpr LONG kMin = std::numeric_limits<LONG>::min();
  // Starts inverted so that the first monitor's edges replace every bound.
  RECT bounds(kMax, kMax, kMin, kMin);
  for (const fw::MonitorRecord& record : monitors) {
    const RECT& rect = record.description.monitor;
    bounds = RECT(std::min(bounds.left, rect.left), std::min(bounds.top, rect.top),
                  std::max(bounds.right, rect.right), std::max(bounds.bottom, rect.bottom));
  }
  return bounds;
}

bool SameDepth(const std::vector<fw::MonitorRecord>& monitors) {
  return std::all_of(monitors.begin(), monitors.end(), [&](const fw::MonitorRecord& record) {
    // Each monitor's depth is compared with that of the first monitor.
    return record.description.bits_per_pixel == monitors.front().description.bits_per_pixel;
  });
}

RECT PrimaryRect(fw::WindowTable& table) {
  // Fallback returns a handle from the current list, so FindMonitor finds the primary record.
  const fw::MonitorRecord* primary =
      FindMonitor(table, Fallback(table, POINT(), MONITOR_DEFAULTTOPRIMARY));
  return primary->description.monitor;
}

}  // namespace

void SetMonitorLayout(const std::vector<MonitorDescription>& monitors) {
  auto lock = fw::Lock();
  // Replaces the whole layout under the lock; an empty list restores the default monitor.
  Install(fw::TheWindowTable(), monitors.empty() ? DefaultLayout() : monitors);
}

std::vector<HMONITOR> EnumDisplayMonitors() {
  auto lock = fw::Lock();
  std::vector<HMONITOR> handles;
  for (const fw::MonitorRecord& record : Monitors(fw::TheWindowTable())) {
    handles.push_back(record.handle);
  }
  return handles;
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFOEX* info) {
  if (!info) return FALSE;
  auto lock = fw::Lock();
  const fw::MonitorRecord* record = FindMonitor(fw::TheWindowTable(), monitor);
  if (!record) return FALSE;
  const MonitorDescription& description = record->description;
  *info = MONITORINFOEX{
      description.monitor, description.work, description.primary ? MONITORINFOF_PRIMARY : 0, {}};
  // At most sizeof szDevice - 1 characters are copied, leaving the last byte as the terminator.
  const size_t length = std::min(description.device.size(), sizeof info->szDevice - 1);
  std::memcpy(info->szDevice, description.device.data(), length);
  return TRUE;
}

int GetMonitorBitsPerPixel(HMONITOR monitor) {
  auto lock = fw::Lock();
  const fw::MonitorRecord* record = FindMonitor(fw::TheWindowTable(), monitor);
  // Gives 0 for a handle not in the current layout.
  return record ? record->description.bits_per_pixel : 0;
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags) {
  // Treats the point as a one-pixel rectangle, so it scores 1 on the monitor that contains it; (5,
  // 5) becomes (5, 5, 6, 6).
  const RECT pixel(point.x, point.y, point.x + 1, point.y + 1);
  auto lock = fw::Lock();
  return FromRect(fw::TheWindowTable(), pixel, flags);
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (!rect) return nullptr;
  auto lock = fw::Lock();
  return FromRect(fw::TheWindowTable(), *rect, flags);
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
  RECT rect;
  // An invalid window gives null whatever the flags.
  if (!GetWindowRect(window, &rect)) return nullptr;
  return MonitorFromRect(&rect, flags);
}

// The width of a dialog frame's border, in pixels, on either axis.
constexpr int kFixedFrame = 3;

// Screen sizes come from the primary monitor and the virtual-screen values from the union of all
// monitors. For monitors (0,0,1920,1080) and (-1280,0,0,1024), SM_XVIRTUALSCREEN is -1280,
// SM_CXVIRTUALSCREEN is 3200 and SM_CYVIRTUALSCREEN is 1080. Unknown indexes give 0.
int GetSystemMetrics(int index) {
  auto lock = fw::Lock();
  fw::WindowTable& table = fw::TheWindowTable();
  const std::vector<fw::MonitorRecord>& monitors = Monitors(table);
  const RECT bounds = Bounds(monitors);
  switch (index) {
    case SM_CXSCREEN:
      return PrimaryRect(table).Width();
    case SM_CYSCREEN:
      return PrimaryRect(table).Height();
    case SM_XVIRTUALSCREEN:
      return bounds.left;
    case SM_YVIRTUALSCREEN:
      return bounds.top;
    case SM_CXVIRTUALSCREEN:
      return bounds.Width();
    case SM_CYVIRTUALSCREEN:
      return bounds.Height();
    case SM_CMONITORS:
      return static_cast<int>(monitors.size());
    case SM_SAMEDISPLAYFORMAT:
      // Gives 1 only when every monitor has the first monitor's bits per pixel.
      return SameDepth(monitors) ? 1 : 0;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
      return kFixedFrame;
    default:
      return 0;
  }
}

}  // namespace devedu
