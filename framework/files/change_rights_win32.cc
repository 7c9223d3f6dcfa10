#include <windows.h>
// after windows.h
#include <aclapi.h>

#include <vector>

#include "framework/files/change_rights.h"

namespace devedu::framework {
namespace {

// The rights that change what a file holds or who may change it.
constexpr ACCESS_MASK kChangeRights = FILE_WRITE_DATA | FILE_APPEND_DATA | WRITE_DAC | WRITE_OWNER |
                                      GENERIC_WRITE | GENERIC_ALL | MAXIMUM_ALLOWED;

// The security descriptor GetSecurityInfo hands out, freed at the end.
struct LocalMemory {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  ~LocalMemory() { LocalFree(descriptor); }
};

// This process's user, the local system and the administrators' group.
class TrustedUsers {
 public:
  TrustedUsers() {
    HANDLE token = nullptr;
    if (OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
      DWORD size = 0;
      GetTokenInformation(token, TokenUser, nullptr, 0, &size);
      user_.resize(size);
      if (size == 0 || !GetTokenInformation(token, TokenUser, user_.data(), size, &size)) {
        user_.clear();
      }
      CloseHandle(token);
    }
    DWORD size = sizeof system_;
    CreateWellKnownSid(WinLocalSystemSid, nullptr, system_, &size);
    size = sizeof administrators_;
    CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators_, &size);
  }

  bool Include(PSID sid) const {
    if (sid == nullptr || !IsValidSid(sid)) return false;
    const bool user = !user_.empty() &&
                      EqualSid(sid, reinterpret_cast<const TOKEN_USER*>(user_.data())->User.Sid);
    return user || EqualSid(sid, const_cast<BYTE*>(system_)) ||
           EqualSid(sid, const_cast<BYTE*>(administrators_));
  }

 private:
  std::vector<BYTE> user_;
  BYTE system_[SECURITY_MAX_SID_SIZE] = {};
  BYTE administrators_[SECURITY_MAX_SID_SIZE] = {};
};

// True when an entry of `list` lets someone outside `trusted` change the
// file. Entries that deny are left aside: they only take rights away.
bool OthersMayWrite(const ACL& list, const TrustedUsers& trusted) {
  for (DWORD index = 0; index < list.AceCount; ++index) {
    void* entry = nullptr;
    if (!GetAce(const_cast<ACL*>(&list), index, &entry)) return true;
    const auto* header = static_cast<const ACE_HEADER*>(entry);
    if (header->AceFlags & INHERIT_ONLY_ACE) continue;  // for what is made inside, not this
    if (header->AceType == ACCESS_DENIED_ACE_TYPE) continue;
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) return true;
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    if ((allowed->Mask & kChangeRights) != 0 && !trusted.Include(&allowed->SidStart)) return true;
  }
  return false;
}

}  // namespace

bool OnlyThisUserMayChange(const InputFile& file) {
  PSID owner = nullptr;
  PACL list = nullptr;
  LocalMemory memory;
  if (GetSecurityInfo(static_cast<HANDLE>(file.descriptor()), SE_FILE_OBJECT,
                      OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                      &list, nullptr, &memory.descriptor) != ERROR_SUCCESS) {
    return false;
  }
  const TrustedUsers trusted;
  return trusted.Include(owner) && list != nullptr && !OthersMayWrite(*list, trusted);
}

}  // namespace devedu::framework
