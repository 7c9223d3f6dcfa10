/*
 * Tests reading a container into an INI document through TQ_UT_CC_ReadIniFile. Containers are
 * built in a scratch folder, and message boxes are captured so each failure can be checked by the
 * message it shows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devedu/config.h"
#include "devedu/securefile.h"
#include "devedu/tq_ut.h"
#include "framework/testing/test_support.h"
#include "securefile/testing/container_reference.h"

namespace {

using devedu::testing::MessageBoxCapture;
using devedu::testing::ReferenceContainer;
using devedu::testing::ScratchFolder;
using devedu::testing::WriteBytes;
using Texts = std::vector<std::string>;

// Each test gets its own folder, message capture and empty document.
class IniReaderTest : public ::testing::Test {
 protected:
  // Members initialise in declaration order, so folder_ exists before path_ is built from it.
  IniReaderTest() : path_(folder_ / "env.dat") {}
  ScratchFolder folder_;
  std::string path_;
  MessageBoxCapture boxes_;
  CTQMemoryIni document_;
};

TEST_F(IniReaderTest, ParsesThePayloadOfAContainer) {
  WriteBytes(path_, ReferenceContainer("[Server]\r\nHost=trade.example.com\r\nPort=8443\r\n"));
  ASSERT_EQ(TQ_UT_CC_ReadIniFile(path_.c_str(), &document_), 1);
  EXPECT_EQ(document_.GetValue("Server", "Host"), "trade.example.com");
  // Section and key lookups ignore case.
  EXPECT_EQ(document_.GetValue("server", "port"), "8443");
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(IniReaderTest, EmptyPayloadIsReadEvenThoughItHoldsNoKey) {
  WriteBytes(path_, ReferenceContainer(""));
  EXPECT_EQ(TQ_UT_CC_ReadIniFile(path_.c_str(), &document_), 1);
  // The read reports success whatever the document found in the payload.
  EXPECT_EQ(document_.NumKeys(), 0u);
}

TEST_F(IniReaderTest, NullDocumentFailsWithoutTouchingTheFile) {
  // A null document makes the call return 0 before the path is opened, so no open-error message
  // appears even though the file is missing.
  EXPECT_EQ(TQ_UT_CC_ReadIniFile((folder_ / "missing").c_str(), nullptr), 0);
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(IniReaderTest, PlainOrMissingFilesShowTheirMessages) {
  WriteBytes(path_, "[Server]\r\nHost=plain\r\n");
  EXPECT_EQ(TQ_UT_CC_ReadIniFile(path_.c_str(), &document_), 0);
  EXPECT_EQ(TQ_UT_CC_ReadIniFile((folder_ / "missing").c_str(), &document_), 0);
  // Neither failed read put any keys into the document.
  EXPECT_EQ(document_.NumKeys(), 0u);
  EXPECT_EQ(boxes_.texts(), (Texts{"security error [" + path_ + "]",
                                   "system error:CTQCommonCrypto::ReadFile():open error[" +
                                       folder_ / "missing" + "]"}));
}

}  // namespace
