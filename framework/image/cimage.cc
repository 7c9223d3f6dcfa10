// The framework's image object over a bitmap it owns.
#include "devedu/image.h"

#include <cstdint>

#include "framework/image/alpha_blend.h"
#include "framework/image/bitmap.h"
#include "framework/image/image_decoders.h"
#include "framework/image/image_encoder.h"

namespace ATL {

// Destroy() gives back any device context still in use before deleting the bitmap, so an image
// dropped while selected leaves no context behind.
CImage::~CImage() { Destroy(); }

BOOL CImage::Create(int width, int height, int bits_per_pixel) {
  // Refuses a second bitmap while one is held; the depth must fit the WORD the creator takes. A
  // negative height gives top-down rows, as the tests show.
  if (bitmap_ || bits_per_pixel < 0 || bits_per_pixel > 0xFFFF) return FALSE;
  bitmap_ = devedu::CreateDIBSection(width, height, static_cast<WORD>(bits_per_pixel));
  has_alpha_ = false;
  return bitmap_ ? TRUE : FALSE;
}

// Takes the bitmap over as it is and clears the alpha flag; it is ignored while another bitmap is
// held.
void CImage::Attach(HBITMAP bitmap, DIBOrientation) {
  if (bitmap_) return;
  bitmap_ = bitmap;
  has_alpha_ = false;
}

HBITMAP CImage::Detach() {
  while (dc_uses_ > 0) ReleaseDC();
  HBITMAP bitmap = bitmap_;
  bitmap_ = nullptr;
  has_alpha_ = false;
  return bitmap;
}

void CImage::Destroy() { devedu::DeleteObject(Detach()); }

HRESULT CImage::Load(const char* path) {
  // Destroying first means a failed load leaves the image null, not holding the old bitmap.
  Destroy();
  bool has_alpha = false;
  bitmap_ = devedu::framework::LoadImageFile(path, &has_alpha);
  has_alpha_ = has_alpha;
  return bitmap_ ? S_OK : E_FAIL;
}

HRESULT CImage::Save(const char* path) const {
  return devedu::framework::SavePngFile(bitmap_, path) ? S_OK : E_FAIL;
}

int CImage::GetWidth() const { return bitmap_ ? bitmap_->width : 0; }
int CImage::GetHeight() const { return bitmap_ ? bitmap_->height : 0; }
int CImage::GetBPP() const { return bitmap_ ? bitmap_->bits_per_pixel() : 0; }
int CImage::GetPitch() const { return bitmap_ ? bitmap_->pitch() : 0; }
void* CImage::GetBits() { return bitmap_ ? bitmap_->top_row() : nullptr; }
const void* CImage::GetBits() const { return bitmap_ ? bitmap_->top_row() : nullptr; }

// y counts from the top row whatever the memory order. For example, in a 3x2 bottom-up 24-bit
// image, (2, 1) is row(1) plus 6 bytes.
void* CImage::GetPixelAddress(int x, int y) {
  if (!bitmap_ || x < 0 || y < 0 || x >= bitmap_->width || y >= bitmap_->height) return nullptr;
  return bitmap_->row(y) + x * (bitmap_->bits_per_pixel() / 8);
}

BOOL CImage::AlphaBlend(HDC dest, int x_dest, int y_dest, int width_dest, int height_dest,
                        int x_source, int y_source, int width_source, int height_source,
                        BYTE source_alpha, BYTE blend_op) const {
  // No stretching: the source and destination sizes must match.
  if (!dest || width_dest != width_source || height_dest != height_source) return FALSE;
  const BLENDFUNCTION blend{blend_op, 0, source_alpha,
                            static_cast<BYTE>(has_alpha_ ? AC_SRC_ALPHA : 0)};
  // The viewport origin is added in 64 bits, so coordinates near the ends of int do not wrap.
  return devedu::framework::BlendBitmap(dest->bitmap,
                                        std::int64_t{x_dest} + dest->viewport_origin.x,
                                        std::int64_t{y_dest} + dest->viewport_origin.y, bitmap_,
                                        x_source, y_source, width_source, height_source, blend)
             ? TRUE
             : FALSE;
}

BOOL CImage::AlphaBlend(HDC dest, int x_dest, int y_dest, BYTE source_alpha, BYTE blend_op) const {
  return AlphaBlend(dest, x_dest, y_dest, GetWidth(), GetHeight(), 0, 0, GetWidth(), GetHeight(),
                    source_alpha, blend_op);
}

// The context is reference-counted. The first use creates a memory context and selects the bitmap
// into it; later uses return that same one, and each needs its own ReleaseDC().
HDC CImage::GetDC() {
  if (!bitmap_) return nullptr;
  if (dc_uses_ == 0) {
    dc_ = devedu::CreateCompatibleDC(nullptr);
    if (!dc_) return nullptr;
    devedu::SelectObject(dc_, bitmap_);
  }
  ++dc_uses_;
  return dc_;
}

void CImage::ReleaseDC() {
  // A release with no uses outstanding does nothing. Only the last one deletes the context.
  if (dc_uses_ == 0 || --dc_uses_ > 0) return;
  devedu::DeleteDC(dc_);
  dc_ = nullptr;
}

}  // namespace ATL
