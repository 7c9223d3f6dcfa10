// Loading a nine-patch image from a file.
#include "devedu/diagnostics.h"
#include "devedu/skin.h"
#include "skin/framework_exception_report.h"

namespace {

// Loads the file with alpha and with the colour of clear pixels cleared.
bool LoadMarkedImage(const char* path, ATL::CImage& img) {
  if (FAILED(img.Load(path))) return false;
  img.SetHasAlphaChannel(true);
  CTQNinePatch::SetBlackAlphaFromWhite(img);
  return true;
}

}  // namespace

CTQNinePatch* CTQNinePatch::LoadNinePatchFromFile(const char* path) {
  CTQNinePatch* loaded = nullptr;
  // A fault inside skips the destructors of the images being loaded: their
  // bitmaps are lost, which is the price of going on after a fault.
  const bool finished = devedu::RunGuarded([&] { loaded = LoadNinePatchFromFileInSafeBlock(path); },
                                           TQ_UT_ShowExceptionMessageFromUnhandledException);
  return finished ? loaded : nullptr;
}

CTQNinePatch* CTQNinePatch::LoadNinePatchFromFileInSafeBlock(const char* path) {
  return devedu::skin::ReportingFrameworkExceptions<CTQNinePatch*>(
      [path]() -> CTQNinePatch* {
        ATL::CImage img;
        if (!LoadMarkedImage(path, img)) return nullptr;
        HBITMAP inner = AsNinePatchImage(img);
        const int tile_horizontally = IsTileCenterHorizontally(img);
        const int tile_vertically = IsTileCenterVertically(img);
        CRect content = GetContentRegion(img);
        CRect stretch = GetStretchableRegion(img);
        return CreateNinePatch(inner, stretch, content, tile_vertically, tile_horizontally);
      },
      nullptr);
}

BOOL CTQNinePatch::IsNinePatchImage(const char* path) {
  return devedu::skin::ReportingFrameworkExceptions<BOOL>(
      [path]() -> BOOL {
        ATL::CImage img;
        if (!LoadMarkedImage(path, img)) return FALSE;
        const CRect stretch = GetStretchableRegion(img);
        return stretch.Width() > 0 && stretch.Height() > 0 ? TRUE : FALSE;
      },
      FALSE);
}
