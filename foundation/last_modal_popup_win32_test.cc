// The modal popup on Windows is found among the system's top-level windows.
#include <windows.h>

#include <gtest/gtest.h>

#include "devedu/tq_ut.h"
#include "foundation/testing/system_window_win32.h"

namespace {

using devedu::testing::SystemWindow;

// One case gives the popup's window class and the enabled states set on owner and popup after
// creation, and whether the search should find the popup.
struct PopupCase {
  const char* what;
  const char* popup_class;
  bool owner_disabled;
  bool popup_enabled;
  bool found;
};

class LastModalPopupWin32Test : public ::testing::TestWithParam<PopupCase> {};

// The popup is activated first, then enabled or disabled, and only then is the owner's state set,
// so the case alone decides what the search sees.
TEST_P(LastModalPopupWin32Test, FindsAnEnabledDialogOverADisabledOwner) {
  const PopupCase& c = GetParam();
  SystemWindow owner("DEVeduPopupOwner", WS_POPUP | WS_VISIBLE, nullptr, nullptr);
  ASSERT_NE(owner.get(), nullptr);
  SystemWindow popup(c.popup_class, WS_POPUP | WS_VISIBLE, owner.get(), nullptr);
  ASSERT_NE(popup.get(), nullptr);
  ::SetActiveWindow(popup.get());
  ::EnableWindow(popup.get(), c.popup_enabled);
  ::EnableWindow(owner.get(), !c.owner_disabled);
  EXPECT_EQ(TQ_UT_GetLastModalPopup(), c.found ? popup.get() : nullptr) << c.what;
}

// Only the "#32770" popup that stays enabled over a disabled owner is expected to be found.
INSTANTIATE_TEST_SUITE_P(
    Cases, LastModalPopupWin32Test,
    ::testing::Values(PopupCase{"dialog over a disabled owner", "#32770", true, true, true},
                      PopupCase{"owner still enabled", "#32770", false, true, false},
                      PopupCase{"dialog disabled itself", "#32770", true, false, false},
                      PopupCase{"not a dialog", "DEVeduPlainPopup", true, true, false}));

}  // namespace
