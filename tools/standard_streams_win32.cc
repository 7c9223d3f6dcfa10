// Standard streams on Windows: all three carry bytes unchanged (binary
// mode), so that file contents pass as they are. The tool's own text goes
// to a console as UTF-16, which shows every character whatever the
// console's code page; elsewhere (a file, a pipe) it stays UTF-8 with its
// lines ending in CR LF.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "tools/standard_streams.h"
#include "tools/wide_text.h"

namespace devedu::tool {
namespace {

// What one stream of text carries over from one write to the next.
struct TextState {
  std::string pending;    // the start of a UTF-8 character, for a console
  bool after_cr = false;  // the last byte written was CR, for line ends
};

TextState& StateOf(std::FILE* file) {
  static TextState output, error;
  return file == stderr ? error : output;
}

HANDLE HandleOf(std::FILE* file) { return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))); }

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// How many bytes at the end of `text` start a UTF-8 character they do not
// finish.
size_t UnfinishedTail(const std::string& text) {
  for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

bool WriteToConsole(HANDLE console, TextState& state, const char* data, size_t size) {
  std::string text = state.pending + std::string(data, size);
  const size_t tail = UnfinishedTail(text);
  state.pending = text.substr(text.size() - tail);
  text.resize(text.size() - tail);
  const std::wstring wide = WideOf(text);
  for (size_t done = 0; done < wide.size();) {
    DWORD written = 0;
    const DWORD count = static_cast<DWORD>(std::min<size_t>(wide.size() - done, 8192));
    if (!WriteConsoleW(console, wide.data() + done, count, &written, nullptr) || written == 0) {
      errno = EIO;
      return false;
    }
    done += written;
  }
  return true;
}

// "\n" as "\r\n", unless the text has its CR already.
bool WriteWithCrLf(std::FILE* file, TextState& state, const char* data, size_t size) {
  std::string text;
  text.reserve(size + size / 16);
  for (size_t i = 0; i < size; ++i) {
    const bool after_cr = i > 0 ? data[i - 1] == '\r' : state.after_cr;
    if (data[i] == '\n' && !after_cr) text += '\r';
    text += data[i];
  }
  if (size > 0) state.after_cr = data[size - 1] == '\r';
  return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

}  // namespace

void PrepareStandardStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

bool WriteText(std::FILE* file, const char* data, size_t size) {
  TextState& state = StateOf(file);
  const HANDLE handle = HandleOf(file);
  if (IsConsole(handle)) {
    // Bytes written before through the C library come first.
    if (std::fflush(file) != 0) return false;
    return WriteToConsole(handle, state, data, size);
  }
  return WriteWithCrLf(file, state, data, size);
}

}  // namespace devedu::tool
