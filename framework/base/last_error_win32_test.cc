#include <gtest/gtest.h>

#include "devedu/types.h"
#include "framework/base/last_error.h"

namespace {

namespace fw = devedu::framework;

// A host's failure shows through the framework's last error and the
// framework's through the system's: they are one value.
TEST(LastErrorWin32Test, IsTheSystemsLastError) {
  ::SetLastError(ERROR_ACCESS_DENIED);
  EXPECT_EQ(fw::GetLastError(), fw::kErrorAccessDenied);
  fw::SetLastError(fw::kErrorSharingViolation);
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  ::CloseHandle(nullptr);  // fails with the system's own code
  EXPECT_EQ(fw::SetLastErrorFromSystem(), fw::kErrorInvalidHandle);
}

TEST(LastErrorWin32Test, TextsComeFromTheSystemWithoutALineBreak) {
  for (int code : {fw::kErrorFileNotFound, fw::kErrorAccessDenied, fw::kErrorInvalidParameter}) {
    const std::string text = fw::SystemErrorText(code);
    EXPECT_FALSE(text.empty()) << code;
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
  }
  EXPECT_NE(fw::SystemErrorText(fw::kErrorFileNotFound),
            fw::SystemErrorText(fw::kErrorAccessDenied));
  EXPECT_EQ(fw::SystemErrorText(0x2BADBEEF), "");  // no sentence of its own
}

TEST(LastErrorWin32Test, LookingUpATextKeepsTheLastError) {
  fw::SetLastError(fw::kErrorDiskFull);
  fw::SystemErrorText(0x2BADBEEF);
  EXPECT_EQ(fw::GetLastError(), fw::kErrorDiskFull);
}

}  // namespace
