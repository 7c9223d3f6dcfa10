// The menu frame hook: installing and removing the thread's WH_CBT hook,
// and the hook procedure that subclasses the thread's menu windows.
#include <cstring>

#include "devedu/menu_frame.h"
#include "framework/debug/loaded_modules.h"
#include "skin/menu_frame_state.h"

namespace {

using devedu::skin::MenuFrameThreadState;

constexpr char kMenuClassName[] = "#32768";
constexpr int kMaxClassName = 260;

bool IsMenuWindow(HWND window) {
  char class_name[kMaxClassName];
  return devedu::GetClassName(window, class_name, kMaxClassName) > 0 &&
         std::strcmp(class_name, kMenuClassName) == 0;
}

// The newest menu the thread creates is the one framed; the end of any menu
// lets the window object go.
LRESULT MenuFrameHookProcedure(int code, WPARAM wparam, LPARAM lparam) {
  CTlsForDrawingMenuFrame* state = MenuFrameThreadState();
  if (code == HCBT_CREATEWND || code == HCBT_DESTROYWND) {
    HWND window = reinterpret_cast<HWND>(wparam);
    if (IsMenuWindow(window)) {
      CMenuWnd& menu = state->m_wndMenu;
      if (menu.GetSafeHwnd()) menu.UnsubclassWindow();
      if (code == HCBT_CREATEWND) menu.SubclassWindow(window);
    }
  }
  return devedu::CallNextHookEx(state->m_hHook, code, wparam, lparam);
}

// The module the hook procedure lives in, as the platform names modules:
// the address its image is mapped at.
HINSTANCE HookModule() {
  const auto address = reinterpret_cast<ULONG_PTR>(&MenuFrameHookProcedure);
  for (const devedu::framework::LoadedModule& module : devedu::framework::LoadedModules()) {
    if (address >= module.start && address < module.end)
      return reinterpret_cast<HINSTANCE>(module.start);
  }
  return nullptr;
}

DWORD HandleEveryFault(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }

// The thread's new hook; null when it cannot be installed or faults.
HHOOK InstallHook() {
  HHOOK hook = nullptr;
  const HINSTANCE module = HookModule();
  const DWORD thread = devedu::GetCurrentThreadId();
  devedu::RunGuarded(
      [&] { hook = devedu::SetWindowsHookExA(WH_CBT, &MenuFrameHookProcedure, module, thread); },
      &HandleEveryFault);
  return hook;
}

}  // namespace

CTQDrawMenuFrameUsingHook::CTQDrawMenuFrameUsingHook() = default;

CTQDrawMenuFrameUsingHook::CTQDrawMenuFrameUsingHook(DWORD clrFrame, int nFrameWidth)
    : m_clrFrame(clrFrame), m_nFrameWidth(nFrameWidth) {
  CTlsForDrawingMenuFrame* state = MenuFrameThreadState();
  if (state->m_hHook) return;  // the thread's menus are framed already
  m_hHook = InstallHook();
  state->m_hHook = m_hHook;
  if (!m_hHook) return;
  state->m_clrFrame = m_clrFrame;
  state->m_nFrameWidth = m_nFrameWidth;
}

CTQDrawMenuFrameUsingHook::~CTQDrawMenuFrameUsingHook() {
  if (m_hHook) {
    devedu::UnhookWindowsHookEx(m_hHook);
    m_hHook = nullptr;
  }
  MenuFrameThreadState()->m_hHook = nullptr;
}
