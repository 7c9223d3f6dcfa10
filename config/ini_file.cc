// CTQMemoryIni: the file name and reading and writing plain INI files.
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/ini_text.h"
#include "devedu/config.h"
#include "devedu/host.h"
#include "framework/files/binary_file.h"
#include "framework/files/file_replacement.h"

namespace {

using devedu::framework::FileReplacement;
using devedu::framework::InputFile;

}  // namespace

void CTQMemoryIni::Path(std::string newPath) { path = std::move(newPath); }
void CTQMemoryIni::SetPath(std::string newPath) { path = std::move(newPath); }
std::string CTQMemoryIni::Path() const { return path; }

// Only a regular file is read: a folder (EISDIR) or a FIFO, socket or
// device (EINVAL) is an open error like a missing file, and the open never
// waits for a FIFO's writer. An empty file reads as nothing.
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

// The text goes to a temporary file beside the file (links followed), which
// takes its permission bits, is checked, flushed to the disk and renamed
// over it: a full disk or any other failure leaves the old file as it was
// and returns false. A read-only file is refused as an overwrite of it would
// be.
bool CTQMemoryIni::WriteFile() {
  std::unique_ptr<FileReplacement> file = FileReplacement::Begin(path, "INI");
  if (!file || !file->target_writable()) return false;
  const std::string text = devedu::config::FormatIniText(*this);
  return file->Write(text.data(), text.size()) && file->Finish() && file->Commit();
}
