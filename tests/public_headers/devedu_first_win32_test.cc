// A program that includes the library's headers first and <windows.h> after
// them, with the ANSI forms: the headers bring <windows.h> themselves, the
// second include changes nothing, and a call written with the system's
// macros in force (SendMessage is SendMessageA here) reaches the library's
// function of the plain name.
#include "devedu/carray.h"
#include "devedu/config.h"
#include "devedu/cwnd.h"
#include "devedu/diagnostics.h"
#include "devedu/gdi.h"
#include "devedu/host.h"
#include "devedu/memfile.h"
#include "devedu/menu_frame.h"
#include "devedu/packet.h"
#include "devedu/present.h"
#include "devedu/registry.h"
#include "devedu/securefile.h"
#include "devedu/thread_local.h"
#include "devedu/tq_ut.h"
#include "devedu/window.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/public_headers/plain_names_test_window.h"

namespace {

TEST(DeveduFirstTest, CallsWithTheAnsiMacrosReachThePlainFunctions) {
  HWND window = devedu::testing::CreatePlainNamesWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(devedu::SendMessage(window, devedu::testing::kSum, 2, 40), 42);
  char name[32] = {};
  EXPECT_EQ(devedu::GetClassName(window, name, sizeof name), 16);
  EXPECT_STREQ(name, "DEVeduPlainNames");
  EXPECT_EQ(static_cast<DWORD>(devedu::GetWindowLong(window, GWL_STYLE)) & WS_POPUP,
            static_cast<DWORD>(WS_POPUP));
  ::DestroyWindow(window);
}

// With the macros set aside, the names are the plain ones the library
// exports: the same functions the macro forms reach.
#pragma push_macro("SendMessage")
#undef SendMessage
TEST(DeveduFirstTest, ThePlainNameIsTheExportedFunction) {
  HWND window = devedu::testing::CreatePlainNamesWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(devedu::SendMessage(window, devedu::testing::kSum, 1, 1), 2);
  ::DestroyWindow(window);
}
#pragma pop_macro("SendMessage")

}  // namespace
