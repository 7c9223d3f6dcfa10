#include "framework/debug/dbghelp_win32.h"

#include <windows.h>
// dbghelp.h needs windows.h first.
#include <dbghelp.h>

namespace devedu::framework {
namespace {

std::recursive_mutex& SessionMutex() {
  // Never destroyed: a fault during static termination may still be named.
  static std::recursive_mutex& mutex = *new std::recursive_mutex;
  return mutex;
}

bool started = false;  // guarded by SessionMutex

}  // namespace

DbgHelpLock::DbgHelpLock() { SessionMutex().lock(); }

DbgHelpLock::~DbgHelpLock() { SessionMutex().unlock(); }

bool DbgHelpLock::LoadProcessModules() {
  HANDLE process = GetCurrentProcess();
  if (started) return SymRefreshModuleList(process) != FALSE;
  // Names as written (the debugging information's own, already readable),
  // line numbers, and each module's symbols read when first asked about.
  SymSetOptions(SYMOPT_LOAD_LINES | SYMOPT_DEFERRED_LOADS | SYMOPT_FAIL_CRITICAL_ERRORS);
  started = SymInitialize(process, nullptr, TRUE) != FALSE;
  return started;
}

}  // namespace devedu::framework
