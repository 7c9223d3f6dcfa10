// Writing a bitmap to an image file.
#ifndef DEVEDU_FRAMEWORK_IMAGE_IMAGE_ENCODER_H_
#define DEVEDU_FRAMEWORK_IMAGE_IMAGE_ENCODER_H_

#include "devedu/gdi.h"

namespace devedu::framework {

// SavePngFile() writes the pixel bytes as they are (32 bits as straight
// BGRA, 24 bits as BGR); false for 16-bit bitmaps or when the file cannot
// be written.
bool SavePngFile(HBITMAP bitmap, const char* path);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_IMAGE_IMAGE_ENCODER_H_
