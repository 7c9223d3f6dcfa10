// Test fixture for the named registry of documents: an empty registry
// before and after each test, a scratch folder and the message boxes shown.
#ifndef DEVEDU_CONFIG_TESTING_REGISTRY_FIXTURE_H_
#define DEVEDU_CONFIG_TESTING_REGISTRY_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>

#include "devedu/config.h"
#include "devedu/tq_ut.h"
#include "framework/testing/test_support.h"

namespace devedu::config::testing {

using devedu::testing::MessageBoxCapture;
using devedu::testing::ScratchFolder;

class Registry : public ::testing::Test {
 protected:
  Registry() { TQ_UT_ENV_Clear(); }
  ~Registry() override { TQ_UT_ENV_Clear(); }

  // Writes `text` as a secure container file and returns its name.
  std::string Container(const std::string& name, std::string text) {
    std::string path = folder_ / name;
    EXPECT_EQ(TQ_UT_CC_WriteFile(path.c_str(), text.data(), static_cast<int>(text.size())), 1);
    return path;
  }

  ScratchFolder folder_;
  MessageBoxCapture boxes_;
};

}  // namespace devedu::config::testing

#endif  // DEVEDU_CONFIG_TESTING_REGISTRY_FIXTURE_H_
