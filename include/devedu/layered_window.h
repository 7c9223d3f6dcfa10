// Skinned floating panels: borderless popup windows with per-pixel alpha,
// composed off-screen from a nine-patch background and a stack of drawing
// layers. They can be dragged with the left button, snap to the client
// area of their owner frame and follow the frame when it moves.
//
// All layered windows of a process belong to the thread that created the
// first one: the shared bookkeeping is not locked.
#ifndef DEVEDU_LAYERED_WINDOW_H_
#define DEVEDU_LAYERED_WINDOW_H_

#include <map>
#include <vector>

#include "devedu/cstring.h"
#include "devedu/cwnd.h"
#include "devedu/export.h"
#include "devedu/gdi.h"
#include "devedu/graphics.h"
#include "devedu/image.h"
#include "devedu/skin.h"

// A drawing layer: an image whose copy takes over the source's bitmap and
// fields, so layers move in and out of vectors keeping their pixels.
class DEVEDU_API CLayerImage : public ATL::CImage {
 public:
  CLayerImage() = default;
  CLayerImage(const CLayerImage& source);
  CLayerImage& operator=(const CLayerImage& source);
  ~CLayerImage() = default;

 private:
  void TakeOver(const CLayerImage& source);
};

class DEVEDU_API CTQLayeredWindow : public CFrameWnd {
 public:
  // What the mouse may do with the window and how it stays with its frame.
  enum LayeredWindowMode : int {
    kFollowOnly = 1,      // no drag, no snap; follows the frame
    kDragOnly = 2,        // drags; neither snaps nor follows
    kDragSnapFollow = 3,  // drags, snaps, follows (any other value too)
    kDragSnapCentre = 4,  // as 3, centred along the edge it snapped to
  };

  CTQLayeredWindow();
  ~CTQLayeredWindow() override;

  void SetLayerWindowMode(LayeredWindowMode mode);
  void SetBackgroundImage(const char* path);
  void SetBackgroundForAddedClient(const char* path);
  // Adds a transparent layer of cx x cy (0: the background's width or
  // height) placed at (x, y); the layer count minus 1.
  int AddLayer(int x, int y, int cx, int cy);
  void RemoveLayer();
  // The last layer; an empty image when there is none.
  ATL::CImage& TopLayer();
  int GetLayerCount() const;
  // Drops every layer, draws afresh and shows the result.
  void InvalideLayer();

  const AFX_MSGMAP* GetMessageMap() const override;
  static const AFX_MSGMAP* GetThisMessageMap();
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override;

 protected:
  virtual BOOL ReLoadBK();
  // The client paints the top layer here.
  virtual void OnDraw(Gdiplus::Graphics& g, const CRect& rc);

  HBITMAP GetBKBitmap(CTQNinePatch* const patches[2], const CRect& rc);
  void UpdateLayeredWindow(int x, int y);
  void Draw(int cx, int cy);
  void SafeDraw(Gdiplus::Graphics& g, const CRect& rc);
  void CalcLayeredWindow(RECT* prc);
  void PushClientArea(const CRect& rc);
  void PopClientArea();
  void ResetClientArea();

  void OnSize(UINT type, int cx, int cy);
  LRESULT OnNcHitTest(CPoint point);
  void OnMoving(UINT side, RECT* prc);
  int OnMouseActivate(CWnd* top_level, UINT hit_test, UINT message);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  int OnCreate(LPCREATESTRUCTA create);
  void OnDestroy();
  void OnMove(int x, int y);

  CPoint m_ptLast;
  CString m_strBKImage;
  CString m_strAddedClientBKImage;
  ATL::CImage m_imgBK;
  std::vector<CLayerImage> m_vLayers;
  std::vector<CPoint> m_vLayerPos;
  std::vector<CRect> m_vClientAreas;
  LayeredWindowMode m_eMode = kFollowOnly;

 public:
  // Process-wide bookkeeping, on the thread of the first layered window.
  static long m_lLayeredCnt;
  static HHOOK m_hHook;
  static std::map<HWND, std::vector<HWND>> m_mFrmToLayered;
  static std::map<HWND, std::vector<LayeredWindowMode>> m_mFrmToLayeredType;
  static std::map<HWND, CRect> m_mFrmToRect;

 private:
  // Renders a background that changed and shows it, once there is a window.
  void RedrawWithNewBackground();
  void DrawClientAreas(CTQNinePatch* const patches[2], const CRect& rc, CDC* pDC);
  static LRESULT CallWndRetProc(int nCode, WPARAM wParam, LPARAM lParam);
  // The owner if there is one, else the parent; null when neither.
  HWND OwnerFrame() const;

  // What TopLayer() gives while there is no layer: an empty image.
  ATL::CImage no_layer_;
  // The picture being composed, kept from one refresh to the next so that
  // a refresh allocates nothing.
  ATL::CImage composition_;
};

#endif  // DEVEDU_LAYERED_WINDOW_H_
