/*
 * Reads fields from a string the way scanf does, but the destinations come as an array of void
 * pointers instead of variadic arguments. %c, %s and %[ also take their capacity from the slot
 * that follows the destination. ScanSecure hands the input and the slots to a Scanner, whose Run
 * walks the format one directive at a time. Directive matches blanks and literal characters itself
 * and parses each % item with ParseFormatItem. Conversion then sends the item to the reader for
 * its conversion letter. The readers move pos_ through the input and take slots in order.
 */
#include "config/secure_scan.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace devedu::config {
namespace {

// For integers, kLongDouble falls through to the unsigned int store. It only chooses strtold for
// floating conversions.
enum class Size { kChar, kShort, kInt, kLong, kLongLong, kSizeT, kPtrDiff, kLongDouble };

struct FormatItem {
  bool suppress = false;
  size_t width = 0;  // 0: none given
  Size size = Size::kInt;
  char conversion = '\0';
};

bool IsSpace(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

// Letters give 10..35, so one function serves every base up to 36. 99 is above every base, so a
// non-digit fails each "< base" test.
int DigitValue(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'z') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'Z') return ch - 'A' + 10;
  return 99;
}

// Reads an integer of at most `limit` characters the way scanf does: a sign,
// for base 16 an optional 0x, for base 0 the base from the prefix. The value
// wraps modulo 2^64. Returns the characters used, 0 when there is no digit.
size_t ReadInteger(const char* text, size_t limit, int base, uint64_t& value) {
  size_t i = 0;
  bool negative = false;
  if (i < limit && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // 0x counts as a prefix only when a hex digit follows it within the limit. "0xg" therefore reads
  // just the 0 and leaves the x unread.
  const bool hex_prefix = i + 2 < limit && text[i] == '0' &&
                          (text[i + 1] == 'x' || text[i + 1] == 'X') &&
                          DigitValue(text[i + 2]) < 16;
  if ((base == 0 || base == 16) && hex_prefix) {
    base = 16;
    i += 2;
  } else if (base == 0) {
    // With base 0, a leading 0 means octal: %i reads "017" as 15.
    base = (i < limit && text[i] == '0') ? 8 : 10;
  }
  const size_t first_digit = i;
  uint64_t accumulated = 0;
  for (; i < limit && DigitValue(text[i]) < base; ++i) {
    accumulated =
        accumulated * static_cast<uint64_t>(base) + static_cast<uint64_t>(DigitValue(text[i]));
  }
  if (i == first_digit) return 0;
  // Negating wraps modulo 2^64, so "-1" becomes all ones, and %hhd then stores 0xFF.
  value = negative ? 0 - accumulated : accumulated;
  return i;
}

// memcpy lets the destination be at any alignment for T.
template <typename T>
void StoreAs(void* destination, T value) {
  std::memcpy(destination, &value, sizeof value);
}

// Each size stores the low bits of the wrapped value at its own width. kInt, and any size not
// listed, goes to unsigned int.
void StoreInteger(void* destination, Size size, uint64_t value) {
  switch (size) {
    case Size::kChar:
      StoreAs(destination, static_cast<unsigned char>(value));
      break;
    case Size::kShort:
      StoreAs(destination, static_cast<unsigned short>(value));
      break;
    case Size::kLong:
      StoreAs(destination, static_cast<unsigned long>(value));
      break;
    case Size::kLongLong:
      StoreAs(destination, static_cast<unsigned long long>(value));
      break;
    case Size::kSizeT:
      StoreAs(destination, static_cast<size_t>(value));
      break;
    case Size::kPtrDiff:
      StoreAs(destination, static_cast<ptrdiff_t>(value));
      break;
    default:
      StoreAs(destination, static_cast<unsigned>(value));
      break;
  }
}

class Scanner {
 public:
  Scanner(const char* input, void* const* slots, size_t slot_count)
      : input_(input), slots_(slots), slot_count_(slot_count) {}

  int Run(const char* format);

 private:
  enum class Outcome { kContinue, kInputFailure, kStop };

  Outcome Directive(const char*& format);
  Outcome Conversion(const FormatItem& item, const char*& format);
  Outcome Characters(const FormatItem& item);
  Outcome String(const FormatItem& item, const bool (&accepted)[256]);
  Outcome Integer(const FormatItem& item);
  Outcome Floating(const FormatItem& item);
  template <typename T>
  Outcome StoreFloat(const FormatItem& item, const std::string& field,
                     T (*parse)(const char*, char**));
  // Assigns a converted field through `write`, unless it is suppressed.
  template <typename Write>
  Outcome Store(const FormatItem& item, Write write);
  Outcome Assigned();

  bool AtEnd() const { return input_[pos_] == '\0'; }
  void SkipSpace() {
    while (IsSpace(input_[pos_])) ++pos_;
  }
  size_t Limit(const FormatItem& item, size_t fallback) const {
    return item.width != 0 ? item.width : fallback;
  }
  // Once the slots are used up, these return a null destination and a capacity of 0. The readers
  // stop on either.
  void* NextSlot() { return next_ < slot_count_ ? slots_[next_++] : nullptr; }
  // A capacity travels as a pointer-sized integer in the next slot.
  size_t NextCapacity() {
    return next_ < slot_count_ ? reinterpret_cast<uintptr_t>(slots_[next_++]) : 0;
  }

  const char* input_;
  size_t pos_ = 0;
  void* const* slots_;
  size_t slot_count_;
  size_t next_ = 0;
  int assigned_ = 0;
  bool converted_ = false;  // some conversion other than %n completed
};

bool ParseFormatItem(const char*& format, FormatItem& item) {
  if (*format == '*') {
    item.suppress = true;
    ++format;
  }
  // A width written as 0 reads the same as no width.
  while (*format >= '0' && *format <= '9')
    item.width = item.width * 10 + static_cast<size_t>(*format++ - '0');
  switch (*format) {
    case 'h':
      item.size = format[1] == 'h' ? Size::kChar : Size::kShort;
      format += format[1] == 'h' ? 2 : 1;
      break;
    case 'l':
      item.size = format[1] == 'l' ? Size::kLongLong : Size::kLong;
      format += format[1] == 'l' ? 2 : 1;
      break;
    case 'L':
    case 'q':
    case 'j':
      item.size = *format == 'L' ? Size::kLongDouble : Size::kLongLong;
      ++format;
      break;
    case 'z':
      item.size = Size::kSizeT;
      ++format;
      break;
    case 't':
      item.size = Size::kPtrDiff;
      ++format;
      break;
    case 'I':
      if (std::strncmp(format, "I64", 3) == 0) {
        item.size = Size::kLongLong;
        format += 3;
      } else if (std::strncmp(format, "I32", 3) == 0) {
        item.size = Size::kInt;
        format += 3;
      } else {
        item.size = Size::kSizeT;
        ++format;
      }
      break;
    default:
      break;
  }
  item.conversion = *format;
  if (item.conversion == '\0') return false;
  ++format;
  return true;
}

// Reads the set of a %[ conversion up to its closing ']'.
bool ParseScanSet(const char*& format, bool (&accepted)[256]) {
  bool negate = *format == '^';
  if (negate) ++format;
  bool members[256] = {};
  const char* first = format;
  // A ']' just after "[" or "[^" is a member, not the end: "%[]a]" accepts ']' and 'a'.
  for (; *format != '\0' && (*format != ']' || format == first); ++format) {
    auto low = static_cast<unsigned char>(*format);
    // A '-' makes a range only between two characters. In "a-]" the '-' is itself a member.
    if (format[1] == '-' && format[2] != ']' && format[2] != '\0') {
      // A range written high to low ("z-a") is the same range, as the
      // platform's run-time reads it.
      auto high = static_cast<unsigned char>(format[2]);
      if (high < low) std::swap(low, high);
      for (unsigned ch = low; ch <= high; ++ch) members[ch] = true;
      format += 2;
    } else {
      members[low] = true;
    }
  }
  if (*format != ']') return false;
  ++format;
  for (int ch = 0; ch < 256; ++ch) accepted[ch] = members[ch] != negate;
  // NUL is never accepted, even by a negated set, so a field always stops at the end of the input.
  accepted[0] = false;
  return true;
}

int Scanner::Run(const char* format) {
  while (*format != '\0') {
    Outcome outcome = Directive(format);
    // Input that runs out before any conversion returns -1, as scanf returns EOF. After any
    // conversion, a suppressed one included, the count so far is returned.
    if (outcome == Outcome::kInputFailure) return (assigned_ == 0 && !converted_) ? -1 : assigned_;
    if (outcome == Outcome::kStop) break;
  }
  return assigned_;
}

Scanner::Outcome Scanner::Directive(const char*& format) {
  // A blank in the format matches any run of blanks in the input, none included.
  if (IsSpace(*format)) {
    while (IsSpace(*format)) ++format;
    SkipSpace();
    return Outcome::kContinue;
  }
  // A literal character, or "%%" after skipping input blanks, must match the next input byte. The
  // end of input here is an input failure; a mismatch only stops the scan.
  if (*format != '%' || format[1] == '%') {
    if (*format == '%') {
      ++format;
      SkipSpace();
    }
    if (AtEnd()) return Outcome::kInputFailure;
    if (input_[pos_] != *format) return Outcome::kStop;
    ++pos_;
    ++format;
    return Outcome::kContinue;
  }
  ++format;
  FormatItem item;
  if (!ParseFormatItem(format, item)) return Outcome::kStop;
  return Conversion(item, format);
}

Scanner::Outcome Scanner::Conversion(const FormatItem& item, const char*& format) {
  switch (item.conversion) {
    case 'n':
      if (!item.suppress) {
        void* destination = NextSlot();
        if (destination == nullptr) return Outcome::kStop;
        StoreInteger(destination, item.size, pos_);
      }
      return Outcome::kContinue;
    case 'c':
      // Wide forms (%lc, %ls, %l[) stop the scan.
      return item.size == Size::kLong ? Outcome::kStop : Characters(item);
    case 's': {
      if (item.size == Size::kLong) return Outcome::kStop;
      bool accepted[256];
      // %s skips leading blanks and takes bytes up to the next blank. %[ skips nothing.
      for (int ch = 0; ch < 256; ++ch) accepted[ch] = ch != 0 && !IsSpace(static_cast<char>(ch));
      SkipSpace();
      return String(item, accepted);
    }
    case '[': {
      bool accepted[256];
      if (item.size == Size::kLong || !ParseScanSet(format, accepted)) return Outcome::kStop;
      return String(item, accepted);
    }
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X':
    case 'p':
      return Integer(item);
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
      return Floating(item);
    default:
      return Outcome::kStop;
  }
}

Scanner::Outcome Scanner::Assigned() {
  converted_ = true;
  return Outcome::kContinue;
}

Scanner::Outcome Scanner::Characters(const FormatItem& item) {
  // %c takes exactly width characters (one by default) with no skipping and no terminating NUL.
  // Fewer left in the input is an input failure, and the capacity must hold all of them.
  const size_t count = Limit(item, 1);
  size_t available = 0;
  while (available < count && input_[pos_ + available] != '\0') ++available;
  if (available < count) return Outcome::kInputFailure;
  if (!item.suppress) {
    void* destination = NextSlot();
    size_t capacity = NextCapacity();
    if (destination == nullptr || count > capacity) return Outcome::kStop;
    std::memcpy(destination, input_ + pos_, count);
    ++assigned_;
  }
  pos_ += count;
  return Assigned();
}

Scanner::Outcome Scanner::String(const FormatItem& item, const bool (&accepted)[256]) {
  const size_t limit = Limit(item, SIZE_MAX);
  size_t length = 0;
  while (length < limit && accepted[static_cast<unsigned char>(input_[pos_ + length])]) ++length;
  // An empty field is an input failure only at the end of input. Otherwise, such as %[a-z] against
  // "1", the scan stops.
  if (length == 0) return AtEnd() ? Outcome::kInputFailure : Outcome::kStop;
  if (!item.suppress) {
    auto* destination = static_cast<char*>(NextSlot());
    size_t capacity = NextCapacity();
    if (destination == nullptr) return Outcome::kStop;
    // The field and its NUL must fit the capacity. If they do not, a destination with room gets an
    // empty string, nothing is assigned and scanning stops.
    if (length + 1 > capacity) {
      if (capacity > 0) destination[0] = '\0';
      return Outcome::kStop;
    }
    std::memcpy(destination, input_ + pos_, length);
    destination[length] = '\0';
    ++assigned_;
  }
  pos_ += length;
  return Assigned();
}

Scanner::Outcome Scanner::Integer(const FormatItem& item) {
  SkipSpace();
  if (AtEnd()) return Outcome::kInputFailure;
  int base = 10;
  switch (item.conversion) {
    case 'i':
      base = 0;
      break;
    case 'o':
      base = 8;
      break;
    case 'x':
    case 'X':
    case 'p':
      base = 16;
      break;
    default:
      break;
  }
  uint64_t value = 0;
  // The width limits the characters ReadInteger may look at, sign and 0x included: %3d on "-1234"
  // reads "-12". Without a width, the rest of the input is the limit.
  size_t used = ReadInteger(input_ + pos_, Limit(item, std::strlen(input_ + pos_)), base, value);
  if (used == 0) return Outcome::kStop;
  pos_ += used;
  return Store(item, [&](void* destination) {
    if (item.conversion == 'p') {
      // %p stores a pointer built from the value read.
      StoreAs(destination, reinterpret_cast<void*>(static_cast<uintptr_t>(value)));
    } else {
      StoreInteger(destination, item.size, value);
    }
  });
}

Scanner::Outcome Scanner::Floating(const FormatItem& item) {
  SkipSpace();
  if (AtEnd()) return Outcome::kInputFailure;
  // Copying the field cut to the width keeps strto* from reading past it: %3f on "1.25" parses
  // "1.2".
  const std::string field(input_ + pos_,
                          std::min(Limit(item, SIZE_MAX), std::strlen(input_ + pos_)));
  // Each destination type is read at its own precision: no double rounding.
  switch (item.size) {
    case Size::kLong:
      return StoreFloat<double>(item, field, std::strtod);
    case Size::kLongDouble:
      return StoreFloat<long double>(item, field, std::strtold);
    default:
      return StoreFloat<float>(item, field, std::strtof);
  }
}

template <typename T>
Scanner::Outcome Scanner::StoreFloat(const FormatItem& item, const std::string& field,
                                     T (*parse)(const char*, char**)) {
  char* end = nullptr;
  T value = parse(field.c_str(), &end);
  // Whatever the strto* function accepts decides how far pos_ moves; a parse that uses nothing
  // stops the scan.
  auto used = static_cast<size_t>(end - field.c_str());
  if (used == 0) return Outcome::kStop;
  pos_ += used;
  return Store(item, [&](void* destination) { StoreAs(destination, value); });
}

template <typename Write>
Scanner::Outcome Scanner::Store(const FormatItem& item, Write write) {
  // A suppressed field takes no slot, so the next slot goes to the next conversion that assigns.
  if (!item.suppress) {
    void* destination = NextSlot();
    if (destination == nullptr) return Outcome::kStop;
    write(destination);
    ++assigned_;
  }
  return Assigned();
}

}  // namespace

int ScanSecure(const char* input, const char* format, void* const* slots, size_t slot_count) {
  // With slot_count 0 the slots array is never read.
  if (input == nullptr || format == nullptr) return -1;
  return Scanner(input, slots, slot_count).Run(format);
}

}  // namespace devedu::config
