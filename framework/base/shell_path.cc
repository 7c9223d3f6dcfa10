#include "framework/base/shell_path.h"

#include "framework/base/code_page.h"

namespace devedu::framework {

namespace {

#ifdef _WIN32
constexpr std::string_view kSeparators = "/\\";
#else
constexpr std::string_view kSeparators = "/";
#endif

bool IsSeparator(char c) { return kSeparators.find(c) != std::string_view::npos; }

// The position of the last separator, or npos. On Windows the path is in
// the library's code page, whose double-byte characters may end in the
// byte of '\\': only a character's first byte can be a separator.
size_t LastSeparator(std::string_view path) {
#ifdef _WIN32
  size_t last = std::string_view::npos;
  for (size_t pos = 0; pos < path.size(); pos += static_cast<size_t>(CharLength(path, pos))) {
    if (IsSeparator(path[pos])) last = pos;
  }
  return last;
#else
  return path.find_last_of(kSeparators);
#endif
}

// The length of the folder that ends at the separator at `slash`: the text
// before it, or the root with its separator (the leading separator, and on
// Windows a drive letter and colon before one).
size_t FolderLength(std::string_view path, size_t slash) {
  if (slash == 0) return 1;
#ifdef _WIN32
  if (slash == 2 && path[1] == ':') return 3;
#else
  (void)path;
#endif
  return slash;
}

}  // namespace

std::string PathRemoveFileSpec(const std::string& path) {
  size_t slash = LastSeparator(path);
  if (slash == std::string::npos) return "";
  return path.substr(0, FolderLength(path, slash));
}

std::string PathAddSeparator(const std::string& folder) {
  if (folder.empty() || IsSeparator(folder.back())) return folder;
  return folder + kPathSeparator;
}

std::string_view PathFindFileName(std::string_view path) {
  size_t slash = LastSeparator(path);
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string PathRemoveExtension(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = LastSeparator(path);
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
  return path.substr(0, dot);
}

}  // namespace devedu::framework
