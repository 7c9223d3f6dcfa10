// Layered windows: creation and registration with their owner frame, the
// layers and client areas. Everything that redraws the window (a new
// background, a new size) is in layered_window_composition.cc, which calls
// into this file and never the other way round.
#include <algorithm>

#include "devedu/layered_window.h"

// Number of live layered windows across all instances. The window that takes it from 0 to 1
// installs the shared hook, and the one that brings it back to 0 removes it.
long CTQLayeredWindow::m_lLayeredCnt = 0;
HHOOK CTQLayeredWindow::m_hHook = nullptr;
// For each owner frame, its layered windows in creation order. m_mFrmToLayeredType holds each
// window's mode at the same index, so both vectors must always be changed together. A window with
// neither owner nor parent is filed under a null frame.
std::map<HWND, std::vector<HWND>> CTQLayeredWindow::m_mFrmToLayered;
std::map<HWND, std::vector<CTQLayeredWindow::LayeredWindowMode>>
    CTQLayeredWindow::m_mFrmToLayeredType;
// The owner frame's window rectangle as last recorded by OnMove; CallWndRetProc measures the
// frame's movement from it.
std::map<HWND, CRect> CTQLayeredWindow::m_mFrmToRect;

namespace {

// Style bits a layered window drops: caption, system menu, sizing frame,
// minimise and maximise boxes.
constexpr LONG kFrameStyles = 0x00CF0000;

}  // namespace

CTQLayeredWindow::CTQLayeredWindow() = default;

// The window goes while this object is still a layered window, so its
// destruction unregisters it.
CTQLayeredWindow::~CTQLayeredWindow() {
  if (m_hWnd) DestroyWindow();
}

const AFX_MSGMAP* CTQLayeredWindow::GetThisMessageMap() {
  using devedu::message_map::On;
  static const AFX_MSGMAP_ENTRY entries[] = {
      On<&CTQLayeredWindow::OnSize>(WM_SIZE),
      On<&CTQLayeredWindow::OnNcHitTest>(WM_NCHITTEST),
      On<&CTQLayeredWindow::OnMoving>(WM_MOVING),
      On<&CTQLayeredWindow::OnMouseActivate>(WM_MOUSEACTIVATE),
      On<&CTQLayeredWindow::OnLButtonDown>(WM_LBUTTONDOWN),
      On<&CTQLayeredWindow::OnMouseMove>(WM_MOUSEMOVE),
      On<&CTQLayeredWindow::OnLButtonUp>(WM_LBUTTONUP),
      On<&CTQLayeredWindow::OnCreate>(WM_CREATE),
      On<&CTQLayeredWindow::OnDestroy>(WM_DESTROY),
      On<&CTQLayeredWindow::OnMove>(WM_MOVE),
  };
  // Messages not listed here fall through to CFrameWnd's map, which is linked as the base.
  static const AFX_MSGMAP map{&CFrameWnd::GetThisMessageMap, entries, std::size(entries)};
  return &map;
}

const AFX_MSGMAP* CTQLayeredWindow::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CTQLayeredWindow::PreCreateWindow(CREATESTRUCT& cs) {
  // Whatever style the caller asks for, the frame bits are cleared and WS_POPUP is forced.
  // WS_EX_LAYERED is what allows UpdateLayeredWindow to set the picture.
  cs.style = (cs.style & ~kFrameStyles) | static_cast<LONG>(WS_POPUP);
  cs.dwExStyle |= WS_EX_LAYERED;
  return CFrameWnd::PreCreateWindow(cs);
}

HWND CTQLayeredWindow::OwnerFrame() const {
  // The owner is preferred and the parent is the fallback. The result may be null, which still
  // serves as a registry key.
  if (HWND owner = devedu::GetWindow(m_hWnd, GW_OWNER)) return owner;
  return devedu::GetParent(m_hWnd);
}

