// Script output on Windows goes to a system window through user32.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devedu/tq_ut.h"
#include "foundation/testing/system_window_win32.h"

namespace {

// Only the fields this file checks: the message, the record's dwData and the text.
struct Received {
  UINT message;
  ULONG_PTR copy_data_id;
  std::string text;
  friend bool operator==(const Received&, const Received&) = default;
};

// SystemWindow forwards only WM_COPYDATA and messages from WM_USER up, so both WM_APP + 3 and the
// copy-data record reach this procedure.
TEST(ScriptOutputWin32Test, DeliversBothFormsToASystemWindow) {
  std::vector<Received> received;
  devedu::testing::SystemWindow window(
      "DEVeduScriptOutput", WS_POPUP, nullptr, [&](UINT message, WPARAM, LPARAM lparam) {
        if (message == WM_COPYDATA) {
          const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
          received.push_back(
              {message, record->dwData,
               std::string(static_cast<const char*>(record->lpData), record->cbData)});
        } else {
          received.push_back({message, 0, reinterpret_cast<const CString*>(lparam)->str()});
        }
        return LRESULT{1};
      });
  ASSERT_NE(window.get(), nullptr);
  // Mode 1 with 77 gives a copy-data record whose dwData is 77.
  TQ_UT_SetScriptDebugWndInfo(window.get(), 1, 77);
  TQ_UT_PRINTLN("line");
  TQ_UT_SetScriptDebugWndInfo(window.get(), 0, WM_APP + 3);
  TQ_UT_PRINT("text");
  // A cleared target drops "nowhere" and leaves no handle to this window, which is destroyed at
  // the end of the test.
  TQ_UT_SetScriptDebugWndInfo(nullptr, 0, 0);
  TQ_UT_PRINT("nowhere");
  EXPECT_EQ(received,
            (std::vector<Received>{{WM_COPYDATA, 77, "line\n"}, {WM_APP + 3, 0, "text"}}));
}

// Another process's window: this test program, started again with
// kReceiverVariable naming a file, runs only ReceiverChild, whose window
// (titled with the parent's process id) waits for one copy-data record and
// writes "<id>:<text>" into that file.
constexpr const char* kReceiverVariable = "DEVEDU_COPYDATA_RECEIVER";
constexpr const char* kReceiverClass = "DEVeduCopyDataReceiver";

// Does its work only in the child started with the variable set; a normal run skips it.
TEST(ScriptOutputWin32Test, ReceiverChild) {
  const char* output = std::getenv(kReceiverVariable);
  if (output == nullptr) GTEST_SKIP() << "runs as the child of CopyDataReachesAnotherProcess";
  const std::string title = std::getenv("DEVEDU_COPYDATA_TITLE");
  std::string record;
  devedu::testing::SystemWindow window(
      kReceiverClass, WS_POPUP, nullptr, [&](UINT message, WPARAM, LPARAM lparam) {
        if (message != WM_COPYDATA) return LRESULT{0};
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
        record = std::to_string(data->dwData) + ":" +
                 std::string(static_cast<const char*>(data->lpData), data->cbData);
        ::PostQuitMessage(0);
        return LRESULT{1};
      });
  ASSERT_NE(window.get(), nullptr);
  ::SetWindowTextA(window.get(), title.c_str());
  ::SetTimer(nullptr, 0, 20000, nullptr);  // gives up when nothing comes
  MSG msg;
  // The loop also ends on the thread timer's WM_TIMER, which is not dispatched, after 20 s, or
  // when GetMessageA fails with -1.
  while (::GetMessageA(&msg, nullptr, 0, 0) > 0 && msg.message != WM_TIMER) {
    ::DispatchMessageA(&msg);
  }
  // Written even when nothing arrived; the file is then empty, and the parent's comparison fails
  // instead of waiting on a missing record.
  std::ofstream(output, std::ios::binary) << record;
}

TEST(ScriptOutputWin32Test, CopyDataReachesAnotherProcess) {
  if (std::getenv(kReceiverVariable) != nullptr) GTEST_SKIP() << "the child runs the receiver";
  char program[MAX_PATH];
  ASSERT_GT(::GetModuleFileNameA(nullptr, program, MAX_PATH), 0u);
  char folder[MAX_PATH];
  ASSERT_GT(::GetTempPathA(MAX_PATH, folder), 0u);
  // The process id in the title lets FindWindowA pick this run's child when several runs share the
  // desktop.
  const std::string title = "DEVedu receiver " + std::to_string(::GetCurrentProcessId());
  const std::string output = std::string(folder) + title + ".txt";
  ::SetEnvironmentVariableA(kReceiverVariable, output.c_str());
  ::SetEnvironmentVariableA("DEVEDU_COPYDATA_TITLE", title.c_str());
  // The path is quoted because it may hold spaces; CreateProcessA may write into the command
  // buffer, so the buffer is a mutable string.
  std::string command =
      std::string("\"") + program + "\" --gtest_filter=ScriptOutputWin32Test.ReceiverChild";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  // With a null environment block, the child inherits the two variables just set. They are cleared
  // straight after, before the assert, so this process's own ReceiverChild keeps skipping even
  // when the start failed.
  const BOOL started = ::CreateProcessA(program, command.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &child);
  ::SetEnvironmentVariableA(kReceiverVariable, nullptr);
  ::SetEnvironmentVariableA("DEVEDU_COPYDATA_TITLE", nullptr);
  ASSERT_TRUE(started) << ::GetLastError();
  HWND receiver = nullptr;
  // Polls up to 400 times 25 ms, about 10 s; the child sets its title only after creating the
  // window, so early searches can miss it.
  for (int wait = 0; wait < 400 && receiver == nullptr; ++wait) {
    receiver = ::FindWindowA(kReceiverClass, title.c_str());
    if (receiver == nullptr) ::Sleep(25);
  }
  ASSERT_NE(receiver, nullptr);
  // Only the copy-data form is sent across processes. The system copies the record's bytes into
  // the receiving process, while a private message would pass an address that means nothing there.
  TQ_UT_SetScriptDebugWndInfo(receiver, 1, 77);
  TQ_UT_PRINTLN("across");
  TQ_UT_SetScriptDebugWndInfo(nullptr, 0, 0);
  EXPECT_EQ(::WaitForSingleObject(child.hProcess, 20000), WAIT_OBJECT_0);
  ::CloseHandle(child.hThread);
  ::CloseHandle(child.hProcess);
  std::ifstream file(output, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  file.close();
  ::DeleteFileA(output.c_str());
  // 77 is the dwData given above, and the newline comes from TQ_UT_PRINTLN.
  EXPECT_EQ(text.str(), "77:across\n");
}

}  // namespace
