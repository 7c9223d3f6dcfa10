#include "framework/files/directory.h"

#include <string_view>

#include "framework/base/ascii.h"
#include "framework/base/code_page.h"

namespace devedu::framework {
namespace {

// True when the character of `name` at `pos` is the `length`-byte one of
// `pattern` at `at`: equal bytes, with the case of a single-byte ASCII
// letter ignored (a trail byte that looks like a letter is part of its
// double-byte character and keeps its case).
bool SameCharacter(std::string_view name, size_t pos, std::string_view pattern, size_t at,
                   int length) {
  if (CharLength(name, pos) != length) return false;
  if (length == 1) return ToLowerAscii(name[pos]) == ToLowerAscii(pattern[at]);
  return name.compare(pos, 2, pattern.substr(at, 2)) == 0;
}

}  // namespace

// '*' matches any run of characters and '?' one character (both bytes of a
// double-byte character); every other character, '[' included, stands for
// itself. The last '*' seen is the only point to go back to: a later
// mismatch lets it take one more character.
bool MatchesWildcard(const std::string& name, const std::string& pattern) {
  size_t pos = 0, at = 0;
  size_t star_at = std::string::npos, star_pos = 0;
  while (pos < name.size()) {
    if (at < pattern.size() && pattern[at] == '*') {
      star_at = at++;
      star_pos = pos;
      continue;
    }
    if (at < pattern.size()) {
      const int length = CharLength(pattern, at);
      if (pattern[at] == '?') {
        pos += static_cast<size_t>(CharLength(name, pos));
        ++at;
        continue;
      }
      if (SameCharacter(name, pos, pattern, at, length)) {
        pos += static_cast<size_t>(length);
        at += static_cast<size_t>(length);
        continue;
      }
    }
    if (star_at == std::string::npos) return false;
    star_pos += static_cast<size_t>(CharLength(name, star_pos));
    pos = star_pos;
    at = star_at + 1;
  }
  while (at < pattern.size() && pattern[at] == '*') ++at;
  return at == pattern.size();
}

}  // namespace devedu::framework
