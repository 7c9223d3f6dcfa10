/*
 * Checks the per-thread hook layer: WH_CBT hooks that watch window creation, may refuse it and see
 * destruction, and WH_CALLWNDPROCRET hooks that see the answer to a sent message. Hook procedures
 * are plain functions, so what they observe goes into global Recorders and atomics. The fixture
 * empties those before each test, and ScopedHook removes each installed hook when its scope ends.
 * The tests cover the order of a chain and how answers travel back through it, hooks that cannot
 * be installed, and what the creation hook is shown. They also cover the order of destruction
 * notices, which thread runs a return hook, and hooks that end with their thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "devedu/window.h"
#include "framework/window/testing/loop_thread.h"
#include "framework/window/testing/test_windows.h"

namespace devedu {
namespace {

// Hooks are plain functions, so what they see goes into globals; the
// entries are guarded because some hooks run on other threads.
template <class Entry>
class Recorder {
 public:
  void Add(Entry entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
  }
  // Hands back everything gathered so far and leaves the recorder empty; SetUp calls it only for
  // that emptying.
  std::vector<Entry> Take() {
    std::lock_guard lock(mutex_);
    return std::exchange(entries_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<Entry> entries_;
};

// Unhooks at the end of the test, also when it fails early.
class ScopedHook {
 public:
  ScopedHook(int id, HOOKPROC procedure, DWORD thread_id = GetCurrentThreadId())
      : handle_(SetWindowsHookExA(id, procedure, nullptr, thread_id)) {}
  // The handle is null when installation was refused, and then nothing is unhooked.
  ~ScopedHook() {
    if (handle_) UnhookWindowsHookEx(handle_);
  }
  // Copying is deleted so one hook is never unhooked by two owners.
  ScopedHook(const ScopedHook&) = delete;
  ScopedHook& operator=(const ScopedHook&) = delete;
  HHOOK get() const { return handle_; }

 private:
  HHOOK handle_;
};

// What the hooks saw: the chain's order, creations, destructions and
// answers.
Recorder<std::string> chain_log;
// Each chain procedure passes on with its own handle, read when it runs, so a test can install a
// hook first and store its handle afterwards.
std::atomic<HHOOK> older_hook{nullptr};
std::atomic<HHOOK> newer_hook{nullptr};
// When false, NewerHook answers 0 itself and the older hook never runs.
std::atomic<bool> newer_passes_on{true};

// What HCBT_CREATEWND showed.
struct Creation {
  // class_from_handle is read from the new window while the hook runs, and class_in_create copies
  // the text lpszClass points at, so both names stay readable after the hook returns.
  HWND window;
  std::string class_from_handle;
  CREATESTRUCT create;
  std::string class_in_create;
};
Recorder<Creation> creations;
Recorder<std::pair<std::string, HWND>> destruction_log;

struct Answered {
  // thread is where the hook ran; same_thread is the hook's wparam, which the tests below expect
  // to be nonzero only when the window's own thread sent the message.
  DWORD thread;
  WPARAM same_thread;
  CWPRETSTRUCT message;
};
Recorder<Answered> answers;

// Each test starts with empty records.
class WindowHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    chain_log.Take();
    creations.Take();
    destruction_log.Take();
    answers.Take();
  }
};

// Empty when GetClassName finds no class, as for a handle that no longer names a window.
std::string ClassOf(HWND window) {
  char name[32];
  return GetClassName(window, name, sizeof name) > 0 ? name : "";
}

// ---- The chain ---------------------------------------------------------

// Refuses windows of the class "Refused", after asking the hooks below it.
LRESULT OlderHook(int code, WPARAM wparam, LPARAM lparam) {
  // Codes other than creation are only passed on, so destruction notices reach the rest of the
  // chain unchanged.
  if (code != HCBT_CREATEWND) return CallNextHookEx(older_hook, code, wparam, lparam);
  chain_log.Add("older");
  // Asks the hooks below first, then adds 1 for a "Refused" window: with 0 from below, a Refused
  // window gets 1 and its creation is stopped.
  const LRESULT below = CallNextHookEx(older_hook, code, wparam, lparam);
  return below + (ClassOf(reinterpret_cast<HWND>(wparam)) == "Refused" ? 1 : 0);
}

LRESULT NewerHook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_CREATEWND) chain_log.Add("newer");
  return newer_passes_on ? CallNextHookEx(newer_hook, code, wparam, lparam) : 0;
}

TEST_F(WindowHooksTest, TheNewestHookRunsFirstAndPassesOnThroughTheChain) {
  testing::TestWindows windows;
  ScopedHook older(WH_CBT, OlderHook);
  // Stored before the newer hook exists; OlderHook reads it only when it runs.
  older_hook = older.get();
  // Held by pointer so the test can unhook it midway with reset.
  auto newer = std::make_unique<ScopedHook>(WH_CBT, NewerHook);
  newer_hook = newer->get();
  ASSERT_NE(older.get(), nullptr);
  ASSERT_NE(newer->get(), nullptr);
  ASSERT_NE(older.get(), newer->get());

  // Both hooks answer 0 for an accepted window; the newer one, installed last, is logged first.
  EXPECT_NE(windows.Create("Accepted", 0), nullptr);
  EXPECT_EQ(chain_log.Take(), (std::vector<std::string>{"newer", "older"}));
  // The older hook's answer comes back through the newer one.
  EXPECT_EQ(windows.Create("Refused", 0), nullptr);
  EXPECT_EQ(chain_log.Take(), (std::vector<std::string>{"newer", "older"}));

  // The newer hook now answers on its own, so the older one never sees the Refused window and the
  // window is created.
  newer_passes_on = false;
  EXPECT_NE(windows.Create("Refused", 0), nullptr);
  EXPECT_EQ(chain_log.Take(), (std::vector<std::string>{"newer"}));
  // Restores the global so a later run starts with passing on.
  newer_passes_on = true;

  const HHOOK gone = newer->get();
  // Unhooks it. The handle is then unknown, so a second unhook fails. CallNextHookEx, called
  // outside any hook, finds nothing to run and answers 0.
  newer.reset();
  EXPECT_FALSE(UnhookWindowsHookEx(gone));
  EXPECT_EQ(CallNextHookEx(gone, HCBT_CREATEWND, 0, 0), 0);
  EXPECT_EQ(windows.Create("Refused", 0), nullptr);
  EXPECT_EQ(chain_log.Take(), (std::vector<std::string>{"older"}));
}

// As a WH_CBT hook, this would refuse every window.
LRESULT AnswerOne(int, WPARAM, LPARAM) { return 1; }

TEST_F(WindowHooksTest, HooksThatCannotBeInstalledGiveNull) {
  struct Case {
    const char* what;
    int id;
    HOOKPROC procedure;
    DWORD thread_id;
  } cases[] = {
      {"every thread", WH_CBT, AnswerOne, 0},
      {"a thread of no process", WH_CBT, AnswerOne, 0x7FFFFFFF},
      {"an id the layer has not", 2, AnswerOne, GetCurrentThreadId()},
      {"no procedure", WH_CALLWNDPROCRET, nullptr, GetCurrentThreadId()},
  };
  testing::TestWindows windows;
  // Each hook is removed at the end of its iteration; with a null handle the destructor does
  // nothing.
  for (const Case& c : cases) {
    ScopedHook hook(c.id, c.procedure, c.thread_id);
    EXPECT_EQ(hook.get(), nullptr) << c.what;
  }
  // Had any AnswerOne hook been installed, its answer of 1 would refuse this window.
  EXPECT_NE(windows.Create("Frame", 0), nullptr);  // nothing refuses it
  EXPECT_FALSE(UnhookWindowsHookEx(nullptr));
}

// ---- WH_CBT ------------------------------------------------------------

LRESULT WatchCreationAndDestruction(int code, WPARAM wparam, LPARAM lparam) {
  // For HCBT_CREATEWND, lparam points at a CBT_CREATEWND whose lpcs is the CREATESTRUCT in use,
  // and answering 1 for a Refused window stops the creation. Destruction is only logged, and every
  // other code gets 0.
  HWND window = reinterpret_cast<HWND>(wparam);
  if (code == HCBT_CREATEWND) {
    const CREATESTRUCT& create = *reinterpret_cast<CBT_CREATEWND*>(lparam)->lpcs;
    creations.Add({window, ClassOf(window), create, create.lpszClass});
    return ClassOf(window) == "Refused" ? 1 : 0;
  }
  if (code == HCBT_DESTROYWND) destruction_log.Add({"HCBT_DESTROYWND", window});
  return 0;
}

TEST_F(WindowHooksTest, CreationHookSeesTheNewWindowAndMayStopIt) {
  // Declared before windows so it outlives every window whose procedure could write into it.
  std::vector<UINT> messages;
  testing::TestWindows windows;
  HWND frame = windows.Create("Frame", 0);
  // Installed after the frame exists, so only windows created later are recorded.
  ScopedHook hook(WH_CBT, WatchCreationAndDestruction);

  int params = 0;
  WindowDescription description;
  description.class_name = "Edit";
  description.style = WS_CHILD | WS_VISIBLE;
  description.rect = RECT(10, 20, 110, 70);
  description.parent = frame;
  description.create_params = &params;
  HWND child = windows.Create(description);
  ASSERT_NE(child, nullptr);
  std::vector<Creation> seen = creations.Take();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].window, child);
  EXPECT_EQ(seen[0].class_from_handle, "Edit");
  EXPECT_EQ(seen[0].class_in_create, "Edit");
  EXPECT_EQ(seen[0].create.hwndParent, frame);
  EXPECT_EQ(seen[0].create.lpCreateParams, &params);
  // cx is the rect's width: 110 - 10 = 100.
  EXPECT_EQ(seen[0].create.cx, 100);

  description.class_name = "Refused";
  description.procedure = [&messages](HWND, UINT message, WPARAM, LPARAM) {
    messages.push_back(message);
    return LRESULT{0};
  };
  EXPECT_EQ(windows.Create(description), nullptr);
  seen = creations.Take();
  ASSERT_EQ(seen.size(), 1u);
  // The handle the hook was shown no longer names a window, and the frame's first child is still
  // the Edit.
  EXPECT_FALSE(IsWindow(seen[0].window));
  EXPECT_EQ(GetWindow(frame, GW_CHILD), child);
  // The window never came to be, so its procedure heard nothing.
  EXPECT_EQ(messages, std::vector<UINT>{});
}

TEST_F(WindowHooksTest, DestructionHookRunsBeforeTheWindowHearsOfIt) {
  // Installed before both windows exist, so their creation also passes through it; only the
  // destruction log is checked.
  ScopedHook hook(WH_CBT, WatchCreationAndDestruction);
  WindowDescription description;
  description.procedure = [](HWND window, UINT message, WPARAM, LPARAM) {
    if (message == WM_DESTROY) destruction_log.Add({"WM_DESTROY", window});
    if (message == WM_NCDESTROY) destruction_log.Add({"WM_NCDESTROY", window});
    return LRESULT{0};
  };
  HWND frame = CreateWindow(description);
  description.style = WS_CHILD;
  description.parent = frame;
  HWND child = CreateWindow(description);
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(DestroyWindow(frame));
  // Both hooks run before any WM_DESTROY, the frame's first. After that, the child hears of its
  // end completely before the frame does.
  EXPECT_EQ(destruction_log.Take(), (std::vector<std::pair<std::string, HWND>>{
                                        {"HCBT_DESTROYWND", frame},
                                        {"HCBT_DESTROYWND", child},
                                        {"WM_DESTROY", child},
                                        {"WM_NCDESTROY", child},
                                        {"WM_DESTROY", frame},
                                        {"WM_NCDESTROY", frame},
                                    }));
}

// ---- WH_CALLWNDPROCRET ---------------------------------------------------

LRESULT WatchAnswers(int code, WPARAM wparam, LPARAM lparam) {
  // Only HC_ACTION calls for messages from WM_USER up are kept, so messages below WM_USER leave no
  // entry.
  const auto& message = *reinterpret_cast<CWPRETSTRUCT*>(lparam);
  if (code == HC_ACTION && message.message >= WM_USER)
    answers.Add({GetCurrentThreadId(), wparam, message});
  return 0;
}

TEST_F(WindowHooksTest, ReturnHookSeesWhatTheProcedureAnswered) {
  testing::TestWindows windows;
  WindowDescription description;
  description.procedure = [](HWND, UINT, WPARAM wparam, LPARAM lparam) {
    // With wparam 4 and lparam -7 this answers 4 * 100 - 7 = 393.
    return static_cast<LRESULT>(wparam) * 100 + lparam;
  };
  HWND window = windows.Create(description);
  HWND plain = windows.Create("Frame", 0);  // DefWindowProc answers it
  // Installed after both windows exist, so it sees only the sends below.
  ScopedHook hook(WH_CALLWNDPROCRET, WatchAnswers);
  EXPECT_EQ(SendMessage(window, WM_USER + 1, 4, -7), 393);
  SendMessage(plain, WM_USER + 2, 0, 0);
  std::vector<Answered> seen = answers.Take();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].thread, GetCurrentThreadId());
  // Sent from the window's own thread, so the hook's wparam is nonzero.
  EXPECT_NE(seen[0].same_thread, 0u);
  EXPECT_EQ(seen[0].message.lResult, 393);
  EXPECT_EQ(seen[0].message.lParam, -7);
  EXPECT_EQ(seen[0].message.wParam, 4u);
  EXPECT_EQ(seen[0].message.message, WM_USER + 1);
  EXPECT_EQ(seen[0].message.hwnd, window);
  EXPECT_EQ(seen[1].message.hwnd, plain);
  EXPECT_EQ(seen[1].message.message, WM_USER + 2);
}

// A procedure installed twice that passes on with the newest handle, as a
// per-thread record of "the" hook would give it.
std::atomic<HHOOK> recorded_hook{nullptr};
// Counts calls of PassOnWithTheRecordedHandle; the cap of 10 keeps a looping chain from running
// without end.
std::atomic<int> runs{0};
LRESULT PassOnWithTheRecordedHandle(int code, WPARAM wparam, LPARAM lparam) {
  if (++runs > 10) return 0;  // a chain that loops stops here
  return CallNextHookEx(recorded_hook, code, wparam, lparam);
}

TEST_F(WindowHooksTest, TheChainGoesOnFromTheRunningHookWhateverTheHandle) {
  ScopedHook first(WH_CBT, PassOnWithTheRecordedHandle);
  ScopedHook second(WH_CBT, PassOnWithTheRecordedHandle);
  // Both hooks pass on with second's handle. second, the newest, runs first, and CallNextHookEx
  // goes on from it to first. first again hands over second's handle, but the chain goes on from
  // the running hook, first, and nothing lies past it. The count therefore stops at 2.
  recorded_hook = second.get();
  // Reset after both installs, so only the creation below counts.
  runs = 0;
  testing::TestWindows windows;
  windows.Create("Frame", 0);
  EXPECT_EQ(runs, 2);
}

TEST_F(WindowHooksTest, PostedMessagesPassNoReturnHook) {
  testing::TestWindows windows;
  WindowDescription description;
  description.procedure = [](HWND, UINT, WPARAM, LPARAM) { return LRESULT{7}; };
  HWND window = windows.Create(description);
  ScopedHook hook(WH_CALLWNDPROCRET, WatchAnswers);
  // Posted, taken off the queue and dispatched: the procedure answers 7, yet no return hook
  // records it.
  ASSERT_TRUE(PostMessage(window, WM_USER + 3, 0, 0));
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, window, 0, 0, PM_REMOVE));
  EXPECT_EQ(DispatchMessage(&msg), 7);
  EXPECT_TRUE(answers.Take().empty());
}

constexpr UINT kAsk = WM_USER + 10;
constexpr UINT kAskYourself = WM_USER + 11;

// The loop's window answers kAsk with 5 and kAskYourself by sending itself
// kAsk.
LRESULT AnswerFive(HWND window, UINT message, WPARAM, LPARAM) {
  // Sends itself kAsk and adds 1, giving 5 + 1 = 6; the inner send finishes first.
  if (message == kAskYourself) return SendMessage(window, kAsk, 0, 0) + 1;
  return message == kAsk ? LRESULT{5} : LRESULT{0};
}

TEST_F(WindowHooksTest, ReturnHooksRunOnTheWindowsThreadOnly) {
  testing::LoopThread loop(AnswerFive);
  // Installed from this thread for the loop thread.
  ScopedHook on_loop(WH_CALLWNDPROCRET, WatchAnswers, loop.thread_id());
  ASSERT_NE(on_loop.get(), nullptr);
  // This thread's hook runs for neither send, since the window's procedure runs on the loop
  // thread.
  ScopedHook on_this_thread(WH_CALLWNDPROCRET, WatchAnswers);

  EXPECT_EQ(SendMessage(loop.window(), kAsk, 0, 0), 5);
  std::vector<Answered> seen = answers.Take();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].thread, loop.thread_id());
  // The sender is this thread, not the window's thread, so the hook's wparam is 0.
  EXPECT_EQ(seen[0].same_thread, 0u);
  EXPECT_EQ(seen[0].message.lResult, 5);

  // The loop's own send to its window counts as sent by the same thread.
  EXPECT_EQ(SendMessage(loop.window(), kAskYourself, 0, 0), 6);
  seen = answers.Take();
  ASSERT_EQ(seen.size(), 2u);
  // The inner kAsk, sent by the loop thread to its own window, is recorded before the outer
  // kAskYourself that this thread sent.
  EXPECT_EQ(seen[0].message.message, kAsk);
  EXPECT_NE(seen[0].same_thread, 0u);
  EXPECT_EQ(seen[1].message.message, kAskYourself);
  EXPECT_EQ(seen[1].same_thread, 0u);
  for (const Answered& answer : seen) EXPECT_EQ(answer.thread, loop.thread_id());
}

TEST_F(WindowHooksTest, AThreadsHooksGoWithIt) {
  HHOOK left_behind = nullptr;
  std::thread([&left_behind] {
    // The hook belongs to the short-lived thread; join makes this write visible after it.
    left_behind =
        SetWindowsHookExA(WH_CBT, WatchCreationAndDestruction, nullptr, GetCurrentThreadId());
    CreateWindowHandle(nullptr);  // the thread takes part in the window layer
  }).join();
  ASSERT_NE(left_behind, nullptr);
  // The thread has ended, so its hook is no longer known and unhooking fails.
  EXPECT_FALSE(UnhookWindowsHookEx(left_behind));
}

TEST_F(WindowHooksTest, CreationHooksOfAnotherThreadDoNotRun) {
  // The hook belongs to this thread, so windows created and destroyed on the other thread run no
  // hook.
  ScopedHook hook(WH_CBT, WatchCreationAndDestruction);
  std::thread([] {
    testing::TestWindows windows;
    windows.Create("Elsewhere", 0);
  }).join();
  EXPECT_TRUE(creations.Take().empty());
  EXPECT_TRUE(destruction_log.Take().empty());
}

}  // namespace
}  // namespace devedu
