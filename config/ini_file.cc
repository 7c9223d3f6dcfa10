// CTQMemoryIni: the file name and reading and writing plain INI files.
#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "config/ini_text.h"
#include "devedu/config.h"
#include "devedu/host.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A folder opens as a file here but not on the client's platform, where
// reading it is an open error; refuse it the same way.
File OpenForReading(const std::string& path) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) return nullptr;
  return File(std::fopen(path.c_str(), "rb"));
}

// -1 when the size cannot be taken or does not fit the parser's length.
long FileLength(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  long length = std::ftell(file);
  if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
  return length;
}

}  // namespace

void CTQMemoryIni::Path(std::string newPath) { path = std::move(newPath); }
void CTQMemoryIni::SetPath(std::string newPath) { path = std::move(newPath); }
std::string CTQMemoryIni::Path() const { return path; }

bool CTQMemoryIni::ReadFile() {
  File file = OpenForReading(path);
  if (!file) {
    devedu::ShowMessageBox("CTQMemoryIni::open error[" + path + "]");
    return false;
  }
  const long length = FileLength(file.get());
  if (length < 1) return false;
  // The parser takes an int length; a larger file cannot be read whole.
  size_t got = 0;
  std::vector<char> buffer;
  if (length <= INT_MAX) {
    buffer.assign(static_cast<size_t>(length) + 1, '\0');
    got = std::fread(buffer.data(), 1, static_cast<size_t>(length), file.get());
  }
  file.reset();
  if (got < static_cast<size_t>(length)) {
    devedu::ShowMessageBox("CTQMemoryIni::read error[" + path + "]");
    return false;
  }
  return Analyze(buffer.data(), static_cast<int>(got));
}

// Each line reaches the file as it is finished. Failures after the open do
// not change the result.
bool CTQMemoryIni::WriteFile() {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) return false;
  const std::string text = devedu::config::FormatIniText(*this);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    end = end == std::string::npos ? text.size() : end + 1;
    std::fwrite(text.data() + start, 1, end - start, file.get());
    std::fflush(file.get());
    start = end;
  }
  return true;
}
