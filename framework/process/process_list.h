// The running processes as a list taken at one moment, and ending one of
// them. Each process is known by its id and the base name of its executable
// file, the name a user would look it up by.
#ifndef DEVEDU_FRAMEWORK_PROCESS_PROCESS_LIST_H_
#define DEVEDU_FRAMEWORK_PROCESS_PROCESS_LIST_H_

#include <string>
#include <vector>

namespace devedu::framework {

struct ProcessEntry {
  unsigned id = 0;
  // The base name of the executable file without a " (deleted)" mark; when
  // the executable cannot be read (another user's process, a kernel
  // thread), the base name of the first word of its command line, and when
  // that is empty too, the short name the kernel keeps (15 bytes at most).
  std::string executable_name;
};

enum class ProcessListStatus {
  kListed,           // `processes` holds at least one entry
  kCannotList,       // the system's process folder cannot be read
  kNoProcessListed,  // the folder was read but held no readable process
};

struct ProcessList {
  ProcessListStatus status = ProcessListStatus::kCannotList;
  std::vector<ProcessEntry> processes;  // ascending id
};

// Every process the system lists now, in ascending id order. Processes that
// end while the list is taken are left out.
ProcessList ListProcesses();

// Ends process `id` at once (it cannot clean up). False, with the last
// error set, when there is no such process (ESRCH), the caller may not end
// it (EPERM), or `id` names no single process (0, or beyond the system's
// range: EINVAL). The exit status is the system's for a killed process: no
// exit code can be chosen for another process. On Windows the process is
// terminated with the exit code it has at that moment, which for a running
// process is the system's "still active" value (259).
bool KillProcess(unsigned id);

// While alive, ListProcesses reads `folder` instead of the system's process
// folder; for tests of callers' failure paths. Not thread-safe. On Windows,
// which has no such folder, one that cannot be read stands for a snapshot
// that cannot be taken and a readable one for a snapshot without entries.
class ScopedProcessFolder {
 public:
  explicit ScopedProcessFolder(std::string folder);
  ~ScopedProcessFolder();
  ScopedProcessFolder(const ScopedProcessFolder&) = delete;
  ScopedProcessFolder& operator=(const ScopedProcessFolder&) = delete;

 private:
  std::string previous_;
};

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_PROCESS_PROCESS_LIST_H_
