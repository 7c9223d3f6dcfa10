// Skin files and pictures on the command line: loading a nine-patch skin
// with a one-line reason when it is not one, the WxH size option, and
// writing a composed picture as a PNG file.
#ifndef DEVEDU_TOOLS_SKIN_FILE_H_
#define DEVEDU_TOOLS_SKIN_FILE_H_

#include <memory>
#include <ostream>
#include <string>

#include "devedu/image.h"
#include "devedu/present.h"
#include "devedu/skin.h"
#include "devedu/types.h"

namespace devedu::tool {

// The skin the library loads from the file it opens as `library_path`,
// whatever its markers say; Failure naming `user_name` with a one-line
// reason when the library loads none.
std::unique_ptr<CTQNinePatch> LoadAnySkin(const std::string& library_path,
                                          const std::string& user_name);

// As LoadAnySkin, and a Failure as well when the library's own test finds
// no stretch markers: the file is then no nine-patch skin.
std::unique_ptr<CTQNinePatch> LoadSkin(const std::string& library_path,
                                       const std::string& user_name);

// What LoadSkin says of a file without stretch markers, after the name.
inline constexpr char kNoStretchMarkers[] = "no stretch markers in the top row and left column";

// "WxH" with both sides between 1 and 32766; UsageError naming `option`.
CSize ParseSize(const std::string& text, const char* option);

// Writes the image to `path` ("-": standard output) with its bytes as they
// are; Failure naming `path` when it cannot. True when the image went to
// standard output, where nothing else may then be printed.
bool WriteImage(const ATL::CImage& image, const std::string& path, std::ostream& out);

// A picture's premultiplied pixels as a 32-bit image with straight alpha,
// as PNG files carry it.
void StraightAlphaImage(const LayeredPicture& picture, ATL::CImage* image);

}  // namespace devedu::tool

#endif  // DEVEDU_TOOLS_SKIN_FILE_H_
