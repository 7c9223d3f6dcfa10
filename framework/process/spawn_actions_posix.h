// What a spawned child does with its descriptors and folder before the
// program starts, shared by the process services that start programs.
#ifndef DEVEDU_FRAMEWORK_PROCESS_SPAWN_ACTIONS_POSIX_H_
#define DEVEDU_FRAMEWORK_PROCESS_SPAWN_ACTIONS_POSIX_H_

#include <spawn.h>

#include <string>
#include <vector>

namespace devedu::framework {

// Owns posix_spawn file actions for the length of one call.
class SpawnActions {
 public:
  SpawnActions() { posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;

  // Duplicating a descriptor onto itself clears close-on-exec in the child
  // only; the parent's descriptor keeps it.
  void Inherit(int fd) { Redirect(fd, fd); }
  // The child's descriptor `to` becomes a copy of `from`.
  void Redirect(int from, int to) { posix_spawn_file_actions_adddup2(&actions_, from, to); }
  // An empty folder keeps the parent's.
  void ChangeFolder(const std::string& folder) {
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions_, folder.c_str());
  }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// The texts as the null-terminated pointer array exec takes; valid while
// `texts` is.
inline std::vector<char*> NullTerminated(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_PROCESS_SPAWN_ACTIONS_POSIX_H_
