/*
 * Tests the window registry through the public calls. Message-only handles come from
 * CreateWindowHandle, and full windows come from CreateWindow, directly or through TestWindows.
 * Most tests give a window a procedure that writes down each message it hears as a
 * RecordedMessage, then compare the whole sequence with what creation, sending or destruction
 * should produce. Tests that call CreateWindow or CreateWindowHandle directly end those windows
 * themselves.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "devedu/window.h"
#include "framework/window/testing/recorded_message.h"
#include "framework/window/testing/test_windows.h"

namespace {

TEST(WindowRegistryTest, SendReachesTheProcedureOfTheHandle) {
  HWND seen = nullptr;
  HWND window = devedu::CreateWindowHandle([&](HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
    seen = w;
    // For SendMessage(window, 3, 4, 5) this answers 3 * 100 + 4 + 5 = 309, so the result shows
    // that all three arguments arrived in their places.
    return static_cast<LRESULT>(message * 100 + wparam + static_cast<WPARAM>(lparam));
  });
  HWND other = devedu::CreateWindowHandle([](HWND, UINT, WPARAM, LPARAM) { return LRESULT{-1}; });
  EXPECT_NE(window, other);
  EXPECT_EQ(devedu::SendMessage(window, 3, 4, 5), 309);
  EXPECT_EQ(seen, window);
  EXPECT_EQ(devedu::SendMessage(other, 0, 0, 0), -1);
  EXPECT_TRUE(devedu::DestroyWindowHandle(window));
  // Once the handle is forgotten, SendMessage finds no record and answers 0 without calling
  // anything.
  EXPECT_EQ(devedu::SendMessage(window, 3, 4, 5), 0);
  // A second destruction finds nothing to forget and reports false.
  EXPECT_FALSE(devedu::DestroyWindowHandle(window));
  devedu::DestroyWindowHandle(other);
}

TEST(WindowRegistryTest, AProcedureMaySendFromWithin) {
  HWND inner = devedu::CreateWindowHandle([](HWND, UINT, WPARAM, LPARAM) { return LRESULT{7}; });
  HWND outer = devedu::CreateWindowHandle([inner](HWND, UINT m, WPARAM w, LPARAM l) {
    // SendMessage holds the table lock only while it reads the record, so a nested send from
    // inside a procedure can take it again; here 7 + 1 gives 8.
    return devedu::SendMessage(inner, m, w, l) + 1;
  });
  EXPECT_EQ(devedu::SendMessage(outer, 1, 0, 0), 8);
  devedu::DestroyWindowHandle(inner);
  devedu::DestroyWindowHandle(outer);
}

using Message = devedu::testing::RecordedMessage;

// Writes down what the window is sent, the lParam of WM_CREATE as 0, and
// answers `create_answer` to WM_CREATE.
devedu::WindowProcedure Logging(std::vector<Message>* log, LRESULT create_answer = 0) {
  return [log, create_answer](HWND, UINT message, WPARAM wparam, LPARAM lparam) {
    // The WM_CREATE lParam points to a CREATESTRUCT local to CreateWindow that differs on every
    // run, so it is logged as 0 to keep the expected lists fixed.
    log->push_back({message, wparam, message == WM_CREATE ? 0 : lparam});
    return message == WM_CREATE ? create_answer : LRESULT{0};
  };
}

TEST(WindowRegistryTest, CreationSendsCreateThenSizeThenTheClientOrigin) {
  std::vector<Message> frame_log;
  std::vector<Message> child_log;
  devedu::testing::TestWindows windows;
  devedu::WindowDescription description;
  description.rect = RECT(-30, 40, 170, 140);
  description.procedure = Logging(&frame_log);
  HWND frame = windows.Create(description);
  ASSERT_NE(frame, nullptr);
  // The rectangle (-30, 40, 170, 140) is 200 wide and 100 high. A top-level window's WM_MOVE
  // carries its screen corner (-30, 40), sent after WM_CREATE and WM_SIZE.
  EXPECT_EQ(frame_log, (std::vector<Message>{{WM_CREATE, 0, 0},
                                             {WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 100)},
                                             {WM_MOVE, 0, MAKELPARAM(-30, 40)}}));

  // A child's origin is in its parent's client area.
  description.style = WS_CHILD;
  description.parent = frame;
  description.rect = RECT(-20, 45, 30, 75);
  description.procedure = Logging(&child_log);
  ASSERT_NE(windows.Create(description), nullptr);
  // The child's screen rectangle (-20, 45, 30, 75) is 50 by 30, and its origin relative to the
  // frame at (-30, 40) is (-20 + 30, 45 - 40) = (10, 5).
  EXPECT_EQ(child_log, (std::vector<Message>{{WM_CREATE, 0, 0},
                                             {WM_SIZE, SIZE_RESTORED, MAKELPARAM(50, 30)},
                                             {WM_MOVE, 0, MAKELPARAM(10, 5)}}));
}

TEST(WindowRegistryTest, CreationReportsThePlaceWmCreateLeftTheWindowIn) {
  std::vector<Message> log;
  devedu::testing::TestWindows windows;
  devedu::WindowDescription description;
  description.rect = RECT(0, 0, 10, 10);
  description.procedure = [&log](HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_CREATE)
      devedu::SetWindowPos(window, HWND_TOP, 3, 4, 50, 60, SWP_NOZORDER | SWP_NOACTIVATE);
    log.push_back({message, wparam, message == WM_CREATE ? 0 : lparam});
    return LRESULT{0};
  };
  ASSERT_NE(windows.Create(description), nullptr);
  ASSERT_GE(log.size(), 2u);
  // Only the last two entries are compared, because what SetWindowPos itself sends is not what
  // this test checks.
  EXPECT_EQ(std::vector<Message>(log.end() - 2, log.end()),
            (std::vector<Message>{{WM_SIZE, SIZE_RESTORED, MAKELPARAM(50, 60)},
                                  {WM_MOVE, 0, MAKELPARAM(3, 4)}}));
}

TEST(WindowRegistryTest, CreateStructDescribesTheNewWindow) {
  struct Seen {
    CREATESTRUCT create;
    std::string class_name;
  } seen{};
  devedu::testing::TestWindows windows;
  HWND owner = windows.Create("Frame", 0);
  int params = 0;
  devedu::WindowDescription description;
  description.class_name = "#32770";
  description.style = WS_POPUP;
  description.ex_style = WS_EX_LAYERED;
  description.rect = RECT(5, 6, 25, 46);
  description.owner = owner;
  description.create_params = &params;
  description.procedure = [&seen](HWND, UINT message, WPARAM, LPARAM lparam) {
    if (message == WM_CREATE) {
      // The struct is copied while WM_CREATE runs because it lives only for the length of the
      // CreateWindow call.
      seen.create = *reinterpret_cast<CREATESTRUCT*>(lparam);
      seen.class_name = seen.create.lpszClass;
    }
    return LRESULT{0};
  };
  ASSERT_NE(windows.Create(description), nullptr);
  EXPECT_EQ(seen.create.lpCreateParams, &params);
  // For a window without WS_CHILD, hwndParent carries the owner.
  EXPECT_EQ(seen.create.hwndParent, owner);
  EXPECT_EQ(seen.class_name, "#32770");
  EXPECT_EQ(static_cast<DWORD>(seen.create.style), WS_POPUP);
  EXPECT_EQ(seen.create.dwExStyle, WS_EX_LAYERED);
  // x and y are the left and top edges and cx and cy the width and height, so they rebuild the
  // described rectangle.
  EXPECT_EQ(RECT(seen.create.x, seen.create.y, seen.create.x + seen.create.cx,
                 seen.create.y + seen.create.cy),
            description.rect);
}

TEST(WindowRegistryTest, CreateAnsweringMinusOneDestroysTheNewWindow) {
  std::vector<Message> log;
  HWND created = nullptr;
  devedu::WindowDescription description;
  description.procedure = [&](HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    created = window;
    return Logging(&log, -1)(window, message, wparam, lparam);
  };
  EXPECT_EQ(devedu::CreateWindow(description), nullptr);
  // Answering -1 makes CreateWindow destroy the window at once, so no WM_SIZE or WM_MOVE follows.
  EXPECT_EQ(log,
            (std::vector<Message>{{WM_CREATE, 0, 0}, {WM_DESTROY, 0, 0}, {WM_NCDESTROY, 0, 0}}));
  EXPECT_FALSE(devedu::IsWindow(created));
}

TEST(WindowRegistryTest, DestructionReleasesTheCaptureAndEndsWithNcDestroy) {
  std::vector<Message> log;
  devedu::WindowDescription description;
  description.procedure = Logging(&log);
  HWND window = devedu::CreateWindow(description);
  devedu::SetCapture(window);
  log.clear();
  ASSERT_TRUE(devedu::DestroyWindow(window));
  // ReleaseCapture runs before WM_DESTROY, so the window hears that it lost the capture while it
  // can still act on it.
  EXPECT_EQ(log, (std::vector<Message>{
                     {WM_CAPTURECHANGED, 0, 0}, {WM_DESTROY, 0, 0}, {WM_NCDESTROY, 0, 0}}));
  EXPECT_EQ(devedu::GetCapture(), nullptr);
  EXPECT_FALSE(devedu::IsWindow(window));
  // The record is gone, so BeginDestruction refuses and answers FALSE.
  EXPECT_FALSE(devedu::DestroyWindow(window));
}

TEST(WindowRegistryTest, DestroyingAWindowAgainWhileItGoesChangesNothing) {
  // The dialog destroys its owner when it goes, and the owner itself when
  // it hears so: each still hears of its end once.
  std::vector<std::pair<HWND, UINT>> heard;
  std::vector<BOOL> answers;
  HWND frame = nullptr;
  devedu::WindowDescription description;
  description.procedure = [&](HWND window, UINT message, WPARAM, LPARAM) {
    if (message != WM_DESTROY && message != WM_NCDESTROY) return LRESULT{0};
    heard.emplace_back(window, message);
    // Destroying the frame first destroys the dialog it owns. The dialog's WM_DESTROY asks for the
    // frame again and gets TRUE because the frame's destruction is under way. The frame's own
    // WM_DESTROY then does the same, which gives two TRUE answers and one end for each window.
    if (message == WM_DESTROY) answers.push_back(devedu::DestroyWindow(frame));
    return LRESULT{0};
  };
  // The procedure ignores everything but the destroy messages, so the frame being still null while
  // the frame is created does no harm.
  frame = devedu::CreateWindow(description);
  description.owner = frame;
  HWND dialog = devedu::CreateWindow(description);
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(devedu::DestroyWindow(frame));
  EXPECT_EQ(heard, (std::vector<std::pair<HWND, UINT>>{{dialog, WM_DESTROY},
                                                       {dialog, WM_NCDESTROY},
                                                       {frame, WM_DESTROY},
                                                       {frame, WM_NCDESTROY}}));
  EXPECT_EQ(answers, (std::vector<BOOL>{TRUE, TRUE}));
  EXPECT_FALSE(devedu::IsWindow(frame));
  EXPECT_FALSE(devedu::IsWindow(dialog));
}

TEST(WindowRegistryTest, ReplacingTheProcedureGivesThePreviousOne) {
  devedu::WindowProcedure previous;
  devedu::testing::TestWindows windows;
  devedu::WindowDescription description;
  description.procedure = [](HWND, UINT, WPARAM, LPARAM) { return LRESULT{1}; };
  HWND window = windows.Create(description);
  // `previous` is captured by reference and then given the replaced procedure, so the new one
  // answers 1 + 10 = 11.
  previous = devedu::SetWindowProcedure(window, [&previous](HWND w, UINT m, WPARAM wp, LPARAM lp) {
    return previous(w, m, wp, lp) + 10;
  });
  ASSERT_TRUE(previous);
  EXPECT_EQ(devedu::SendMessage(window, WM_USER, 0, 0), 11);
  // NewHandle starts at 0x10010 and steps by 0x10, so 0x7 is no window, and the answer is an empty
  // procedure.
  EXPECT_FALSE(devedu::SetWindowProcedure(reinterpret_cast<HWND>(0x7), previous));

  // Without a procedure the window answers as DefWindowProc does.
  devedu::SetWindowProcedure(window, nullptr);
  EXPECT_EQ(devedu::SendMessage(window, WM_NCHITTEST, 0, 0), HTCLIENT);
  EXPECT_EQ(devedu::SendMessage(window, WM_MOUSEACTIVATE, 0, 0), MA_ACTIVATE);
  EXPECT_EQ(devedu::SendMessage(window, WM_USER, 0, 0), 0);
}

}  // namespace
