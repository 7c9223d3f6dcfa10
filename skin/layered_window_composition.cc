// Composing a layered window: the background rendered from nine-patch
// files into the client areas, the client's drawing on the top layer, and
// the picture blended from both and handed to the presenter; and each
// refresh that composes it again (a new background, a new size).
#include <utility>

#include "devedu/diagnostics.h"
#include "devedu/layered_window.h"
#include "devedu/present.h"
#include "skin/framework_exception_report.h"

namespace {

// A memory context with a bitmap of the window's kind selected, given back
// and freed however the work ends. The bitmap is new, or a kept one that
// is cleared first.
class OffScreen {
 public:
  OffScreen(HWND window, int width, int height) : OffScreen(window) {
    bitmap_ = devedu::CreateCompatibleBitmap(window_dc_, width, height);
    owned_ = true;
    if (bitmap_) previous_ = memory_.SelectObject(bitmap_);
  }
  // Draws into `kept`, made anew only when its size is not width x height.
  OffScreen(HWND window, int width, int height, ATL::CImage& kept) : OffScreen(window) {
    if (kept.GetWidth() != width || kept.GetHeight() != height) {
      kept.Destroy();
      if (HBITMAP fresh = devedu::CreateCompatibleBitmap(window_dc_, width, height))
        kept.Attach(fresh);
    }
    bitmap_ = kept;
    if (!bitmap_) return;
    previous_ = memory_.SelectObject(bitmap_);
    if (devedu::GetCurrentBitmap(memory_.GetSafeHdc()) != bitmap_) {
      // A refresh nested in another (a resize during the update) finds the
      // kept bitmap in use and composes on a new one.
      bitmap_ = devedu::CreateCompatibleBitmap(window_dc_, width, height);
      owned_ = true;
      if (bitmap_) previous_ = memory_.SelectObject(bitmap_);
      return;
    }
    memory_.FillSolidRect(0, 0, width, height, 0);  // every byte 0: transparent
  }
  ~OffScreen() {
    if (bitmap_) memory_.SelectObject(previous_);
    if (owned_) devedu::DeleteObject(bitmap_);
    memory_.DeleteDC();
    devedu::ReleaseDC(window_, window_dc_);
  }
  OffScreen(const OffScreen&) = delete;
  OffScreen& operator=(const OffScreen&) = delete;

  CDC& dc() { return memory_; }
  bool ready() const { return bitmap_ != nullptr; }
  // A new bitmap leaves with the caller, who then owns it.
  HBITMAP Release() {
    memory_.SelectObject(previous_);
    owned_ = false;
    return std::exchange(bitmap_, nullptr);
  }

 private:
  explicit OffScreen(HWND window) : window_(window), window_dc_(devedu::GetDC(window)) {
    memory_.CreateCompatibleDC(nullptr);
  }

  HWND window_;
  HDC window_dc_;
  CDC memory_;
  HBITMAP bitmap_ = nullptr;
  bool owned_ = false;
  HBITMAP previous_ = nullptr;
};

}  // namespace

void CTQLayeredWindow::SetBackgroundImage(const char* path) {
  m_strBKImage = path ? path : "";
  RedrawWithNewBackground();
}

void CTQLayeredWindow::SetBackgroundForAddedClient(const char* path) {
  m_strAddedClientBKImage = path ? path : "";
  RedrawWithNewBackground();
}

void CTQLayeredWindow::RedrawWithNewBackground() {
  RECT rect;
  if (!devedu::GetWindowRect(m_hWnd, &rect) || rect.IsRectEmpty() || !ReLoadBK()) return;
  Draw(rect.Width(), rect.Height());
  UpdateLayeredWindow(rect.left, rect.top);
}

void CTQLayeredWindow::OnSize(UINT type, int cx, int cy) {
  CFrameWnd::OnSize(type, cx, cy);
  if (m_strBKImage.IsEmpty() || !ReLoadBK()) return;
  Draw(cx, cy);
  RECT rect;
  GetWindowRect(&rect);
  UpdateLayeredWindow(rect.left, rect.top);
}

BOOL CTQLayeredWindow::ReLoadBK() {
  return devedu::skin::ReportingFrameworkExceptions<BOOL>(
      [this]() -> BOOL {
        RECT rect;
        GetWindowRect(&rect);
        CTQNinePatch* patches[2] = {
            CTQNinePatch::LoadNinePatchFromFile(m_strBKImage),
            m_strAddedClientBKImage.IsEmpty()
                ? nullptr
                : CTQNinePatch::LoadNinePatchFromFile(m_strAddedClientBKImage)};
        const bool loaded = patches[0] != nullptr;
        if (loaded) {
          if (HBITMAP bitmap = GetBKBitmap(patches, CRect(0, 0, rect.Width(), rect.Height()))) {
            m_imgBK.Destroy();
            m_imgBK.Attach(bitmap);
            m_imgBK.SetHasAlphaChannel(true);
          }
        }
        delete patches[0];
        delete patches[1];
        return loaded;
      },
      FALSE);
}

