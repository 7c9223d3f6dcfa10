// devedu psm: the performance log at work. "demo DIR" collects lines on
// three threads while the main thread writes them out, then prints the
// day's file. It works in a new folder of its own inside DIR: starting the
// log prunes older daily files of its folder, and a user's logs in DIR are
// neither pruned nor appended to.
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "devedu/tq_ut.h"
#include "tools/command.h"
#include "tools/file_io.h"
#include "tools/file_system.h"

namespace devedu::tool {
namespace {

constexpr int kThreads = 3;
constexpr int kLinesEach = 5;

// The newest TQPSM_*.log in `folder` (names differ only in their date), or
// empty when there is none.
std::string NewestPerformanceLog(const std::string& folder) {
  std::vector<std::string> files;
  TQ_UT_SearchFile(files, LibraryFileName(folder), "log", false);
  std::string newest;
  for (const std::string& found : files) {
    const std::string path = TextFromLibrary(found);
    const std::string name = path.substr(path.find_last_of("/\\") + 1);
    if (name.starts_with("TQPSM_") && path > newest) newest = path;
  }
  return newest;
}

void CollectAndWrite(const std::string& folder) {
  TQ_UT_PSM_Init(LibraryFileName(folder).c_str());
  std::atomic<int> running{kThreads};
  std::vector<std::thread> collectors;
  for (int t = 1; t <= kThreads; ++t) {
    collectors.emplace_back([t, &running] {
      for (int i = 1; i <= kLinesEach; ++i)
        TQ_UT_PSM_Log("thread %d: line %d of %d", t, i, kLinesEach);
      running.fetch_sub(1);
    });
  }
  while (running.load() > 0) TQ_UT_PSM_Write();
  for (std::thread& collector : collectors) collector.join();
  TQ_UT_PSM_LogS("main: all threads done");  // also moves lines still waiting to the list
  TQ_UT_PSM_Write();
}

int Demo(Arguments& args, std::ostream& out) {
  const std::string parent = args.Positionals(1, 1)[0];
  const std::string folder = MakeNewFolder(parent, "devedu-psm-");
  out << "work folder: " << folder << "\n";
  CollectAndWrite(folder);
  DWORD code = 0;
  CString reason;
  TQ_UT_GetLastError(&code, reason);
  if (code != 0) FailWithSystemReason(folder, folder + ": the performance log was not written");
  const std::string file = NewestPerformanceLog(folder);
  if (file.empty()) throw Failure(folder + ": no performance log found after writing");
  out << file << ":\n";
  CopyFileTo(file, out);
  return 0;
}

constexpr Verb kPsmVerbs[] = {
    {"demo", "DIR",
     "in a new folder it makes inside DIR, collect lines on three threads while one thread "
     "writes them to the daily performance log, then print that file",
     Demo},
};

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(Command, (devedu::tool::Command{
                                  "psm", "",
                                  "the performance log: lines collected in memory by many "
                                  "threads, written to a daily file on request",
                                  nullptr, devedu::tool::kPsmVerbs}))
