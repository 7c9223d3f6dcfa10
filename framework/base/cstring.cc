/*
 * Implements CString, a byte string held in a std::string whose searches, replacements, trims and
 * case mapping step through the text one character at a time, with CharLength giving each
 * character's byte count, so a trail byte of a double-byte character is never matched, trimmed or
 * changed on its own. Slicing, indexing, insertion, deletion and buffer access work on raw byte
 * positions instead. Out-of-range indices and counts are clamped or ignored rather than failing,
 * and null pointers read as empty text. CStringArray wraps a vector of CString with the same
 * clamping.
 */
#include "devedu/cstring.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include "framework/base/ascii.h"

#include "framework/base/code_page.h"

namespace {

using devedu::framework::CharLength;
using devedu::framework::ToLowerAscii;
using devedu::framework::ToUpperAscii;

constexpr std::string_view kWhitespace = " \t\n\v\f\r";

// Byte positions where characters start, in order, up to the end.
template <typename Visit>
void ForEachChar(std::string_view text, size_t from, Visit visit) {
  // The visitor gets each character's start and byte length and returns false to stop; `from` must
  // be a character start, since lengths are read from wherever the walk begins.
  for (size_t pos = from; pos < text.size();) {
    size_t length = static_cast<size_t>(CharLength(text, pos));
    if (!visit(pos, length)) return;
    pos += length;
  }
}

// Finds `sub` at a character boundary at or after `from` (a boundary
// itself); npos when absent.
size_t FindAtBoundary(std::string_view text, std::string_view sub, size_t from) {
  size_t found = std::string_view::npos;
  ForEachChar(text, from, [&](size_t pos, size_t) {
    // A candidate shorter than `sub` ends the search, because every later position is shorter
    // still.
    if (text.size() - pos < sub.size()) return false;
    if (text.compare(pos, sub.size(), sub) == 0) {
      found = pos;
      return false;
    }
    return true;
  });
  // An empty `sub` at the very end is never visited by the walk, so it is matched here: text "ab",
  // sub "", from 2 gives 2.
  if (found == std::string_view::npos && sub.empty() && from <= text.size()) found = from;
  return found;
}

// Moves `start` back to the start of the character that contains it.
size_t AlignToChar(std::string_view text, size_t start) {
  size_t boundary = 0;
  ForEachChar(text, 0, [&](size_t pos, size_t length) {
    // The boundary advances past each character that ends at or before `start`; with B0 41 'x'
    // 'A', start 1 gives 0 and start 2 gives 2.
    if (pos + length > start) return false;
    boundary = pos + length;
    return true;
  });
  return boundary;
}

// Finds `sub` at or after byte `start`; a start inside a character moves to
// the next character.
int FindFrom(std::string_view text, std::string_view sub, int start) {
  // A start equal to the length is allowed, so an empty `sub` can still be found at the end.
  if (start < 0 || static_cast<size_t>(start) > text.size()) return -1;
  size_t from = AlignToChar(text, static_cast<size_t>(start));
  // When alignment moved back, `start` was inside a character; stepping over that character keeps
  // the search off its trail byte: with B0 41 'x', start 1 aligns to 0 and moves to 2.
  if (from < static_cast<size_t>(start)) from += static_cast<size_t>(CharLength(text, from));
  size_t found = FindAtBoundary(text, sub, from);
  return found == std::string_view::npos ? -1 : static_cast<int>(found);
}

// Callers pass a non-negative `available`, as std::clamp needs its low bound not above its high
// bound.
int ClampCount(int count, int available) { return std::clamp(count, 0, available); }

// Leading bytes are trimmed one single-byte character at a time, so a lead
// byte that looks like a trimmed character is never split from its trail.
template <typename Match>
void TrimFrontWhile(std::string& data, Match match) {
  size_t cut = 0;  // end of the leading run of matches
  ForEachChar(data, 0, [&](size_t pos, size_t length) {
    // A double-byte character ends the run even when its lead byte is in the set.
    if (length != 1 || !match(data[pos])) return false;
    cut = pos + 1;
    return true;
  });
  data.erase(0, cut);
}

// Trailing bytes are trimmed only where a character starts, so that a trail
// byte that looks like a trimmed character stays with its lead byte.
template <typename Match>
void TrimBackWhile(std::string& data, Match match) {
  size_t cut = std::string::npos;  // start of the trailing run of matches
  ForEachChar(data, 0, [&](size_t pos, size_t length) {
    // Any double-byte character or non-match resets `cut`, so only the final run of single-byte
    // matches is erased; the whole string is walked because character starts can only be found
    // forward.
    bool matched = length == 1 && match(data[pos]);
    if (!matched) {
      cut = std::string::npos;
    } else if (cut == std::string::npos) {
      cut = pos;
    }
    return true;
  });
  if (cut != std::string::npos) data.erase(cut);
}

}  // namespace

