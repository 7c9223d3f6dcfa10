/*
 * Implements DirectoryReader over opendir and readdir. The constructor opens the stream and takes
 * the folder's id from its own descriptor. Next returns one entry per readdir call, and the stream
 * is closed when the reader is destroyed.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "framework/base/last_error.h"
#include "framework/files/directory.h"

namespace devedu::framework {

struct DirectoryReader::Stream {
  DIR* dir;
};

void DirectoryReader::CloseStream::operator()(Stream* stream) const {
  closedir(stream->dir);
  delete stream;
}

DirectoryReader::DirectoryReader(const std::string& folder) : folder_(folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    SetLastErrorFromSystem();
    return;
  }
  stream_.reset(new Stream{dir});
  struct stat info {};
  if (fstat(dirfd(dir), &info) != 0) {
    SetLastErrorFromSystem();
    stream_.reset();
    return;
  }
  folder_id_ =
      FileId{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
  SetLastError(0);
}

DirectoryReader::~DirectoryReader() = default;

bool DirectoryReader::Next(DirectoryEntry& entry) {
  if (!stream_) return false;
  // readdir returns null both at the end and on failure, and only a failure sets errno, so
  // clearing it first makes the end report 0.
  errno = 0;
  const dirent* raw = readdir(stream_->dir);
  if (!raw) {
    SetLastErrorFromSystem();
    return false;
  }
  entry.name = raw->d_name;
  entry.is_directory = raw->d_type == DT_DIR;
  // A link reports DT_LNK and some file systems leave the type unknown, so stat follows the path.
  // A broken link counts as not a folder.
  if (raw->d_type == DT_UNKNOWN || raw->d_type == DT_LNK) {
    struct stat info {};
    std::string path = folder_ + "/" + entry.name;
    entry.is_directory = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }
  return true;
}

}  // namespace devedu::framework
