// How many names a file has, read from the system itself: the standard
// library of the Windows toolchain answers 1 for every file.
#ifndef DEVEDU_FRAMEWORK_TESTING_LINK_COUNT_H_
#define DEVEDU_FRAMEWORK_TESTING_LINK_COUNT_H_

#include <filesystem>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace devedu::testing {

// The number of hard links to the file at `path`; 0 when it cannot be read.
inline unsigned LinkCount(const std::string& path) {
#if defined(_WIN32)
  HANDLE file = CreateFileW(std::filesystem::path(path).wstring().c_str(), 0,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 0;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool read = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  return read ? info.nNumberOfLinks : 0;
#else
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_nlink) : 0;
#endif
}

}  // namespace devedu::testing

#endif  // DEVEDU_FRAMEWORK_TESTING_LINK_COUNT_H_