// A null pointer gives an empty string; a negative length or repeat below does the same.
CString::CString(const char* text) : data_(text ? text : "") {}
CString::CString(const char* text, int length)
    : data_(text && length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string()) {}
CString::CString(std::string_view text) : data_(text) {}
CString::CString(const std::string& text) : data_(text) {}
CString::CString(char ch, int repeat) : data_(static_cast<size_t>(std::max(repeat, 0)), ch) {}

CString& CString::operator=(const char* text) {
  data_ = text ? text : "";
  return *this;
}
CString& CString::operator=(std::string_view text) {
  data_ = text;
  return *this;
}
CString& CString::operator=(const std::string& text) {
  data_ = text;
  return *this;
}
CString& CString::operator=(char ch) {
  data_.assign(1, ch);
  return *this;
}

char CString::GetAt(int index) const {
  // An out-of-range index reads as '\0', the same as a stored NUL byte.
  return (index >= 0 && index < GetLength()) ? data_[static_cast<size_t>(index)] : '\0';
}
void CString::SetAt(int index, char ch) {
  if (index >= 0 && index < GetLength()) data_[static_cast<size_t>(index)] = ch;
}

CString& CString::operator+=(const CString& other) {
  data_ += other.data_;
  return *this;
}
CString& CString::operator+=(const char* text) {
  if (text) data_ += text;
  return *this;
}
CString& CString::operator+=(char ch) {
  data_ += ch;
  return *this;
}
void CString::Append(const char* text, int length) {
  if (text && length > 0) data_.append(text, static_cast<size_t>(length));
}

CString operator+(const CString& a, const CString& b) { return CString(a.data_ + b.data_); }
CString operator+(const CString& a, const char* b) {
  CString result(a);
  result += b;
  return result;
}
CString operator+(const char* a, const CString& b) {
  CString result(a);
  result += b;
  return result;
}
CString operator+(const CString& a, char b) {
  CString result(a);
  result += b;
  return result;
}

int CString::Compare(const char* other) const {
  // The raw comparison result is reduced to -1, 0 or 1.
  int r = std::string_view(data_).compare(other ? other : "");
  return (r > 0) - (r < 0);
}

