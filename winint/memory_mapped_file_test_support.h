// For the memory-mapped file tests: shared memory under a name of the test
// program's own, files opened the way a mapping of a file takes them, and
// the message boxes shown meanwhile.
#ifndef DEVEDU_WININT_MEMORY_MAPPED_FILE_TEST_SUPPORT_H_
#define DEVEDU_WININT_MEMORY_MAPPED_FILE_TEST_SUPPORT_H_

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "devedu/winint.h"
#include "framework/testing/test_support.h"

namespace devedu::testing {

// `path` opened for reading and writing as the system's file handle
// (HandleFromDescriptor of a descriptor on POSIX systems); null on failure.
inline HANDLE OpenFileHandle(const std::string& path) {
#if defined(_WIN32)
  const std::wstring wide(path.begin(), path.end());
  HANDLE file =
      CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return file == INVALID_HANDLE_VALUE ? nullptr : file;
#else
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  return fd < 0 ? nullptr : HandleFromDescriptor(fd);
#endif
}

inline void CloseFileHandle(HANDLE file) {
#if defined(_WIN32)
  CloseHandle(file);
#else
  close(static_cast<int>(reinterpret_cast<std::intptr_t>(file)));
#endif
}

// How many handles (descriptors) the process holds open.
inline long OpenHandleCount() {
#if defined(_WIN32)
  DWORD count = 0;
  GetProcessHandleCount(GetCurrentProcess(), &count);
  return static_cast<long>(count);
#else
  return static_cast<long>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                         std::filesystem::directory_iterator()));
#endif
}

inline unsigned long ProcessId() {
#if defined(_WIN32)
  return GetCurrentProcessId();
#else
  return static_cast<unsigned long>(getpid());
#endif
}

class MemoryMappedFileTest : public ::testing::Test {
 protected:
  // Shared memory of `size` bytes under the test's name, read and written.
  BOOL OpenShared(CMemoryMappedFile& file, DWORD size) {
    return file.Open(name_.c_str(), INVALID_HANDLE_VALUE, PAGE_READWRITE, 0, size, 0,
                     FILE_MAP_WRITE, 0, 0);
  }
  static std::string Text(CMemoryMappedFile& file, UINT length) {
    file.Seek(0, CFile::begin);
    std::string text(length, '\0');
    text.resize(file.ReadFile(text.data(), length));
    return text;
  }
  std::string name_ = "devedu-test/mmf-" + std::to_string(ProcessId());
  MessageBoxCapture boxes_;
};

}  // namespace devedu::testing

#endif  // DEVEDU_WININT_MEMORY_MAPPED_FILE_TEST_SUPPORT_H_