int CTQLayeredWindow::OnCreate(LPCREATESTRUCT create) {
  if (CFrameWnd::OnCreate(create) == -1) return -1;
  if (m_lLayeredCnt++ == 0)
    m_hHook = devedu::SetWindowsHookExA(WH_CALLWNDPROCRET, &CallWndRetProc, nullptr,
                                        devedu::GetCurrentThreadId());
  // Registers m_eMode as it was set before creation, pushing the window and its mode in step so
  // their indices pair.
  const HWND frame = OwnerFrame();
  m_mFrmToLayered[frame].push_back(m_hWnd);
  m_mFrmToLayeredType[frame].push_back(m_eMode);
  return 0;
}

void CTQLayeredWindow::OnDestroy() {
  if (--m_lLayeredCnt == 0 && m_hHook) {
    devedu::UnhookWindowsHookEx(m_hHook);
    m_hHook = nullptr;
  }
  // The lookup relies on OwnerFrame giving the same frame as in OnCreate. If the window is not
  // found there, neither vector changes.
  const HWND frame = OwnerFrame();
  std::vector<HWND>& windows = m_mFrmToLayered[frame];
  auto it = std::find(windows.begin(), windows.end(), m_hWnd);
  if (it != windows.end()) {
    std::vector<LayeredWindowMode>& modes = m_mFrmToLayeredType[frame];
    // The index is taken before the erase invalidates the iterator, so the mode at the same
    // position goes too.
    const auto index = it - windows.begin();
    windows.erase(it);
    if (index < static_cast<std::ptrdiff_t>(modes.size())) modes.erase(modes.begin() + index);
  }
  CFrameWnd::OnDestroy();
}

void CTQLayeredWindow::SetLayerWindowMode(LayeredWindowMode mode) {
  m_eMode = mode;
  // Before creation only the member changes, and OnCreate registers it. Afterwards the registry
  // entry is updated as well, so the hook sees the new mode.
  if (!m_hWnd) return;
  const HWND frame = OwnerFrame();
  const std::vector<HWND>& windows = m_mFrmToLayered[frame];
  auto it = std::find(windows.begin(), windows.end(), m_hWnd);
  std::vector<LayeredWindowMode>& modes = m_mFrmToLayeredType[frame];
  const auto index = static_cast<std::size_t>(it - windows.begin());
  if (it != windows.end() && index < modes.size()) modes[index] = mode;
}

void CTQLayeredWindow::PushClientArea(const CRect& rc) { m_vClientAreas.push_back(rc); }

void CTQLayeredWindow::PopClientArea() {
  if (!m_vClientAreas.empty()) m_vClientAreas.pop_back();
}

void CTQLayeredWindow::ResetClientArea() { m_vClientAreas.clear(); }

int CTQLayeredWindow::AddLayer(int x, int y, int cx, int cy) {
  if (cx == 0) cx = m_imgBK.GetWidth();
  if (cy == 0) cy = m_imgBK.GetHeight();
  CLayerImage layer;
  if (layer.Create(cx, cy, m_imgBK.GetBPP())) {
    layer.SetHasAlphaChannel(true);
    // The copy takes the bitmap over from `layer`, leaving the local image empty.
    m_vLayers.push_back(layer);
    m_vLayerPos.push_back(CPoint(x, y));
  }
  // When Create fails nothing is added, and this returns the previous top layer's index, or -1
  // when there are none.
  return GetLayerCount() - 1;
}

void CTQLayeredWindow::RemoveLayer() {
  if (!m_vLayers.empty()) m_vLayers.pop_back();
  if (!m_vLayerPos.empty()) m_vLayerPos.pop_back();
}

ATL::CImage& CTQLayeredWindow::TopLayer() {
  // With no layers this gives no_layer_, which UpdateLayeredWindow never blends.
  return m_vLayers.empty() ? no_layer_ : m_vLayers.back();
}

int CTQLayeredWindow::GetLayerCount() const { return static_cast<int>(m_vLayers.size()); }
