// The file system on Windows: the tool's UTF-8 names open through the
// wide-character functions; the library takes names in its code page.
#include <windows.h>

#include <io.h>
#include <sddl.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "tools/file_system.h"
#include "tools/terminal_text.h"
#include "tools/wide_text.h"

namespace devedu::tool {
namespace {

// Closes a handle at the end of its scope.
class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  ~OwnedHandle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// What `path` names, opened for no access at all: that neither waits for
// nor disturbs anyone sharing it, and folders open too.
HANDLE OpenToLookAt(const std::string& path) {
  return CreateFileW(WideOf(path).c_str(), 0,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool IsMissingError(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}

// A folder only its owner (and the system) may open, the same for what is
// made inside it.
class OwnerOnlyFolderSecurity {
 public:
  OwnerOnlyFolderSecurity() {
    ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;OICI;FA;;;OW)(A;OICI;FA;;;SY)",
                                                         SDDL_REVISION_1, &descriptor_, nullptr);
    attributes_.nLength = sizeof attributes_;
    attributes_.lpSecurityDescriptor = descriptor_;
    attributes_.bInheritHandle = FALSE;
  }
  ~OwnerOnlyFolderSecurity() { LocalFree(descriptor_); }
  OwnerOnlyFolderSecurity(const OwnerOnlyFolderSecurity&) = delete;
  OwnerOnlyFolderSecurity& operator=(const OwnerOnlyFolderSecurity&) = delete;

  // Null when the descriptor could not be made: no folder is made then.
  SECURITY_ATTRIBUTES* attributes() { return descriptor_ ? &attributes_ : nullptr; }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
  SECURITY_ATTRIBUTES attributes_{};
};

std::string RandomLetters(std::mt19937& random) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string letters;
  for (int i = 0; i < 6; ++i) letters += kLetters[random() % (sizeof kLetters - 1)];
  return letters;
}

// The separator `folder` uses: "/" for a name written with it alone.
const char* Separator(const std::string& folder) {
  return folder.find('/') != std::string::npos && folder.find('\\') == std::string::npos ? "/"
                                                                                         : "\\";
}

}  // namespace

FileKind KindOf(const std::string& path) {
  OwnedHandle file(OpenToLookAt(path));
  if (!file.valid())
    return IsMissingError(GetLastError()) ? FileKind::kMissing : FileKind::kUnknown;
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return FileKind::kSpecial;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.get(), &info)) return FileKind::kUnknown;
  return info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::kFolder : FileKind::kRegular;
}

// The C library refuses a folder as access denied; it is told as the POSIX
// systems tell it, so that the message says what the name is.
std::FILE* OpenFile(const std::string& path, const char* mode) {
  std::FILE* file = _wfopen(WideOf(path).c_str(), WideOf(mode).c_str());
  if (!file && errno == EACCES && KindOf(path) == FileKind::kFolder) errno = EISDIR;
  return file;
}

bool IsSameFileAsStandardOutput(const std::string& path) {
  OwnedHandle file(OpenToLookAt(path));
  const auto output = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout)));
  BY_HANDLE_FILE_INFORMATION named{};
  BY_HANDLE_FILE_INFORMATION written{};
  return file.valid() && output != INVALID_HANDLE_VALUE &&
         GetFileInformationByHandle(file.get(), &named) &&
         GetFileInformationByHandle(output, &written) &&
         named.dwVolumeSerialNumber == written.dwVolumeSerialNumber &&
         named.nFileIndexHigh == written.nFileIndexHigh &&
         named.nFileIndexLow == written.nFileIndexLow;
}

std::string TryMakeNewFolder(const std::string& parent, const std::string& prefix) {
  OwnerOnlyFolderSecurity security;
  if (!security.attributes()) {
    errno = EACCES;
    return {};
  }
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string folder = parent + Separator(parent) + prefix + RandomLetters(random);
    if (CreateDirectoryW(WideOf(folder).c_str(), security.attributes())) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  errno = ErrnoOf(GetLastError());
  return {};
}

std::string TemporaryFilesFolder() {
  wchar_t folder[MAX_PATH + 1];
  DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH) return ".";
  std::wstring_view name(folder, length);
  if (name.size() > 3 && (name.back() == L'\\' || name.back() == L'/')) name.remove_suffix(1);
  return NarrowOf(name);
}

std::string LibraryFileName(const std::string& name) { return ToLibraryText(name, name); }

std::string TextFromLibrary(std::string_view text) { return ShowOnTerminal(text); }

std::filesystem::path PathOf(const std::string& name) {
  return std::filesystem::path(WideOf(name));
}

std::string NameOf(const std::filesystem::path& path) { return NarrowOf(path.native()); }

}  // namespace devedu::tool
