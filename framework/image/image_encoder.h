// Writing a bitmap to an image file.
#ifndef DEVEDU_FRAMEWORK_IMAGE_IMAGE_ENCODER_H_
#define DEVEDU_FRAMEWORK_IMAGE_IMAGE_ENCODER_H_

#include "devedu/gdi.h"

namespace devedu::framework {

// SavePngFile() writes the pixel bytes as they are (32 bits as straight
// BGRA, 24 bits as BGR). An existing file is replaced whole: the new bytes
// go to a temporary file beside it that is checked, synced and renamed over
// it. False for 16-bit bitmaps, or, with the last error set, for a
// read-only file or one that cannot be written; the old file then stays.
bool SavePngFile(HBITMAP bitmap, const char* path);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_IMAGE_IMAGE_ENCODER_H_
