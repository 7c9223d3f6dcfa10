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

// DecodeBmp() keeps the file's row order, and its depth and bytes for the
// plain layouts: 16 bits 5-5-5 or 5-6-5, 24 bits, 32 bits (blue, green, red
// and a fourth byte kept as it is). Other files become 24 bits: 1, 4 and 8
// bits with a colour table, plain or run-length encoded (bottom-up; pixels
// the runs never set are black, pixels they place past a row's end or above
// the top row are dropped; at most 1024 pixels per byte of runs), and 16 or
// 32 bits with other colour masks; 32
// bits (blue, green, red, alpha) when their masks include alpha. Null for
// other depths and compressions, masks that overlap or are not one run of
// bits, an index past the colour table, and truncated or oversized files:
// a file must hold the pixels its header names before anything is made.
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
