// The sample skins built into the tool: the files of tools/samples/skins
// (made by scripts/make-sample-skins), embedded as byte arrays at build time
// so the demo and the skin commands have skins to show without any files.
#ifndef DEVEDU_TOOLS_SAMPLE_SKINS_H_
#define DEVEDU_TOOLS_SAMPLE_SKINS_H_

#include <cstddef>
#include <span>
#include <string_view>

namespace devedu::tool {

// One embedded file: its name in tools/samples/skins and its bytes.
struct SampleFile {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

// Every sample skin, ordered by name.
std::span<const SampleFile> SampleSkins();

// The sample skin called `name` ("panel.png"); null when there is none.
const SampleFile* FindSampleSkin(std::string_view name);

}  // namespace devedu::tool

#endif  // DEVEDU_TOOLS_SAMPLE_SKINS_H_
