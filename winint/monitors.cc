// The monitors of the layout, and questions about the whole desktop.
#include <algorithm>

#include "devedu/winint.h"

namespace {

// Attaches the handle to a fresh CMonitor and returns it by value; a failed lookup yields a
// monitor with a null handle rather than an error.
CMonitor Wrap(HMONITOR handle) {
  CMonitor monitor;
  monitor.Attach(handle);
  return monitor;
}

// A null window maps to a null HWND, so the MonitorFromWindow calls below never dereference it and
// IsOnScreen(nullptr) is simply false.
HWND HandleOf(const CWnd* window) { return window ? window->GetSafeHwnd() : nullptr; }

}  // namespace

// The array is sized to the monitor count first and each slot then filled;
// should the layout differ between the two questions, only the monitors
// enumerated are kept, so no slot stays empty.
CMonitors::CMonitors() {
  m_arrMonitors.SetSize(GetMonitorCount());
  const std::vector<HMONITOR> handles = devedu::EnumDisplayMonitors();
  m_arrMonitors.SetSize(static_cast<int>(handles.size()));
  for (size_t i = 0; i < handles.size(); ++i) {
    // Each slot holds a heap copy that the array owns until the destructor.
    m_arrMonitors[static_cast<int>(i)] = new CMonitor(Wrap(handles[i]));
  }
}

CMonitors::~CMonitors() {
  // Frees only the slot copies; monitors handed out by GetMonitor are separate copies that carry
  // just the handle.
  for (int i = 0; i < m_arrMonitors.GetSize(); ++i) delete m_arrMonitors[i];
}

CMonitor CMonitors::GetMonitor(int index) const {
  // Valid indices are 0 to GetCount() - 1; with two monitors both -1 and 2 throw.
  if (index < 0 || index >= GetCount()) AfxThrowInvalidArgException();
  return *m_arrMonitors[index];
}

CMonitor CMonitors::GetPrimaryMonitor() {
  return Wrap(devedu::MonitorFromPoint(POINT(0, 0), MONITOR_DEFAULTTOPRIMARY));
}

BOOL CMonitors::IsMonitor(HMONITOR monitor) {
  if (!monitor) return FALSE;
  // Enumerates afresh on every call, so a handle kept from a layout that has since changed is
  // reported as not a monitor.
  const std::vector<HMONITOR> handles = devedu::EnumDisplayMonitors();
  return std::find(handles.begin(), handles.end(), monitor) != handles.end();
}

BOOL CMonitors::AllMonitorsShareDisplayFormat() {
  // Nonzero only when every monitor has the same colour format; the tests' 32- and 16-bit pair
  // gives FALSE.
  return devedu::GetSystemMetrics(SM_SAMEDISPLAYFORMAT);
}

int CMonitors::GetMonitorCount() { return devedu::GetSystemMetrics(SM_CMONITORS); }

void CMonitors::GetVirtualDesktopRect(RECT* rect) {
  if (!rect) return;
  rect->left = devedu::GetSystemMetrics(SM_XVIRTUALSCREEN);
  rect->top = devedu::GetSystemMetrics(SM_YVIRTUALSCREEN);
  // Right and bottom are origin plus extent: a left of -1280 and a width of 3200 give a right of
  // 1920.
  rect->right = rect->left + devedu::GetSystemMetrics(SM_CXVIRTUALSCREEN);
  rect->bottom = rect->top + devedu::GetSystemMetrics(SM_CYVIRTUALSCREEN);
}

BOOL CMonitors::IsOnScreen(const RECT* rect) {
  // MONITOR_DEFAULTTONULL returns null for areas in no monitor, so gaps between monitors count as
  // off screen.
  return devedu::MonitorFromRect(rect, MONITOR_DEFAULTTONULL) != nullptr;
}

BOOL CMonitors::IsOnScreen(POINT point) {
  return devedu::MonitorFromPoint(point, MONITOR_DEFAULTTONULL) != nullptr;
}

BOOL CMonitors::IsOnScreen(const CWnd* window) {
  return devedu::MonitorFromWindow(HandleOf(window), MONITOR_DEFAULTTONULL) != nullptr;
}

CMonitor CMonitors::GetNearestMonitor(const RECT* rect) {
  // MONITOR_DEFAULTTONEAREST falls back to the closest monitor instead of returning null.
  return Wrap(devedu::MonitorFromRect(rect, MONITOR_DEFAULTTONEAREST));
}

CMonitor CMonitors::GetNearestMonitor(POINT point) {
  return Wrap(devedu::MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST));
}

CMonitor CMonitors::GetNearestMonitor(const CWnd* window) {
  return Wrap(devedu::MonitorFromWindow(HandleOf(window), MONITOR_DEFAULTTONEAREST));
}
