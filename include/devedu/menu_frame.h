// Flat frames around popup menus: while an instance is alive, each popup
// menu window ("#32768") its thread creates is framed in one colour and
// width whenever the menu is printed (WM_PRINT, how menus are rendered).
//
// A per-thread WH_CBT hook watches the thread's windows being created and
// destroyed, and a window object of the thread's own subclasses the newest
// menu. Everything is per thread or per instance; create one instance on
// each UI thread whose menus should be framed, and destroy it there.
#ifndef DEVEDU_MENU_FRAME_H_
#define DEVEDU_MENU_FRAME_H_

#include "devedu/exception.h"
#include "devedu/export.h"
#include "devedu/types.h"
#include "devedu/window.h"

class DEVEDU_API CTQDrawMenuFrameUsingHook : public CObject {
 public:
  // No colour, no width, no hook.
  CTQDrawMenuFrameUsingHook();
  // Installs the calling thread's hook that frames its menus in `clrFrame`
  // (0x00BBGGRR), `nFrameWidth` pixels wide, unless the thread has one
  // already; then this instance stays unhooked. A failed or faulting
  // installation leaves it unhooked too.
  CTQDrawMenuFrameUsingHook(DWORD clrFrame, int nFrameWidth);
  // Removes this instance's hook, if any, and clears the thread's record
  // of its hook either way, so that the next instance installs one.
  ~CTQDrawMenuFrameUsingHook() override;
  CTQDrawMenuFrameUsingHook(const CTQDrawMenuFrameUsingHook&) = delete;
  CTQDrawMenuFrameUsingHook& operator=(const CTQDrawMenuFrameUsingHook&) = delete;

  // TRUE when this instance installed a hook.
  BOOL IsHooked() const { return m_hHook != nullptr; }

 protected:
  DWORD m_clrFrame = 0;
  int m_nFrameWidth = 0;
  HHOOK m_hHook = nullptr;
};

#endif  // DEVEDU_MENU_FRAME_H_
