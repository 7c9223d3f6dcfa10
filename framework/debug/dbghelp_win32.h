// The process's one session with the debugging help library (dbghelp),
// which is single-threaded: every call into it holds the session's lock.
#ifndef DEVEDU_FRAMEWORK_DEBUG_DBGHELP_WIN32_H_
#define DEVEDU_FRAMEWORK_DEBUG_DBGHELP_WIN32_H_

#include <mutex>

namespace devedu::framework {

// Recursive: a filter that names the frames of a fault inside a dbghelp
// call of its own thread must not wait for itself.
class DbgHelpLock {
 public:
  DbgHelpLock();
  ~DbgHelpLock();
  DbgHelpLock(const DbgHelpLock&) = delete;
  DbgHelpLock& operator=(const DbgHelpLock&) = delete;

  // Loads the symbols of the modules loaded now (the first call starts the
  // session, later ones add modules loaded since). False when dbghelp
  // cannot be started.
  bool LoadProcessModules();
};

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_DEBUG_DBGHELP_WIN32_H_
