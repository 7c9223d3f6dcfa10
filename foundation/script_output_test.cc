/*
 * Tests TQ_UT_PRINT and TQ_UT_PRINTLN against a window whose procedure records each message it
 * gets in received_. Each test sets the target, prints, then compares received_. The fixture's
 * destructor clears the process-wide target before destroying the window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devedu/tq_ut.h"
#include "devedu/window.h"

namespace {

// One message the debug window received, with the text it carried.
struct Received {
  UINT message;
  WPARAM wparam;
  ULONG_PTR copy_data_id;  // copy-data records only
  DWORD size;              // copy-data records only
  std::string text;
  friend bool operator==(const Received&, const Received&) = default;
};

// Lets googletest show a mismatched Received field by field in failure output.
void PrintTo(const Received& r, std::ostream* out) {
  *out << "{message " << r.message << ", wparam " << r.wparam << ", id " << r.copy_data_id
       << ", size " << r.size << ", text \"" << r.text << "\"}";
}

class ScriptOutputTest : public ::testing::Test {
 protected:
  ScriptOutputTest() {
    // The procedure runs during the print's send, so received_ is complete by the time the print
    // returns and the test can check it at once.
    window_ = devedu::CreateWindowHandle([this](HWND, UINT message, WPARAM wparam, LPARAM lparam) {
      if (message == WM_COPYDATA) {
        const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
        // The record's text is taken by its byte count, because Deliver counts no terminator:
        // TQ_UT_PRINTLN of "abc" arrives as the 4 bytes "abc\n".
        received_.push_back(
            {message, wparam, record->dwData, record->cbData,
             std::string(static_cast<const char*>(record->lpData), record->cbData)});
      } else {
        // Here lparam is the address of the CString local to Deliver, which lives only for this
        // call, so its text is copied now.
        received_.push_back(
            {message, wparam, 0, 0, reinterpret_cast<const CString*>(lparam)->str()});
      }
      return LRESULT{1};
    });
  }
  ~ScriptOutputTest() override {
    // The target is shared by the whole process; clearing it first keeps later tests from sending
    // to this destroyed handle.
    TQ_UT_SetScriptDebugWndInfo(nullptr, 0, 0);
    devedu::DestroyWindowHandle(window_);
  }

  HWND window_;
  std::vector<Received> received_;
};

struct PrintCase {
  const char* what;
  int mode;
  bool line;  // TQ_UT_PRINTLN rather than TQ_UT_PRINT
  const char* text;
  Received expected;
};

class ScriptOutputDeliveryTest : public ScriptOutputTest,
                                 public ::testing::WithParamInterface<PrintCase> {};

TEST_P(ScriptOutputDeliveryTest, SendsTheTextOnce) {
  const PrintCase& c = GetParam();
  // 0x8123 is the message number in private mode and the record's dwData in copy-data mode.
  TQ_UT_SetScriptDebugWndInfo(window_, c.mode, 0x8123);
  (c.line ? TQ_UT_PRINTLN : TQ_UT_PRINT)(c.text);
  EXPECT_EQ(received_, std::vector<Received>{c.expected}) << c.what;
}

// Only mode 1 selects a copy-data record; 0, 2 and -1 all send the private message, and an empty
// text is still delivered once.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptOutputDeliveryTest,
    ::testing::Values(
        PrintCase{"copy data of an empty text", 1, false, "", {WM_COPYDATA, 0, 0x8123, 0, ""}},
        PrintCase{"copy data of a line", 1, true, "abc", {WM_COPYDATA, 0, 0x8123, 4, "abc\n"}},
        PrintCase{"copy data of a text", 1, false, "x=1", {WM_COPYDATA, 0, 0x8123, 3, "x=1"}},
        PrintCase{"private message", 0, false, "hello", {0x8123, 0, 0, 0, "hello"}},
        PrintCase{"private message of a line", 2, true, "abc", {0x8123, 0, 0, 0, "abc\n"}},
        PrintCase{"negative mode is private", -1, false, "", {0x8123, 0, 0, 0, ""}}));

// A zero message, a null window and a null text each send nothing; the full configuration
// afterwards delivers exactly one message.
TEST_F(ScriptOutputTest, AZeroWindowOrMessageSwitchesOutputOff) {
  TQ_UT_PRINT("not configured");
  TQ_UT_SetScriptDebugWndInfo(window_, 1, 0);
  TQ_UT_PRINT("no message value");
  TQ_UT_PRINTLN("no message value");
  TQ_UT_SetScriptDebugWndInfo(nullptr, 1, 0x8123);
  TQ_UT_PRINT("no window");
  TQ_UT_SetScriptDebugWndInfo(window_, 1, 0x8123);
  TQ_UT_PRINT(nullptr);
  EXPECT_TRUE(received_.empty());
  TQ_UT_PRINT("on again");
  EXPECT_EQ(received_.size(), 1u);
}

// The handle is destroyed before it is configured, and neither form reaches the fixture's window.
TEST_F(ScriptOutputTest, OutputToAWindowThatIsGoneIsLostQuietly) {
  HWND gone = devedu::CreateWindowHandle([](HWND, UINT, WPARAM, LPARAM) { return LRESULT{0}; });
  devedu::DestroyWindowHandle(gone);
  TQ_UT_SetScriptDebugWndInfo(gone, 1, 0x8123);
  TQ_UT_PRINT("lost");
  TQ_UT_SetScriptDebugWndInfo(gone, 0, 0x8123);
  TQ_UT_PRINTLN("lost");
  EXPECT_TRUE(received_.empty());
}

}  // namespace
