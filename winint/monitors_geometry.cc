// One monitor: its rectangles, and rectangles and windows centred on it or
// kept inside it.
#include <algorithm>

#include "devedu/winint.h"

namespace {

// The monitor's rectangles and flags; all empty for a handle that is not a
// monitor, so that no question reads undefined geometry.
MONITORINFOEX InfoOf(HMONITOR monitor) {
  MONITORINFOEX info{};
  if (!devedu::GetMonitorInfo(monitor, &info)) info = MONITORINFOEX{};
  return info;
}

// Picks the work area, which excludes the task bar, or the full monitor rectangle; both are empty
// for a handle that is not a monitor.
RECT AreaOf(HMONITOR monitor, BOOL work_area) {
  const MONITORINFOEX info = InfoOf(monitor);
  return work_area ? info.rcWork : info.rcMonitor;
}

// The comparisons are strict, so rectangles that only share an edge do not meet: (1920,0,2000,10)
// against a monitor ending at 1920 gives max left 1920, which is not less than min right 1920.
bool Intersect(const RECT& a, const RECT& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// Keeps the width and height of size_of and moves only its top-left corner.
RECT Sized(LONG left, LONG top, const RECT& size_of) {
  return RECT(left, top, left + size_of.Width(), top + size_of.Height());
}

}  // namespace

// Copies share the bare handle without owning anything, so the copy compares equal and neither one
// releases it.
CMonitor::CMonitor(const CMonitor& other) : CObject(other), m_hMonitor(other.m_hMonitor) {}

CMonitor& CMonitor::operator=(const CMonitor& other) {
  m_hMonitor = other.m_hMonitor;
  return *this;
}

CMonitor::~CMonitor() = default;

// Leaves this object empty, so it no longer compares equal to copies that still hold the handle.
HMONITOR CMonitor::Detach() {
  HMONITOR monitor = m_hMonitor;
  m_hMonitor = nullptr;
  return monitor;
}

// Returns a memory DC whose viewport origin is the monitor's negated top-left, so desktop point
// (left, top) lands on device pixel (0, 0). The caller must delete it, and a non-monitor handle
// gives null.
HDC CMonitor::CreateDCA() const {
  MONITORINFOEX info;
  if (!devedu::GetMonitorInfo(m_hMonitor, &info)) return nullptr;
  HDC dc = devedu::CreateCompatibleDC(nullptr);
  devedu::SetViewportOrgEx(dc, -info.rcMonitor.left, -info.rcMonitor.top, nullptr);
  devedu::SetViewportExtEx(dc, info.rcMonitor.Width(), info.rcMonitor.Height(), nullptr);
  return dc;
}

int CMonitor::GetBitsPerPixel() const { return devedu::GetMonitorBitsPerPixel(m_hMonitor); }

void CMonitor::GetName(CString& name) const { name = InfoOf(m_hMonitor).szDevice; }

BOOL CMonitor::IsOnMonitor(POINT point) const {
  const RECT rect = InfoOf(m_hMonitor).rcMonitor;
  // Half-open bounds: the right and bottom edges are outside, so (1920, 0) is off a 1920-wide
  // monitor.
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

BOOL CMonitor::IsOnMonitor(const CWnd* window) const {
  if (!window) return FALSE;
  RECT rect;
  if (!devedu::GetWindowRect(window->GetSafeHwnd(), &rect)) return FALSE;
  return IsOnMonitor(&rect);
}

BOOL CMonitor::IsOnMonitor(const RECT* rect) const {
  return rect && Intersect(*rect, InfoOf(m_hMonitor).rcMonitor);
}

void CMonitor::GetMonitorRect(RECT* rect) const {
  if (rect) *rect = InfoOf(m_hMonitor).rcMonitor;
}

void CMonitor::GetWorkAreaRect(RECT* rect) const {
  if (rect) *rect = InfoOf(m_hMonitor).rcWork;
}

// Integer division truncates toward zero: a 2001-wide rectangle on 1920 gives (1920 - 2001) / 2 =
// -40, not -41.
void CMonitor::CenterRectToMonitor(RECT* rect, BOOL bWorkArea) const {
  if (!rect) return;
  const RECT area = AreaOf(m_hMonitor, bWorkArea);
  *rect = Sized(area.left + (area.Width() - rect->Width()) / 2,
                area.top + (area.Height() - rect->Height()) / 2, *rect);
}

void CMonitor::CenterWindowToMonitor(CWnd* window, BOOL bWorkArea) const {
  if (!window) return;
  RECT rect;
  if (!devedu::GetWindowRect(window->GetSafeHwnd(), &rect)) return;
  CenterRectToMonitor(&rect, bWorkArea);
  // SWP_NOSIZE ignores the zero size passed, so the window is only moved.
  window->SetWindowPos(nullptr, rect.left, rect.top, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMonitor::ClipRectToMonitor(RECT* rect, BOOL bWorkArea) const {
  if (!rect) return;
  // min pulls the right edge inside and max then pulls the left edge inside, with max winning. A
  // rectangle wider than the area is therefore pinned to area.left and overhangs on the right; its
  // size never changes.
  const RECT area = AreaOf(m_hMonitor, bWorkArea);
  *rect = Sized(std::max(area.left, std::min(area.right - rect->Width(), rect->left)),
                std::max(area.top, std::min(area.bottom - rect->Height(), rect->top)), *rect);
}

BOOL CMonitor::IsPrimaryMonitor() const {
  // An exact equality test on dwFlags, not a bit test.
  return InfoOf(m_hMonitor).dwFlags == MONITORINFOF_PRIMARY;
}

BOOL CMonitor::IsMonitor() const { return CMonitors::IsMonitor(m_hMonitor); }
