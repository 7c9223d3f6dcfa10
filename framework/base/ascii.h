// ASCII case mapping: only 'A'-'Z' and 'a'-'z' change, whatever the locale,
// so bytes of double-byte characters and wide units beyond ASCII pass
// through untouched. The one place the library folds case.
#ifndef DEVEDU_FRAMEWORK_BASE_ASCII_H_
#define DEVEDU_FRAMEWORK_BASE_ASCII_H_

#include <string_view>

namespace devedu::framework {

template <typename Unit>
constexpr Unit ToLowerAscii(Unit c) {
  return (c >= Unit{'A'} && c <= Unit{'Z'}) ? static_cast<Unit>(c - Unit{'A'} + Unit{'a'}) : c;
}

template <typename Unit>
constexpr Unit ToUpperAscii(Unit c) {
  return (c >= Unit{'a'} && c <= Unit{'z'}) ? static_cast<Unit>(c - Unit{'a'} + Unit{'A'}) : c;
}

// Same length and the same bytes after folding ASCII letters.
constexpr bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_BASE_ASCII_H_
