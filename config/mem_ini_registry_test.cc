// The named registry: loading enciphered documents by name, replacing and
// clearing them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "config/testing/describe_document.h"
#include "config/testing/registry_fixture.h"
#include "devedu/config.h"
#include "devedu/tq_ut.h"
#include "framework/testing/exit_race.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::config::testing::Describe;
using devedu::testing::WriteBytes;

using Registry = devedu::config::testing::Registry;

// Lookup goes by the exact string given to ReadIniFile. The same file named in another case, or
// through an added "./" segment, finds nothing. Two lookups of one name return the same pointer,
// so every caller shares one document. The loaded document has an empty Path and matches names in
// any case. A successful read leaves no text in boxes_.
TEST_F(Registry, LoadsAndSharesDocumentsByExactName) {
  EXPECT_EQ(TQ_UT_ENV_GetMemIni("nothing loaded"), nullptr);
  std::string path = Container("Shared.ini", ";h\r\n[Main]\r\nLevel=3\r\n");
  ASSERT_EQ(TQ_UT_ENV_ReadIniFile(path.c_str()), 1);

  CTQMemIni* doc = TQ_UT_ENV_GetMemIni(path.c_str());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(TQ_UT_ENV_GetMemIni(path.c_str()), doc);
  EXPECT_EQ(Describe(*doc), ";(h) [Main] (Level)=(3)");
  EXPECT_EQ(doc->GetValueI("main", "LEVEL", 0), 3);  // documents start case-insensitive
  EXPECT_EQ(doc->Path(), "");

  std::string other_case = folder_ / "shared.ini";
  EXPECT_EQ(TQ_UT_ENV_GetMemIni(other_case.c_str()), nullptr);
  EXPECT_EQ(TQ_UT_ENV_GetMemIni((folder_.path() + "/./Shared.ini").c_str()), nullptr);
  EXPECT_TRUE(boxes_.texts().empty());
}

// Reading a name again puts a new document under it. The registry lets go of the old pointer
// without deleting it, so the test can still read the old document and must delete it itself.
TEST_F(Registry, ASecondLoadReplacesWithoutDestroyingTheFirst) {
  std::string path = Container("a.ini", "[A]\r\nv=first\r\n");
  ASSERT_EQ(TQ_UT_ENV_ReadIniFile(path.c_str()), 1);
  CTQMemIni* first = TQ_UT_ENV_GetMemIni(path.c_str());

  Container("a.ini", "[A]\r\nv=second\r\n");
  ASSERT_EQ(TQ_UT_ENV_ReadIniFile(path.c_str()), 1);
  CTQMemIni* second = TQ_UT_ENV_GetMemIni(path.c_str());
  ASSERT_NE(second, first);
  EXPECT_EQ(second->GetValue("A", "v"), "second");
  EXPECT_EQ(first->GetValue("A", "v"), "first");  // still alive, owned by no one
  delete first;
}

// A failed read returns 0 and leaves the registry's entry for that name as it was. The entry can
// be an earlier document, or nothing for a missing file or a null name. Only the file that is not
// a container puts text in boxes_ here.
TEST_F(Registry, FailedLoadsKeepTheEarlierEntry) {
  std::string path = Container("b.ini", "[B]\r\nv=kept\r\n");
  ASSERT_EQ(TQ_UT_ENV_ReadIniFile(path.c_str()), 1);
  CTQMemIni* kept = TQ_UT_ENV_GetMemIni(path.c_str());

  WriteBytes(path, "[B]\r\nv=plain text is no container\r\n");
  EXPECT_EQ(TQ_UT_ENV_ReadIniFile(path.c_str()), 0);
  EXPECT_FALSE(boxes_.texts().empty());  // the container's own message
  EXPECT_EQ(TQ_UT_ENV_GetMemIni(path.c_str()), kept);
  EXPECT_EQ(kept->GetValue("B", "v"), "kept");

  std::string missing = folder_ / "missing.ini";
  EXPECT_EQ(TQ_UT_ENV_ReadIniFile(missing.c_str()), 0);
  EXPECT_EQ(TQ_UT_ENV_GetMemIni(missing.c_str()), nullptr);
  EXPECT_EQ(TQ_UT_ENV_ReadIniFile(nullptr), 0);
  EXPECT_EQ(TQ_UT_ENV_GetMemIni(nullptr), nullptr);
}

