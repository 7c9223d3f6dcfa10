// Standard streams on POSIX systems carry bytes as they are, and the
// terminal reads UTF-8.
#include "tools/standard_streams.h"

namespace devedu::tool {

void PrepareStandardStreams() {}

bool WriteText(std::FILE* file, const char* data, size_t size) {
  return std::fwrite(data, 1, size, file) == size;
}

}  // namespace devedu::tool
