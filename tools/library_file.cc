#include "tools/library_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tools/command.h"
#include "tools/file_io.h"

namespace devedu::tool {
namespace {

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  int error = errno;
  if (file && std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written)
    throw Failure("cannot stage a temporary copy: " + std::string(std::strerror(error)));
}

}  // namespace

LibraryFile::LibraryFile(const std::string& path, Use use)
    : library_path_(path), user_name_(use == Use::kWrite ? OutputName(path) : InputName(path)) {
  const bool standard = path == "-";
  to_standard_output_ = standard && use != Use::kRead;
  // A pipe or device is staged for reading only: written, it takes the
  // bytes in place.
  const bool unreadable_by_name = use == Use::kRead && !IsRegularFile(path);
  if (!standard && !unreadable_by_name) return;
  std::string bytes;
  if (use != Use::kWrite) bytes = ReadWholeFile(path);
  folder_ = MakeTemporaryFolder("devedu-");
  library_path_ = folder_ + "/staged";
  ShowNameAs(library_path_, user_name_);
  try {
    if (use != Use::kWrite) WriteBytes(library_path_, bytes);
  } catch (...) {
    RemoveFolder();
    throw;
  }
}

LibraryFile::~LibraryFile() { RemoveFolder(); }

void LibraryFile::RemoveFolder() {
  if (folder_.empty()) return;
  StopShowingNameAs(library_path_);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
  folder_.clear();
}

void LibraryFile::Deliver(std::ostream& out) const {
  if (to_standard_output_) CopyFileTo(library_path_, out);
}

}  // namespace devedu::tool
