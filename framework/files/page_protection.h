// What a mapping's page protection (kPageReadOnly ... in file_mapping.h)
// lets its views do, and the file access it needs: the part of the mapping
// rules every platform's backend shares.
#ifndef DEVEDU_FRAMEWORK_FILES_PAGE_PROTECTION_H_
#define DEVEDU_FRAMEWORK_FILES_PAGE_PROTECTION_H_

#include <cstdint>

#include "framework/files/file_mapping.h"
#include "framework/files/share_mode.h"
#include "framework/files/shared_file.h"

namespace devedu::framework {

struct PageProtection {
  bool valid = false;
  bool write = false;  // shared writes reach the object
  bool execute = false;
};

inline PageProtection DecodePageProtection(std::uint32_t protection) {
  switch (protection & 0xFF) {
    case kPageReadOnly:
    case kPageWriteCopy:
      return {true, false, false};
    case kPageReadWrite:
      return {true, true, false};
    case kPageExecuteRead:
    case kPageExecuteWriteCopy:
      return {true, false, true};
    case kPageExecuteReadWrite:
      return {true, true, true};
    default:
      return {};
  }
}

// The file access a protection needs: reading always.
inline unsigned AccessNeeded(const PageProtection& protection) {
  return kAccessRead | (protection.write ? kAccessWrite : 0u) |
         (protection.execute ? kAccessExecute : 0u);
}

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILES_PAGE_PROTECTION_H_
