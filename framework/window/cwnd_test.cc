/*
 * Tests CWnd and CFrameWnd on the test window layer. The areas covered are creation through
 * CreateEx and PreCreateWindow, the unpacking of message parameters by message-map entries, and
 * the order in which derived maps, base maps and the default are tried. They also cover the
 * release of the object at WM_NCDESTROY, self-deletion, deletion on another thread, subclassing
 * and handle wrappers. The logging frames record each handler call as a line of text, so each test
 * compares the whole sequence of calls with one vector of strings.
 */
#include "devedu/cwnd.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "framework/window/testing/test_windows.h"

namespace {

using devedu::message_map::On;

// Joins the label and each value with single spaces, e.g. Text("OnMove", {-10, -20}) gives "OnMove
// -10 -20".
std::string Text(const char* what, std::initializer_list<long long> values) {
  std::string text = what;
  for (long long value : values) text += " " + std::to_string(value);
  return text;
}

// A frame that writes down what each handler is given.
class CLoggingFrame : public CFrameWnd {
 public:
  // Returns this class's own map, so WindowProc searches these entries before those of CFrameWnd
  // and CWnd.
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
  static const AFX_MSGMAP* GetThisMessageMap();
  // The routing procedure detaches the handle before calling this, so the tests expect plain
  // "PostNcDestroy"; "attached" would show that m_hWnd was still set.
  void PostNcDestroy() override {
    log.push_back(m_hWnd ? "PostNcDestroy attached" : "PostNcDestroy");
  }

  std::vector<std::string> log;
  // Zero defers to the base OnCreate; any other value replaces its answer, and -1 makes creation
  // fail.
  int create_answer = 0;
  void* create_params = nullptr;
  std::string create_class;

 protected:
  int OnCreate(LPCREATESTRUCT create) {
    log.push_back("OnCreate");
    create_params = create->lpCreateParams;
    // Copies the class after PreCreateWindow has run, so a null class asked of Create shows up
    // here as CFrameWnd::kClassName.
    create_class = create->lpszClass;
    return create_answer ? create_answer : CFrameWnd::OnCreate(create);
  }
  void OnDestroy() { log.push_back("OnDestroy"); }
  void OnSize(UINT type, int cx, int cy) { log.push_back(Text("OnSize", {type, cx, cy})); }
  void OnMove(int x, int y) { log.push_back(Text("OnMove", {x, y})); }
  void OnMoving(UINT side, RECT* rect) {
    log.push_back(Text("OnMoving", {side, rect->left}));
    // Shifts the rectangle left by its own left edge and keeps its width: (-15, 0, 85, 50) becomes
    // (0, 0, 100, 50), and the caller sees the change through the pointer.
    rect->OffsetRect(-rect->left, 0);  // keeps it at the left edge
  }
  LRESULT OnNcHitTest(CPoint point) {
    log.push_back(Text("OnNcHitTest", {point.x, point.y}));
    return CFrameWnd::OnNcHitTest(point);
  }
  int OnMouseActivate(CWnd* top_level, UINT hit_test, UINT message) {
    // top_level equals this when wparam carries the frame's own handle, because FromHandle then
    // returns the permanent object rather than a wrapper.
    log.push_back(Text(top_level == this ? "OnMouseActivate self" : "OnMouseActivate other",
                       {hit_test, message}));
    return CFrameWnd::OnMouseActivate(top_level, hit_test, message);
  }
  void OnLButtonDown(UINT flags, CPoint point) {
    log.push_back(Text("OnLButtonDown", {flags, point.x, point.y}));
  }
  void OnMouseMove(UINT flags, CPoint point) {
    log.push_back(Text("OnMouseMove", {flags, point.x, point.y}));
  }
  void OnLButtonUp(UINT flags, CPoint point) {
    log.push_back(Text("OnLButtonUp", {flags, point.x, point.y}));
  }
};

const AFX_MSGMAP* CLoggingFrame::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {
      On<&CLoggingFrame::OnCreate>(WM_CREATE),
      On<&CLoggingFrame::OnDestroy>(WM_DESTROY),
      On<&CLoggingFrame::OnSize>(WM_SIZE),
      On<&CLoggingFrame::OnMove>(WM_MOVE),
      On<&CLoggingFrame::OnMoving>(WM_MOVING),
      On<&CLoggingFrame::OnNcHitTest>(WM_NCHITTEST),
      On<&CLoggingFrame::OnMouseActivate>(WM_MOUSEACTIVATE),
      On<&CLoggingFrame::OnLButtonDown>(WM_LBUTTONDOWN),
      On<&CLoggingFrame::OnMouseMove>(WM_MOUSEMOVE),
      On<&CLoggingFrame::OnLButtonUp>(WM_LBUTTONUP),
  };
  // The base getter chains this map to CFrameWnd's, and std::size gives the count of 10 entries.
  static const AFX_MSGMAP map{&CFrameWnd::GetThisMessageMap, entries, std::size(entries)};
  return &map;
}