// The text has no section line, so the document gets no keys. The read still succeeds. The header
// comment is kept, and the line without a marker is not.
TEST_F(Registry, AContainerWithoutKeysStillLoads) {
  std::string path = Container("empty.ini", "; only a comment\r\nno marker here\r\n");
  ASSERT_EQ(TQ_UT_ENV_ReadIniFile(path.c_str()), 1);
  CTQMemIni* doc = TQ_UT_ENV_GetMemIni(path.c_str());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->NumKeys(), 0u);
  EXPECT_EQ(Describe(*doc), ";( only a comment)");
}

TEST_F(Registry, ClearDestroysEverything) {
  TQ_UT_ENV_Clear();  // on an empty registry: nothing happens
  std::string a = Container("1.ini", "[A]\r\n");
  std::string b = Container("2.ini", "[B]\r\n");
  ASSERT_EQ(TQ_UT_ENV_ReadIniFile(a.c_str()), 1);
  ASSERT_EQ(TQ_UT_ENV_ReadIniFile(b.c_str()), 1);
  // Clear removes every entry, not only the last one read, so both names then look up as null.
  TQ_UT_ENV_Clear();
  EXPECT_EQ(TQ_UT_ENV_GetMemIni(a.c_str()), nullptr);
  EXPECT_EQ(TQ_UT_ENV_GetMemIni(b.c_str()), nullptr);
}

// Copy construction and assignment both give independent documents: a later change to the source
// reaches neither. The case-sensitive switch travels with the copy, so lowercase "k" is not found.
TEST(MemIni, IsADocumentWithItsOwnCopies) {
  CTQMemIni doc;
  doc.CaseSensitive();
  doc.SetValue("K", "v", "1");
  CTQMemIni copy(doc);
  CTQMemIni assigned;
  assigned = doc;
  doc.SetValue("K", "v", "2");
  EXPECT_EQ(copy.GetValue("K", "v"), "1");
  EXPECT_EQ(assigned.GetValue("K", "v"), "1");
  EXPECT_EQ(assigned.FindKey("k"), -1);
  CTQMemoryIni* base = new CTQMemIni(doc);
  EXPECT_EQ(base->GetValue("K", "v"), "2");
  delete base;  // through the virtual destructor
}

// The folder of the exit test's containers; a plain array, which exit
// leaves alone.
char exit_test_folder[4096];

// Builds the same name the test's loop gave container n, so every round reads a file that exists.
std::string ExitTestContainer(unsigned n) {
  return std::string(exit_test_folder) + "/" + std::to_string(n) + ".ini";
}

// A thread that goes on loading, finding and clearing documents while the
// main thread exits finds the registry still there: it is never destroyed.
TEST_F(Registry, StaysUsableWhileTheProcessExits) {
  // The folder path goes into the global array before any child starts; snprintf cuts it off at
  // 4095 characters.
  std::snprintf(exit_test_folder, sizeof exit_test_folder, "%s", folder_.path().c_str());
  for (unsigned n = 0; n < 8; ++n) Container(std::to_string(n) + ".ini", "[A]\r\nv=1\r\n");
  // Each round reads and looks up one of the eight files in turn. Every round with round % 8 == 7
  // clears the registry, so reading, lookup and clearing all interleave with exit.
  auto work = [](int, unsigned round) {
    const std::string path = ExitTestContainer(round % 8);
    TQ_UT_ENV_ReadIniFile(path.c_str());
    TQ_UT_ENV_GetMemIni(path.c_str());
    if (round % 8 == 7) TQ_UT_ENV_Clear();
  };
  EXPECT_EQ(devedu::testing::ChildrenFailingAtExit(300, 1, work), 0);
}

}  // namespace
