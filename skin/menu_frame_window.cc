// The window object on a menu: the menu prints itself, then the frame goes
// on top.
#include "skin/menu_frame_state.h"

#include <iterator>

#include "devedu/gdi.h"

const AFX_MSGMAP* CMenuWnd::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {
      devedu::message_map::On<&CMenuWnd::OnPrint>(WM_PRINT),
  };
  static const AFX_MSGMAP map{&CWnd::GetThisMessageMap, entries, std::size(entries)};
  return &map;
}

const AFX_MSGMAP* CMenuWnd::GetMessageMap() const { return GetThisMessageMap(); }

// The printed picture holds the menu's fixed frame beyond its client area
// on the right and at the bottom, so the frame grows there to cover it.
LRESULT CMenuWnd::OnPrint(WPARAM wparam, LPARAM) {
  const LRESULT result = Default();
  const CTlsForDrawingMenuFrame* state = devedu::skin::MenuFrameThreadState();
  CRect frame;
  GetClientRect(&frame);
  frame.right += 2 * devedu::GetSystemMetrics(SM_CXFIXEDFRAME);
  frame.bottom += 2 * devedu::GetSystemMetrics(SM_CYFIXEDFRAME);
  CDC dc;
  dc.Attach(reinterpret_cast<HDC>(wparam));
  for (int ring = 0; ring < state->m_nFrameWidth; ++ring) {
    dc.Draw3dRect(&frame, state->m_clrFrame, state->m_clrFrame);
    frame.DeflateRect(1, 1);
  }
  dc.Detach();
  return result;
}
