/*
 * Tests the per-thread message queues across threads. The cases cover a send that must run on the
 * thread that owns the window, a waiting sender that must handle sends aimed back at its own
 * windows, and posted messages taken in order under window and range filters. LoopThread runs one
 * window with a given procedure on its own thread, behind a message loop.
 */
#include <gtest/gtest.h>

#include <atomic>

#include <future>
#include <thread>
#include <vector>

#include "devedu/window.h"
#include "framework/window/testing/loop_thread.h"
#include "framework/window/testing/test_windows.h"

namespace devedu {
namespace {

constexpr UINT kAsk = WM_USER + 1;
constexpr UINT kAskBack = WM_USER + 2;

// The loop's window answers kAsk with wparam + 1, noting the thread's id
// in `ran_on`; kAskBack by sending kAsk to the window in lparam, plus 100.
WindowProcedure Answering(std::atomic<DWORD>& ran_on) {
  // The window records which thread ran the procedure, so ran_on must outlive the loop.
  return [&ran_on](HWND, UINT message, WPARAM wparam, LPARAM lparam) {
    ran_on = GetCurrentThreadId();
    if (message == kAskBack)
      return SendMessage(reinterpret_cast<HWND>(lparam), kAsk, wparam, 0) + 100;
    return message == kAsk ? static_cast<LRESULT>(wparam) + 1 : LRESULT{0};
  };
}

TEST(MessageQueueTest, ASendFromAnotherThreadRunsOnTheWindowsThread) {
  std::atomic<DWORD> ran_on{0};
  testing::LoopThread loop(Answering(ran_on));
  EXPECT_EQ(SendMessage(loop.window(), kAsk, 5, 0), 6);
  EXPECT_EQ(ran_on, loop.thread_id());
  // A window can be destroyed only on its own thread.
  EXPECT_FALSE(DestroyWindow(loop.window()));  // not this thread's window
  HWND window = loop.window();
  loop.Stop(3);
  EXPECT_EQ(loop.exit_code(), 3u);
  EXPECT_FALSE(IsWindow(window));  // destroyed when its thread ended
  // Once the owning thread has ended, a send to its old handle returns 0 instead of waiting.
  EXPECT_EQ(SendMessage(window, kAsk, 5, 0), 0);
  EXPECT_FALSE(PostMessage(window, kAsk, 0, 0));
}

TEST(MessageQueueTest, AWaitingSenderAnswersWhatIsSentToItsOwnWindows) {
  std::thread::id ran_on;  // outlives the window, which is sent WM_DESTROY
  testing::TestWindows windows;
  WindowDescription description;
  description.procedure = [&](HWND, UINT, WPARAM wparam, LPARAM) {
    ran_on = std::this_thread::get_id();
    return static_cast<LRESULT>(wparam) * 2;
  };
  HWND mine = windows.Create(description);
  std::atomic<DWORD> loop_ran_on{0};
  testing::LoopThread loop(Answering(loop_ran_on));
  // The loop thread's send back arrives while this thread waits, and this thread runs it: 21
  // doubles to 42, and 42 + 100 is 142.
  EXPECT_EQ(SendMessage(loop.window(), kAskBack, 21, reinterpret_cast<LPARAM>(mine)), 142);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(MessageQueueTest, PostedMessagesAreTakenInOrderAsTheFilterAllows) {
  std::vector<UINT> dispatched;  // outlives the windows, which are sent WM_DESTROY
  testing::TestWindows windows;
  WindowDescription description;
  description.procedure = [&](HWND, UINT message, WPARAM, LPARAM) {
    dispatched.push_back(message);
    return LRESULT{9};
  };
  HWND first = windows.Create(description);
  HWND second = windows.Create(description);
  dispatched.clear();  // what creation sent
  ASSERT_TRUE(PostMessage(first, WM_USER + 1, 0, 0));
  ASSERT_TRUE(PostMessage(second, WM_USER + 2, 0, 0));
  ASSERT_TRUE(PostMessage(first, WM_USER + 3, 0, 0));
  MSG msg{};
  // PM_NOREMOVE copies the second window's message and leaves it queued for GetMessage below.
  ASSERT_TRUE(PeekMessage(&msg, second, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_USER + 2);
  // With no window filter, the range WM_USER + 3 to WM_USER + 9 skips the two older messages and
  // removes the third.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 3, WM_USER + 9, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_USER + 3);
  // The first window has nothing left in that range, so this finds nothing.
  EXPECT_FALSE(PeekMessage(&msg, first, WM_USER + 3, WM_USER + 9, PM_REMOVE));
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.hwnd, first);
  EXPECT_EQ(DispatchMessage(&msg), 9);
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.hwnd, second);
  DispatchMessage(&msg);
  EXPECT_EQ(dispatched, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
  PostQuitMessage(4);
  // GetMessage returns FALSE for WM_QUIT but still fills msg, so the exit code can be read from
  // wParam.
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 4u);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(DispatchMessage(nullptr), 0);
}

}  // namespace
}  // namespace devedu
