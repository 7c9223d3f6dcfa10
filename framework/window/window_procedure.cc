// Window procedures: replacing one, the default answers, and running one
// for a sent message followed by the thread's return hooks.
#include "devedu/window.h"
#include "framework/window/window_table.h"

namespace devedu {

namespace fw = devedu::framework;

WindowProcedure SetWindowProcedure(HWND window, WindowProcedure procedure) {
  auto lock = fw::Lock();
  fw::WindowRecord* record = fw::TheWindowTable().Find(window);
  if (!record) return {};
  std::swap(record->procedure, procedure);
  return procedure;
}

LRESULT DefWindowProc(HWND, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_NCHITTEST:
      return HTCLIENT;
    case WM_MOUSEACTIVATE:
      return MA_ACTIVATE;
    default:
      return 0;
  }
}

namespace framework {

LRESULT CallProcedure(const WindowProcedure& procedure, HWND window, UINT message, WPARAM wparam,
                      LPARAM lparam, bool sent_by_this_thread) {
  CWPRETSTRUCT answered{0, lparam, wparam, message, window};
  answered.lResult = procedure ? procedure(window, message, wparam, lparam)
                               : DefWindowProc(window, message, wparam, lparam);
  RunHooks(WH_CALLWNDPROCRET, HC_ACTION, sent_by_this_thread ? 1 : 0,
           reinterpret_cast<LPARAM>(&answered));
  return answered.lResult;
}

}  // namespace framework
}  // namespace devedu
