#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "devedu/host.h"
#include "devedu/layered_window.h"
#include "devedu/present.h"
#include "framework/debug/test_faults.h"
#include "framework/testing/test_support.h"

namespace {

using Mode = CTQLayeredWindow::LayeredWindowMode;

constexpr std::uint32_t kRed = 0xFFFF0000;  // opaque, as 0xAARRGGBB
constexpr std::uint32_t kBlue = 0xFF0000FF;

// Writes a plain nine-patch skin of one opaque colour: a 4 x 4 inner image
// whose stretch markers cover it all, so it tiles over any rectangle.
std::string WriteSolidSkin(const devedu::testing::ScratchFolder& folder, const std::string& name,
                           std::uint32_t colour) {
  ATL::CImage img;
  img.Create(6, 6, 32);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool inner = x > 0 && x < 5 && y > 0 && y < 5;
      const bool marker = (y == 0 && x > 0 && x < 5) || (x == 0 && y > 0 && y < 5);
      const std::uint32_t pixel = inner ? colour : marker ? 0xFF000000u : 0u;
      std::memcpy(img.GetPixelAddress(x, y), &pixel, 4);
    }
  }
  const std::string path = folder / name;
  img.Save(path.c_str());
  return path;
}

// The panel under test: paints its top layer with half-transparent green
// over `paint`, or fails as asked: a fault, a C++ exception or a framework
// exception.
class Panel : public CTQLayeredWindow {
 public:
  using CTQLayeredWindow::CalcLayeredWindow;
  using CTQLayeredWindow::m_eMode;
  using CTQLayeredWindow::m_imgBK;
  using CTQLayeredWindow::m_vLayerPos;
  using CTQLayeredWindow::PushClientArea;
  using CTQLayeredWindow::UpdateLayeredWindow;

  CRect paint;
  enum class Failure { kNone, kFault, kException, kFrameworkException };
  Failure fail = Failure::kNone;
  int draws = 0;

 protected:
  void OnDraw(Gdiplus::Graphics& g, const CRect&) override {
    ++draws;
    if (fail == Failure::kFault) devedu::testing::WriteThroughNull();
    if (fail == Failure::kException) throw std::runtime_error("drawing failed");
    if (fail == Failure::kFrameworkException) throw new CUserException;
    cairo_t* cr = g.GetCairo();
    cairo_set_source_rgba(cr, 0, 1, 0, 0.5);
    cairo_rectangle(cr, paint.left, paint.top, paint.Width(), paint.Height());
    cairo_fill(cr);
  }
};

class LayeredWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(frame_.Create(nullptr, "frame", WS_VISIBLE, RECT(100, 100, 500, 400)));
  }

  // A layered window owned by the frame at `rect` in the given mode.
  std::unique_ptr<Panel> MakePanel(RECT rect, Mode mode = Mode::kDragSnapFollow,
                                   CWnd* owner = nullptr) {
    auto panel = std::make_unique<Panel>();
    panel->SetLayerWindowMode(mode);
    EXPECT_TRUE(panel->CreateEx(0, nullptr, "panel", WS_VISIBLE | 0x00C00000, rect,
                                owner ? owner : &frame_, 0));
    return panel;
  }

  static RECT RectOf(const CWnd& window) {
    RECT rect;
    window.GetWindowRect(&rect);
    return rect;
  }

  // A left-button drag by (dx, dy) that starts inside the window.
  static void Drag(Panel& panel, int dx, int dy) {
    const RECT start = RectOf(panel);
    const POINT from(start.left + 2, start.top + 2);
    devedu::DeliverMouseInput(WM_LBUTTONDOWN, from, MK_LBUTTON);
    devedu::DeliverMouseInput(WM_MOUSEMOVE, POINT(from.x + dx, from.y + dy), MK_LBUTTON);
    devedu::DeliverMouseInput(WM_LBUTTONUP, POINT(from.x + dx, from.y + dy), 0);
  }

  static std::uint32_t PictureAt(HWND window, int x, int y) {
    devedu::LayeredPicture picture;
    if (!devedu::GetLayeredWindowPicture(window, &picture)) return 0xDEADBEEF;
    return picture.pixels[static_cast<size_t>(y * picture.width + x)];
  }

  devedu::testing::ScratchFolder folder_;
  CFrameWnd frame_;
};

