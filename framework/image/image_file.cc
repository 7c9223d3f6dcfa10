// Reading an image file and choosing its decoder.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "framework/image/bitmap.h"
#include "framework/image/image_decoders.h"

namespace devedu::framework {
namespace {

// Data without this signature goes to the BMP decoder, which refuses anything that is not a BMP
// file.
constexpr unsigned char kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Larger files cannot hold an image of a size the bitmaps accept.
constexpr std::streamoff kMaxFileSize = std::streamoff{1} << 29;

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>* bytes) {
  // Opening at the end lets tellg() give the size, so a file over the limit is refused before
  // anything is allocated.
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return false;
  const std::streamoff size = file.tellg();
  // A negative position means the size could not be read; this case also catches paths that cannot
  // be read as a file.
  if (size < 0 || size > kMaxFileSize) return false;
  bytes->resize(static_cast<size_t>(size));
  file.seekg(0);
  return static_cast<bool>(file.read(reinterpret_cast<char*>(bytes->data()), size));
}

}  // namespace

HBITMAP DecodeImage(const std::uint8_t* data, size_t size, bool* has_alpha) {
  const bool png =
      size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0;
  HBITMAP bitmap = png ? DecodePng(data, size) : DecodeBmp(data, size);
  // Only a PNG decoded to 32 bits reports alpha. A 32-bit BMP keeps its fourth byte but is never
  // taken as carrying alpha.
  if (has_alpha) *has_alpha = png && bitmap && bitmap->layout == PixelLayout::kBgra32;
  return bitmap;
}

HBITMAP LoadImageFile(const char* path, bool* has_alpha) {
  std::vector<std::uint8_t> bytes;
  // A null path fails like an unreadable file.
  if (!path || !ReadWholeFile(path, &bytes)) return nullptr;
  return DecodeImage(bytes.data(), bytes.size(), has_alpha);
}

}  // namespace devedu::framework
