/*
 * ChildProcess runs the test program again as a second process in which only Win32ChildProcess.Act
 * runs, passing it an action through environment variables and two named manual-reset events. The
 * child opens a shared file, optionally checking its first bytes, or writes text into named shared
 * memory, then sets "ready" and holds what it opened until "release" is set. The constructor waits
 * for "ready" or for the child to exit; Finish sets "release", waits for the exit and records its
 * code; the destructor calls Finish, then closes the handles.
 */
#include "framework/files/win32_child_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "framework/base/last_error.h"
#include "framework/files/file_mapping.h"
#include "framework/files/shared_file.h"

namespace devedu::testing {
namespace {

// One minute caps each wait, so a hung child fails the test instead of blocking it.
constexpr DWORD kWaitMilliseconds = 60000;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void Export(const char* name, const std::string& value) {
  SetEnvironmentVariableA(name, value.c_str());
}

// The process id and a per-process serial keep event names apart across test programs running at
// once and across ChildProcess objects in one program.
std::string EventName(const char* role) {
  static unsigned serial = 0;
  return "devedu-files-test-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(++serial) + "-" + role;
}

}  // namespace

ChildProcess::ChildProcess(const ChildAction& action) {
  const std::string ready_name = EventName("ready");
  const std::string release_name = EventName("release");
  // Manual reset, initially unset: once set, an event stays set, so it does not matter whether the
  // set or the wait comes first.
  ready_event_ = CreateEventA(nullptr, TRUE, FALSE, ready_name.c_str());
  release_event_ = CreateEventA(nullptr, TRUE, FALSE, release_name.c_str());
  // The child inherits this environment, because CreateProcessA gets no environment block of its
  // own.
  Export("DEVEDU_CHILD_ACTION", action.verb);
  Export("DEVEDU_CHILD_PATH", action.path);
  Export("DEVEDU_CHILD_ACCESS", std::to_string(action.access));
  Export("DEVEDU_CHILD_SHARE", std::to_string(action.share));
  Export("DEVEDU_CHILD_TEXT", action.text);
  Export("DEVEDU_CHILD_READY", ready_name);
  Export("DEVEDU_CHILD_RELEASE", release_name);
  char program[MAX_PATH];
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  std::string command =
      std::string("\"") + program + "\" --gtest_filter=Win32ChildProcess.Act --gtest_brief=1";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  const bool started = CreateProcessA(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &process_);
  // Cleared once the child has started, so that Act running in this process sees no action and
  // skips.
  Export("DEVEDU_CHILD_ACTION", "");
  if (!started) return;
  HANDLE either[] = {ready_event_, process_.hProcess};
  // ready_ is true only when the ready event fires first; a child that exits first, for example
  // after a failed assertion, or a timeout leaves it false.
  ready_ = WaitForMultipleObjects(2, either, FALSE, kWaitMilliseconds) == WAIT_OBJECT_0;
}

unsigned long ChildProcess::Finish() {
  // Finish runs at most once; with no process, exit_code_ keeps its initial value.
  if (finished_ || !process_.hProcess) return exit_code_;
  finished_ = true;
  SetEvent(release_event_);
  WaitForSingleObject(process_.hProcess, kWaitMilliseconds);
  // Starts at 1, so a failed GetExitCodeProcess still reports a failure.
  DWORD code = 1;
  GetExitCodeProcess(process_.hProcess, &code);
  exit_code_ = code;
  return exit_code_;
}

ChildProcess::~ChildProcess() {
  // Releasing and waiting first means the child is never left waiting after the test ends.
  Finish();
  if (process_.hProcess) CloseHandle(process_.hProcess);
  if (process_.hThread) CloseHandle(process_.hThread);
  CloseHandle(ready_event_);
  CloseHandle(release_event_);
}

}  // namespace devedu::testing

namespace {

namespace fw = devedu::framework;

// Signals the test that the second process holds what it asked for, and
// waits to be let go.
void HoldUntilReleased() {
  HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, std::getenv("DEVEDU_CHILD_READY"));
  HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, std::getenv("DEVEDU_CHILD_RELEASE"));
  // A failed ASSERT returns from this function; the child then ends without setting "ready", which
  // the parent sees as not ready.
  ASSERT_TRUE(ready && release);
  SetEvent(ready);
  EXPECT_EQ(WaitForSingleObject(release, 60000), WAIT_OBJECT_0);
  CloseHandle(ready);
  CloseHandle(release);
}

// The second process's part; skipped when the test program runs as itself.
TEST(Win32ChildProcess, Act) {
  const std::string verb = devedu::testing::Variable("DEVEDU_CHILD_ACTION");
  if (verb.empty()) GTEST_SKIP() << "runs only as the second process of another test";
  const std::string path = devedu::testing::Variable("DEVEDU_CHILD_PATH");
  const std::string text = devedu::testing::Variable("DEVEDU_CHILD_TEXT");
  if (verb == "hold-file" || verb == "expect-file") {
    auto file = fw::SharedFile::OpenExisting(
        path, std::stoul(devedu::testing::Variable("DEVEDU_CHILD_ACCESS")),
        std::stoul(devedu::testing::Variable("DEVEDU_CHILD_SHARE")));
    ASSERT_TRUE(file) << fw::GetLastError();
    if (verb == "expect-file") {
      std::string start(text.size(), '\0');
      ASSERT_TRUE(file->ReadAt(0, start.data(), start.size())) << fw::GetLastError();
      ASSERT_EQ(start, text);  // ends before signalling: the test sees it not ready
    }
    HoldUntilReleased();
  } else if (verb == "write-mapping") {
    auto mapping = fw::FileMapping::ForSharedMemory(path, fw::kPageReadWrite, 4096);
    ASSERT_TRUE(mapping) << fw::GetLastError();
    const fw::MappedView view = mapping->MapView(fw::kFileMapWrite, 0, 0);
    ASSERT_TRUE(view);
    // Copies the terminator too, so the reader finds the text's end in the 4096-byte mapping.
    std::memcpy(view.address, text.c_str(), text.size() + 1);
    HoldUntilReleased();
    // The view stays mapped until release, so the test can read the text while the child holds it.
    fw::UnmapView(view);
  } else {
    FAIL() << "unknown action " << verb;
  }
}

}  // namespace