// Handles WM_SIZE itself and leaves the rest to the map of its base.
class CDerivedFrame : public CLoggingFrame {
 public:
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
  static const AFX_MSGMAP* GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {On<&CDerivedFrame::OnSize>(WM_SIZE)};
    // Chained to CLoggingFrame's map, so only WM_SIZE is answered here and every other message
    // falls through to the logging handlers.
    static const AFX_MSGMAP map{&CLoggingFrame::GetThisMessageMap, entries, std::size(entries)};
    return &map;
  }

 protected:
  // Hides CLoggingFrame::OnSize by name rather than overriding it; it is reached only through this
  // class's own entry.
  void OnSize(UINT, int cx, int) { log.push_back(Text("derived OnSize", {cx})); }
};

// Width 100 and height 50, which is what the size-related expectations below rely on.
const RECT kRect(10, 20, 110, 70);

TEST(CWndTest, CreationRunsTheHandlersOfTheMessagesCreationSends) {
  CLoggingFrame frame;
  int params = 0;
  // For RECT(-10, -20, 90, 30), creation sends WM_SIZE with 100 by 50 and WM_MOVE with the
  // negative corner, and both arrive after OnCreate.
  ASSERT_TRUE(frame.Create(nullptr, "Title", 0, RECT(-10, -20, 90, 30), nullptr, &params));
  EXPECT_EQ(frame.log, (std::vector<std::string>{"OnCreate", "OnSize 0 100 50", "OnMove -10 -20"}));
  EXPECT_EQ(frame.create_params, &params);
  EXPECT_EQ(frame.create_class, CFrameWnd::kClassName);
  EXPECT_EQ(CWnd::FromHandlePermanent(frame), &frame);
}

TEST(CWndTest, HandlersGetTheMessageParametersUnpacked) {
  CLoggingFrame frame;
  ASSERT_TRUE(frame.Create(nullptr, "Title", 0, kRect));
  struct Case {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    std::string logged;
    LRESULT result;
  } cases[] = {
      {WM_SIZE, SIZE_RESTORED, MAKELPARAM(40000, 300), "OnSize 0 40000 300", 0},
      {WM_MOVE, 0, MAKELPARAM(-20, -30), "OnMove -20 -30", 0},
      {WM_NCHITTEST, 0, MAKELPARAM(-5, 6), "OnNcHitTest -5 6", HTCLIENT},
      {WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(frame.m_hWnd),
       MAKELPARAM(static_cast<int>(HTCLIENT), static_cast<int>(WM_LBUTTONDOWN)),
       Text("OnMouseActivate self", {HTCLIENT, WM_LBUTTONDOWN}), MA_ACTIVATE},
      {WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-3, -4), "OnLButtonDown 1 -3 -4", 0},
      {WM_MOUSEMOVE, 0, MAKELPARAM(7, -8), "OnMouseMove 0 7 -8", 0},
      {WM_LBUTTONUP, 0, MAKELPARAM(-1, 2), "OnLButtonUp 0 -1 2", 0},
  };
  for (const Case& c : cases) {
    frame.log.clear();
    // Streaming the expected text names the failing case in the test output.
    EXPECT_EQ(frame.SendMessage(c.message, c.wparam, c.lparam), c.result) << c.logged;
    EXPECT_EQ(frame.log, std::vector<std::string>{c.logged});
  }

  RECT moving(-15, 0, 85, 50);
  frame.log.clear();
  EXPECT_EQ(frame.SendMessage(WM_MOVING, 2, reinterpret_cast<LPARAM>(&moving)), TRUE);
  EXPECT_EQ(frame.log, std::vector<std::string>{"OnMoving 2 -15"});
  // The handler's change to the rectangle reaches the sender through the lparam pointer.
  EXPECT_EQ(moving, RECT(0, 0, 100, 50));
}