TEST_F(LayeredWindowTest, CreationMakesALayeredPopupAndRegistersIt) {
  auto panel = MakePanel(RECT(150, 150, 190, 180), Mode::kDragOnly);
  EXPECT_EQ(panel->GetStyle() & 0x00CF0000, 0u);
  EXPECT_NE(panel->GetStyle() & WS_POPUP, 0u);
  EXPECT_NE(panel->GetExStyle() & WS_EX_LAYERED, 0u);
  EXPECT_EQ(CTQLayeredWindow::m_mFrmToLayered[frame_.m_hWnd], std::vector<HWND>{panel->m_hWnd});
  EXPECT_EQ(CTQLayeredWindow::m_mFrmToLayeredType[frame_.m_hWnd],
            std::vector<Mode>{Mode::kDragOnly});
  EXPECT_EQ(CTQLayeredWindow::m_mFrmToRect[frame_.m_hWnd], CRect(100, 100, 500, 400));
}

TEST_F(LayeredWindowTest, TheHookLivesWhileAnyLayeredWindowDoes) {
  auto first = MakePanel(RECT(150, 150, 190, 180));
  auto second = MakePanel(RECT(200, 150, 240, 180), Mode::kDragSnapCentre);
  auto third = MakePanel(RECT(250, 150, 290, 180), Mode::kDragOnly);
  EXPECT_EQ(CTQLayeredWindow::m_lLayeredCnt, 3);
  ASSERT_NE(CTQLayeredWindow::m_hHook, nullptr);
  second->DestroyWindow();
  EXPECT_EQ(CTQLayeredWindow::m_mFrmToLayered[frame_.m_hWnd],
            (std::vector<HWND>{first->m_hWnd, third->m_hWnd}));
  EXPECT_EQ(CTQLayeredWindow::m_mFrmToLayeredType[frame_.m_hWnd],
            (std::vector<Mode>{Mode::kDragSnapFollow, Mode::kDragOnly}));
  first->DestroyWindow();
  EXPECT_NE(CTQLayeredWindow::m_hHook, nullptr);
  third.reset();  // the destructor destroys the window
  EXPECT_EQ(CTQLayeredWindow::m_lLayeredCnt, 0);
  EXPECT_EQ(CTQLayeredWindow::m_hHook, nullptr);
  EXPECT_TRUE(CTQLayeredWindow::m_mFrmToLayered[frame_.m_hWnd].empty());
}

TEST_F(LayeredWindowTest, OnlyDraggingModesTakeTheMouse) {
  auto fixed = MakePanel(RECT(150, 150, 190, 180), Mode::kFollowOnly);
  Drag(*fixed, 40, 30);
  EXPECT_EQ(RectOf(*fixed), RECT(150, 150, 190, 180));
  EXPECT_EQ(devedu::GetCapture(), nullptr);

  auto free = MakePanel(RECT(250, 250, 290, 280), Mode::kDragOnly);
  devedu::DeliverMouseInput(WM_LBUTTONDOWN, POINT(252, 252), MK_LBUTTON);
  EXPECT_EQ(devedu::GetCapture(), free->m_hWnd);
  // Free dragging ignores the frame's edges.
  devedu::DeliverMouseInput(WM_MOUSEMOVE, POINT(252 - 148, 252 - 148), MK_LBUTTON);
  devedu::DeliverMouseInput(WM_LBUTTONUP, POINT(104, 104), 0);
  EXPECT_EQ(RectOf(*free), RECT(102, 102, 142, 132));
  EXPECT_EQ(devedu::GetCapture(), nullptr);
}

