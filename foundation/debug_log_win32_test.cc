// The debug log's logged send on Windows reaches a system window through
// user32, between its two lines.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devedu/tq_ut.h"
#include "foundation/testing/system_window_win32.h"

namespace {

// Returns the first file whose name starts with "TQDebug_", or an empty string when the folder has
// none yet. This lets the window callback see whether the log was open during a send.
std::string ReadLog(const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // An rfind starting at position 0 can only match at the start, so this is a starts-with test.
    if (entry.path().filename().string().rfind("TQDebug_", 0) == 0) {
      std::ifstream file(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << file.rdbuf();
      return text.str();
    }
  }
  return {};
}

// A folder of this test's own under the temporary folder, removed after.
class Scratch {
 public:
  // The process id in the folder name keeps concurrently running test processes from sharing a
  // folder.
  Scratch()
      : path_(std::filesystem::temp_directory_path() /
              ("devedu-log-" + std::to_string(::GetCurrentProcessId()))) {
    std::filesystem::create_directories(path_);
  }
  ~Scratch() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The callback snapshots the log each time the window receives the message and answers
// wparam*2+lparam. The first send happens before the log is open and must still deliver the
// message: 20*2+2 gives 42. The second gives 1*2+0, which is 2. During that second send the
// "start" line is already on disk but "end" is not. Afterwards the end line shows the message,
// WM_USER, printed in decimal as 1024.
TEST(DebugLogWin32Test, SendMessageLogSendsToASystemWindowBetweenItsLines) {
  Scratch folder;
  std::vector<std::string> seen;
  devedu::testing::SystemWindow window("DEVeduLoggedSend", WS_POPUP, nullptr,
                                       [&](UINT, WPARAM wparam, LPARAM lparam) {
                                         seen.push_back(ReadLog(folder.path()));
                                         return static_cast<LRESULT>(wparam * 2 + lparam);
                                       });
  ASSERT_NE(window.get(), nullptr);
  EXPECT_EQ(TQ_UT_SendMessageLog(0, "Main", "OnTimer", 12, window.get(), WM_USER, 20, 2), 42);
  TQ_UT_OpenLog(folder.path().string().c_str());
  EXPECT_EQ(TQ_UT_SendMessageLog(0, "Main", "OnTimer", 13, window.get(), WM_USER, 1, 0), 2);
  TQ_UT_CloseLog();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NE(seen[1].find("Main>OnTimer(13):SendMessage("), std::string::npos) << seen[1];
  EXPECT_NE(seen[1].find("start\r\n"), std::string::npos) << seen[1];
  EXPECT_EQ(seen[1].find("end\r\n"), std::string::npos) << seen[1];
  const std::string log = ReadLog(folder.path());
  EXPECT_NE(log.find(",1024,1,0) end\r\n"), std::string::npos) << log;
}

}  // namespace
