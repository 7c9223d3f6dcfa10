// What the menu frame hook keeps per thread: the window object that
// subclasses the thread's current menu window, and the hook, colour and
// width the thread's instance installed.
#ifndef DEVEDU_SKIN_MENU_FRAME_STATE_H_
#define DEVEDU_SKIN_MENU_FRAME_STATE_H_

#include "devedu/cwnd.h"
#include "devedu/thread_local.h"
#include "devedu/types.h"
#include "devedu/window.h"

// The object that subclasses a popup menu window: it frames the picture the
// menu prints of itself. The frame's colour and width are the thread's.
class CMenuWnd : public CWnd {
 public:
  const AFX_MSGMAP* GetMessageMap() const override;
  static const AFX_MSGMAP* GetThisMessageMap();

 protected:
  // wparam: the device context printed into; lparam: the PRF_ flags.
  LRESULT OnPrint(WPARAM wparam, LPARAM lparam);
};

// Made zero on first use in each thread.
class CTlsForDrawingMenuFrame : public CNoTrackObject {
 public:
  HHOOK m_hHook = nullptr;
  CMenuWnd m_wndMenu;
  DWORD m_clrFrame = 0;
  int m_nFrameWidth = 0;
};

namespace devedu::skin {

// The calling thread's state.
inline CTlsForDrawingMenuFrame* MenuFrameThreadState() {
  return CThreadLocal<CTlsForDrawingMenuFrame>().GetData();
}

}  // namespace devedu::skin

#endif  // DEVEDU_SKIN_MENU_FRAME_STATE_H_
