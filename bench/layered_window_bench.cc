// One refresh of a layered window (tools/samples/skins/panel.png as the
// 800 x 600 background, three layers of 800 x 600, 400 x 300 and
// 200 x 100) composed off-screen and handed to the presenter, beside the
// floor under it: pixman OVER composites of the same four images. Printed
// last: the share of one core that 60 refreshes a second take (target at
// most 25 %), and the ratio to the composites.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/comparison.h"
#include "devedu/cwnd.h"
#include "devedu/layered_window.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
struct LayerPlace {
  int x, y, cx, cy;
};
constexpr LayerPlace kLayers[] = {{0, 0, 800, 600}, {200, 150, 400, 300}, {580, 480, 200, 100}};

// The window under test, refreshed as its owner would after drawing.
class Panel : public CTQLayeredWindow {
 public:
  void Refresh() { UpdateLayeredWindow(100, 100); }
  // Each layer gets a half-transparent band over its upper half.
  void FillLayers() {
    for (const LayerPlace& place : kLayers) {
      if (AddLayer(place.x, place.y, place.cx, place.cy) < 0) return;
      ATL::CImage& layer = TopLayer();
      for (int y = 0; y < place.cy / 2; ++y) {
        auto* row = static_cast<std::uint32_t*>(layer.GetPixelAddress(0, y));
        for (int x = 0; x < place.cx; ++x) row[x] = 0x80204060;
      }
    }
  }
};

void BM_LayeredWindowRefresh(benchmark::State& state) {
  CFrameWnd frame;
  Panel panel;
  if (!frame.Create(nullptr, "frame", WS_VISIBLE, RECT(0, 0, 1200, 900)) ||
      !panel.CreateEx(0, nullptr, "panel", WS_VISIBLE, RECT(100, 100, 100 + kWidth, 100 + kHeight),
                      &frame, 0)) {
    state.SkipWithError("the windows could not be made");
    return;
  }
  panel.SetBackgroundImage(DEVEDU_SOURCE_DIR "/tools/samples/skins/panel.png");
  panel.RemoveLayer();  // the empty layer the first drawing added
  panel.FillLayers();
  if (panel.GetLayerCount() != 3) {
    state.SkipWithError("the background or the layers could not be made");
    return;
  }
  for (auto _ : state) {
    panel.Refresh();
    benchmark::ClobberMemory();
  }
}
DEVEDU_REPEATED_BENCHMARK(BM_LayeredWindowRefresh, 5)->Unit(benchmark::kMillisecond);

struct ImageDeleter {
  void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, ImageDeleter>;

// A premultiplied image of the given size filled with `colour`.
struct Pixels {
  Pixels(int width, int height, std::uint32_t colour)
      : data(static_cast<std::size_t>(width) * height, colour),
        image(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, data.data(), width * 4)) {}
  std::vector<std::uint32_t> data;
  PixmanImage image;
};

void BM_PixmanComposites(benchmark::State& state) {
  Pixels target(kWidth, kHeight, 0);
  Pixels background(kWidth, kHeight, 0xCC1B1E26);
  std::vector<std::unique_ptr<Pixels>> layers;
  for (const LayerPlace& place : kLayers)
    layers.push_back(std::make_unique<Pixels>(place.cx, place.cy, 0x80204060));
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, background.image.get(), nullptr, target.image.get(), 0,
                             0, 0, 0, 0, 0, kWidth, kHeight);
    for (std::size_t i = 0; i < layers.size(); ++i)
      pixman_image_composite32(PIXMAN_OP_OVER, layers[i]->image.get(), nullptr, target.image.get(),
                               0, 0, 0, 0, kLayers[i].x, kLayers[i].y, kLayers[i].cx,
                               kLayers[i].cy);
    benchmark::ClobberMemory();
  }
}
DEVEDU_REPEATED_BENCHMARK(BM_PixmanComposites, 5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  devedu::bench::InitializeInterleaved(&argc, argv);
  devedu::bench::ComparisonReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double seconds = reporter.Seconds("BM_LayeredWindowRefresh");
  if (seconds > 0) {
    const double share = seconds * 60 * 100;
    std::printf(
        "layered refresh 800 x 600 (background + 3 layers): %.2f ms; 60 a second take "
        "%.1f %% of a core (target <= 25 %%) %s\n",
        seconds * 1000, share, share <= 25 ? "met" : "MISSED");
  }
  devedu::bench::PrintWithoutTarget(
      "layered refresh / pixman composites",
      reporter.Speedup("BM_PixmanComposites", "BM_LayeredWindowRefresh"));
  benchmark::Shutdown();
  return 0;
}
