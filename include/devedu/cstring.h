// CString: the framework's counted 8-bit string in the ANSI code page, and
// CStringArray, an ordered list of them.
//
// A CString may hold NUL bytes. Searching, case mapping and trimming are
// multibyte-aware in the current ANSI code page (949 unless the host sets
// another): a double-byte character is never split, and its trail byte is
// never matched or case-mapped on its own. Only ASCII letters change case.
// Positions and lengths count bytes.
#ifndef DEVEDU_CSTRING_H_
#define DEVEDU_CSTRING_H_

#include <cstdarg>
#include <string>
#include <string_view>
#include <vector>

#include "devedu/export.h"

class DEVEDU_API CString {
 public:
  CString() = default;
  CString(const char* text);  // NOLINT: implicit like the framework's string
  CString(const char* text, int length);
  CString(std::string_view text);    // NOLINT
  CString(const std::string& text);  // NOLINT
  CString(char ch, int repeat = 1);

  CString& operator=(const char* text);
  CString& operator=(std::string_view text);
  CString& operator=(const std::string& text);
  CString& operator=(char ch);

  int GetLength() const { return static_cast<int>(data_.size()); }
  bool IsEmpty() const { return data_.empty(); }
  void Empty() { data_.clear(); }
  const char* GetString() const { return data_.c_str(); }
  operator const char*() const { return data_.c_str(); }  // NOLINT
  std::string_view view() const { return data_; }
  const std::string& str() const { return data_; }

  // Out-of-range positions read as NUL and are ignored on write.
  char GetAt(int index) const;
  void SetAt(int index, char ch);

  CString& operator+=(const CString& other);
  CString& operator+=(const char* text);
  CString& operator+=(char ch);
  void Append(const char* text, int length);
  void AppendChar(char ch) { data_.push_back(ch); }

  friend CString operator+(const CString& a, const CString& b);
  friend CString operator+(const CString& a, const char* b);
  friend CString operator+(const char* a, const CString& b);
  friend CString operator+(const CString& a, char b);
  friend bool operator==(const CString& a, const CString& b) { return a.data_ == b.data_; }
  friend bool operator==(const CString& a, const char* b) { return a.data_ == b; }
  friend bool operator<(const CString& a, const CString& b) { return a.data_ < b.data_; }

  // Byte-wise comparisons: <0, 0, >0. The NoCase forms fold ASCII letters
  // outside double-byte characters; the Collate forms order the same way.
  int Compare(const char* other) const;
  int CompareNoCase(const char* other) const;
  int Collate(const char* other) const { return Compare(other); }
  int CollateNoCase(const char* other) const { return CompareNoCase(other); }

  void Format(const char* format, ...) DEVEDU_PRINTF(2, 3);
  void AppendFormat(const char* format, ...) DEVEDU_PRINTF(2, 3);
  void FormatV(const char* format, va_list args) DEVEDU_PRINTF(2, 0);
  void AppendFormatV(const char* format, va_list args) DEVEDU_PRINTF(2, 0);

  // -1 when not found. `start` beyond the end finds nothing.
  int Find(char ch, int start = 0) const;
  int Find(const char* sub, int start = 0) const;
  int ReverseFind(char ch) const;
  int FindOneOf(const char* chars) const;

  CString Left(int count) const;
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Right(int count) const;

  int Replace(char old_ch, char new_ch);
  int Replace(const char* old_text, const char* new_text);
  int Insert(int index, char ch);
  int Insert(int index, const char* text);
  int Delete(int index, int count = 1);
  int Remove(char ch);

  // Whitespace is ' ', '\t', '\n', '\v', '\f', '\r'.
  CString& Trim();
  CString& TrimLeft();
  CString& TrimRight();
  CString& Trim(char ch);
  CString& TrimLeft(char ch);
  CString& TrimRight(char ch);
  CString& Trim(const char* chars);
  CString& TrimLeft(const char* chars);
  CString& TrimRight(const char* chars);

  CString& MakeLower();
  CString& MakeUpper();

  // Raw access: GetBuffer gives at least `min_length` writable bytes plus a
  // terminating NUL; ReleaseBuffer(-1) cuts at the first NUL.
  char* GetBuffer(int min_length = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int new_length = -1);

 private:
  std::string data_;
};

class DEVEDU_API CStringArray {
 public:
  int GetSize() const { return static_cast<int>(items_.size()); }
  int GetCount() const { return GetSize(); }
  int GetUpperBound() const { return GetSize() - 1; }
  bool IsEmpty() const { return items_.empty(); }
  void SetSize(int size);
  void RemoveAll() { items_.clear(); }

  // Out-of-range indices yield an empty string and are ignored on write.
  CString GetAt(int index) const;
  void SetAt(int index, const CString& value);
  void SetAtGrow(int index, const CString& value);
  CString& ElementAt(int index) { return items_.at(static_cast<size_t>(index)); }
  const CString& operator[](int index) const { return items_.at(static_cast<size_t>(index)); }
  CString& operator[](int index) { return items_.at(static_cast<size_t>(index)); }

  int Add(const CString& value);
  void InsertAt(int index, const CString& value);
  void RemoveAt(int index, int count = 1);

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::vector<CString> items_;
};

#endif  // DEVEDU_CSTRING_H_
