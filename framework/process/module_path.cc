#include "framework/process/module_path.h"

#include "framework/base/code_page.h"

namespace devedu::framework {

std::string FolderOf(const std::string& path) {
#if defined(_WIN32)
  // Both separators count, and a trail byte of a double-byte character is
  // never taken for one.
  size_t slash = std::string::npos;
  for (size_t pos = 0; pos < path.size(); pos += static_cast<size_t>(CharLength(path, pos))) {
    if (path[pos] == '/' || path[pos] == '\\') slash = pos;
  }
#else
  size_t slash = path.rfind('/');
#endif
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace devedu::framework
