// The framework's image object: a device-independent bitmap it owns, with
// pixel access, an alpha flag, loading from PNG and BMP files and blending
// onto a device context.
#ifndef DEVEDU_IMAGE_H_
#define DEVEDU_IMAGE_H_

#include "devedu/automation.h"
#include "devedu/export.h"
#include "devedu/gdi.h"
#include "devedu/types.h"

namespace ATL {

class DEVEDU_API CImage {
 public:
  // The row order Attach assumes.
  enum DIBOrientation { DIBOR_DEFAULT, DIBOR_BOTTOMUP, DIBOR_TOPDOWN };

  CImage() = default;
  ~CImage();
  CImage(const CImage&) = delete;
  CImage& operator=(const CImage&) = delete;

  // Create() makes a zero-filled image of 16, 24 or 32 bits per pixel,
  // bottom-up when `height` is positive, top-down when negative. FALSE when
  // the image already holds a bitmap or the bitmap cannot be made.
  BOOL Create(int width, int height, int bits_per_pixel);

  // Attach() takes ownership of `bitmap`; the image must be empty. The
  // orientation is the bitmap's own, whatever is asked.
  void Attach(HBITMAP bitmap, DIBOrientation orientation = DIBOR_DEFAULT);
  // Detach() gives the bitmap back to the caller and empties the image.
  HBITMAP Detach();
  // Destroy() deletes the bitmap and empties the image.
  void Destroy();

  // Load() replaces the image with the decoded file (PNG or BMP): S_OK, or
  // E_FAIL leaving the image empty. A PNG with alpha becomes 32 bits with
  // straight alpha and the alpha flag set; one without, 24 bits. A BMP keeps
  // its row order and has no alpha flag; 16-bit (5-5-5 or 5-6-5), 24-bit and
  // 32-bit files keep their depth, files of 1, 4 or 8 bits (plain or
  // run-length encoded) or with other colour masks become 24 bits, or 32
  // when their masks include alpha.
  HRESULT Load(const char* path);

  // Save() writes the image as a PNG file with its bytes unchanged: a 32-bit
  // image's fourth byte becomes the PNG's alpha as it is. A file already
  // there is replaced whole (a new file beside it, checked, synced and
  // renamed over it) and a link to it stays a link. E_FAIL for an empty or
  // 16-bit image, or, leaving an old file as it was, for a read-only file
  // or a write that fails (TQ_UT_GetLastError says why).
  HRESULT Save(const char* path) const;

  bool IsNull() const { return bitmap_ == nullptr; }
  operator HBITMAP() const { return bitmap_; }
  int GetWidth() const;
  int GetHeight() const;
  int GetBPP() const;
  // The signed distance in bytes from a row to the one below it: negative
  // for a bottom-up image.
  int GetPitch() const;
  // The first pixel of the top row.
  void* GetBits();
  const void* GetBits() const;
  void* GetPixelAddress(int x, int y);

  void SetHasAlphaChannel(bool has_alpha) { has_alpha_ = has_alpha; }
  bool HasAlphaChannel() const { return has_alpha_; }

  // AlphaBlend() blends the source rectangle of this image onto `dest` with
  // AC_SRC_OVER, the constant alpha given and AC_SRC_ALPHA exactly when the
  // alpha flag is set. The sizes must match: nothing is stretched.
  BOOL AlphaBlend(HDC dest, int x_dest, int y_dest, int width_dest, int height_dest, int x_source,
                  int y_source, int width_source, int height_source, BYTE source_alpha = 0xFF,
                  BYTE blend_op = AC_SRC_OVER) const;
  // The whole image with its top-left corner at (x_dest, y_dest).
  BOOL AlphaBlend(HDC dest, int x_dest, int y_dest, BYTE source_alpha = 0xFF,
                  BYTE blend_op = AC_SRC_OVER) const;

  // GetDC() gives a memory context with the image selected, for drawing
  // onto the image; ReleaseDC() gives it back. Calls nest.
  HDC GetDC();
  void ReleaseDC();

 private:
  HBITMAP bitmap_ = nullptr;
  bool has_alpha_ = false;
  HDC dc_ = nullptr;
  int dc_uses_ = 0;
};

}  // namespace ATL

#endif  // DEVEDU_IMAGE_H_
