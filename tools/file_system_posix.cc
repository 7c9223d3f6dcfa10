// The file system on POSIX systems: names are the bytes the command line
// gave, handed to the system and the library as they are.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "tools/file_system.h"

namespace devedu::tool {

FileKind KindOf(const std::string& path) {
  struct stat info {};
  // stat follows links, and only ENOENT counts as missing; EACCES on a parent folder, for example,
  // gives kUnknown.
  if (::stat(path.c_str(), &info) != 0)
    return errno == ENOENT ? FileKind::kMissing : FileKind::kUnknown;
  if (S_ISREG(info.st_mode)) return FileKind::kRegular;
  // Anything that is neither regular nor a folder, such as a pipe, FIFO, device or socket, counts
  // as special.
  return S_ISDIR(info.st_mode) ? FileKind::kFolder : FileKind::kSpecial;
}

std::FILE* OpenFile(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

bool IsSameFileAsStandardOutput(const std::string& path) {
  struct stat named {};
  struct stat output {};
  // Identity is device plus inode, so /dev/stdout or a hard link to the redirected file matches;
  // if either stat fails, the answer is false.
  return ::stat(path.c_str(), &named) == 0 && ::fstat(STDOUT_FILENO, &output) == 0 &&
         named.st_dev == output.st_dev && named.st_ino == output.st_ino;
}

std::string TryMakeNewFolder(const std::string& parent, const std::string& prefix) {
  std::string pattern = parent + "/" + prefix + "XXXXXX";
  // mkdtemp replaces the six X's in place and creates the folder with mode 0700, so pattern then
  // holds the new folder's name.
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

std::string TemporaryFilesFolder() {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  // Falls back to /tmp whenever temp_directory_path reports an error.
  return error ? "/tmp" : base.string();
}

std::string LibraryFileName(const std::string& name) { return name; }

std::string TextFromLibrary(std::string_view text) { return std::string(text); }

std::filesystem::path PathOf(const std::string& name) { return name; }

std::string NameOf(const std::filesystem::path& path) { return path.string(); }

}  // namespace devedu::tool
