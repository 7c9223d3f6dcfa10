// The stack is walked by dbghelp's StackWalk64 over a copy of the context,
// with the unwinding tables of the loaded modules.
#include <windows.h>
// dbghelp.h needs windows.h first.
#include <dbghelp.h>

#include "framework/debug/dbghelp_win32.h"
#include "framework/debug/fault_frames.h"
#include "framework/debug/machine_type.h"

namespace devedu::framework {
namespace {

// The first frame: the faulting instruction and the stack around it.
void StartAt(const CONTEXT& context, STACKFRAME64& frame) {
#if defined(_M_X64) || defined(__x86_64__)
  frame.AddrPC.Offset = context.Rip;
  frame.AddrFrame.Offset = context.Rbp;
  frame.AddrStack.Offset = context.Rsp;
#elif defined(_M_IX86) || defined(__i386__)
  frame.AddrPC.Offset = context.Eip;
  frame.AddrFrame.Offset = context.Ebp;
  frame.AddrStack.Offset = context.Esp;
#elif defined(_M_ARM64) || defined(__aarch64__)
  frame.AddrPC.Offset = context.Pc;
  frame.AddrFrame.Offset = context.Fp;
  frame.AddrStack.Offset = context.Sp;
#endif
  frame.AddrPC.Mode = AddrModeFlat;
  frame.AddrFrame.Mode = AddrModeFlat;
  frame.AddrStack.Mode = AddrModeFlat;
}

}  // namespace

size_t FaultFrames(const CONTEXT& context, ULONG_PTR* frames, size_t capacity) {
  DbgHelpLock lock;
  if (capacity == 0 || !lock.LoadProcessModules()) return 0;
  CONTEXT walked = context;  // the walk updates the registers it is given
  STACKFRAME64 frame{};
  StartAt(context, frame);
  HANDLE process = GetCurrentProcess();
  HANDLE thread = GetCurrentThread();
  size_t count = 0;
  while (count < capacity &&
         StackWalk64(RunningMachineType(), process, thread, &frame, &walked, nullptr,
                     SymFunctionTableAccess64, SymGetModuleBase64, nullptr) &&
         frame.AddrPC.Offset != 0) {
    frames[count++] = static_cast<ULONG_PTR>(frame.AddrPC.Offset);
  }
  return count;
}

}  // namespace devedu::framework
