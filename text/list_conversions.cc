// String lists to and from delimited text.
#include <string_view>

#include "devedu/text_conversions.h"
#include "framework/base/code_page.h"

namespace {

// Position of the first `sep` in `text` that starts where a character starts,
// reading characters from the first byte of `text`; npos when absent.
size_t FindAtCharStart(std::string_view text, std::string_view sep) {
  for (size_t pos = 0; pos + sep.size() <= text.size();
       pos += static_cast<size_t>(devedu::framework::CharLength(text, pos))) {
    if (text.compare(pos, sep.size(), sep) == 0) return pos;
  }
  return std::string_view::npos;
}

}  // namespace

// After each separator the rest of the text is read afresh from the byte that
// follows it, so each search scans only up to its own match: linear overall.
int StringToArray(const CString& text, CStringArray& out, const char* sep) {
  CString trimmed(text);
  trimmed.Trim();
  out.RemoveAll();
  std::string_view rest = trimmed.view();
  // Without a separator the search would find "" at the same place forever.
  if (sep != nullptr && *sep != '\0') {
    const std::string_view separator(sep);
    for (size_t found = FindAtCharStart(rest, separator); found != std::string_view::npos;
         found = FindAtCharStart(rest, separator)) {
      out.Add(CString(rest.substr(0, found)));
      rest.remove_prefix(found + separator.size());
    }
  }
  if (!rest.empty()) out.Add(CString(rest));
  return out.GetSize();
}

CString ArrayToString(const CStringArray& array, const char* sep) {
  CString joined;
  for (int i = 0; i < array.GetSize(); ++i) {
    if (i > 0) joined += sep;
    joined += array[i];
  }
  return joined;
}
