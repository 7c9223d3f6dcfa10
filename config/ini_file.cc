// CTQMemoryIni: the file name and reading and writing plain INI files.
#include <climits>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "config/ini_text.h"
#include "devedu/config.h"
#include "devedu/host.h"
#include "framework/files/binary_file.h"

namespace {

using devedu::framework::CreateMode;
using devedu::framework::InputFile;
using devedu::framework::OutputFile;

// Writes `text` one line at a time, so that each line reaches the file as
// it is finished; a line that fails does not stop the lines after it. True
// when every line was written and the file closed without an error.
bool WriteLineByLine(std::unique_ptr<OutputFile> file, std::string_view text) {
  bool written = true;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string_view::npos ? text.size() : end + 1;
    written = file->Write(text.data() + start, end - start) && written;
    start = end;
  }
  return file->Close() && written;
}

}  // namespace

void CTQMemoryIni::Path(std::string newPath) { path = std::move(newPath); }
void CTQMemoryIni::SetPath(std::string newPath) { path = std::move(newPath); }
std::string CTQMemoryIni::Path() const { return path; }

// A folder cannot be opened as a file (EISDIR), which makes it an open
// error like a missing file. A file whose size is 0 (an empty file, or a
// device or pipe whose size cannot be known) reads as nothing.
bool CTQMemoryIni::ReadFile() {
  std::unique_ptr<InputFile> file = InputFile::Open(path);
  if (!file) {
    devedu::ShowMessageBox("CTQMemoryIni::open error[" + path + "]");
    return false;
  }
  const std::int64_t length = file->size();
  if (length < 1) return false;
  // The parser takes an int length; a larger file cannot be read whole.
  bool read = false;
  std::vector<char> buffer;
  if (length <= INT_MAX) {
    buffer.assign(static_cast<size_t>(length) + 1, '\0');
    read = file->ReadAt(0, buffer.data(), static_cast<size_t>(length));
  }
  file.reset();
  if (!read) {
    devedu::ShowMessageBox("CTQMemoryIni::read error[" + path + "]");
    return false;
  }
  return Analyze(buffer.data(), static_cast<int>(length));
}

// The result tells only whether the file could be opened: a failed write
// or close still returns true.
bool CTQMemoryIni::WriteFile() {
  std::unique_ptr<OutputFile> file = OutputFile::Create(path, CreateMode::kTruncate, 0666);
  if (!file) return false;
  [[maybe_unused]] const bool written =
      WriteLineByLine(std::move(file), devedu::config::FormatIniText(*this));
  return true;
}
