// Process exit while other threads still call in: the fixture for tables
// that must stay usable through static termination.
#ifndef DEVEDU_FRAMEWORK_TESTING_EXIT_RACE_H_
#define DEVEDU_FRAMEWORK_TESTING_EXIT_RACE_H_

#if defined(_WIN32)
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "framework/process/child_process.h"
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cstdlib>
#include <thread>

#include "framework/testing/sanitizers.h"

namespace devedu::testing {

// What a worker thread does over and over: `round` counts its calls.
using ExitRaceWork = void (*)(int thread, unsigned round);

// The child's part: `threads` worker threads call `work` without end; once
// every worker is busy, the main thread leaves through exit(0), which runs
// the static destructors as returning from main does, while the workers go
// on.
[[noreturn]] inline void ExitWhileWorkersRun(int threads, ExitRaceWork work) {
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

#if defined(_WIN32)
// Set in the environment of a child: the test program runs only the
// calling test, whose call below then plays the child's part.
inline constexpr char kExitRaceChild[] = "DEVEDU_EXIT_RACE_CHILD";

// Runs `runs` child processes, one after the other, each the test program
// running only the calling test (as death tests do here, having no fork).
// Returns how many did not end with exit code 0 (a crash, an abort, or a
// hang cut short after 20 seconds). At most 3 runs: each child is a whole
// test program, slow to start under an emulator.
inline int ChildrenFailingAtExit(int runs, int threads, ExitRaceWork work) {
  if (std::getenv(kExitRaceChild)) ExitWhileWorkersRun(threads, work);
  if (runs > 3) runs = 3;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter =
      std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  char program[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
  if (length == 0 || length == MAX_PATH) return runs;
  framework::ChildOptions options;
  options.environment = {std::string(kExitRaceChild) + "=1"};
  options.time_limit = std::chrono::seconds(20);
  int failed = 0;
  for (int run = 0; run < runs; ++run) {
    const auto outcome = framework::RunChildProcess(program, {program, filter}, options);
    if (!outcome || !outcome->exited() || outcome->exit_code != 0) ++failed;
  }
  return failed;
}
#else
// Runs `runs` forked child processes, one after the other, each exiting
// while its workers run. Returns how many children did not end with exit
// code 0 (a crash, an abort, a hang cut short after 20 seconds, or a
// sanitizer's report). Under the thread sanitizer at most 5 runs.
inline int ChildrenFailingAtExit(int runs, int threads, ExitRaceWork work) {
  if (kThreadSanitizer && runs > 5) runs = 5;  // a child costs about a second there
  int failed = 0;
  for (int run = 0; run < runs; ++run) {
    const pid_t child = fork();
    if (child == 0) {
      alarm(20);
      ExitWhileWorkersRun(threads, work);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
      ++failed;
    }
  }
  return failed;
}
#endif

}  // namespace devedu::testing

#endif  // DEVEDU_FRAMEWORK_TESTING_EXIT_RACE_H_
