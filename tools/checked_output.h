// Standard output whose every write is checked: the first failure's reason
// is kept (a full disk, a closed pipe), so that the tool can report it
// instead of exiting 0 with its output lost. What goes through the stream
// is the tool's own text (see WriteText); file contents go by WriteBytes.
#ifndef DEVEDU_TOOLS_CHECKED_OUTPUT_H_
#define DEVEDU_TOOLS_CHECKED_OUTPUT_H_

#include <cstddef>
#include <cstdio>
#include <ostream>
#include <streambuf>

namespace devedu::tool {

class CheckedOutput : public std::streambuf {
 public:
  explicit CheckedOutput(std::FILE* file) : file_(file) {}

  // Writes bytes as they are, unlike the tool's text.
  void WriteBytes(const char* data, size_t size);

  // Flushes and closes the file; 0, or the errno of the first write, flush
  // or close that failed.
  int Close();

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int sync() override;

 private:
  // Keeps the reason of the first failure; true when `ok`.
  bool Note(bool ok);

  std::FILE* file_;
  int error_ = 0;
};

// Writes file contents to `out` byte for byte: through WriteBytes when `out`
// writes to a CheckedOutput, else as they are.
void WriteBytes(std::ostream& out, const char* data, size_t size);

}  // namespace devedu::tool

#endif  // DEVEDU_TOOLS_CHECKED_OUTPUT_H_
