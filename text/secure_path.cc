// Path splitting and stream modes of the secure run-time, for this
// platform's paths: no drive, folders separated by '/'.
#include <cerrno>
#include <cstring>
#include <string_view>

#include "text/secure_runtime.h"

namespace devedu::text {
namespace {

// One output of the split: the caller's buffer and its size, and the view of the path that is to
// be written there.
struct Part {
  char* buffer;
  std::size_t size;
  std::string_view value;
};

void EmptyAll(const Part (&parts)[4]) {
  for (const Part& part : parts) {
    if (part.buffer != nullptr && part.size > 0) part.buffer[0] = '\0';
  }
}

}  // namespace

int SplitPath(const char* path, const PathParts& given) {
  Part parts[4] = {{given.drive, given.drive_size, {}},
                   {given.dir, given.dir_size, {}},
                   {given.fname, given.fname_size, {}},
                   {given.ext, given.ext_size, {}}};
  // A buffer must be null with size 0, or non-null with a non-zero size. Any mismatch is EINVAL.
  bool sizes_match = true;
  for (const Part& part : parts)
    sizes_match = sizes_match && (part.buffer == nullptr) == (part.size == 0);
  if (path == nullptr || !sizes_match) {
    EmptyAll(parts);
    return EINVAL;
  }
  const std::string_view text(path);
  // rfind gives npos when there is no '/', and npos + 1 wraps to 0. For "/dir/" the name starts at
  // 5 and is empty.
  const std::size_t name_start = text.rfind('/') + 1;  // 0 without a folder
  const std::string_view name = text.substr(name_start);
  const std::size_t dot = name.rfind('.');
  parts[1].value = text.substr(0, name_start);
  parts[2].value = name.substr(0, dot);
  // When there is no dot, substr(0, npos) keeps the whole name. For ".profile" the dot is at 0, so
  // the name is empty.
  parts[3].value = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
  for (const Part& part : parts) {
    // All sizes are checked before anything is written, and `>=` keeps room for the terminator.
    // This way an ERANGE never leaves partial parts behind.
    if (part.buffer != nullptr && part.value.size() >= part.size) {
      EmptyAll(parts);
      return ERANGE;
    }
  }
  for (const Part& part : parts) {
    if (part.buffer == nullptr) continue;
    // An absent part is an empty view without data: nothing to copy.
    if (!part.value.empty()) std::memcpy(part.buffer, part.value.data(), part.value.size());
    part.buffer[part.value.size()] = '\0';
  }
  return 0;
}

bool TranslateOpenMode(const char* mode, char (&translated)[8]) {
  // strchr finds the terminator of "rwa" when mode[0] is '\0', so an empty mode needs its own
  // check.
  if (mode == nullptr || std::strchr("rwa", mode[0]) == nullptr || mode[0] == '\0') return false;
  std::size_t length = 0;
  translated[length++] = mode[0];
  bool update = false, binary_or_text = false, exclusive = false;
  for (const char* p = mode + 1; *p != '\0'; ++p) {
    // Each flag group may appear once. 'b' and 't' share one group, so "rbt" is refused.
    bool* seen = *p == '+'                  ? &update
                 : (*p == 'b' || *p == 't') ? &binary_or_text
                 : *p == 'x'                ? &exclusive
                                            : nullptr;
    if (seen == nullptr || *seen) return false;
    *seen = true;
    if (*p == 'x' && mode[0] != 'w') return false;
    // Text mode is the stream's only mode here: 't' adds nothing.
    if (*p != 't') translated[length++] = *p;
  }
  // At most '+', 'b' and 'x' follow the first letter, so four characters and the terminator fit in
  // 8.
  translated[length] = '\0';
  return true;
}

}  // namespace devedu::text
