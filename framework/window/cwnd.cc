// The framework's window object: creation and subclassing, the routing of
// a window's messages to its object, and the message maps.
#include "devedu/cwnd.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "framework/base/saturating.h"

namespace {

// The objects that created or subclassed a window.
struct PermanentMap {
  std::mutex mutex;
  std::unordered_map<HWND, CWnd*> objects;
};

PermanentMap& ThePermanentMap() {
  static PermanentMap* map = new PermanentMap;
  return *map;
}

// The message each thread is handling, for Default().
struct CurrentMessage {
  UINT message = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
};
thread_local CurrentMessage current_message;

}  // namespace

// Routes a window's messages to its object and lets the object go after
// the window's last message. A window the object creates is taken over
// with its first message; a subclassed one was taken over before.
struct CWndRouting {
  static devedu::WindowProcedure To(CWnd* object, bool creates) {
    return [object, creates](HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
      if (creates && !object->m_hWnd) {
        object->AttachHandle(window);
        object->owns_window_ = true;
      }
      const CurrentMessage outer = current_message;
      current_message = {message, wparam, lparam};
      const LRESULT result = object->WindowProc(message, wparam, lparam);
      current_message = outer;
      if (message == WM_NCDESTROY) {
        object->DetachHandle();
        object->PostNcDestroy();  // may delete the object
      }
      return result;
    };
  }
};

CWnd::~CWnd() {
  if (m_hWnd && owns_window_) devedu::DestroyWindow(m_hWnd);
  // Still held: subclassed, or made by this object on another thread, which
  // may not destroy it. The window keeps going without this object.
  if (m_hWnd) UnsubclassWindow();
}

CWnd* CWnd::FromHandlePermanent(HWND window) {
  PermanentMap& map = ThePermanentMap();
  std::lock_guard lock(map.mutex);
  auto it = map.objects.find(window);
  return it == map.objects.end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND window) {
  if (!window) return nullptr;
  if (CWnd* permanent = FromHandlePermanent(window)) return permanent;
  thread_local std::unordered_map<HWND, std::unique_ptr<CWnd>> wrappers;
  std::unique_ptr<CWnd>& wrapper = wrappers[window];
  if (!wrapper) wrapper = std::make_unique<CWnd>(window);
  return wrapper.get();
}

void CWnd::AttachHandle(HWND window) {
  m_hWnd = window;
  PermanentMap& map = ThePermanentMap();
  std::lock_guard lock(map.mutex);
  map.objects[window] = this;
}

void CWnd::DetachHandle() {
  {
    PermanentMap& map = ThePermanentMap();
    std::lock_guard lock(map.mutex);
    map.objects.erase(m_hWnd);
  }
  m_hWnd = nullptr;
  previous_procedure_ = nullptr;
  owns_window_ = false;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CWnd::CreateEx(DWORD ex_style, const char* class_name, const char* window_name, DWORD style,
                    const RECT& rect, CWnd* parent, UINT, void* params) {
  if (m_hWnd) return FALSE;
  CREATESTRUCT cs{params,
                  nullptr,
                  parent ? parent->m_hWnd : nullptr,
                  static_cast<int>(rect.Height()),
                  static_cast<int>(rect.Width()),
                  static_cast<int>(rect.top),
                  static_cast<int>(rect.left),
                  static_cast<LONG>(style),
                  window_name,
                  class_name,
                  ex_style};
  if (!PreCreateWindow(cs)) return FALSE;
  devedu::WindowDescription description;
  description.class_name = cs.lpszClass ? cs.lpszClass : "";
  description.style = static_cast<DWORD>(cs.style);
  description.ex_style = cs.dwExStyle;
  description.rect = RECT(cs.x, cs.y, devedu::framework::SaturatedLong(std::int64_t{cs.x} + cs.cx),
                          devedu::framework::SaturatedLong(std::int64_t{cs.y} + cs.cy));
  (description.style & WS_CHILD ? description.parent : description.owner) = cs.hwndParent;
  description.procedure = CWndRouting::To(this, /*creates=*/true);
  description.create_params = cs.lpCreateParams;
  // This object is not touched after a failure: its PostNcDestroy may have
  // deleted it.
  return devedu::CreateWindow(description) != nullptr;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? devedu::DestroyWindow(m_hWnd) : FALSE; }

BOOL CWnd::SubclassWindow(HWND window) {
  if (m_hWnd || !devedu::IsWindow(window) || FromHandlePermanent(window)) return FALSE;
  AttachHandle(window);
  previous_procedure_ =
      devedu::SetWindowProcedure(window, CWndRouting::To(this, /*creates=*/false));
  return TRUE;
}

HWND CWnd::UnsubclassWindow() {
  HWND window = m_hWnd;
  // A wrapper of a handle routes nothing and has nothing to give back.
  if (!window || FromHandlePermanent(window) != this) return nullptr;
  devedu::SetWindowProcedure(window, std::move(previous_procedure_));
  DetachHandle();
  return window;
}

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  static const AFX_MSGMAP map{nullptr, nullptr, 0};
  return &map;
}

const AFX_MSGMAP* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

LRESULT CWnd::WindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  for (const AFX_MSGMAP* map = GetMessageMap(); map;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (std::size_t i = 0; i < map->nCount; ++i) {
      if (map->lpEntries[i].nMessage == message) return map->lpEntries[i].pfn(this, wparam, lparam);
    }
  }
  return DefWindowProc(message, wparam, lparam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam) {
  if (previous_procedure_) return previous_procedure_(m_hWnd, message, wparam, lparam);
  return devedu::DefWindowProc(m_hWnd, message, wparam, lparam);
}

LRESULT CWnd::Default() {
  return DefWindowProc(current_message.message, current_message.wparam, current_message.lparam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wparam, LPARAM lparam) const {
  return devedu::SendMessage(m_hWnd, message, wparam, lparam);
}

void CWnd::GetWindowRect(RECT* rect) const { devedu::GetWindowRect(m_hWnd, rect); }
void CWnd::GetClientRect(RECT* rect) const { devedu::GetClientRect(m_hWnd, rect); }
void CWnd::ClientToScreen(POINT* point) const { devedu::ClientToScreen(m_hWnd, point); }
void CWnd::ScreenToClient(POINT* point) const { devedu::ScreenToClient(m_hWnd, point); }

BOOL CWnd::SetWindowPos(const CWnd* insert_after, int x, int y, int cx, int cy, UINT flags) {
  return devedu::SetWindowPos(m_hWnd, insert_after ? insert_after->m_hWnd : HWND_TOP, x, y, cx, cy,
                              flags);
}

CWnd* CWnd::GetOwner() const { return FromHandle(devedu::GetWindow(m_hWnd, GW_OWNER)); }
CWnd* CWnd::GetParent() const { return FromHandle(devedu::GetParent(m_hWnd)); }
CWnd* CWnd::SetCapture() { return FromHandle(devedu::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return FromHandle(devedu::GetCapture()); }
DWORD CWnd::GetStyle() const {
  return static_cast<DWORD>(devedu::GetWindowLong(m_hWnd, GWL_STYLE));
}
DWORD CWnd::GetExStyle() const {
  return static_cast<DWORD>(devedu::GetWindowLong(m_hWnd, GWL_EXSTYLE));
}

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnMoving(UINT, RECT*) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return static_cast<int>(Default()); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
