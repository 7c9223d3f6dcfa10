// Letting other users change a file, or only its owner: for tests of code
// that must refuse what someone else could have changed.
#ifndef DEVEDU_FRAMEWORK_TESTING_FILE_RIGHTS_H_
#define DEVEDU_FRAMEWORK_TESTING_FILE_RIGHTS_H_

#include <filesystem>
#include <string>

#if defined(_WIN32)
#include <windows.h>
// after windows.h
#include <aclapi.h>
#endif

namespace devedu::testing {

// Gives everyone the right to write `path` (true), or takes it back, leaving
// the owner all rights (false). False when the rights could not be set.
inline bool LetEveryoneWrite(const std::string& path, bool everyone) {
#if defined(_WIN32)
  // Everyone's entries in the access list are replaced by a grant to write
  // (or removed).
  std::wstring wide = std::filesystem::path(path).wstring();
  PACL list = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                            nullptr, &list, nullptr, &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  EXPLICIT_ACCESSW entry{};
  entry.grfAccessPermissions = everyone ? FILE_GENERIC_READ | FILE_GENERIC_WRITE : 0;
  entry.grfAccessMode = everyone ? SET_ACCESS : REVOKE_ACCESS;
  entry.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
  entry.Trustee.ptstrName = const_cast<wchar_t*>(L"EVERYONE");
  PACL changed = nullptr;
  bool set = SetEntriesInAclW(1, &entry, list, &changed) == ERROR_SUCCESS &&
             SetNamedSecurityInfoW(wide.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                   nullptr, changed, nullptr) == ERROR_SUCCESS;
  LocalFree(changed);
  LocalFree(descriptor);
  return set;
#else
  std::error_code error;
  std::filesystem::permissions(
      path, everyone ? std::filesystem::perms::all : std::filesystem::perms::owner_all, error);
  return !error;
#endif
}

}  // namespace devedu::testing

#endif  // DEVEDU_FRAMEWORK_TESTING_FILE_RIGHTS_H_
