/*
 * Loads and checks nine-patch skins, parses WxH sizes and writes composed pictures for the skin
 * command and demo. LoadSkin builds on LoadAnySkin, so each failure names the file with the first
 * reason that applies. WriteImage saves through a LibraryFile and tells the caller whether the
 * bytes went to standard output. StraightAlphaImage turns a layered window's premultiplied pixels
 * into the 32-bit straight-alpha image that WriteImage saves.
 */
#include "tools/skin_file.h"

#include <cstring>

#include "tools/command.h"
#include "tools/file_io.h"
#include "tools/library_file.h"

namespace devedu::tool {

std::unique_ptr<CTQNinePatch> LoadAnySkin(const std::string& library_path,
                                          const std::string& user_name) {
  ATL::CImage image;
  // The file is loaded as a plain image first, so that a file that is no image at all is told
  // apart from an image the nine-patch loader refuses. The image itself is not kept.
  if (FAILED(image.Load(library_path.c_str())))
    throw Failure(user_name + ": not a PNG or BMP image");
  std::unique_ptr<CTQNinePatch> skin(CTQNinePatch::LoadNinePatchFromFile(library_path.c_str()));
  if (!skin) throw Failure(user_name + ": not a nine-patch image");
  return skin;
}

std::unique_ptr<CTQNinePatch> LoadSkin(const std::string& library_path,
                                       const std::string& user_name) {
  // LoadAnySkin runs first, so a file that is no image gets that reason, not the stretch-marker
  // one.
  std::unique_ptr<CTQNinePatch> skin = LoadAnySkin(library_path, user_name);
  if (!CTQNinePatch::IsNinePatchImage(library_path.c_str()))
    throw Failure(user_name + ": " + kNoStretchMarkers);
  return skin;
}

CSize ParseSize(const std::string& text, const char* option) {
  const std::string must = std::string(option) + " must be ";
  // The text is split at its first 'x': "320x200" gives a width of 320 and a height of 200.
  const size_t x = text.find('x');
  if (x == std::string::npos) throw UsageError(must + "WIDTHxHEIGHT, not " + text);
  const long long width = ParseInteger(text.substr(0, x), "width");
  const long long height = ParseInteger(text.substr(x + 1), "height");
  // Both sides must lie between 1 and 32766. A zero or negative side fails here, after
  // ParseInteger has accepted the digits.
  if (width <= 0 || height <= 0 || width > 32766 || height > 32766)
    throw UsageError(must + "between 1x1 and 32766x32766, not " + text);
  return CSize(static_cast<LONG>(width), static_cast<LONG>(height));
}

bool WriteImage(const ATL::CImage& image, const std::string& path, std::ostream& out) {
  LibraryFile file(path, LibraryFile::Use::kWrite);
  if (FAILED(image.Save(file.library_path().c_str())))
    FailWithSystemReason(file.user_name(), file.user_name() + ": cannot be written");
  file.Deliver(out);
  return file.to_standard_output();
}

void StraightAlphaImage(const LayeredPicture& picture, ATL::CImage* image) {
  image->Destroy();
  // A negative height makes a top-down image, so row y of the picture lands on row y of the image.
  if (!image->Create(picture.width, -picture.height, 32))
    throw Failure("cannot make an image of the picture's size");
  for (int y = 0; y < picture.height; ++y) {
    auto* row = static_cast<unsigned char*>(image->GetPixelAddress(0, y));
    for (int x = 0; x < picture.width; ++x, row += 4) {
      const std::uint32_t pixel = picture.pixels[static_cast<size_t>(y) * picture.width + x];
      const std::uint32_t alpha = pixel >> 24;
      for (int channel = 0; channel < 3; ++channel) {
        const std::uint32_t value = (pixel >> (8 * channel)) & 0xFF;
        // This undoes the premultiplication, rounding to the nearest value. For pixel 0x80402000
        // (alpha 128), byte 1 gives (32*255+64)/128 = 64 and byte 2 gives (64*255+64)/128 = 128.
        // An alpha of 0 gives black.
        row[channel] = static_cast<unsigned char>(alpha ? (value * 255 + alpha / 2) / alpha : 0);
      }
      row[3] = static_cast<unsigned char>(alpha);
    }
  }
}

}  // namespace devedu::tool
