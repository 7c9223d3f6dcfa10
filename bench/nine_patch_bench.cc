// A nine-piece skin (tools/samples/skins/panel.png: 12-pixel corners, a
// 22 x 22 centre) drawn with its Draw over a 1920 x 1080 32-bit bitmap,
// beside one pixman OVER composite of a 1920 x 1080 premultiplied a8r8g8b8
// image onto another: the same pixels blended once, the floor under any
// drawing of the skin. The ratio (our time over pixman's) is printed last.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/comparison.h"
#include "devedu/gdi.h"
#include "devedu/skin.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::int64_t kPixels = std::int64_t{kWidth} * kHeight;
// The panel's fill: a dark colour at alpha 0.8, premultiplied.
constexpr std::uint32_t kPanelFill = 0xCC1B1E26;
constexpr std::uint32_t kBackground = 0xFF5080B0;

void BM_NinePatchDraw(benchmark::State& state) {
  std::unique_ptr<CTQNinePatch> skin(
      CTQNinePatch::LoadNinePatchFromFile(DEVEDU_SOURCE_DIR "/tools/samples/skins/panel.png"));
  HBITMAP canvas = devedu::CreateDIBSection(kWidth, kHeight, 32);
  CDC dc;
  if (!skin || !canvas || !dc.CreateCompatibleDC(nullptr)) {
    state.SkipWithError("the sample skin or the canvas could not be made");
    devedu::DeleteObject(canvas);
    return;
  }
  dc.SelectObject(canvas);
  dc.FillSolidRect(0, 0, kWidth, kHeight, RGB(0xB0, 0x80, 0x50));
  const CRect whole(0, 0, kWidth, kHeight);
  for (auto _ : state) {
    skin->Draw(&dc, whole);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
  dc.DeleteDC();
  devedu::DeleteObject(canvas);
}
DEVEDU_REPEATED_BENCHMARK(BM_NinePatchDraw, 5)->Unit(benchmark::kMillisecond);

struct ImageDeleter {
  void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, ImageDeleter>;

PixmanImage FilledImage(std::vector<std::uint32_t>& pixels, std::uint32_t colour) {
  pixels.assign(kPixels, colour);
  return PixmanImage(
      pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, pixels.data(), kWidth * 4));
}

void BM_PixmanComposite(benchmark::State& state) {
  std::vector<std::uint32_t> source_pixels, dest_pixels;
  PixmanImage source = FilledImage(source_pixels, kPanelFill);
  PixmanImage dest = FilledImage(dest_pixels, kBackground);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, source.get(), nullptr, dest.get(), 0, 0, 0, 0, 0, 0,
                             kWidth, kHeight);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPixels);
}
DEVEDU_REPEATED_BENCHMARK(BM_PixmanComposite, 5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  devedu::bench::InitializeInterleaved(&argc, argv);
  devedu::bench::ComparisonReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Time of the nine-piece draw over time of the one composite.
  devedu::bench::PrintAtMost("nine-piece draw / pixman composite",
                             reporter.Speedup("BM_PixmanComposite", "BM_NinePatchDraw"), 1.5);
  benchmark::Shutdown();
  return 0;
}
