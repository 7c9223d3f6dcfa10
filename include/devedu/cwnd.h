// The host framework's window objects: CWnd wraps a window handle, creates
// or subclasses windows and routes their messages through a chain of
// message maps to handlers; CFrameWnd is the frame window classes derive
// from.
//
// A message map is a table of (message, handler) rows. A class that adds
// rows overrides GetMessageMap() and names its base's map, so a message
// nobody handles goes to Default(): the procedure the window had before it
// was subclassed, or DefWindowProc.
#ifndef DEVEDU_CWND_H_
#define DEVEDU_CWND_H_

#include <cstddef>

#include "devedu/exception.h"
#include "devedu/export.h"
#include "devedu/types.h"
#include "devedu/window.h"

#include "devedu/plain_names_begin.h"

class CWnd;

// One row: the message and a function that unpacks its parameters and
// calls the handler on the object.
struct AFX_MSGMAP_ENTRY {
  UINT nMessage;
  LRESULT (*pfn)(CWnd* window, WPARAM wparam, LPARAM lparam);
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
  std::size_t nCount;
};

class DEVEDU_API CWnd : public CObject {
 public:
  CWnd() = default;
  // Wraps a handle without taking it over: no message reaches this object.
  explicit CWnd(HWND window) : m_hWnd(window) {}
  // Destroys a window this object created and still holds; gives a
  // subclassed window its procedure back.
  ~CWnd() override;
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  // The object that created or subclassed the window; null when none.
  static CWnd* FromHandlePermanent(HWND window);
  // That object, or else a wrapper of the handle kept until the thread ends.
  static CWnd* FromHandle(HWND window);

  HWND GetSafeHwnd() const { return m_hWnd; }
  operator HWND() const { return m_hWnd; }

  // Creates the window with this object's procedure: PreCreateWindow may
  // change the description first. For a WS_CHILD window `parent` is its
  // parent, otherwise its owner.
  BOOL CreateEx(DWORD ex_style, const char* class_name, const char* window_name, DWORD style,
                const RECT& rect, CWnd* parent, UINT id, void* params = nullptr);
  virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
  BOOL DestroyWindow();

  // Routes an existing window's messages to this object; the window's
  // procedure becomes Default()'s. FALSE when the handle is not a window
  // or this object already holds one.
  BOOL SubclassWindow(HWND window);
  // Gives the window its procedure back and lets go of it.
  HWND UnsubclassWindow();