HBITMAP CTQLayeredWindow::GetBKBitmap(CTQNinePatch* const patches[2], const CRect& rc) {
  OffScreen canvas(m_hWnd, rc.Width(), rc.Height());
  if (!canvas.ready()) return nullptr;
  DrawClientAreas(patches, rc, &canvas.dc());
  return canvas.Release();
}

void CTQLayeredWindow::DrawClientAreas(CTQNinePatch* const patches[2], const CRect& rc, CDC* pDC) {
  patches[0]->Draw(pDC, m_vClientAreas.empty() ? rc : m_vClientAreas.front());
  CTQNinePatch* added = patches[1] ? patches[1] : patches[0];
  for (std::size_t i = 1; i < m_vClientAreas.size(); ++i) {
    CRect clip;
    if (clip.IntersectRect(m_vClientAreas[i], rc)) added->Draw(pDC, clip);
  }
}

void CTQLayeredWindow::Draw(int cx, int cy) {
  CRect rc(0, 0, cx, cy);
  if (cx == 0 && cy == 0) {
    RECT window;
    GetWindowRect(&window);
    rc = CRect(0, 0, window.Width(), window.Height());
  }
  if (m_vLayers.empty()) AddLayer(0, 0, rc.Width(), rc.Height());
  if (m_vLayers.empty()) return;  // no layer can be made yet
  ATL::CImage& top = m_vLayers.back();
  HDC dc = top.GetDC();
  {
    Gdiplus::Graphics graphics(dc);
    SafeDraw(graphics, rc);
  }
  top.ReleaseDC();
}

namespace {

// What a C++ exception is called among the exception codes the crash
// report knows, as the platform raises it.
constexpr DWORD kCppExceptionCode = 0xE06D7363;

// A C++ exception that left the client's drawing goes to the crash report
// like a fault, without a stack: it was unwound on the way here.
void ReportCppException() {
  EXCEPTION_RECORD record{kCppExceptionCode, nullptr};
  CONTEXT context{};
  EXCEPTION_POINTERS pointers{&record, &context};
  TQ_UT_ShowExceptionMessageFromUnhandledException(&pointers);
}

}  // namespace

// A fault in the client's drawing ends it in the crash guard; an exception
// ends it inside the guard too, so it never unwinds through the guard.
void CTQLayeredWindow::SafeDraw(Gdiplus::Graphics& g, const CRect& rc) {
  devedu::RunGuarded(
      [&] {
        try {
          OnDraw(g, rc);
        } catch (CException* exception) {
          exception->ReportError();
          exception->Delete();
        } catch (...) {
          ReportCppException();
        }
      },
      TQ_UT_ShowExceptionMessageFromUnhandledException);
}

void CTQLayeredWindow::OnDraw(Gdiplus::Graphics&, const CRect&) {}

void CTQLayeredWindow::InvalideLayer() {
  m_vLayers.clear();
  m_vLayerPos.clear();
  Draw(0, 0);
  RECT rect;
  GetWindowRect(&rect);
  UpdateLayeredWindow(rect.left, rect.top);
}

void CTQLayeredWindow::UpdateLayeredWindow(int x, int y) {
  const int width = m_imgBK.GetWidth();
  const int height = m_imgBK.GetHeight();
  OffScreen canvas(m_hWnd, width, height, composition_);
  if (!canvas.ready()) return;
  const HDC memory = canvas.dc().GetSafeHdc();
  m_imgBK.AlphaBlend(memory, 0, 0);
  for (std::size_t i = 0; i < m_vLayers.size() && i < m_vLayerPos.size(); ++i)
    m_vLayers[i].AlphaBlend(memory, m_vLayerPos[i].x, m_vLayerPos[i].y);
  const HDC window_dc = devedu::GetDC(m_hWnd);
  const POINT destination(x, y);
  const CSize size(width, height);
  const POINT source(0, 0);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  devedu::UpdateLayeredWindow(m_hWnd, window_dc, &destination, &size, memory, &source, 0, &blend,
                              ULW_ALPHA);
  devedu::ReleaseDC(m_hWnd, window_dc);
}