TEST_F(LayeredWindowTest, ADragSnapsWithinTenPixelsOfAClientEdge) {
  // The frame's client area is the frame: (100, 100) - (500, 400).
  struct Case {
    int dx, dy;
    RECT expected;
  };
  const Case cases[] = {
      {-41, 0, RECT(100, 150, 140, 180)},  // 9 pixels from the left edge
      {-40, 0, RECT(110, 150, 150, 180)},  // 10 pixels: stays
      {0, -41, RECT(150, 100, 190, 130)},  // top
      {301, 0, RECT(460, 150, 500, 180)},  // 9 from the right edge
      {300, 0, RECT(450, 150, 490, 180)},     {0, 211, RECT(150, 370, 190, 400)},  // bottom
      {-500, -500, RECT(100, 100, 140, 130)},  // outside: pulled back
  };
  for (const Case& c : cases) {
    auto panel = MakePanel(RECT(150, 150, 190, 180));
    Drag(*panel, c.dx, c.dy);
    EXPECT_EQ(RectOf(*panel), c.expected) << c.dx << "," << c.dy;
  }
}

TEST_F(LayeredWindowTest, CentringModeCentresAlongTheSnappedEdge) {
  auto panel = MakePanel(RECT(150, 150, 190, 180), Mode::kDragSnapCentre);
  RECT left(105, 200, 145, 230);
  panel->CalcLayeredWindow(&left);
  EXPECT_EQ(left, RECT(100, 235, 140, 265));  // 100 + (300 - 30) / 2
  RECT top(200, 95, 241, 125);
  panel->CalcLayeredWindow(&top);
  EXPECT_EQ(top, RECT(279, 100, 320, 130));  // 100 + (400 - 41) / 2, truncated
  RECT inside(200, 200, 240, 230);
  panel->CalcLayeredWindow(&inside);
  EXPECT_EQ(inside, RECT(200, 200, 240, 230));
}

// A rectangle wider than int holds keeps its width through the snaps, its
// far edges stopping at the ends of int; its width once wrapped to -1.
TEST_F(LayeredWindowTest, SnappingARectangleAsWideAsIntKeepsItsEdgesInRange) {
  auto panel = MakePanel(RECT(150, 150, 190, 180));
  RECT wide(INT32_MIN, 150, INT32_MAX, 180);
  panel->CalcLayeredWindow(&wide);
  EXPECT_EQ(wide, RECT(INT32_MIN, 150, 500, 180));
  RECT far(INT32_MAX - 20, INT32_MAX - 20, INT32_MAX, INT32_MAX);
  panel->CalcLayeredWindow(&far);
  EXPECT_EQ(far, RECT(480, 380, 500, 400));
}

