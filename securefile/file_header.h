// The 30-byte text header of the client's data files and of the secure
// container: a format text with one "%s" for the version, ending in the byte
// 0x1A, laid into 30 zero bytes.
#ifndef DEVEDU_SECUREFILE_FILE_HEADER_H_
#define DEVEDU_SECUREFILE_FILE_HEADER_H_

#include <array>
#include <string_view>

#include "devedu/types.h"

namespace devedu::securefile {

inline constexpr size_t kFileHeaderSize = 30;
using FileHeader = std::array<BYTE, kFileHeaderSize>;

inline constexpr std::string_view kBinFileHeaderFormat = "NewPelmarFile ver %s\x1A";
inline constexpr std::string_view kMapFileHeaderFormat = "NewPelmarMap ver %s\x1A";

// `format` with its "%s" replaced by `version`, in 30 zero bytes; whatever
// does not fit into the 30 bytes is cut off.
constexpr FileHeader FormatFileHeader(std::string_view format, std::string_view version) {
  FileHeader header{};
  size_t at = 0;
  auto append = [&](std::string_view text) {
    for (char ch : text) {
      if (at < header.size()) header[at++] = static_cast<BYTE>(ch);
    }
  };
  size_t mark = format.find("%s");
  append(format.substr(0, mark));
  append(version);
  append(format.substr(mark + 2));
  return header;
}

}  // namespace devedu::securefile

#endif  // DEVEDU_SECUREFILE_FILE_HEADER_H_
