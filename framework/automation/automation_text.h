// Text between the library's 8-bit strings (the ANSI code page) and
// automation strings, and owners that release automation strings and
// variants when they go out of scope.
#ifndef DEVEDU_FRAMEWORK_AUTOMATION_AUTOMATION_TEXT_H_
#define DEVEDU_FRAMEWORK_AUTOMATION_AUTOMATION_TEXT_H_

#include <new>
#include <string>
#include <string_view>

#include "devedu/automation.h"

namespace devedu::framework {

// A new automation string of `length` units copied from `units`; when
// `units` is null the caller fills them. Null when memory runs out. The
// library makes its own texts here: on Windows, where the system allocates
// them, it asks the fault table first, as the allocator here does itself.
BSTR NewSysString(const OLECHAR* units, UINT length);

// `ansi` as a new automation string the caller releases. Throws the
// framework's memory exception (CMemoryException*) when it cannot be
// allocated.
BSTR AllocAnsiSysString(std::string_view ansi);

// `text` in the ANSI code page; a unit the code page cannot hold becomes '?'.
std::string AnsiOfSysString(BSTR text);

// The units of `text` (null: none). Automation characters are UTF-16 units
// on every platform, char16_t here and wchar_t on Windows.
std::u16string Utf16OfSysString(BSTR text);

// Runs `step` and returns its result; the standard library's allocation
// failure inside it becomes the framework's memory exception.
template <typename Step>
decltype(auto) WithFrameworkMemoryErrors(Step&& step) {
  try {
    return step();
  } catch (const std::bad_alloc&) {
    AfxThrowMemoryException();
  }
}

// Owns one automation string.
class ScopedSysString {
 public:
  explicit ScopedSysString(BSTR text) : text_(text) {}
  ~ScopedSysString() { SysFreeString(text_); }
  ScopedSysString(const ScopedSysString&) = delete;
  ScopedSysString& operator=(const ScopedSysString&) = delete;

  BSTR get() const { return text_; }

 private:
  BSTR text_;
};

// A variant that starts empty and is cleared at the end of the scope.
class ScopedVariant {
 public:
  ScopedVariant() { VariantInit(&value_); }
  ~ScopedVariant() { VariantClear(&value_); }
  ScopedVariant(const ScopedVariant&) = delete;
  ScopedVariant& operator=(const ScopedVariant&) = delete;

  VARIANT* get() { return &value_; }
  const VARIANT& operator*() const { return value_; }
  const VARIANT* operator->() const { return &value_; }

 private:
  VARIANT value_;
};

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_AUTOMATION_AUTOMATION_TEXT_H_
