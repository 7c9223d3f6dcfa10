/*
 * ConvertToTextMode puts "\r" before each "\n", so its output is at most twice the input.
 * ToTextMode sizes a string to that bound, then shrinks it to the count written.
 */
#include "framework/files/text_file.h"

namespace devedu::framework {

size_t ConvertToTextMode(std::string_view text, char* out) {
  size_t used = 0;
  for (char ch : text) {
    if (ch == '\n') out[used++] = '\r';
    out[used++] = ch;
  }
  return used;
}

std::string ToTextMode(std::string_view text) {
  std::string out(text.size() * 2, '\0');
  out.resize(ConvertToTextMode(text, out.data()));
  return out;
}

}  // namespace devedu::framework
