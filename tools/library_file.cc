#include "tools/library_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tools/command.h"
#include "tools/file_io.h"

namespace devedu::tool {
LibraryFile::LibraryFile(const std::string& path, Use use)
    : library_path_(path), user_name_(use == Use::kWrite ? OutputName(path) : InputName(path)) {
  if (use == Use::kUpdate) RequireChangeableInPlace(path);
  const bool standard = path == "-" || (use == Use::kWrite && IsStandardOutput(path));
  to_standard_output_ = standard && use != Use::kRead;
  // The library reads a pipe or device as empty, and its replacing save
  // cannot replace one (a link such as /dev/stderr may lead to a pipe that
  // has no name): such a FILE is staged, and written into in place.
  const bool unreadable_by_name = use == Use::kRead && !IsRegularFile(path);
  to_special_file_ = use == Use::kWrite && !standard && IsSpecialFile(path);
  if (!standard && !unreadable_by_name && !to_special_file_) return;
  std::string bytes;
  if (use != Use::kWrite) bytes = ReadWholeFile(path);
  folder_ = MakeTemporaryFolder("devedu-");
  library_path_ = folder_ + "/staged";
  ShowNameAs(library_path_, user_name_);
  const int error =
      use != Use::kWrite ? TryWriteBytes(library_path_, bytes.data(), bytes.size()) : 0;
  if (error != 0) {
    RemoveFolder();
    throw Failure("cannot stage a temporary copy: " + std::string(std::strerror(error)));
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
  if (to_special_file_) {
    const std::string bytes = ReadWholeFile(library_path_);
    WriteBytesTo(user_name_, bytes.data(), bytes.size());
  }
}

}  // namespace devedu::tool
