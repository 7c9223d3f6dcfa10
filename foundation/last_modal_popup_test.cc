/*
 * For each scene, builds a main window and one popup in TestWindows and checks whether
 * TQ_UT_GetLastModalPopup returns that popup. In these scenes the popup is found only when it is
 * enabled and owned by a disabled main window. It must also have class "#32770" or a host kind of
 * dialog or property sheet. A popup given WS_CHILD after activation is not found.
 */
#include <gtest/gtest.h>

#include <string>

#include "devedu/tq_ut.h"
#include "devedu/window.h"
#include "framework/window/testing/test_windows.h"

namespace {

using devedu::HostWindowKind;

// A main window with one popup over it, as the host leaves them.
struct Scene {
  // Also becomes the test-instance name, through the lambda given to INSTANTIATE_TEST_SUITE_P, so
  // each scene's name must be unique.
  const char* name;
  const char* popup_class;
  HostWindowKind popup_kind;
  DWORD popup_style;
  bool owned;
  bool main_disabled;
  bool child_style_after;  // the popup gains WS_CHILD after it was activated
  bool found;
};

class LastModalPopupTest : public ::testing::TestWithParam<Scene> {};

TEST_P(LastModalPopupTest, FindsTheEnabledDialogOverADisabledOwner) {
  const Scene& scene = GetParam();
  devedu::testing::TestWindows windows;
  HWND main = windows.Create("Frame", WS_VISIBLE | (scene.main_disabled ? WS_DISABLED : 0));
  devedu::WindowDescription popup_description;
  popup_description.class_name = scene.popup_class;
  popup_description.style = scene.popup_style;
  popup_description.host_kind = scene.popup_kind;
  popup_description.owner = scene.owned ? main : nullptr;
  HWND popup = windows.Create(popup_description);
  ASSERT_NE(popup, nullptr);
  // The style changes only after creation, and then main is made active again, so the popup
  // carries WS_CHILD only by the time the search runs.
  if (scene.child_style_after) {
    devedu::SetWindowLong(popup, GWL_STYLE, static_cast<LONG>(scene.popup_style | WS_CHILD));
    devedu::SetActiveWindow(main);
  }
  EXPECT_EQ(TQ_UT_GetLastModalPopup(), scene.found ? popup : nullptr);
}

constexpr DWORD kShown = WS_POPUP | WS_VISIBLE;
constexpr HostWindowKind kPlain = HostWindowKind::kPlain;

INSTANTIATE_TEST_SUITE_P(
    Scenes, LastModalPopupTest,
    ::testing::Values(
        Scene{"ModalDialog", "#32770", kPlain, kShown, true, true, false, true},
        Scene{"ModelessDialog", "#32770", kPlain, kShown, true, false, false, false},
        Scene{"HostDialogOfItsOwnClass", "MyDialog", HostWindowKind::kDialog, kShown, true, true,
              false, true},
        Scene{"HostPropertySheet", "Sheet", HostWindowKind::kPropertySheet, kShown, true, true,
              false, true},
        Scene{"NotADialog", "#32768", kPlain, kShown, true, true, false, false},
        Scene{"DisabledDialog", "#32770", kPlain, kShown | WS_DISABLED, true, true, false, false},
        Scene{"UnownedDialog", "#32770", kPlain, kShown, false, true, false, false},
        Scene{"OwnedChildStyleIsSkipped", "#32770", kPlain, kShown, true, true, true, false}),
    [](const ::testing::TestParamInfo<Scene>& scene) { return std::string(scene.param.name); });

// With no windows created at all, the search yields null.
TEST(LastModalPopupNoWindowsTest, NoWindowsNoPopup) {
  EXPECT_EQ(TQ_UT_GetLastModalPopup(), nullptr);
}

}  // namespace
