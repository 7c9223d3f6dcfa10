// Loading arbitrary bytes as a nine-patch file: the load either fails or
// gives pieces that draw into any rectangle without touching memory outside
// the canvas.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "devedu/skin.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/devedu-fuzz-nine-patch-" + std::to_string(getpid());
  {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Without the fault guard, so the sanitizers see any fault themselves.
  std::unique_ptr<CTQNinePatch> patch(CTQNinePatch::LoadNinePatchFromFileInSafeBlock(path.c_str()));
  if (!patch) return 0;
  ATL::CImage canvas;
  if (!canvas.Create(40, 30, 32)) return 0;
  CDC dc;
  dc.Attach(canvas.GetDC());
  for (const CRect& rc : {CRect(0, 0, 40, 30), CRect(-5, -5, 3, 50), CRect(10, 10, 11, 11)}) {
    patch->Draw(&dc, rc);
  }
  dc.Detach();
  canvas.ReleaseDC();
  return 0;
}
