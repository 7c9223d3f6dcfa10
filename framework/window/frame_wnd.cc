// The framework's frame window.
#include "devedu/cwnd.h"

CFrameWnd::~CFrameWnd() = default;

// Forwards to CreateEx with no extended style and 0 for the argument CreateEx ignores.
BOOL CFrameWnd::Create(const char* class_name, const char* window_name, DWORD style,
                       const RECT& rect, CWnd* parent, void* params) {
  return CreateEx(0, class_name, window_name, style, rect, parent, 0, params);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // Replaces both a null and an empty class with kClassName and keeps any other name.
  if (!cs.lpszClass || !*cs.lpszClass) cs.lpszClass = kClassName;
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT create) { return CWnd::OnCreate(create); }

const AFX_MSGMAP* CFrameWnd::GetThisMessageMap() {
  // Has no entries of its own, so every lookup falls through to CWnd's root map.
  static const AFX_MSGMAP map{&CWnd::GetThisMessageMap, nullptr, 0};
  return &map;
}

const AFX_MSGMAP* CFrameWnd::GetMessageMap() const { return GetThisMessageMap(); }