// Only ASCII letters are folded; the trail byte of a double-byte character is compared exactly, so
// B0 41 and B0 61 differ.
int CString::CompareNoCase(const char* other) const {
  std::string_view a(data_), b(other ? other : "");
  size_t i = 0;
  for (; i < a.size() && i < b.size(); ++i) {
    // Both sides step over double-byte characters together while equal.
    bool in_double = devedu::framework::IsLeadByte(static_cast<unsigned char>(a[i]));
    unsigned char ca = static_cast<unsigned char>(ToLowerAscii(a[i]));
    unsigned char cb = static_cast<unsigned char>(ToLowerAscii(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
    // Whether a pair is double-byte is decided from this string's byte, and a lead byte that is
    // the last byte of either side is left for the length check.
    if (in_double && i + 1 < a.size() && i + 1 < b.size()) {
      ++i;
      unsigned char ta = static_cast<unsigned char>(a[i]), tb = static_cast<unsigned char>(b[i]);
      if (ta != tb) return ta < tb ? -1 : 1;
    }
  }
  // With a common prefix equal, the shorter string sorts first: "abc" before "abcd".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

void CString::FormatV(const char* format, va_list args) {
  // Clearing first lets Format share the sizing path of AppendFormat; a failed format leaves the
  // string empty.
  data_.clear();
  AppendFormatV(format, args);
}

void CString::AppendFormatV(const char* format, va_list args) {
  if (!format) return;
  va_list copy;
  // The first pass consumes a copy, because a va_list used by vsnprintf cannot be reused; the
  // original is kept for a second pass.
  va_copy(copy, args);
  char small[256];
  int needed = std::vsnprintf(small, sizeof small, format, copy);
  va_end(copy);
  if (needed < 0) return;
  // `needed` excludes the terminating NUL, so output of up to 255 bytes fits the stack buffer and
  // is appended from it.
  if (static_cast<size_t>(needed) < sizeof small) {
    data_.append(small, static_cast<size_t>(needed));
    return;
  }
  size_t old_size = data_.size();
  // One extra byte gives vsnprintf room for its NUL, which the next resize drops: output of 1003
  // bytes resizes by 1004, then trims to 1003.
  data_.resize(old_size + static_cast<size_t>(needed) + 1);
  std::vsnprintf(&data_[old_size], static_cast<size_t>(needed) + 1, format, args);
  data_.resize(old_size + static_cast<size_t>(needed));
}

void CString::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::AppendFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(format, args);
  va_end(args);
}

int CString::Find(char ch, int start) const {
  // The one-byte needle matches only a single-byte character, and a '\0' needle still has length
  // 1, so NUL bytes can be found.
  return FindFrom(data_, std::string_view(&ch, 1), start);
}

int CString::Find(const char* sub, int start) const {
  return sub ? FindFrom(data_, sub, start) : -1;
}

// The whole string is walked forward, keeping the last single-byte match, because character starts
// cannot be found from the end.
int CString::ReverseFind(char ch) const {
  int found = -1;
  ForEachChar(data_, 0, [&](size_t pos, size_t length) {
    if (length == 1 && data_[pos] == ch) found = static_cast<int>(pos);
    return true;
  });
  return found;
}

int CString::FindOneOf(const char* chars) const {
  if (!chars) return -1;
  // The set is read up to its first NUL, so a NUL byte in the string never matches.
  std::string_view set(chars);
  int found = -1;
  ForEachChar(data_, 0, [&](size_t pos, size_t length) {
    if (length == 1 && set.find(data_[pos]) != std::string_view::npos) {
      found = static_cast<int>(pos);
      return false;
    }
    return true;
  });
  return found;
}

// Counts and positions in Left, Mid and Right are bytes and are not aligned to character starts.
CString CString::Left(int count) const {
  return CString(
      std::string_view(data_).substr(0, static_cast<size_t>(ClampCount(count, GetLength()))));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  // Both values are clamped in turn: "abcdef" with Mid(9, 2) clamps first to 6 and count to 0,
  // giving "".
  first = ClampCount(first, GetLength());
  count = ClampCount(count, GetLength() - first);
  return CString(
      std::string_view(data_).substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
  int n = ClampCount(count, GetLength());
  return CString(std::string_view(data_).substr(static_cast<size_t>(GetLength() - n)));
}

int CString::Replace(char old_ch, char new_ch) {
  // Equal characters would leave the string unchanged, so nothing is counted.
  if (old_ch == new_ch) return 0;  // the string does not change
  int replaced = 0;
  ForEachChar(data_, 0, [&](size_t pos, size_t length) {
    if (length == 1 && data_[pos] == old_ch) {
      data_[pos] = new_ch;
      ++replaced;
    }
    return true;
  });
  return replaced;
}

int CString::Replace(const char* old_text, const char* new_text) {
  // An empty `old_text` would match at `copied` each time without advancing, so it is refused; a
  // null `new_text` deletes the matches.
  if (!old_text || !*old_text) return 0;
  std::string_view from(old_text), to(new_text ? new_text : "");
  std::string result;
  int replaced = 0;
  size_t copied = 0;
  for (size_t found = FindAtBoundary(data_, from, 0); found != std::string_view::npos;
       found = FindAtBoundary(data_, from, copied)) {
    result.append(data_, copied, found - copied);
    result.append(to);
    copied = found + from.size();
    ++replaced;
  }
  // The rebuilt string replaces the data only when something was replaced.
  if (replaced == 0) return 0;
  result.append(data_, copied);
  data_ = std::move(result);
  return replaced;
}

// The character goes through a C string, so a '\0' inserts nothing.
int CString::Insert(int index, char ch) { return Insert(index, std::string(1, ch).c_str()); }

int CString::Insert(int index, const char* text) {
  // The index is a byte position clamped to [0, length]; the new length is returned.
  index = ClampCount(index, GetLength());
  if (text) data_.insert(static_cast<size_t>(index), text);
  return GetLength();
}

int CString::Delete(int index, int count) {
  // An index outside the string changes nothing; the count is clamped to the bytes left.
  if (index >= 0 && index < GetLength()) {
    data_.erase(static_cast<size_t>(index),
                static_cast<size_t>(ClampCount(count, GetLength() - index)));
  }
  return GetLength();
}

int CString::Remove(char ch) {
  std::string kept;
  kept.reserve(data_.size());
  int removed = 0;
  // Double-byte characters are copied whole, so only single-byte characters equal to `ch` are
  // removed.
  ForEachChar(data_, 0, [&](size_t pos, size_t length) {
    if (length == 1 && data_[pos] == ch) {
      ++removed;
    } else {
      kept.append(data_, pos, length);
    }
    return true;
  });
  data_ = std::move(kept);
  return removed;
}

CString& CString::TrimLeft(const char* chars) {
  // A null set trims nothing.
  std::string_view set(chars ? chars : "");
  TrimFrontWhile(data_, [&](char c) { return set.find(c) != std::string_view::npos; });
  return *this;
}
CString& CString::TrimRight(const char* chars) {
  std::string_view set(chars ? chars : "");
  TrimBackWhile(data_, [&](char c) { return set.find(c) != std::string_view::npos; });
  return *this;
}
// Both sides use the same set; the right side is trimmed first.
CString& CString::Trim(const char* chars) { return TrimRight(chars).TrimLeft(chars); }
CString& CString::TrimLeft() { return TrimLeft(std::string(kWhitespace).c_str()); }
CString& CString::TrimRight() { return TrimRight(std::string(kWhitespace).c_str()); }
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::TrimLeft(char ch) { return TrimLeft(std::string(1, ch).c_str()); }
CString& CString::TrimRight(char ch) { return TrimRight(std::string(1, ch).c_str()); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }

CString& CString::MakeLower() {
  ForEachChar(data_, 0, [&](size_t pos, size_t length) {
    // Only single-byte characters are mapped, so a trail byte that reads as a letter keeps its
    // case.
    if (length == 1) data_[pos] = ToLowerAscii(data_[pos]);
    return true;
  });
  return *this;
}

CString& CString::MakeUpper() {
  ForEachChar(data_, 0, [&](size_t pos, size_t length) {
    if (length == 1) data_[pos] = ToUpperAscii(data_[pos]);
    return true;
  });
  return *this;
}

char* CString::GetBuffer(int min_length) {
  // The buffer only grows, filling new bytes with '\0', and is never shortened here.
  if (min_length > GetLength()) data_.resize(static_cast<size_t>(min_length));
  return data_.data();
}

char* CString::GetBufferSetLength(int length) {
  // A negative length empties the string.
  data_.resize(static_cast<size_t>(std::max(length, 0)));
  return data_.data();
}

void CString::ReleaseBuffer(int new_length) {
  if (new_length < 0) {
    // A negative length means up to the first NUL: after GetBuffer(10) and writing "abc", the
    // length becomes 3.
    new_length = static_cast<int>(std::strlen(data_.c_str()));
  }
  // The length is capped at the current size, so releasing never grows the string.
  data_.resize(static_cast<size_t>(std::min(new_length, GetLength())));
}

void CStringArray::SetSize(int size) { items_.resize(static_cast<size_t>(std::max(size, 0))); }

CString CStringArray::GetAt(int index) const {
  // An out-of-range index returns an empty CString.
  return (index >= 0 && index < GetSize()) ? items_[static_cast<size_t>(index)] : CString();
}

void CStringArray::SetAt(int index, const CString& value) {
  if (index >= 0 && index < GetSize()) items_[static_cast<size_t>(index)] = value;
}

void CStringArray::SetAtGrow(int index, const CString& value) {
  if (index < 0) return;
  size_t slot = static_cast<size_t>(index);  // index + 1 would overflow at INT_MAX
  // Slots between the old end and `index` are filled with empty strings.
  if (slot >= items_.size()) items_.resize(slot + 1);
  items_[slot] = value;
}

int CStringArray::Add(const CString& value) {
  items_.push_back(value);
  // The new item's index is the last one.
  return GetSize() - 1;
}

void CStringArray::InsertAt(int index, const CString& value) {
  index = std::max(index, 0);
  // An index at the end appends; one beyond it fills the gap with empty strings, so inserting at 6
  // into 4 items gives 7.
  if (index >= GetSize()) {
    SetAtGrow(index, value);  // past the end: grows first
  } else {
    items_.insert(items_.begin() + index, value);
  }
}

void CStringArray::RemoveAt(int index, int count) {
  if (index < 0 || index >= GetSize()) return;
  // An out-of-range index removes nothing; the count is clamped to the items left.
  count = std::clamp(count, 0, GetSize() - index);
  items_.erase(items_.begin() + index, items_.begin() + index + count);
}
