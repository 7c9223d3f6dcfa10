// Process exit while other threads still call in: the fixture for tables
// that must stay usable through static termination.
#ifndef DEVEDU_FRAMEWORK_TESTING_EXIT_RACE_H_
#define DEVEDU_FRAMEWORK_TESTING_EXIT_RACE_H_

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "framework/testing/sanitizers.h"

namespace devedu::testing {

// What a worker thread does over and over: `round` counts its calls.
using ExitRaceWork = void (*)(int thread, unsigned round);

// Runs `runs` child processes, one after the other. In each, `threads`
// worker threads call `work` without end; once every worker is busy, the
// main thread leaves through exit(0), which runs the static destructors as
// returning from main does, while the workers go on. Returns how many
// children did not end with exit code 0 (a crash, an abort, a hang cut
// short after 20 seconds, or a sanitizer's report). Under the thread
// sanitizer at most 5 runs.
inline int ChildrenFailingAtExit(int runs, int threads, ExitRaceWork work) {
  if (kThreadSanitizer && runs > 5) runs = 5;  // a child costs about a second there
  int failed = 0;
  for (int run = 0; run < runs; ++run) {
    const pid_t child = fork();
    if (child == 0) {
      alarm(20);
      auto* busy = new std::atomic<int>(0);  // outlives main, as the workers do
      for (int t = 0; t < threads; ++t) {
        std::thread([t, busy, work] {
          for (unsigned round = 0;; ++round) {
            work(t, round);
            if (round == 100) busy->fetch_add(1);
          }
        }).detach();
      }
      while (busy->load() < threads) std::this_thread::yield();
      std::exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      ++failed;
    }
  }
  return failed;
}

}  // namespace devedu::testing

#endif  // DEVEDU_FRAMEWORK_TESTING_EXIT_RACE_H_
