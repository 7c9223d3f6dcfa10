// GetValueV's scan with formats built from the input and destinations of
// exactly the capacity passed for them: the sanitizer reports any write
// past a destination. Input: one byte per directive (its kind and, for
// strings and characters, the capacity), a 0xFF byte, then the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "config/secure_scan.h"

namespace {

struct Directive {
  const char* format;
  bool sized;    // a string or character destination, followed by its capacity
  size_t bytes;  // size of a numeric destination
};

constexpr Directive kDirectives[] = {
    {"%d", false, sizeof(int)},
    {"%hhd", false, 1},
    {"%lld", false, 8},
    {"%x", false, sizeof(unsigned)},
    {"%i", false, sizeof(int)},
    {"%lf", false, sizeof(double)},
    {"%Lf", false, sizeof(long double)},
    {"%f", false, sizeof(float)},
    {"%n", false, sizeof(int)},
    {"%p", false, sizeof(void*)},
    {"%s", true, 0},
    {"%3s", true, 0},
    {"%c", true, 0},
    {"%4c", true, 0},
    {"%[a-z0-9]", true, 0},
    {"%[^,]", true, 0},
    {"%*d", false, 0},
    {"%*s", false, 0},
    {" ", false, 0},
    {",", false, 0},
    {"%%", false, 0},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* end = data + size;
  const uint8_t* split = std::find(data, end, 0xFF);
  if (split == end) return 0;
  const std::string text(reinterpret_cast<const char*>(split + 1), end - split - 1);
  if (text.find('\0') != std::string::npos) return 0;

  std::string format;
  std::vector<std::unique_ptr<char[]>> buffers;
  void* slots[16] = {};
  size_t used = 0;
  for (const uint8_t* p = data; p < split; ++p) {
    const Directive& d = kDirectives[*p % (sizeof kDirectives / sizeof kDirectives[0])];
    const bool takes_destination = d.sized || d.bytes > 0;
    if (used + (d.sized ? 2 : takes_destination ? 1 : 0) > 16) break;
    format += d.format;
    if (!takes_destination) continue;
    const size_t capacity = d.sized ? *p / 32 : d.bytes;    // 0..7 characters
    buffers.push_back(std::make_unique<char[]>(capacity));  // exactly: no slack to hide in
    slots[used++] = buffers.back().get();
    if (d.sized) slots[used++] = reinterpret_cast<void*>(capacity);
  }
  int result = devedu::config::ScanSecure(text.c_str(), format.c_str(), slots, 16);
  if (result < -1 || result > 16) __builtin_trap();
  return 0;
}
