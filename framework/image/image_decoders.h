// Decoders of image files into bitmaps: PNG and BMP.
#ifndef DEVEDU_FRAMEWORK_IMAGE_IMAGE_DECODERS_H_
#define DEVEDU_FRAMEWORK_IMAGE_IMAGE_DECODERS_H_

#include <cstddef>
#include <cstdint>

#include "devedu/gdi.h"

namespace devedu::framework {

// DecodePng() gives a bottom-up bitmap: 32 bits with straight alpha when the
// image has alpha (an alpha channel or a transparent colour), else 24 bits.
// Null for data that is not a whole PNG image or is too large.
HBITMAP DecodePng(const std::uint8_t* data, size_t size);

// DecodeBmp() keeps the file's depth (16 bits 5-5-5 or 5-6-5, 24 or 32) and
// its row order. Null for other depths, compressions or colour masks, and
// for truncated or oversized files.
HBITMAP DecodeBmp(const std::uint8_t* data, size_t size);

// DecodeImage() picks the decoder by the data's signature and tells, in
// `has_alpha` when given, whether the pixels carry alpha: a PNG with alpha
// does, a BMP never (its fourth byte is not taken for alpha).
HBITMAP DecodeImage(const std::uint8_t* data, size_t size, bool* has_alpha = nullptr);

// LoadImageFile() reads and decodes the file at `path`; null when it cannot
// be read or decoded.
HBITMAP LoadImageFile(const char* path, bool* has_alpha = nullptr);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_IMAGE_IMAGE_DECODERS_H_
