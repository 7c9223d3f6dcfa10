/*
 * Judges, from the owner and mode recorded at open, who may change the file.
 */
#include <unistd.h>

#include "framework/files/change_rights.h"

namespace devedu::framework {

bool OnlyThisUserMayChange(const InputFile& file) {
  const bool ours = file.owner() == geteuid() || file.owner() == 0;
  return ours && (file.permissions() & 022) == 0;
}

}  // namespace devedu::framework
