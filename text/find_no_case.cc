// Find and replace without regard to case on CString. Both sides are folded
// with CString::MakeLower, which maps ASCII letters outside double-byte
// characters only and keeps every byte where it was, so positions found in
// the folded copies are positions in the original text.
#include <cstring>
#include <string_view>

#include "devedu/text_conversions.h"
#include "framework/base/ascii.h"
#include "framework/base/code_page.h"

namespace {

CString Folded(const CString& text) {
  CString folded(text);
  folded.MakeLower();
  return folded;
}

// Start of the last character that begins at or before `last`.
template <typename Visit>
void ForEachCharStartUpTo(std::string_view text, size_t last, Visit visit) {
  for (size_t pos = 0; pos < text.size() && pos <= last;
       pos += static_cast<size_t>(devedu::framework::CharLength(text, pos))) {
    visit(pos);
  }
}

}  // namespace

int FindNoCase(const CString& s, char c, int start) {
  int lower = s.Find(devedu::framework::ToLowerAscii(c), start);
  int upper = s.Find(devedu::framework::ToUpperAscii(c), start);
  if (lower < 0) return upper;
  if (upper < 0) return lower;
  return lower < upper ? lower : upper;
}

int FindNoCase(const CString& s, const char* sub, int start) {
  if (sub == nullptr) return -1;
  return Folded(s).Find(Folded(sub), start);
}

int ReverseFindNoCase(const CString& s, char c, int start) {
  const char sub[2] = {c, '\0'};
  return ReverseFindNoCase(s, sub, start);
}

int ReverseFindNoCase(const CString& s, const char* sub, int start) {
  if (sub == nullptr || *sub == '\0' || s.IsEmpty() || start < -1) return -1;
  const CString text = Folded(s);
  const CString wanted = Folded(sub);
  std::string_view view = text.view();
  size_t last =
      (start == -1 || start >= s.GetLength()) ? view.size() - 1 : static_cast<size_t>(start);
  // Only positions where a character starts can match, so a trail byte is
  // never taken for a character of its own.
  int found = -1;
  ForEachCharStartUpTo(view, last, [&](size_t pos) {
    if (view.compare(pos, wanted.view().size(), wanted.view()) == 0) found = static_cast<int>(pos);
  });
  return found;
}

int ReplaceNoCase(CString& s, const char* find, const char* repl) {
  if (find == nullptr || *find == '\0') return 0;
  const CString folded = Folded(s);
  const CString wanted = Folded(find);
  const std::string_view text = folded.view();
  const std::string_view sub = wanted.view();
  std::string result;
  int replaced = 0;
  size_t copied = 0;
  // One walk over the character starts of the whole text: a match begins
  // where a character begins, and after a match the walk steps through it to
  // the first character that starts at or after its end.
  size_t pos = 0;
  while (pos + sub.size() <= text.size()) {
    if (text.compare(pos, sub.size(), sub) == 0) {
      result.append(s.view(), copied, pos - copied);
      if (repl != nullptr) result += repl;
      copied = pos + sub.size();
      ++replaced;
      while (pos < copied) pos += static_cast<size_t>(devedu::framework::CharLength(text, pos));
    } else {
      pos += static_cast<size_t>(devedu::framework::CharLength(text, pos));
    }
  }
  if (replaced == 0) return 0;
  result.append(s.view(), copied);
  s = result;
  return replaced;
}

CString ReplaceAll(const char* text, const char* from, const char* to) {
  CString result(text);
  if (from == nullptr || *from == '\0') return result;
  if (to == nullptr) to = "";
  if (std::strstr(to, from) != nullptr) return result;
  while (result.Replace(from, to) > 0) {
  }
  return result;
}
