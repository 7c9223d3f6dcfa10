/*
 * A stream buffer that passes characters to a FILE through WriteText and raw bytes through fwrite,
 * keeping the first failure's errno so Close can report it. The free WriteBytes uses the raw path
 * only for streams whose buffer is a CheckedOutput.
 */
#include "tools/checked_output.h"

#include <cerrno>

#include "tools/standard_streams.h"

namespace devedu::tool {

bool CheckedOutput::Note(bool ok) {
  // Only the first failure is kept. Each caller zeroes errno first, so a failure that sets no
  // errno is recorded as EIO.
  if (!ok && error_ == 0) error_ = errno != 0 ? errno : EIO;
  return ok;
}

CheckedOutput::int_type CheckedOutput::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  errno = 0;
  const char byte = traits_type::to_char_type(c);
  return Note(WriteText(file_, &byte, 1)) ? c : traits_type::eof();
}

std::streamsize CheckedOutput::xsputn(const char* data, std::streamsize size) {
  errno = 0;
  return Note(WriteText(file_, data, static_cast<size_t>(size))) ? size : 0;
}

void CheckedOutput::WriteBytes(const char* data, size_t size) {
  errno = 0;
  Note(std::fwrite(data, 1, size, file_) == size);
}

int CheckedOutput::sync() {
  errno = 0;
  return Note(std::fflush(file_) == 0) ? 0 : -1;
}

// Flushes, then closes. Returns 0 only if no write, flush or close on this buffer has failed.
int CheckedOutput::Close() {
  sync();
  errno = 0;
  Note(std::fclose(file_) == 0);
  return error_;
}

void WriteBytes(std::ostream& out, const char* data, size_t size) {
  if (auto* checked = dynamic_cast<CheckedOutput*>(out.rdbuf())) {
    checked->WriteBytes(data, size);
  } else {
    out.write(data, static_cast<std::streamsize>(size));
  }
}

}  // namespace devedu::tool
