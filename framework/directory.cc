/*
 * Lists a folder's entries and matches names against shell-style wildcards. DirectoryReader opens
 * the folder once, and each Next call yields one entry until the end; both the constructor and
 * Next record the last error.
 */
#include "framework/directory.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <cerrno>

#include "framework/last_error.h"

namespace devedu::framework {

DirectoryReader::DirectoryReader(const std::string& folder)
    : folder_(folder), dir_(opendir(folder.c_str())) {
  if (dir_) {
    SetLastError(0);
  } else {
    SetLastErrorFromErrno();
  }
}

DirectoryReader::~DirectoryReader() {
  if (dir_) closedir(dir_);
}

bool DirectoryReader::Next(DirectoryEntry& entry) {
  if (!dir_) return false;
  // readdir returns null both at the end and on failure, and only errno tells them apart. Clearing
  // it first means the end records 0.
  errno = 0;
  const dirent* raw = readdir(dir_);
  if (!raw) {
    SetLastErrorFromErrno();
    return false;
  }
  entry.name = raw->d_name;
  entry.is_directory = raw->d_type == DT_DIR;
  // When the entry type is unknown or a link, stat follows the path, so a link to a folder counts
  // as a folder. A broken link, or any stat failure, counts as not a folder.
  if (raw->d_type == DT_UNKNOWN || raw->d_type == DT_LNK) {
    struct stat info {};
    std::string path = folder_ + "/" + entry.name;
    entry.is_directory = stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  }
  return true;
}

bool MatchesWildcard(const std::string& name, const std::string& pattern) {
  // FNM_CASEFOLD ignores case and FNM_NOESCAPE makes a backslash literal; a non-match or an error
  // gives false.
  return fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD | FNM_NOESCAPE) == 0;
}

}  // namespace devedu::framework
