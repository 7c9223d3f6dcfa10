#include "framework/files/signal_safe_file.h"

#include <windows.h>

#include <cstring>
#include <initializer_list>

namespace devedu::framework {
namespace {

// The report's path as UTF-16 in `wide`: the library's code page when it
// converts, else the bytes as they are (a crash report still gets written).
// No allocation: the conversion is the system's own.
bool ToWide(const char* path, wchar_t* wide, int capacity) {
  if (MultiByteToWideChar(949, MB_ERR_INVALID_CHARS, path, -1, wide, capacity) > 0) return true;
  int length = 0;
  for (; path[length] != '\0' && length + 1 < capacity; ++length) {
    wide[length] = static_cast<unsigned char>(path[length]);
  }
  wide[length] = L'\0';
  return path[length] == '\0';
}

// Nothing at `path`, or a plain file: the name may be taken. A folder,
// link, device or read-only file is left alone.
bool MayReplace(const wchar_t* path) {
  const DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND;
  }
  constexpr DWORD kRefused = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
                             FILE_ATTRIBUTE_DEVICE | FILE_ATTRIBUTE_READONLY;
  return (attributes & kRefused) == 0;
}

// Appends ".<pid>.<n>" to the `length` characters of `name`.
void NameAttempt(wchar_t* name, size_t length, unsigned attempt) {
  wchar_t* end = name + length;
  for (unsigned long number :
       {static_cast<unsigned long>(GetCurrentProcessId()), static_cast<unsigned long>(attempt)}) {
    *end++ = L'.';
    wchar_t digits[24];
    size_t count = 0;
    do {
      digits[count++] = static_cast<wchar_t>(L'0' + number % 10);
      number /= 10;
    } while (number != 0);
    while (count > 0) *end++ = digits[--count];
  }
  *end = L'\0';
}

HANDLE CreateTempBeside(const wchar_t* path, wchar_t* temp_name, size_t capacity) {
  const size_t length = wcslen(path);
  if (length + 48 > capacity) return INVALID_HANDLE_VALUE;
  std::memcpy(temp_name, path, length * sizeof(wchar_t));
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    NameAttempt(temp_name, length, attempt);
    HANDLE file = CreateFileW(temp_name, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
  }
  return INVALID_HANDLE_VALUE;
}

bool WriteAll(HANDLE file, const char* bytes, size_t size) {
  while (size > 0) {
    DWORD written = 0;
    const DWORD asked = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
    if (!WriteFile(file, bytes, asked, &written, nullptr) || written == 0) return false;
    bytes += written;
    size -= written;
  }
  return true;
}

}  // namespace

bool CurrentFolderName(char* buffer, size_t capacity) {
  if (capacity == 0) return false;
  wchar_t wide[MAX_PATH + 1];
  const DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, wide);
  if (length == 0 || length > MAX_PATH) return false;
  const int bytes =
      WideCharToMultiByte(949, 0, wide, -1, buffer, static_cast<int>(capacity), nullptr, nullptr);
  return bytes > 0;
}

// Plain system calls without allocation: a process that is ending may
// still write its report this way.
bool ReplaceOwnRegularFile(const char* path, const char* bytes, size_t size) {
  constexpr size_t kCapacity = 4096;
  wchar_t wide[kCapacity];
  if (!ToWide(path, wide, static_cast<int>(kCapacity)) || !MayReplace(wide)) return false;
  wchar_t temp_name[kCapacity];
  HANDLE file = CreateTempBeside(wide, temp_name, kCapacity);
  if (file == INVALID_HANDLE_VALUE) return false;
  bool written = WriteAll(file, bytes, size) && FlushFileBuffers(file);
  written = CloseHandle(file) && written;
  if (written && MoveFileExW(temp_name, wide, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  DeleteFileW(temp_name);
  return false;
}

}  // namespace devedu::framework
