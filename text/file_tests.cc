// File and folder existence tests that wait out a transient conflict on the
// name, and creation of a folder with every missing folder above it.
#include "devedu/text_conversions.h"
#include "framework/base/last_error.h"
#include "framework/base/tick_count.h"
#include "framework/files/create_directories.h"
#include "framework/files/file_attributes.h"

namespace {

namespace fw = devedu::framework;

constexpr DWORD kConflictRetryMilliseconds = 2000;

// Reads what `path` names, reading again every millisecond while the file
// system reports a transient conflict, for at most two seconds. Messages
// are delivered synchronously by the window layer, so none waits to be
// dispatched between the reads.
fw::PathKind KindWaitingOutConflicts(const char* path) {
  const DWORD started = fw::GetTickCount();
  fw::PathKind kind = fw::KindOfPath(path);
  while (kind == fw::PathKind::kMissing && fw::IsTransientPathError(fw::GetLastError()) &&
         fw::GetTickCount() - started <= kConflictRetryMilliseconds) {
    fw::SleepMilliseconds(1);
    kind = fw::KindOfPath(path);
  }
  return kind;
}

BOOL PathIs(const char* path, fw::PathKind wanted) {
  if (path == nullptr) return FALSE;
  return KindWaitingOutConflicts(path) == wanted ? TRUE : FALSE;
}

}  // namespace

BOOL FILEEXISTS(const char* path) { return PathIs(path, fw::PathKind::kFile); }

BOOL DIRECTORYEXISTS(const char* path) { return PathIs(path, fw::PathKind::kDirectory); }

int CREATEDIRECTORYS(const char* path) {
  if (path == nullptr) return fw::kErrorInvalidParameter;
  if (DIRECTORYEXISTS(path)) return 0;
  return fw::CreateDirectories(path);
}
