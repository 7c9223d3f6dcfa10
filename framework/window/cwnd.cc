// The host framework's window object over a window handle.
#include "devedu/window.h"

CWnd::~CWnd() = default;

void CWnd::GetWindowRect(RECT* rect) const { devedu::GetWindowRect(m_hWnd, rect); }

BOOL CWnd::SetWindowPos(const CWnd* insert_after, int x, int y, int cx, int cy, UINT flags) {
  return devedu::SetWindowPos(m_hWnd, insert_after ? insert_after->m_hWnd : HWND_TOP, x, y, cx, cy,
                              flags);
}
