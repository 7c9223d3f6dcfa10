#include "tools/checked_output.h"

#include <cerrno>

namespace devedu::tool {

bool CheckedOutput::Note(bool ok) {
  if (!ok && error_ == 0) error_ = errno != 0 ? errno : EIO;
  return ok;
}

CheckedOutput::int_type CheckedOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  errno = 0;
  return Note(std::fputc(c, file_) != EOF) ? c : traits_type::eof();
}

std::streamsize CheckedOutput::xsputn(const char* data, std::streamsize size) {
  errno = 0;
  size_t written = std::fwrite(data, 1, static_cast<size_t>(size), file_);
  Note(written == static_cast<size_t>(size));
  return static_cast<std::streamsize>(written);
}

int CheckedOutput::sync() {
  errno = 0;
  return Note(std::fflush(file_) == 0) ? 0 : -1;
}

int CheckedOutput::Close() {
  sync();
  errno = 0;
  Note(std::fclose(file_) == 0);
  return error_;
}

}  // namespace devedu::tool