TEST(CWndTest, DerivedRowsComeFirstThenTheBaseMapsThenDefault) {
  CDerivedFrame frame;
  ASSERT_TRUE(frame.Create(nullptr, "Title", 0, kRect));
  frame.log.clear();
  // The derived entry takes WM_SIZE, WM_MOVE falls through to the base map, and WM_USER matches no
  // entry, so nothing is logged and DefWindowProc's 0 is returned.
  frame.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(5, 6));
  frame.SendMessage(WM_MOVE, 0, MAKELPARAM(7, 8));
  EXPECT_EQ(frame.log, (std::vector<std::string>{"derived OnSize 5", "OnMove 7 8"}));
  EXPECT_EQ(frame.SendMessage(WM_USER), 0);  // DefWindowProc
  EXPECT_EQ(frame.log.size(), 2u);
}

// Frames whose PreCreateWindow changes what is made.
class CStyledFrame : public CFrameWnd {
 public:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    // Copies what CreateEx built before any change, so the test can check the caller's arguments
    // separately from the altered ones.
    given = cs;
    if (refuse) return FALSE;
    cs.lpszClass = "Styled";
    cs.style |= WS_VISIBLE;
    cs.dwExStyle |= WS_EX_LAYERED;
    return TRUE;
  }
  CREATESTRUCT given{};
  bool refuse = false;
};

std::string ClassOf(HWND window) {
  char name[32];
  // Uses a 32-byte buffer and gives an empty string when the layer reports no characters.
  return devedu::GetClassName(window, name, sizeof name) > 0 ? name : "";
}

TEST(CWndTest, PreCreateWindowMayChangeTheClassAndStyles) {
  devedu::testing::TestWindows windows;
  HWND owner = windows.Create("Frame", 0);
  // Wraps the owner without creating or subclassing it, so only its handle reaches CreateEx as
  // hwndParent.
  CWnd owner_object(owner);
  CStyledFrame frame;
  int params = 0;
  ASSERT_TRUE(frame.CreateEx(0, "Asked", "Title", WS_POPUP, kRect, &owner_object, 0, &params));
  EXPECT_STREQ(frame.given.lpszClass, "Asked");
  EXPECT_STREQ(frame.given.lpszName, "Title");
  EXPECT_EQ(frame.given.hwndParent, owner);
  EXPECT_EQ(frame.given.lpCreateParams, &params);
  // Rebuilds the rectangle from x, y, cx and cy to show that CreateEx passed kRect through
  // unchanged.
  EXPECT_EQ(RECT(frame.given.x, frame.given.y, frame.given.x + frame.given.cx,
                 frame.given.y + frame.given.cy),
            kRect);
  EXPECT_EQ(ClassOf(frame), "Styled");
  // The popup style survives and only WS_VISIBLE, added by PreCreateWindow, joins it.
  EXPECT_EQ(frame.GetStyle(), WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(frame.GetExStyle(), WS_EX_LAYERED);
  // Without WS_CHILD, the parent given to CreateEx becomes the window's owner.
  EXPECT_EQ(frame.GetOwner()->m_hWnd, owner);

  CStyledFrame refused;
  refused.refuse = true;
  EXPECT_FALSE(refused.CreateEx(0, "Asked", "Title", 0, kRect, nullptr, 0));
  // A refusal by PreCreateWindow leaves the object holding no window.
  EXPECT_EQ(refused.m_hWnd, nullptr);
}

TEST(CWndTest, AFrameGetsTheFrameClassUnlessItNamesOne) {
  struct Case {
    const char* asked;
    std::string expected;
  } cases[] = {{nullptr, CFrameWnd::kClassName}, {"", CFrameWnd::kClassName}, {"Mine", "Mine"}};
  for (const Case& c : cases) {
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(c.asked, "Title", 0, kRect));
    EXPECT_EQ(ClassOf(frame), c.expected);
  }
}

