// Every diagnostics, whole-file, process and shared-memory operation leaves
// the process's open descriptors as it found them, on its success and its
// failure paths alike.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "devedu/diagnostics.h"
#include "devedu/registry.h"
#include "devedu/tq_ut.h"
#include "devedu/window.h"
#include "devedu/winint.h"
#include "framework/testing/test_support.h"

namespace devedu {
namespace {

// Descriptor numbers, as the names of the entries in /proc/self/fd. Comparing the sets taken
// before and after shows any descriptor that was opened and not closed.
std::set<std::string> OpenDescriptors() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// A named step run against a fresh scratch folder; its name labels any failed comparison.
struct Operation {
  const char* name;
  std::function<void(const testing::ScratchFolder&)> run;
};

void ReadWhole(const std::string& path, int tries, int mode) {
  int status = 0;
  CString error;
  // The returned buffer is released with delete[], which does nothing when it is null, so only the
  // descriptors opened by the read are measured.
  delete[] TQ_UT_OpeReadFile(path.c_str(), tries, 0, &status, error, 0, 0, mode);
}

void WriteCrashReport(const testing::ScratchFolder& scratch) {
  const auto previous = std::filesystem::current_path();
  // The crash report is written into the current folder, so the run moves into the scratch folder
  // and comes back afterwards.
  std::filesystem::current_path(scratch.path());
  RunGuarded([] { raise(SIGSEGV); }, TQ_UT_ShowExceptionMessageFromUnhandledException);
  std::filesystem::current_path(previous);
}

void ShareMemory(const std::string& name) {
  CMemoryMappedFile first;
  CMemoryMappedFile second;
  // Both objects open the same name, so the second one reaches a mapping that already exists.
  // Detach and Attach then pass its handle across, and the objects' destruction at the end of the
  // scope is measured too.
  first.Open(name.c_str(), INVALID_HANDLE_VALUE, PAGE_READWRITE, 0, 4096, 0, FILE_MAP_WRITE, 0, 0);
  second.Open(name.c_str(), INVALID_HANDLE_VALUE, PAGE_READWRITE, 0, 4096, 0, FILE_MAP_WRITE, 0, 0);
  HANDLE mapping = second.Detach();
  second.Attach(&mapping, 4096, FILE_MAP_WRITE, 0, 0);
  first.Flush(0, 0);
}

void KillChild() {
  const pid_t child = fork();
  if (child == 0) {
    // The child waits until a signal ends it; _exit keeps it from running the parent's exit
    // handlers.
    pause();
    _exit(0);
  }
  TQ_UT_ExitProcess(nullptr, static_cast<DWORD>(child));
  int status = 0;
  // The end is reaped here, so the child is gone before the descriptors are listed again.
  waitpid(child, &status, 0);
}

const std::vector<Operation>& Operations() {
  static const std::vector<Operation> operations = {
      {"performance log",
       [](const auto& scratch) {
         TQ_UT_PSM_Init(scratch.path().c_str());
         TQ_UT_PSM_Log("%d", 1);
         TQ_UT_PSM_LogS("two");
         TQ_UT_PSM_Write();
       }},
      {"performance log in a missing folder",
       [](const auto& scratch) {
         // The failure path: the folder does not exist, so the log has nowhere to be written.
         TQ_UT_PSM_Init((scratch / "missing").c_str());
         TQ_UT_PSM_LogS("kept");
         TQ_UT_PSM_Write();
       }},
      {"script output",
       [](const auto&) {
         HWND window = CreateWindowHandle([](HWND, UINT, WPARAM, LPARAM) { return LRESULT{0}; });
         TQ_UT_SetScriptDebugWndInfo(window, 1, 7);
         TQ_UT_PRINTLN("text");
         // The window is unset in the library before it is destroyed.
         TQ_UT_SetScriptDebugWndInfo(nullptr, 0, 0);
         DestroyWindowHandle(window);
       }},
      {"library exception",
       [](const auto&) {
         try {
           TQ_UT_ThrowException("thrown");
         } catch (CException* error) {
           error->Delete();
         }
       }},
      {"crash report", WriteCrashReport},
      {"process search", [](const auto&) { TQ_UT_FindProcess("no-such-program"); }},
      {"process end", [](const auto&) { KillChild(); }},
      {"whole file",
       [](const auto& scratch) {
         testing::WriteBytes(scratch / "data", "payload");
         ReadWhole(scratch / "data", 1, 0);
       }},
      {"whole file, threaded retries",
       [](const auto& scratch) { ReadWhole(scratch / "missing", 3, -1); }},
      {"whole file, empty",
       [](const auto& scratch) {
         testing::WriteBytes(scratch / "empty", "");
         ReadWhole(scratch / "empty", 2, 0);
       }},
      {"shared memory",
       [](const auto& scratch) {
         // Each run uses its own mapping name, taken from its scratch folder's name.
         ShareMemory("devedu-leaks-" + std::filesystem::path(scratch.path()).filename().string());
       }},
      {"shared memory that cannot open",
       [](const auto&) {
         CMemoryMappedFile file;
         // The size is zero and the name was never created, so this exercises the failure path of
         // Open.
         file.Open("devedu-leaks-absent", INVALID_HANDLE_VALUE, PAGE_READWRITE, 0, 0, 0,
                   FILE_MAP_WRITE, 0, 0);
       }},
      {"global data and id map",
       [](const auto&) {
         tagTQUTGD record{};
         // Every record added here is also removed, so the step ends with nothing stored.
         TQ_UT_SetGD("leaks", &record);
         TQ_UT_RemoveGD("leaks", nullptr, 0);
         TQ_UT_SetIDtoKey(1, "one");
         TQ_UT_RemoveID(1);
       }},
  };
  return operations;
}

TEST(DescriptorLeaksTest, EveryOperationClosesWhatItOpened) {
  testing::MessageBoxCapture boxes;
  // Installing the fault handlers once sets up the stack walker, which keeps
  // one pipe for the life of the process; that is not a per-call leak.
  RunGuarded([] {}, TQ_UT_ShowExceptionMessageFromUnhandledException);
  for (const Operation& operation : Operations()) {
    // The scratch folder is made before the first snapshot, so its own setup is not counted as a
    // leak.
    testing::ScratchFolder scratch;
    const auto before = OpenDescriptors();
    operation.run(scratch);
    // EXPECT rather than ASSERT, so one leaking operation does not hide the others.
    EXPECT_EQ(OpenDescriptors(), before) << operation.name;
  }
}

}  // namespace
}  // namespace devedu
