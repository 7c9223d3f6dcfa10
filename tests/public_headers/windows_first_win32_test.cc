// A program that includes <windows.h> first, asking for the wide forms, then
// the library's headers: every header compiles after it, and a call written
// with the system's macros in force (SendMessage is SendMessageW here)
// reaches the library's function of the plain name.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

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

#include <gtest/gtest.h>

#include "tests/public_headers/plain_names_test_window.h"

namespace {

TEST(WindowsFirstTest, CallsWithTheWideMacrosReachThePlainFunctions) {
  HWND window = devedu::testing::CreatePlainNamesWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(devedu::SendMessage(window, devedu::testing::kSum, 40, 2), 42);
  wchar_t name[32] = {};
  EXPECT_EQ(devedu::GetClassName(window, name, 32), 16);
  EXPECT_STREQ(name, L"DEVeduPlainNames");
  wchar_t cut[5] = {};
  EXPECT_EQ(devedu::GetClassName(window, cut, 5), 4);
  EXPECT_STREQ(cut, L"DEVe");
  EXPECT_EQ(static_cast<DWORD>(devedu::GetWindowLong(window, GWL_STYLE)) & WS_POPUP,
            static_cast<DWORD>(WS_POPUP));
  ::DestroyWindow(window);
}

TEST(WindowsFirstTest, AFileWithoutHandleHoldsTheSystemsNoHandle) {
  EXPECT_EQ(CFile::hFileNull, INVALID_HANDLE_VALUE);
}

}  // namespace
