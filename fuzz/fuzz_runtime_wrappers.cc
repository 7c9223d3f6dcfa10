// The run-time wrappers with any text and any destination size: nothing may
// be written past the destination (ASan watches exact-size heap buffers)
// and every result must be terminated within it.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "devedu/text_conversions.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

bool TerminatedWithin(const char* buffer, std::size_t size) {
  return std::memchr(buffer, 0, size) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t room = 1 + data[0] % 64;
  const std::size_t count = data[1] == 0xFF ? kTruncateCount : data[1] % 80;
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  const char* src = text.c_str();  // cut at the first NUL, as C callers pass it

  auto dst = std::make_unique<char[]>(room);
  STRCPY(dst.get(), room, src);
  Check(TerminatedWithin(dst.get(), room));
  STRNCPY(dst.get(), room, src, count);
  Check(TerminatedWithin(dst.get(), room));
  TCSNCCPY(dst.get(), room, src, count);
  Check(TerminatedWithin(dst.get(), room));
  Check(TCSLWR(dst.get(), room) == dst.get());
  STRUPR(dst.get(), room);

  auto wide = std::make_unique<wchar_t[]>(room);
  MBSTOWCS(wide.get(), src, room);
  Check(wmemchr(wide.get(), L'\0', room) != nullptr);
  ITOW(static_cast<int>(size * 2654435761u), wide.get(), room, 2 + data[0] % 35);
  auto small = std::make_unique<char[]>(room);
  ITOT(static_cast<int>(size * 2654435761u), small.get(), room, 2 + data[1] % 35);

  char drive[3], dir[256], fname[256], ext[256];
  SPLITPATH(src, drive, dir, fname, ext);

  // Tokenize a copy with delimiters taken from the text's first characters.
  std::string copy(src);
  std::string delimiters = copy.substr(0, data[0] % 4);
  char* context = nullptr;
  for (char* token = STRTOK(copy.data(), delimiters.c_str(), &context); token != nullptr;
       token = STRTOK(nullptr, delimiters.c_str(), &context)) {
    Check(token >= copy.data() && token < copy.data() + copy.size());
  }
  return 0;
}
