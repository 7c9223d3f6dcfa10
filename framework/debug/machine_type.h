// Image machine types, as a stack walker names the processor whose stack it
// walks.
#ifndef DEVEDU_FRAMEWORK_DEBUG_MACHINE_TYPE_H_
#define DEVEDU_FRAMEWORK_DEBUG_MACHINE_TYPE_H_

#include "devedu/types.h"

namespace devedu::framework {

constexpr DWORD kMachineX86 = 0x014C;
constexpr DWORD kMachineX64 = 0x8664;
constexpr DWORD kMachineArm64 = 0xAA64;

// The machine type of the processor this code runs on (0 when none of the
// above). Only a stack of this type can be walked here.
constexpr DWORD RunningMachineType() {
#if defined(__x86_64__)
  return kMachineX64;
#elif defined(__i386__)
  return kMachineX86;
#elif defined(__aarch64__)
  return kMachineArm64;
#else
  return 0;
#endif
}

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_DEBUG_MACHINE_TYPE_H_
