// Demo section: a sample skin drawn into a rectangle and written as a PNG,
// and a layered window composed from that skin and two drawing layers.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "devedu/layered_window.h"
#include "devedu/present.h"
#include "tools/command.h"
#include "tools/sample_skins.h"
#include "tools/skin_file.h"

namespace devedu::tool {
namespace {

// Fills `rect` of a 32-bit image with a premultiplied 0xAARRGGBB colour.
void Fill(ATL::CImage& image, const CRect& rect, std::uint32_t colour) {
  // Rows run from top to bottom - 1 and columns from left to right - 1, so CRect(0, 0, 60, 30)
  // covers 60 x 30 pixels. Each pixel gets the colour's four bytes as they lie in memory.
  for (LONG y = rect.top; y < rect.bottom; ++y) {
    for (LONG x = rect.left; x < rect.right; ++x)
      std::memcpy(image.GetPixelAddress(x, y), &colour, sizeof colour);
  }
}

// A panel whose first layer carries a title bar and whose second a badge.
class DemoPanel : public CTQLayeredWindow {
 public:
  // The new layer is filled only when AddLayer returns an index. The window is then recomposed at
  // its current screen position, so its place does not change.
  void AddBadge() {
    const int badge = AddLayer(150, 60, 60, 30);
    if (badge >= 0) Fill(TopLayer(), CRect(0, 0, 60, 30), 0xC0A02000);  // 75 % orange
    RECT rect;
    GetWindowRect(&rect);
    UpdateLayeredWindow(rect.left, rect.top);
  }

 protected:
  // The title bar is 8 pixels in from the left, right and top edges and 16 pixels high. For an rc
  // 240 wide, that is x 8 to 232 and y 8 to 24.
  void OnDraw(Gdiplus::Graphics&, const CRect& rc) override {
    Fill(TopLayer(), CRect(8, 8, rc.Width() - 8, 24), 0x80206040);  // 50 % green
  }
};

// Copies an embedded sample into `folder` under its own name, because the skin functions load from
// a path. The temporary stream closes the file before the path is returned.
std::string WriteSample(const std::string& folder, const char* name) {
  const SampleFile* sample = FindSampleSkin(name);
  if (!sample) throw Failure(std::string("the sample skin ") + name + " is missing");
  const std::string path = folder + "/" + name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(sample->data),
             static_cast<std::streamsize>(sample->size));
  return path;
}

void ShowSkins(const std::string& folder, std::ostream& out) {
  const std::string skin_path = WriteSample(folder, "panel.png");
  std::unique_ptr<CTQNinePatch> skin = LoadSkin(skin_path, "panel.png");
  ATL::CImage canvas;
  // 240 x 120 at 32 bits per pixel: the size of the panel's window rectangle below, so both
  // pictures show the skin at one size.
  canvas.Create(240, 120, 32);
  CDC dc;
  // dc borrows the image's DC while the skin is drawn, and lets go of it before ReleaseDC, which
  // pairs with GetDC.
  dc.Attach(canvas.GetDC());
  skin->Draw(&dc, CRect(0, 0, 240, 120));
  dc.Detach();
  canvas.ReleaseDC();
  WriteImage(canvas, folder + "/panel-240x120.png", out);
  out << "nine-patch panel.png drawn into 240 x 120: panel-240x120.png\n";

  CFrameWnd frame;
  DemoPanel panel;
  // The mode is set before CreateEx. The frame move at the end shows its follow behaviour.
  panel.SetLayerWindowMode(CTQLayeredWindow::kDragSnapFollow);
  if (!frame.Create(nullptr, "demo frame", WS_VISIBLE, RECT(0, 0, 640, 480)) ||
      !panel.CreateEx(0, nullptr, "demo panel", WS_VISIBLE, RECT(100, 100, 340, 220), &frame, 0))
    throw Failure("cannot create the demo windows");
  panel.SetBackgroundImage(skin_path.c_str());
  // Comes after SetBackgroundImage, so the badge's recomposition already includes the skin.
  panel.AddBadge();
  LayeredPicture picture;
  if (!GetLayeredWindowPicture(panel.m_hWnd, &picture))
    throw Failure("the layered window has no picture");
  ATL::CImage composed;
  StraightAlphaImage(picture, &composed);
  WriteImage(composed, folder + "/layered-window.png", out);
  out << "layered window " << picture.width << " x " << picture.height << ": background and "
      << panel.GetLayerCount() << " layers composed into layered-window.png\n";
  // SWP_NOSIZE keeps the frame at 640 x 480 and SWP_NOZORDER keeps its stacking. Moving from (0,
  // 0) to (30, 20) is the +30, +20 that is printed.
  frame.SetWindowPos(nullptr, 30, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  RECT rect;
  panel.GetWindowRect(&rect);
  out << "frame moved by (+30, +20): the window followed to (" << rect.left << ", " << rect.top
      << ")\n";
}

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(DemoSection, (devedu::tool::DemoSection{80, "Skins and layered windows",
                                                             devedu::tool::ShowSkins}))
