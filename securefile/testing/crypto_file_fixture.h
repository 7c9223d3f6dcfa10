// Test fixture for converting files in place: a scratch folder with the
// file to convert, and the message boxes shown meanwhile.
#ifndef DEVEDU_SECUREFILE_TESTING_CRYPTO_FILE_FIXTURE_H_
#define DEVEDU_SECUREFILE_TESTING_CRYPTO_FILE_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/testing/test_support.h"

namespace devedu::testing {

class CryptoFileTest : public ::testing::Test {
 protected:
  using Texts = std::vector<std::string>;

  CryptoFileTest() : path_(folder_ / "settings.ini") {}

  // The names in the scratch folder, or in `sub` below it, sorted.
  std::vector<std::string> FolderEntries(const std::string& sub = "") const {
    return EntriesOf(folder_ / sub);
  }
  unsigned Permissions() const { return PermissionsOf(path_); }

  ScratchFolder folder_;
  std::string path_;
  MessageBoxCapture boxes_;
};

}  // namespace devedu::testing

#endif  // DEVEDU_SECUREFILE_TESTING_CRYPTO_FILE_FIXTURE_H_
