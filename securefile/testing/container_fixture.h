// Test fixture for the secure container: a scratch folder, the message
// boxes shown, and every operation that writes a whole file over another.
#ifndef DEVEDU_SECUREFILE_TESTING_CONTAINER_FIXTURE_H_
#define DEVEDU_SECUREFILE_TESTING_CONTAINER_FIXTURE_H_

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devedu/securefile.h"
#include "devedu/tq_ut.h"
#include "framework/testing/test_support.h"
#include "securefile/testing/container_reference.h"

namespace devedu::testing {

inline BYTE* Bytes(std::string& text) { return reinterpret_cast<BYTE*>(text.data()); }

class ContainerTest : public ::testing::Test {
 protected:
  // Writes `plain` through the export and returns the file's bytes.
  std::string WriteContainer(const std::string& name, std::string plain) {
    EXPECT_EQ(TQ_UT_CC_WriteFile(Path(name), Bytes(plain), static_cast<int>(plain.size())), 1);
    return ReadBytes(Path(name));
  }
  // TQ_UT_CC_ReadFile, with the length it reported; "<null>" on failure.
  std::string ReadContainer(const std::string& name, DWORD* length) {
    std::unique_ptr<BYTE[]> data(TQ_UT_CC_ReadFile(Path(name), length));
    if (!data) return "<null>";
    return std::string(reinterpret_cast<const char*>(data.get()), *length);
  }
  struct Writer {
    const char* name;
    std::function<int(const std::string& target)> write;
    std::string written;  // what the target holds afterwards
  };
  // Every operation that writes a whole file over another, with a source
  // file for the conversions.
  std::vector<Writer> Writers() {
    WriteBytes(folder_ / "plain", "plain text");
    WriteBytes(folder_ / "sealed", ReferenceContainer("sealed text"));
    return {
        {"TQ_UT_CC_WriteFile",
         [](const std::string& target) {
           std::string data = "new text";
           return TQ_UT_CC_WriteFile(target.c_str(), Bytes(data), 8);
         },
         ReferenceContainer("new text")},
        {"WriteFile",
         [](const std::string& target) {
           std::string data = "new text";
           return CTQCommonCrypto::WriteFile(target.c_str(), Bytes(data), 8);
         },
         "new text"},
        {"EncryptFileTo",
         [this](const std::string& target) {
           return CTQCommonCrypto::EncryptFileTo(Path("plain"), target.c_str(), 0);
         },
         ReferenceContainer("plain text")},
        {"DecryptFileTo",
         [this](const std::string& target) {
           return CTQCommonCrypto::DecryptFileTo(Path("sealed"), target.c_str(), 0);
         },
         "sealed text"},
    };
  }
  const char* Path(const std::string& name) {
    paths_.push_back(folder_ / name);
    return paths_.back().c_str();
  }

  ScratchFolder folder_;
  MessageBoxCapture boxes_;
  std::deque<std::string> paths_;
};

}  // namespace devedu::testing

#endif  // DEVEDU_SECUREFILE_TESTING_CONTAINER_FIXTURE_H_
