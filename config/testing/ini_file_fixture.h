// The fixture of the INI file tests: a scratch folder and the message
// boxes shown, with helpers that write a document out and read one back.
#ifndef DEVEDU_CONFIG_TESTING_INI_FILE_FIXTURE_H_
#define DEVEDU_CONFIG_TESTING_INI_FILE_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>

#include "config/testing/describe_document.h"
#include "devedu/config.h"
#include "framework/testing/test_support.h"

namespace devedu::config::testing {

using devedu::testing::MessageBoxCapture;
using devedu::testing::ReadBytes;
using devedu::testing::ScratchFolder;
using devedu::testing::WriteBytes;

class IniFile : public ::testing::Test {
 protected:
  // What WriteFile writes, which IniText must give without a file.
  std::string Written(CTQMemoryIni& doc) {
    doc.Path(folder_ / "out.ini");
    EXPECT_TRUE(doc.WriteFile());
    std::string bytes = ReadBytes(folder_ / "out.ini");
    EXPECT_EQ(doc.IniText(), bytes);
    return bytes;
  }

  // Reads `bytes` from a file into a fresh document.
  std::string ReadBack(const std::string& bytes, bool* result = nullptr) {
    WriteBytes(folder_ / "in.ini", bytes);
    CTQMemoryIni doc;
    doc.SetPath(folder_ / "in.ini");
    bool read = doc.ReadFile();
    if (result != nullptr) *result = read;
    return Describe(doc);
  }

  ScratchFolder folder_;
  MessageBoxCapture boxes_;
};

}  // namespace devedu::config::testing

#endif  // DEVEDU_CONFIG_TESTING_INI_FILE_FIXTURE_H_
