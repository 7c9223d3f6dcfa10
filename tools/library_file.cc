#include "tools/library_file.h"

#include <cstring>
#include <filesystem>

#include "tools/command.h"
#include "tools/file_io.h"
#include "tools/file_system.h"

namespace devedu::tool {
LibraryFile::LibraryFile(const std::string& path, Use use)
    : path_(path), user_name_(use == Use::kWrite ? OutputName(path) : InputName(path)) {
  if (use == Use::kUpdate) RequireChangeableInPlace(path);
  const bool standard = path == "-" || (use == Use::kWrite && IsStandardOutput(path));
  to_standard_output_ = standard && use != Use::kRead;
  // The library reads a pipe or device as empty, and its replacing save
  // cannot replace one (a link such as /dev/stderr may lead to a pipe that
  // has no name): such a FILE is staged, and written into in place.
  const bool unreadable_by_name = use == Use::kRead && !IsRegularFile(path);
  to_special_file_ = use == Use::kWrite && !standard && IsSpecialFile(path);
  if (!standard && !unreadable_by_name && !to_special_file_) {
    library_path_ = LibraryFileName(path);
    return;
  }
  std::string bytes;
  if (use != Use::kWrite) bytes = ReadWholeFile(path);
  folder_ = MakeTemporaryFolder("devedu-");
  path_ = folder_ + "/staged";
  ShowNameAs(path_, user_name_);
  try {
    library_path_ = LibraryFileName(path_);
    const int error = use != Use::kWrite ? TryWriteBytes(path_, bytes.data(), bytes.size()) : 0;
    if (error != 0)
      throw Failure("cannot stage a temporary copy: " + std::string(std::strerror(error)));
  } catch (...) {
    RemoveFolder();
    throw;
  }
}

LibraryFile::~LibraryFile() { RemoveFolder(); }

void LibraryFile::RemoveFolder() {
  if (folder_.empty()) return;
  StopShowingNameAs(path_);
  std::error_code ignored;
  std::filesystem::remove_all(PathOf(folder_), ignored);
  folder_.clear();
}

void LibraryFile::Deliver(std::ostream& out) const {
  if (to_standard_output_) CopyFileTo(path_, out);
  if (to_special_file_) {
    const std::string bytes = ReadWholeFile(path_);
    WriteBytesTo(user_name_, bytes.data(), bytes.size());
  }
}

}  // namespace devedu::tool