TEST(CWndTest, TheObjectLetsGoAfterTheLastMessage) {
  CLoggingFrame frame;
  ASSERT_TRUE(frame.Create(nullptr, "Title", 0, kRect));
  const HWND window = frame;
  frame.log.clear();
  ASSERT_TRUE(frame.DestroyWindow());
  EXPECT_EQ(frame.log, (std::vector<std::string>{"OnDestroy", "PostNcDestroy"}));
  EXPECT_EQ(frame.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
  // The object no longer holds a window, so a second destroy returns FALSE without calling the
  // layer.
  EXPECT_FALSE(frame.DestroyWindow());

  // The object may make a window again.
  ASSERT_TRUE(frame.Create(nullptr, "Title", 0, kRect));
  EXPECT_EQ(CWnd::FromHandlePermanent(frame), &frame);
}

TEST(CWndTest, CreationFailsWhenOnCreateRefuses) {
  CLoggingFrame frame;
  frame.create_answer = -1;
  EXPECT_FALSE(frame.Create(nullptr, "Title", 0, kRect));
  // A -1 from OnCreate makes the layer tear the new window down, so the destroy messages arrive
  // before Create returns FALSE.
  EXPECT_EQ(frame.log, (std::vector<std::string>{"OnCreate", "OnDestroy", "PostNcDestroy"}));
  EXPECT_EQ(frame.m_hWnd, nullptr);
}

// Deletes itself when its window is gone, and says so.
class CSelfDeletingFrame : public CLoggingFrame {
 public:
  explicit CSelfDeletingFrame(bool* deleted) : deleted_(deleted) {}
  ~CSelfDeletingFrame() override { *deleted_ = true; }
  // Deletes the object while WM_NCDESTROY is being routed; the routing procedure touches nothing
  // of the object after this call.
  void PostNcDestroy() override { delete this; }

 private:
  bool* deleted_;
};

TEST(CWndTest, AnObjectMayDeleteItselfWhenItsWindowIsGone) {
  // Covers a successful creation, where deletion waits for DestroyWindow, and a refused one, where
  // deletion happens inside Create, after which frame must not be used.
  for (const int create_answer : {0, -1}) {
    bool deleted = false;
    auto* frame = new CSelfDeletingFrame(&deleted);
    frame->create_answer = create_answer;
    const BOOL created = frame->Create(nullptr, "Title", 0, kRect);
    EXPECT_EQ(created, create_answer == 0);
    if (created) {
      EXPECT_FALSE(deleted);
      frame->DestroyWindow();
    }
    EXPECT_TRUE(deleted) << create_answer;
  }
}

TEST(CWndTest, TheDestructorDestroysTheWindowItMade) {
  HWND window;
  {
    CLoggingFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Title", 0, kRect));
    window = frame;
  }
  EXPECT_FALSE(devedu::IsWindow(window));
}

TEST(CWndTest, AnObjectDeletedOnAnotherThreadLetsGoOfItsWindow) {
  auto* frame = new CLoggingFrame;
  ASSERT_TRUE(frame->Create(nullptr, "Title", 0, kRect));
  const HWND window = *frame;
  // On the other thread the destructor's DestroyWindow cannot destroy the window, so
  // UnsubclassWindow removes the object from the map and leaves the window alive.
  std::thread([frame] { delete frame; }).join();  // cannot destroy this thread's window
  ASSERT_TRUE(devedu::IsWindow(window));
  EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
  // The window still answers through the layer's default after its object is gone.
  EXPECT_EQ(devedu::SendMessage(window, WM_NCHITTEST, 0, 0), HTCLIENT);
  EXPECT_TRUE(devedu::DestroyWindow(window));
}

// Answers what the window asks by the previous procedure, plus one.
class CSubclasser : public CWnd {
 public:
  const AFX_MSGMAP* GetMessageMap() const override {
    // Chains directly to CWnd's root map, so any message other than WM_USER + 1 goes straight to
    // DefWindowProc.
    static const AFX_MSGMAP_ENTRY entries[] = {On<&CSubclasser::OnAsk>(WM_USER + 1)};
    static const AFX_MSGMAP map{&CWnd::GetThisMessageMap, entries, std::size(entries)};
    return &map;
  }

 protected:
  // Default() reaches the window's previous procedure, so for wparam 5 it gives 105 and this
  // returns 106.
  LRESULT OnAsk(WPARAM, LPARAM) { return Default() + 1; }
};

// A window whose own procedure answers 100 + the message's wParam.
HWND CreatePlain(devedu::testing::TestWindows& windows) {
  devedu::WindowDescription description;
  description.procedure = [](HWND, UINT message, WPARAM wparam, LPARAM) {
    // Messages below WM_USER, such as those sent during creation and destruction, get 0.
    return message >= WM_USER ? static_cast<LRESULT>(100 + wparam) : LRESULT{0};
  };
  return windows.Create(description);
}

TEST(CWndTest, ASubclassedWindowKeepsItsProcedureForDefault) {
  devedu::testing::TestWindows windows;
  HWND window = CreatePlain(windows);
  CSubclasser object;
  ASSERT_TRUE(object.SubclassWindow(window));
  EXPECT_EQ(object.m_hWnd, window);
  EXPECT_EQ(CWnd::FromHandlePermanent(window), &object);
  EXPECT_EQ(CWnd::FromHandle(window), &object);
  // The mapped message goes to OnAsk (106); the unmapped one reaches the old procedure through
  // DefWindowProc (105).
  EXPECT_EQ(devedu::SendMessage(window, WM_USER + 1, 5, 0), 106);
  EXPECT_EQ(devedu::SendMessage(window, WM_USER + 2, 5, 0), 105);  // no row: Default()

  CSubclasser second;
  EXPECT_FALSE(second.SubclassWindow(window));
  // Fails because the handle names no window.
  EXPECT_FALSE(second.SubclassWindow(reinterpret_cast<HWND>(0x7)));
  // The second plain window stays in the fixture and is never attached.
  EXPECT_FALSE(object.SubclassWindow(CreatePlain(windows)));  // holds one already

  EXPECT_EQ(object.UnsubclassWindow(), window);
  EXPECT_EQ(object.m_hWnd, nullptr);
  EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
  // After unsubclassing, the window's own procedure answers directly: 105 with no +1.
  EXPECT_EQ(devedu::SendMessage(window, WM_USER + 1, 5, 0), 105);
  EXPECT_TRUE(devedu::IsWindow(window));
}

TEST(CWndTest, ASubclasserGoingAwayGivesTheWindowItsProcedureBack) {
  devedu::testing::TestWindows windows;
  HWND window = CreatePlain(windows);
  {
    CSubclasser object;
    ASSERT_TRUE(object.SubclassWindow(window));
  }
  EXPECT_TRUE(devedu::IsWindow(window));
  // The destructor gave the old procedure back, so the answer lacks the +1.
  EXPECT_EQ(devedu::SendMessage(window, WM_USER + 1, 5, 0), 105);
}

TEST(CWndTest, AWrapperNeitherTakesNorChangesTheWindow) {
  devedu::testing::TestWindows windows;
  HWND window = CreatePlain(windows);
  CWnd* wrapper = CWnd::FromHandle(window);
  ASSERT_NE(wrapper, nullptr);
  EXPECT_EQ(wrapper->m_hWnd, window);
  EXPECT_EQ(CWnd::FromHandle(window), wrapper);
  // Wrappers never enter the permanent map.
  EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
  EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
  {
    // A CWnd built on a handle neither owns nor subclasses it, so its destructor leaves the window
    // as it was.
    CWnd local(window);
    EXPECT_EQ(local.UnsubclassWindow(), nullptr);  // it never subclassed it
  }
  EXPECT_EQ(devedu::SendMessage(window, WM_USER + 1, 5, 0), 105);
  EXPECT_TRUE(devedu::IsWindow(window));
}

}  // namespace
