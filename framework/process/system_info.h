// Facts about the running system that the library reports.
#ifndef DEVEDU_FRAMEWORK_PROCESS_SYSTEM_INFO_H_
#define DEVEDU_FRAMEWORK_PROCESS_SYSTEM_INFO_H_

namespace devedu::framework {

// True for a 32-bit process on a 64-bit kernel.
bool Is32BitProcessOn64BitSystem();

// The user id the process acts as when it opens files.
unsigned EffectiveUserId();

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_PROCESS_SYSTEM_INFO_H_
