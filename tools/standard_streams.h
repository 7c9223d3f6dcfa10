// Standard input, output and error as the platform carries them, one
// backend per platform (standard_streams_posix.cc, _win32.cc). File
// contents pass byte for byte both ways; text the tool writes itself
// (UTF-8, lines ending in "\n") is shown the platform's way: on Windows its
// lines end in CR LF, and a console gets it as UTF-16.
#ifndef DEVEDU_TOOLS_STANDARD_STREAMS_H_
#define DEVEDU_TOOLS_STANDARD_STREAMS_H_

#include <cstddef>
#include <cstdio>

namespace devedu::tool {

// Sets the three standard streams up to carry bytes unchanged.
void PrepareStandardStreams();

// Writes the tool's own text to `file` (standard output or error); false
// with errno set when not all of it was written.
bool WriteText(std::FILE* file, const char* data, size_t size);

}  // namespace devedu::tool

#endif  // DEVEDU_TOOLS_STANDARD_STREAMS_H_