TEST_F(LayeredWindowTest, FollowersMoveWithTheirFrame) {
  auto follower = MakePanel(RECT(150, 150, 190, 180));
  auto free = MakePanel(RECT(250, 150, 290, 180), Mode::kDragOnly);
  auto fixed = MakePanel(RECT(350, 150, 390, 180), Mode::kFollowOnly);
  frame_.SetWindowPos(nullptr, 130, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(RectOf(*follower), RECT(180, 170, 220, 200));
  EXPECT_EQ(RectOf(*free), RECT(250, 150, 290, 180));
  EXPECT_EQ(RectOf(*fixed), RECT(380, 170, 420, 200));
  EXPECT_EQ(CTQLayeredWindow::m_mFrmToRect[frame_.m_hWnd], CRect(130, 120, 530, 420));
  // A second move goes from where the frame was recorded last.
  frame_.SetWindowPos(nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(RectOf(*follower), RECT(150, 150, 190, 180));
}

TEST_F(LayeredWindowTest, AWindowWithoutAFrameNeitherSnapsNorFollows) {
  auto orphan = std::make_unique<Panel>();
  orphan->SetLayerWindowMode(Mode::kDragSnapFollow);
  ASSERT_TRUE(
      orphan->CreateEx(0, nullptr, "orphan", WS_VISIBLE, RECT(600, 600, 640, 630), nullptr, 0));
  EXPECT_EQ(CTQLayeredWindow::m_mFrmToLayered[nullptr], std::vector<HWND>{orphan->m_hWnd});
  Drag(*orphan, -5, -7);
  EXPECT_EQ(RectOf(*orphan), RECT(595, 593, 635, 623));
  orphan.reset();
  EXPECT_TRUE(CTQLayeredWindow::m_mFrmToLayered[nullptr].empty());
}

TEST_F(LayeredWindowTest, ThePictureIsTheBackgroundUnderTheLayers) {
  const std::string red = WriteSolidSkin(folder_, "red.png", kRed);
  auto panel = MakePanel(RECT(150, 150, 190, 180));
  panel->paint = CRect(0, 0, 10, 10);
  panel->SetBackgroundImage(red.c_str());
  ASSERT_EQ(panel->GetLayerCount(), 1);
  // AddLayer with no size takes the background's, placed where asked.
  EXPECT_EQ(panel->AddLayer(5, 5, 0, 0), 1);
  EXPECT_EQ(panel->TopLayer().GetWidth(), 40);
  EXPECT_EQ(panel->TopLayer().GetHeight(), 30);
  EXPECT_EQ(panel->m_vLayerPos.back(), CPoint(5, 5));
  panel->paint = CRect(0, 0, 4, 4);
  panel->InvalideLayer();  // one layer again, painted afresh
  ASSERT_EQ(panel->GetLayerCount(), 1);
  // Half-transparent green over opaque red: red keeps (255 - 128) / 255.
  const std::uint32_t over_red = 0xFF000000u | (127u << 16) | (0x80u << 8);
  EXPECT_EQ(PictureAt(panel->m_hWnd, 0, 0), over_red);
  EXPECT_EQ(PictureAt(panel->m_hWnd, 3, 3), over_red);
  EXPECT_EQ(PictureAt(panel->m_hWnd, 4, 4), kRed);
  EXPECT_EQ(PictureAt(panel->m_hWnd, 39, 29), kRed);
  EXPECT_EQ(RectOf(*panel), RECT(150, 150, 190, 180));
}

TEST_F(LayeredWindowTest, ClientAreasTakeTheAddedClientSkin) {
  const std::string red = WriteSolidSkin(folder_, "red.png", kRed);
  const std::string blue = WriteSolidSkin(folder_, "blue.png", kBlue);
  auto panel = MakePanel(RECT(150, 150, 210, 180));
  panel->PushClientArea(CRect(0, 0, 20, 30));
  panel->SetBackgroundImage(red.c_str());
  const auto background = [&panel](int x, int y) {
    std::uint32_t pixel;
    std::memcpy(&pixel, panel->m_imgBK.GetPixelAddress(x, y), 4);
    return pixel;
  };
  EXPECT_EQ(background(0, 0), kRed);
  EXPECT_EQ(background(19, 29), kRed);
  EXPECT_EQ(background(20, 0), 0u);  // outside every area: transparent
  panel->PushClientArea(CRect(25, 0, 40, 10));
  panel->PushClientArea(CRect(50, 20, 90, 90));  // cut to the window
  panel->SetBackgroundForAddedClient(blue.c_str());
  EXPECT_EQ(background(0, 0), kRed);
  EXPECT_EQ(background(25, 0), kBlue);
  EXPECT_EQ(background(39, 9), kBlue);
  EXPECT_EQ(background(59, 29), kBlue);
  EXPECT_EQ(background(45, 15), 0u);
}

TEST_F(LayeredWindowTest, EachRefreshComposesFromNothing) {
  const std::string red = WriteSolidSkin(folder_, "red.png", kRed);
  auto panel = MakePanel(RECT(150, 150, 190, 180));
  panel->PushClientArea(CRect(0, 0, 20, 30));  // the right half stays clear
  panel->paint = CRect(30, 0, 40, 10);
  panel->SetBackgroundImage(red.c_str());
  EXPECT_EQ(PictureAt(panel->m_hWnd, 35, 5), 0x80008000u);
  panel->RemoveLayer();
  panel->UpdateLayeredWindow(150, 150);
  EXPECT_EQ(PictureAt(panel->m_hWnd, 35, 5), 0u);
  EXPECT_EQ(PictureAt(panel->m_hWnd, 5, 5), kRed);
}

TEST_F(LayeredWindowTest, ABackgroundThatDoesNotLoadKeepsTheOldOne) {
  const std::string red = WriteSolidSkin(folder_, "red.png", kRed);
  auto panel = MakePanel(RECT(150, 150, 190, 180));
  panel->SetBackgroundImage(red.c_str());
  const int draws = panel->draws;
  panel->SetBackgroundImage((folder_ / "missing.png").c_str());
  EXPECT_EQ(panel->draws, draws);
  EXPECT_EQ(panel->m_imgBK.GetWidth(), 40);
  EXPECT_EQ(PictureAt(panel->m_hWnd, 20, 20), kRed);
}

TEST_F(LayeredWindowTest, NoLayerBeforeABackgroundMeansNoDrawing) {
  auto panel = MakePanel(RECT(150, 150, 190, 180));
  EXPECT_EQ(panel->AddLayer(0, 0, 10, 10), -1);
  panel->InvalideLayer();
  EXPECT_EQ(panel->draws, 0);
  EXPECT_TRUE(panel->TopLayer().IsNull());
  panel->RemoveLayer();
  EXPECT_EQ(panel->GetLayerCount(), 0);
}

// Each failure of the client's drawing is reported once and ends only that
// drawing; the fault last shows the guard still works after exceptions.
TEST_F(LayeredWindowTest, AFailingDrawingIsReportedAndTheWindowGoesOn) {
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder_.path());
  int boxes = 0;
  auto titled = devedu::SetTitledMessageBoxHandler([&boxes](std::string_view, std::string_view) {
    ++boxes;
    return devedu::IDOK;
  });
  auto plain = devedu::SetMessageBoxHandler([&boxes](std::string_view) {
    ++boxes;
    return devedu::IDOK;
  });
  const std::string red = WriteSolidSkin(folder_, "red.png", kRed);
  auto panel = MakePanel(RECT(150, 150, 190, 180));
  panel->SetBackgroundImage(red.c_str());
  panel->paint = CRect(0, 0, 1, 1);
  for (Panel::Failure failure :
       {Panel::Failure::kException, Panel::Failure::kFrameworkException, Panel::Failure::kFault}) {
    boxes = 0;
    panel->fail = failure;
    panel->InvalideLayer();  // drops the layers: a failed drawing leaves its layer clear
    EXPECT_EQ(boxes, 1) << static_cast<int>(failure);
    EXPECT_EQ(PictureAt(panel->m_hWnd, 0, 0), kRed) << static_cast<int>(failure);
    panel->fail = Panel::Failure::kNone;
    panel->InvalideLayer();
    EXPECT_NE(PictureAt(panel->m_hWnd, 0, 0), kRed) << static_cast<int>(failure);
  }
  devedu::SetMessageBoxHandler(std::move(plain));
  devedu::SetTitledMessageBoxHandler(std::move(titled));
  std::filesystem::current_path(previous);
}

TEST(LayerImageTest, ACopyTakesTheBitmapOver) {
  CLayerImage first;
  ASSERT_TRUE(first.Create(3, 2, 32));
  first.SetHasAlphaChannel(true);
  const HBITMAP bitmap = first;
  std::vector<CLayerImage> layers;
  layers.push_back(first);
  layers.emplace_back();  // the vector grows: the first layer moves
  EXPECT_TRUE(first.IsNull());
  EXPECT_EQ(static_cast<HBITMAP>(layers.front()), bitmap);
  EXPECT_TRUE(layers.front().HasAlphaChannel());
}

// A client's composition: the sample button skin behind a 64 x 40 window
// and a 20 x 10 layer at (8, 8) in a premultiplied half-transparent blue.
// The reference is skin/testdata/layered_window_button.png, drawn by
// scripts/make-reference-pictures from the skin file without devedu's code;
// its bytes are the picture's (blue, green, red, alpha), loaded as they are.
// Any change of the composed picture shows as a difference from it; the
// corners and the layer are also checked here from the skin and the rule.
TEST_F(LayeredWindowTest, TheComposedPictureMatchesItsReference) {
  constexpr int kWidth = 64, kHeight = 40;
  constexpr std::uint32_t kLayerColour = 0x80103080;  // 0xAARRGGBB
  const CRect layer_area(8, 8, 28, 18);
  const std::string skin_path = DEVEDU_SOURCE_DIR "/tools/samples/skins/button.bmp";
  const std::string reference_path = DEVEDU_SOURCE_DIR "/skin/testdata/layered_window_button.png";

  auto panel = MakePanel(RECT(150, 150, 150 + kWidth, 150 + kHeight));
  panel->SetBackgroundImage(skin_path.c_str());
  devedu::LayeredPicture background, picture;
  ASSERT_TRUE(devedu::GetLayeredWindowPicture(panel->m_hWnd, &background));
  ASSERT_EQ(
      panel->AddLayer(layer_area.left, layer_area.top, layer_area.Width(), layer_area.Height()), 1);
  for (int y = 0; y < layer_area.Height(); ++y) {
    for (int x = 0; x < layer_area.Width(); ++x) {
      std::memcpy(panel->TopLayer().GetPixelAddress(x, y), &kLayerColour, 4);
    }
  }
  panel->UpdateLayeredWindow(150, 150);
  ASSERT_TRUE(devedu::GetLayeredWindowPicture(panel->m_hWnd, &picture));
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);
  ASSERT_EQ(background.pixels.size(), picture.pixels.size());
  const auto at = [](const devedu::LayeredPicture& p, int x, int y) {
    return p.pixels[static_cast<size_t>(y * p.width + x)];
  };

  // The skin's 6 x 6 corners (inside its marker border) land unscaled and
  // opaque in the window's corners.
  ATL::CImage skin;
  ASSERT_EQ(skin.Load(skin_path.c_str()), S_OK);
  ASSERT_EQ(skin.GetBPP(), 24);
  constexpr int kCorner = 6;
  for (const bool right : {false, true}) {
    for (const bool bottom : {false, true}) {
      const int skin_x = right ? skin.GetWidth() - 1 - kCorner : 1;
      const int skin_y = bottom ? skin.GetHeight() - 1 - kCorner : 1;
      const int window_x = right ? kWidth - kCorner : 0;
      const int window_y = bottom ? kHeight - kCorner : 0;
      for (int y = 0; y < kCorner; ++y) {
        for (int x = 0; x < kCorner; ++x) {
          std::uint32_t bgr = 0;
          std::memcpy(&bgr, skin.GetPixelAddress(skin_x + x, skin_y + y), 3);
          ASSERT_EQ(at(picture, window_x + x, window_y + y), 0xFF000000u | bgr)
              << window_x + x << "," << window_y + y;
        }
      }
    }
  }

  // The layer's area is its colour over the background, channel by channel
  // with the source-over rule; everywhere else the background stays.
  const auto over = [](std::uint32_t source, std::uint32_t dest) {
    const std::uint32_t inverse = 255 - (source >> 24);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const std::uint32_t s = source >> shift & 0xFF, d = dest >> shift & 0xFF;
      out |= (s + (d * inverse + 127) / 255) << shift;
    }
    return out;
  };
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const bool layered = x >= layer_area.left && x < layer_area.right && y >= layer_area.top &&
                           y < layer_area.bottom;
      ASSERT_EQ(at(picture, x, y),
                layered ? over(kLayerColour, at(background, x, y)) : at(background, x, y))
          << x << "," << y;
    }
  }

  ATL::CImage reference;
  ASSERT_EQ(reference.Load(reference_path.c_str()), S_OK) << reference_path;
  ASSERT_EQ(reference.GetBPP(), 32);
  ASSERT_EQ(reference.GetWidth(), kWidth);
  ASSERT_EQ(reference.GetHeight(), kHeight);
  int differences = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      std::uint32_t expected;
      std::memcpy(&expected, reference.GetPixelAddress(x, y), 4);
      if (at(picture, x, y) != expected && differences++ == 0) {
        ADD_FAILURE() << "first difference at " << x << "," << y << ": " << std::hex
                      << at(picture, x, y) << " instead of " << expected;
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

}  // namespace
