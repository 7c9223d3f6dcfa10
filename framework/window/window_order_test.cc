/*
 * Tests how windows relate and move: enumeration and z-order, GetWindow and GetParent, destruction
 * order, and moving and sizing with descendants and clamping at the ends of int. It also covers
 * showing and activation, last active popups, WM_MOVE and WM_SIZE notices, and what the window
 * event sink hears. Windows of other tests may exist at the same time, so TopLevel narrows
 * enumeration to the test's own windows. CreateLogging and RecordingSink capture messages and sink
 * events for comparison with expected lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "devedu/window.h"
#include "framework/window/testing/recorded_message.h"
#include "framework/window/testing/test_windows.h"
#include "framework/window/window_events.h"

namespace devedu {
namespace {

// The top-level windows that are among `mine`, topmost first: windows of
// other tests may be alive meanwhile.
std::vector<HWND> TopLevel(const std::vector<HWND>& mine) {
  // The filter list and the result travel through the LPARAM, since the callback is a captureless
  // lambda converted to a plain function.
  struct Walk {
    const std::vector<HWND>* mine;
    std::vector<HWND> seen;
  } walk{&mine, {}};
  EnumWindows(
      [](HWND window, LPARAM lparam) {
        auto* state = reinterpret_cast<Walk*>(lparam);
        if (std::find(state->mine->begin(), state->mine->end(), window) != state->mine->end()) {
          state->seen.push_back(window);
        }
        // Always TRUE so the whole list is walked.
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&walk));
  return walk.seen;
}

TEST(WindowOrderTest, NewWindowsGoOnTopAndEnumerationSkipsChildren) {
  testing::TestWindows windows;
  HWND frame = windows.Create("Frame", WS_VISIBLE);
  HWND child = windows.Create("Edit", WS_CHILD, frame);
  HWND dialog = windows.Create("#32770", WS_POPUP, frame);
  HWND message_only = CreateWindowHandle(nullptr);
  // The child and the message-only window are not enumerated; the dialog, created last, stands
  // above the frame.
  EXPECT_EQ(TopLevel({frame, child, dialog, message_only}), (std::vector<HWND>{dialog, frame}));
  DestroyWindowHandle(message_only);

  ASSERT_TRUE(SetWindowPos(dialog, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(TopLevel({frame, dialog}), (std::vector<HWND>{frame, dialog}));
  // Inserted after the dialog, the frame goes just below it.
  ASSERT_TRUE(SetWindowPos(frame, dialog, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_EQ(TopLevel({frame, dialog}), (std::vector<HWND>{dialog, frame}));
  // An insert_after that names no window makes the call fail.
  EXPECT_FALSE(SetWindowPos(frame, reinterpret_cast<HWND>(0x7), 0, 0, 0, 0, SWP_NOMOVE));
}

TEST(WindowOrderTest, EnumerationStopsWhenTheCallbackSaysSo) {
  testing::TestWindows windows;
  windows.Create("Frame", 0);
  int calls = 0;
  EXPECT_FALSE(EnumWindows(
      [](HWND, LPARAM lparam) {
        ++*reinterpret_cast<int*>(lparam);
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&calls)));
  // The first FALSE ends the walk after one call and makes EnumWindows return FALSE; a null
  // callback fails at once.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(EnumWindows(nullptr, 0));
}

TEST(WindowOrderTest, RelationsOfOwnedAndChildWindows) {
  testing::TestWindows windows;
  HWND frame = windows.Create("Frame", 0);
  HWND first = windows.Create("Edit", WS_CHILD, frame);
  HWND second = windows.Create("Edit", WS_CHILD, frame);
  HWND popup = windows.Create("#32768", WS_POPUP, frame);
  HWND overlapped = windows.Create("Frame", 0, frame);
  struct Case {
    HWND window;
    UINT relation;
    HWND expected;
  } cases[] = {
      {frame, GW_CHILD, second},     {second, GW_HWNDNEXT, first},  {first, GW_HWNDPREV, second},
      {first, GW_HWNDNEXT, nullptr}, {first, GW_HWNDFIRST, second}, {second, GW_HWNDLAST, first},
      {popup, GW_OWNER, frame},      {first, GW_OWNER, nullptr},    {frame, GW_OWNER, nullptr},
      {first, GW_CHILD, nullptr},    {frame, 99, nullptr},
  };
  // second, created after first, stands above it among the frame's children. So second is the
  // frame's GW_CHILD, and first, the lowest, has no next. A relation value the code does not know
  // gives null.
  for (const Case& c : cases) {
    EXPECT_EQ(GetWindow(c.window, c.relation), c.expected) << c.relation;
  }
  EXPECT_EQ(GetParent(first), frame);
  EXPECT_EQ(GetParent(popup), frame);
  // Neither child nor popup, so GetParent gives null although the frame was passed at creation.
  EXPECT_EQ(GetParent(overlapped), nullptr);
  EXPECT_EQ(GetParent(frame), nullptr);
}

TEST(WindowOrderTest, DestroyingAWindowDestroysWhatItOwnsAndContainsFirst) {
  std::vector<HWND> destroyed;
  auto recorder = [&](HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_DESTROY) destroyed.push_back(window);
    return LRESULT{0};
  };
  WindowDescription description;
  description.procedure = recorder;
  HWND frame = CreateWindow(description);
  description.owner = frame;
  HWND dialog = CreateWindow(description);
  description.style = WS_CHILD;
  description.parent = dialog;
  HWND button = CreateWindow(description);
  ASSERT_TRUE(DestroyWindow(frame));
  // The button is destroyed before its parent dialog, and the dialog before its owner frame.
  EXPECT_EQ(destroyed, (std::vector<HWND>{button, dialog, frame}));
  EXPECT_FALSE(IsWindow(button));
  EXPECT_FALSE(IsWindow(dialog));
}

TEST(WindowOrderTest, MovingAWindowMovesItsChildren) {
  testing::TestWindows windows;
  HWND frame = windows.Create("Frame", 0, nullptr, RECT(0, 0, 400, 300));
  HWND child = windows.Create("Edit", WS_CHILD, frame, RECT(10, 20, 110, 40));
  HWND grandchild = windows.Create("Edit", WS_CHILD, child, RECT(15, 25, 25, 35));
  // The delta (100, -50) is added to the frame and to all its descendants: the child's (10, 20)
  // becomes (110, -30), and the grandchild's (15, 25) becomes (115, -25).
  ASSERT_TRUE(SetWindowPos(frame, HWND_TOP, 100, -50, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  RECT rect;
  GetWindowRect(frame, &rect);
  EXPECT_EQ(rect, RECT(100, -50, 500, 250));
  GetWindowRect(child, &rect);
  EXPECT_EQ(rect, RECT(110, -30, 210, -10));
  GetWindowRect(grandchild, &rect);
  EXPECT_EQ(rect, RECT(115, -25, 125, -15));
  // The size counts from the child's current top-left, (110, -30), giving 50 by 60.
  ASSERT_TRUE(SetWindowPos(child, HWND_TOP, 0, 0, 50, 60, SWP_NOMOVE | SWP_NOZORDER));
  GetWindowRect(child, &rect);
  EXPECT_EQ(rect, RECT(110, -30, 160, 30));
}

// Moves and sizes that would take an edge past the end of int stop it
// there; they once wrapped round to the other end.
TEST(WindowOrderTest, EdgesMovedOrSizedPastTheEndsOfIntStopThere) {
  constexpr LONG kMax = INT32_MAX;
  constexpr LONG kMin = INT32_MIN;
  testing::TestWindows windows;
  HWND frame = windows.Create("Frame", 0, nullptr, RECT(0, 0, 400, 300));
  HWND child = windows.Create("Edit", WS_CHILD, frame, RECT(10, 20, 110, 40));
  // The frame's right, 400 + INT32_MAX - 5, stops at INT32_MAX, and so do the child's left and
  // right.
  ASSERT_TRUE(SetWindowPos(frame, HWND_TOP, kMax - 5, kMin, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  RECT rect;
  GetWindowRect(frame, &rect);
  EXPECT_EQ(rect, RECT(kMax - 5, kMin, kMax, kMin + 300));
  GetWindowRect(child, &rect);
  EXPECT_EQ(rect, RECT(kMax, kMin + 20, kMax, kMin + 40));
  // Width 50 would pass INT32_MAX and height -10 would go below INT32_MIN, so right and bottom
  // stop at those ends.
  ASSERT_TRUE(SetWindowPos(frame, HWND_TOP, 0, 0, 50, -10, SWP_NOMOVE | SWP_NOZORDER));
  GetWindowRect(frame, &rect);
  EXPECT_EQ(rect, RECT(kMax - 5, kMin, kMax, kMin));
  // Back from the far end by more than int holds.
  ASSERT_TRUE(SetWindowPos(frame, HWND_TOP, kMin, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  GetWindowRect(frame, &rect);
  EXPECT_EQ(rect, RECT(kMin, 0, kMin + 5, 0));
}

TEST(WindowOrderTest, ShowingAndHidingWithoutActivating) {
  testing::TestWindows windows;
  HWND frame = windows.Create("Frame", 0);
  const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
  // Shown without being activated.
  ASSERT_TRUE(SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, keep | SWP_SHOWWINDOW | SWP_NOACTIVATE));
  EXPECT_TRUE(IsWindowVisible(frame));
  EXPECT_NE(GetActiveWindow(), frame);
  // The same call without SWP_NOACTIVATE activates the now visible top-level window.
  ASSERT_TRUE(SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, keep | SWP_SHOWWINDOW));
  EXPECT_EQ(GetActiveWindow(), frame);
  ASSERT_TRUE(SetWindowPos(frame, HWND_TOP, 0, 0, 0, 0, keep | SWP_HIDEWINDOW));
  EXPECT_FALSE(IsWindowVisible(frame));
}

TEST(WindowOrderTest, TheLastActivePopupIsTheOwnedWindowActivatedLast) {
  testing::TestWindows windows;
  HWND frame = windows.Create("Frame", WS_VISIBLE);
  EXPECT_EQ(GetLastActivePopup(frame), frame);
  HWND dialog = windows.Create("#32770", WS_POPUP | WS_VISIBLE, frame);
  HWND nested = windows.Create("#32770", WS_POPUP | WS_VISIBLE, dialog);
  // Creating a visible popup activates it, so nested, created last, is active, and each owner
  // above it records it.
  EXPECT_EQ(GetActiveWindow(), nested);
  EXPECT_EQ(GetLastActivePopup(frame), nested);
  EXPECT_EQ(GetLastActivePopup(dialog), nested);
  // Returns the window active before and makes dialog the last active popup of itself and of
  // frame.
  EXPECT_EQ(SetActiveWindow(dialog), nested);
  EXPECT_EQ(GetLastActivePopup(frame), dialog);
  EXPECT_EQ(GetLastActivePopup(dialog), dialog);
  DestroyWindow(dialog);
  // Destroying dialog also ends nested, which it owns. Frame's recorded popup is gone, so frame
  // falls back to itself, and the thread has no active window left.
  EXPECT_EQ(GetLastActivePopup(frame), frame);
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

using Message = devedu::testing::RecordedMessage;

// A window at `rect` that writes down the WM_MOVE and WM_SIZE it is sent.
HWND CreateLogging(testing::TestWindows& windows, std::vector<Message>* log, RECT rect,
                   HWND parent = nullptr) {
  WindowDescription description;
  description.style = parent ? WS_CHILD : 0;
  description.parent = parent;
  description.rect = rect;
  // The log pointer is captured, so the vector must outlive the window; the tests declare it
  // before their TestWindows.
  description.procedure = [log](HWND, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_MOVE || message == WM_SIZE) log->push_back({message, wparam, lparam});
    return LRESULT{0};
  };
  HWND window = windows.Create(description);
  // Cleared so the messages sent during creation are not counted.
  log->clear();
  return window;
}

TEST(WindowOrderTest, PlacingAWindowSendsWhatChangedAndNothingElse) {
  constexpr UINT kKeepOrder = SWP_NOZORDER | SWP_NOACTIVATE;
  struct Case {
    const char* what;
    int x, y, cx, cy;
    UINT flags;
    std::vector<Message> expected;
  } cases[] = {
      {"moved", -40, 30, 0, 0, kKeepOrder | SWP_NOSIZE, {{WM_MOVE, 0, MAKELPARAM(-40, 30)}}},
      {"sized",
       9,
       9,
       300,
       50,
       kKeepOrder | SWP_NOMOVE,
       {{WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 50)}}},
      {"both",
       5,
       6,
       7,
       8,
       kKeepOrder,
       {{WM_MOVE, 0, MAKELPARAM(5, 6)}, {WM_SIZE, SIZE_RESTORED, MAKELPARAM(7, 8)}}},
      {"moved to where it is", 0, 0, 200, 100, kKeepOrder, {}},
      {"restacked and shown", 1, 1, 1, 1, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW, {}},
  };
  // Every case gets a fresh window at (0, 0, 200, 100). Placing it at (0, 0) with size 200 by 100
  // changes nothing and sends nothing. Restacking and showing with SWP_NOMOVE and SWP_NOSIZE sends
  // neither message either.
  for (const Case& c : cases) {
    std::vector<Message> log;
    testing::TestWindows windows;
    HWND window = CreateLogging(windows, &log, RECT(0, 0, 200, 100));
    ASSERT_TRUE(SetWindowPos(window, HWND_TOP, c.x, c.y, c.cx, c.cy, c.flags)) << c.what;
    EXPECT_EQ(log, c.expected) << c.what;
  }
}

TEST(WindowOrderTest, AChildHearsOfItsOwnMovesInItsParentsClientArea) {
  std::vector<Message> frame_log;
  std::vector<Message> child_log;
  testing::TestWindows windows;
  HWND frame = CreateLogging(windows, &frame_log, RECT(100, 100, 300, 300));
  HWND child = CreateLogging(windows, &child_log, RECT(110, 120, 130, 140), frame);
  ASSERT_TRUE(SetWindowPos(frame, HWND_TOP, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  // Moving the frame moves the child with it, but only the frame is told.
  EXPECT_EQ(child_log, std::vector<Message>{});  // it kept its place in the parent
  // The child at screen (45, 70) sits at (-5, 10) in the client area of the frame, which is at
  // (50, 60) after its move.
  ASSERT_TRUE(SetWindowPos(child, HWND_TOP, 45, 70, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  EXPECT_EQ(child_log, (std::vector<Message>{{WM_MOVE, 0, MAKELPARAM(-5, 10)}}));
}

// Writes down what a presenter would learn.
class RecordingSink : public framework::WindowEventSink {
 public:
  struct Event {
    HWND window;
    RECT rect;
    bool visible;
    bool destroyed;
    friend bool operator==(const Event&, const Event&) = default;
  };

  // Installs itself as the event sink and puts the previous one back on destruction, so sinks nest
  // like scopes.
  RecordingSink() : previous_(framework::SetWindowEventSink(this)) {}
  ~RecordingSink() override { framework::SetWindowEventSink(previous_); }

  void WindowPlaced(HWND window, const RECT& rect, bool visible) override {
    events.push_back({window, rect, visible, false});
  }
  void WindowDestroyed(HWND window) override { events.push_back({window, RECT(), false, true}); }

  std::vector<Event> events;

 private:
  framework::WindowEventSink* previous_;
};

std::ostream& operator<<(std::ostream& out, const RecordingSink::Event& e) {
  return out << "{" << e.window << " " << e.rect.left << "," << e.rect.top << "," << e.rect.right
             << "," << e.rect.bottom << (e.visible ? " visible" : "")
             << (e.destroyed ? " destroyed" : "") << "}";
}

TEST(WindowOrderTest, ThePresenterLearnsOfNewPlacesVisibilityAndTheEnd) {
  RecordingSink sink;
  testing::TestWindows windows;
  HWND window = windows.Create("Frame", 0, nullptr, RECT(0, 0, 20, 10));
  constexpr UINT kKeep = SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(window, HWND_TOP, 5, 5, 0, 0, kKeep | SWP_NOSIZE);
  SetWindowPos(window, HWND_TOP, 5, 5, 20, 10, kKeep);                     // no change
  SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);  // only restacked
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, kKeep | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  DestroyWindow(window);
  using Event = RecordingSink::Event;
  // Creation reports the first place, and the unchanged call and the pure restack report nothing.
  // Showing reports the same rect, now visible, and destroying reports the end.
  EXPECT_EQ(sink.events, (std::vector<Event>{{window, RECT(0, 0, 20, 10), false, false},
                                             {window, RECT(5, 5, 25, 15), false, false},
                                             {window, RECT(5, 5, 25, 15), true, false},
                                             {window, RECT(), false, true}}));
}

}  // namespace
}  // namespace devedu