  // Dispatches through the message maps; Default() when no row matches.
  virtual LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam);
  virtual const AFX_MSGMAP* GetMessageMap() const;
  static const AFX_MSGMAP* GetThisMessageMap();
  // Called after the window is gone and this object has let go of it.
  virtual void PostNcDestroy() {}

  // The procedure the window had before this object, or DefWindowProc.
  virtual LRESULT DefWindowProc(UINT message, WPARAM wparam, LPARAM lparam);
  // DefWindowProc with the message being handled.
  LRESULT Default();

  LRESULT SendMessage(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const;
#if defined(_WIN32)
  // The names <windows.h>'s macros give the two above (see
  // devedu/plain_names_begin.h). An override is written while the macro is
  // out of force, or it overrides nothing.
  LRESULT DefWindowProcA(UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProc(message, wparam, lparam);
  }
  LRESULT DefWindowProcW(UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProc(message, wparam, lparam);
  }
  LRESULT SendMessageA(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const {
    return SendMessage(message, wparam, lparam);
  }
  LRESULT SendMessageW(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const {
    return SendMessage(message, wparam, lparam);
  }
#endif
  void GetWindowRect(RECT* rect) const;
  void GetClientRect(RECT* rect) const;
  void ClientToScreen(POINT* point) const;
  void ScreenToClient(POINT* point) const;
  BOOL SetWindowPos(const CWnd* insert_after, int x, int y, int cx, int cy, UINT flags);
  CWnd* GetOwner() const;
  CWnd* GetParent() const;
  // The previous holder of the capture, wrapped.
  CWnd* SetCapture();
  static CWnd* GetCapture();
  DWORD GetStyle() const;
  DWORD GetExStyle() const;

  HWND m_hWnd = nullptr;

 protected:
  // The framework's handling of the common messages: each runs Default().
  int OnCreate(LPCREATESTRUCTA create);
  void OnDestroy();
  void OnSize(UINT type, int cx, int cy);
  void OnMove(int x, int y);
  void OnMoving(UINT side, RECT* rect);
  LRESULT OnNcHitTest(CPoint point);
  int OnMouseActivate(CWnd* top_level, UINT hit_test, UINT message);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);

 private:
  friend struct CWndRouting;
  void AttachHandle(HWND window);
  void DetachHandle();

  devedu::WindowProcedure previous_procedure_;
  bool owns_window_ = false;
};

// The frame window: a top-level window with its own class.
class DEVEDU_API CFrameWnd : public CWnd {
 public:
  // The class name frames get unless PreCreateWindow names another.
  static constexpr const char* kClassName = "DEVeduFrame";

  CFrameWnd() = default;
  ~CFrameWnd() override;

  BOOL Create(const char* class_name, const char* window_name, DWORD style, const RECT& rect,
              CWnd* parent = nullptr, void* params = nullptr);
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
  const AFX_MSGMAP* GetMessageMap() const override;
  static const AFX_MSGMAP* GetThisMessageMap();

 protected:
  int OnCreate(LPCREATESTRUCTA create);
};

namespace devedu::message_map {

// Unpacks a message's parameters for the handler's signature.
template <class T>
LRESULT Call(int (T::*handler)(LPCREATESTRUCTA), CWnd* w, WPARAM, LPARAM lp) {
  return (static_cast<T*>(w)->*handler)(reinterpret_cast<LPCREATESTRUCTA>(lp));
}
template <class T>
LRESULT Call(void (T::*handler)(), CWnd* w, WPARAM, LPARAM) {
  (static_cast<T*>(w)->*handler)();
  return 0;
}
template <class T>
LRESULT Call(void (T::*handler)(UINT, int, int), CWnd* w, WPARAM wp, LPARAM lp) {
  (static_cast<T*>(w)->*handler)(static_cast<UINT>(wp), LOWORD(static_cast<std::uintptr_t>(lp)),
                                 HIWORD(static_cast<std::uintptr_t>(lp)));
  return 0;
}
template <class T>
LRESULT Call(void (T::*handler)(int, int), CWnd* w, WPARAM, LPARAM lp) {
  (static_cast<T*>(w)->*handler)(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
  return 0;
}
template <class T>
LRESULT Call(void (T::*handler)(UINT, RECT*), CWnd* w, WPARAM wp, LPARAM lp) {
  (static_cast<T*>(w)->*handler)(static_cast<UINT>(wp), reinterpret_cast<RECT*>(lp));
  return TRUE;
}
template <class T>
LRESULT Call(LRESULT (T::*handler)(CPoint), CWnd* w, WPARAM, LPARAM lp) {
  return (static_cast<T*>(w)->*handler)(CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
}
template <class T>
LRESULT Call(int (T::*handler)(CWnd*, UINT, UINT), CWnd* w, WPARAM wp, LPARAM lp) {
  return (static_cast<T*>(w)->*handler)(CWnd::FromHandle(reinterpret_cast<HWND>(wp)),
                                        LOWORD(static_cast<std::uintptr_t>(lp)),
                                        HIWORD(static_cast<std::uintptr_t>(lp)));
}
template <class T>
LRESULT Call(void (T::*handler)(UINT, CPoint), CWnd* w, WPARAM wp, LPARAM lp) {
  (static_cast<T*>(w)->*handler)(static_cast<UINT>(wp), CPoint(GET_X_LPARAM(lp), GET_Y_LPARAM(lp)));
  return 0;
}
template <class T>
LRESULT Call(LRESULT (T::*handler)(WPARAM, LPARAM), CWnd* w, WPARAM wp, LPARAM lp) {
  return (static_cast<T*>(w)->*handler)(wp, lp);
}

// The row for `message` handled by the member function `Handler`:
//   {devedu::message_map::On<&CMyWnd::OnSize>(WM_SIZE)}
template <auto Handler>
LRESULT Thunk(CWnd* window, WPARAM wparam, LPARAM lparam) {
  return Call(Handler, window, wparam, lparam);
}
template <auto Handler>
constexpr AFX_MSGMAP_ENTRY On(UINT message) {
  return AFX_MSGMAP_ENTRY{message, &Thunk<Handler>};
}

}  // namespace devedu::message_map

#include "devedu/plain_names_end.h"

#endif  // DEVEDU_CWND_H_
