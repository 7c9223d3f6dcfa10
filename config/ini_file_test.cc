// Reading and writing INI files: the written layout, the read messages and
// the agreement between writer and reader.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "config/testing/describe_document.h"
#include "config/testing/ini_file_fixture.h"
#include "devedu/config.h"
#include "framework/base/fault_injection.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::config::testing::Describe;
using devedu::config::testing::IniFile;
using devedu::framework::FaultPoint;
using devedu::framework::ScopedFault;
using devedu::testing::EntriesOf;
using devedu::testing::ReadBytes;
using devedu::testing::WriteBytes;

TEST_F(IniFile, WritesTheLayoutWithCrLfEverywhere) {
  CTQMemoryIni doc;
  doc.HeaderComment("c");
  doc.SetValue("A", "x", "1");
  doc.SetValue("A", "y", "2");
  doc.KeyComment(std::string("A"), std::string("k"));
  doc.SetValue("B", "", "");
  EXPECT_EQ(Written(doc), ";c\r\n\r\n[A]\r\n;k\r\nx=1\r\ny=2\r\n\r\n[B]\r\n=\r\n\r\n");

  CTQMemoryIni no_header;
  no_header.AddKeyName("");
  no_header.SetValue("", "v", "line1\nline2");  // text mode: LF becomes CR LF
  EXPECT_EQ(Written(no_header), "[]\r\nv=line1\r\nline2\r\n\r\n");

  CTQMemoryIni empty;
  EXPECT_EQ(Written(empty), "");
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(IniFile, CommentsReadWithHashAreWrittenWithSemicolon) {
  std::string text = "#h\n[A]\n#k\nv=1\n";
  CTQMemoryIni doc;
  doc.Analyze(text.data(), static_cast<int>(text.size()));
  EXPECT_EQ(Written(doc), ";h\r\n\r\n[A]\r\n;k\r\nv=1\r\n\r\n");
}

TEST_F(IniFile, WriteFailsWhenTheFileCannotBeCreated) {
  CTQMemoryIni doc;
  doc.SetValue("A", "x", "1");
  doc.Path(folder_ / "no-such-folder/out.ini");
  EXPECT_FALSE(doc.WriteFile());
  doc.Path(folder_.path());
  EXPECT_FALSE(doc.WriteFile());
  doc.Path("");
  EXPECT_FALSE(doc.WriteFile());
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(IniFile, ReadErrorsShowTheirMessage) {
  struct Case {
    std::string path;
    std::string message;
  } cases[] = {
      {"", "CTQMemoryIni::open error[]"},
      {folder_ / "missing.ini", "CTQMemoryIni::open error[" + (folder_ / "missing.ini") + "]"},
      {folder_.path(), "CTQMemoryIni::open error[" + folder_.path() + "]"},
  };
  for (const Case& c : cases) {
    boxes_.clear();
    CTQMemoryIni doc;
    doc.SetValue("Keep", "v", "1");
    doc.Path(c.path);
    EXPECT_FALSE(doc.ReadFile()) << c.path;
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(Describe(doc), "[Keep] (v)=(1)");
  }
}

// Opening or reading the file fails: the message names the step that
// failed, and the document keeps what it held.
TEST_F(IniFile, FailedOpenOrReadShowsItsMessageAndKeepsTheDocument) {
  const std::string file = folder_ / "in.ini";
  const std::string open_error = "CTQMemoryIni::open error[" + file + "]";
  const std::string read_error = "CTQMemoryIni::read error[" + file + "]";
  struct Case {
    const char* what;
    std::optional<FaultPoint> fault;  // fails once with EIO
    std::uintmax_t size;              // 0: as written, else grown to this
    std::string message;
  } cases[] = {
      {"open fails", FaultPoint::kOpen, 0, open_error},
      {"read fails", FaultPoint::kRead, 0, read_error},
      // Sparse: no byte of it is read, the parser takes an int length.
      {"more than INT_MAX bytes", std::nullopt, std::uintmax_t{INT_MAX} + 1, read_error},
  };
  for (const Case& c : cases) {
    WriteBytes(file, "[A]\r\nx=1\r\n");
    if (c.size > 0) std::filesystem::resize_file(file, c.size);
    boxes_.clear();
    CTQMemoryIni doc;
    doc.SetValue("Keep", "v", "1");
    doc.Path(file);
    std::optional<ScopedFault> fault;
    if (c.fault) fault.emplace(*c.fault, EIO, 1);
    EXPECT_FALSE(doc.ReadFile()) << c.what;
    if (fault) {
      EXPECT_EQ(fault->remaining(), 0) << c.what;
    }
    EXPECT_EQ(boxes_.texts(), std::vector<std::string>{c.message}) << c.what;
    EXPECT_EQ(Describe(doc), "[Keep] (v)=(1)") << c.what;
  }
}

// WriteFile puts the new text in a temporary file beside the old one and
// renames it over the old one only when every step before succeeded. When
// any step fails (a full disk while creating, writing or flushing, a failed
// flush, a refused rename), the result is false, the old file keeps its
// bytes and no temporary file stays in the folder; nothing is shown.
TEST_F(IniFile, FailedWriteStepsLeaveTheOldFileAndNoTemporaryFile) {
  const std::string file = folder_ / "out.ini";
  CTQMemoryIni doc;
  doc.HeaderComment("c");
  doc.SetValue("A", "x", "1");
  doc.Path(file);
  for (const devedu::testing::WriteStepFault& c : devedu::testing::kWriteStepFaults) {
    WriteBytes(file, "old");
    {
      ScopedFault fault(c.point, c.error);
      EXPECT_FALSE(doc.WriteFile()) << c.what;
    }
    EXPECT_EQ(ReadBytes(file), "old") << c.what;
    EXPECT_EQ(EntriesOf(folder_.path()), std::vector<std::string>{"out.ini"}) << c.what;
  }
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(IniFile, EmptyOrKeylessFilesReadAsFalseWithoutMessage) {
  bool result = true;
  EXPECT_EQ(ReadBack("", &result), "");
  EXPECT_FALSE(result);
  EXPECT_EQ(ReadBack(";only a comment\r\n", &result), ";(only a comment)");
  EXPECT_FALSE(result);
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(IniFile, AnyLineEndReadsTheSame) {
  const std::string expected = "[A] (x)=(1) (y)=(2 3)";
  for (const char* bytes : {"[A]\r\nx=1\r\ny=2 3\r\n", "[A]\nx=1\ny=2 3\n", "[A]\rx=1\ry=2 3\r",
                            "[A]\n\rx=1\n\ry=2 3"}) {
    bool result = false;
    EXPECT_EQ(ReadBack(bytes, &result), expected);
    EXPECT_TRUE(result);
  }
}

TEST_F(IniFile, ReadingTwiceWithoutClearMerges) {
  WriteBytes(folder_ / "twice.ini", ";h\r\n\r\n[A]\r\n;k\r\nx=1\r\n\r\n[B]\r\ny=2\r\n\r\n");
  CTQMemoryIni doc;
  doc.Path(folder_ / "twice.ini");
  EXPECT_TRUE(doc.ReadFile());
  EXPECT_TRUE(doc.ReadFile());
  EXPECT_EQ(Describe(doc), ";(h) [A] #(k) #(k) (x)=(1) [B] (y)=(2) [A] [B]");
  doc.Clear();
  EXPECT_TRUE(doc.ReadFile());
  EXPECT_EQ(Describe(doc), ";(h) [A] #(k) (x)=(1) [B] (y)=(2)");
}

// Documents within the agreement rules come back unchanged; the cases
// outside them come back as the reader's rules make them.
TEST_F(IniFile, WrittenDocumentsReadBackByTheAgreementRules) {
  struct Case {
    const char* what;
    std::string source;  // parsed into the document that is written
    std::string read_back;
  } cases[] = {
      {"plain", ";h\n[A]\n;k\nx=1\ny=2\n[B]\n", ";(h) [A] #(k) (x)=(1) (y)=(2) [B]"},
      {"key names with brackets and markers", "[a]b[c]\nv=1\n[=;#]\n", "[a]b[c] (v)=(1) [=;#]"},
      {"values before any key come back under []", "v=1\n[A]\nw=2", "[] (v)=(1) [A] (w)=(2)"},
      {"blanks in names and comments kept", "[ K ]\n; c \n n = v \n", "[ K ] #( c ) ( n )=(v)"},
      {"double-byte names", "[\xC7\xD1]\n\xB1\xDB=\xC0\xDA\n", "[\xC7\xD1] (\xB1\xDB)=(\xC0\xDA)"},
  };
  for (const Case& c : cases) {
    CTQMemoryIni doc;
    doc.Analyze(c.source.data(), static_cast<int>(c.source.size()));
    EXPECT_EQ(ReadBack(Written(doc)), c.read_back) << c.what;
    EXPECT_EQ(Describe(doc), c.read_back) << c.what;
  }

  CTQMemoryIni outside;
  outside.SetValue("A", "a=b", " padded ");
  outside.SetValue("A", ";c", "v");
  outside.AddKeyName("A");
  outside.SetValue("B", "x", "1");
  EXPECT_EQ(ReadBack(Written(outside)), "[A] #(c=v) (a)=(b= padded) [A] [B] (x)=(1)");
}

TEST_F(IniFile, CaseSensitiveDocumentsRoundTripWithTheSameSwitch) {
  CTQMemoryIni doc;
  doc.CaseSensitive();
  doc.SetValue("K", "v", "1");
  doc.SetValue("k", "V", "2");
  doc.Path(folder_ / "case.ini");
  ASSERT_TRUE(doc.WriteFile());
  CTQMemoryIni back;
  back.CaseSensitive();
  back.Path(folder_ / "case.ini");
  EXPECT_TRUE(back.ReadFile());
  EXPECT_EQ(Describe(back), Describe(doc));
}

// A file its owner made read-only keeps its bytes, although renaming a new
// file over it would need only the folder's permission.
TEST_F(IniFile, AReadOnlyFileIsNotWritten) {
  const std::string file = folder_ / "locked.ini";
  WriteBytes(file, "old");
  std::filesystem::permissions(file, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  if (std::ofstream(file, std::ios::app)) GTEST_SKIP() << "this user may write any file";
  CTQMemoryIni doc;
  doc.SetValue("A", "x", "1");
  doc.Path(file);
  EXPECT_FALSE(doc.WriteFile());
  EXPECT_EQ(ReadBytes(file), "old");
  EXPECT_EQ(EntriesOf(folder_.path()), std::vector<std::string>{"locked.ini"});
  std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);  // so the folder can go
}

}  // namespace
