// Bounded string copies of the secure run-time: the copy and its terminator
// must fit the destination, or the destination is left empty.
#include <wchar.h>
#include <cerrno>
#include <cstring>

#include "devedu/text_conversions.h"
#include "text/multibyte_char.h"
#include "text/secure_runtime.h"

namespace devedu::text {
namespace {

// Checks the parameters every copy shares; with a usable destination and
// no source, the destination is emptied.
template <typename Unit>
int CheckCopyParameters(Unit* dst, std::size_t size, const Unit* src) {
  if (dst == nullptr || size == 0) return EINVAL;
  if (src == nullptr) {
    dst[0] = Unit{0};
    return EINVAL;
  }
  return 0;
}

// Writes the first `length` units of src and a terminator, or empties dst
// when they do not fit. `cut` tells that src goes on past the copy because
// cutting was asked for.
template <typename Unit>
int Place(Unit* dst, std::size_t size, const Unit* src, std::size_t length, bool cut) {
  if (length >= size) {
    dst[0] = Unit{0};
    return ERANGE;
  }
  std::memmove(dst, src, length * sizeof(Unit));
  dst[length] = Unit{0};
  return cut ? kTruncated : 0;
}

// The copies with a count: nothing to do for a null, empty destination and
// a zero count; a zero count otherwise empties dst. `length_within(limit)`
// gives the units of the copy that a limit allows.
template <typename Unit, typename LengthWithin>
int CopyCounted(Unit* dst, std::size_t size, const Unit* src, std::size_t count,
                LengthWithin length_within) {
  if (count == 0 && dst == nullptr && size == 0) return 0;
  if (dst == nullptr || size == 0) return EINVAL;
  if (count == 0) {
    dst[0] = Unit{0};
    return 0;
  }
  if (int error = CheckCopyParameters(dst, size, src)) return error;
  if (count == kTruncateCount) {
    std::size_t length = length_within(size - 1);
    return Place(dst, size, src, length, src[length] != Unit{0});
  }
  return Place(dst, size, src, length_within(count), false);
}

}  // namespace

int CopyString(char* dst, std::size_t size, const char* src) {
  if (int error = CheckCopyParameters(dst, size, src)) return error;
  return Place(dst, size, src, strnlen(src, size), false);
}

int CopyBytes(char* dst, std::size_t size, const char* src, std::size_t count) {
  return CopyCounted(dst, size, src, count,
                     [src](std::size_t limit) { return WholeCharacterBytes(src, limit); });
}

int CopyCharacters(char* dst, std::size_t size, const char* src, std::size_t count) {
  return CopyCounted(dst, size, src, count, [src, count](std::size_t limit) {
    // A truncating copy is limited by the room in bytes, any other by count.
    return count == kTruncateCount ? WholeCharacterBytes(src, limit)
                                   : BytesOfCharacters(src, limit);
  });
}

int CopyWide(wchar_t* dst, std::size_t size, const wchar_t* src, std::size_t count) {
  return CopyCounted(dst, size, src, count,
                     [src](std::size_t limit) { return wcsnlen(src, limit); });
}

}  // namespace devedu::text
