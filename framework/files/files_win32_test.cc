// The Windows backends of the file services: code-page paths reach the
// system's wide calls, errors are the system's own, and files are replaced
// and mapped the way the system offers it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <set>

#include "framework/base/last_error.h"
#include "framework/files/binary_file.h"
#include "framework/files/create_directories.h"
#include "framework/files/directory.h"
#include "framework/files/file_attributes.h"
#include "framework/files/file_mapping.h"
#include "framework/files/file_replacement.h"
#include "framework/files/profile.h"
#include "framework/files/share_mode.h"
#include "framework/files/shared_file.h"
#include "framework/files/signal_safe_file.h"
#include "framework/files/temp_file.h"
#include "framework/files/win32_child_test_support.h"
#include "framework/testing/test_support.h"

namespace {

namespace fw = devedu::framework;
using devedu::testing::ReadBytes;
using devedu::testing::ScratchFolder;
using devedu::testing::WriteBytes;

// "한글.txt" in code page 949, and the same name in UTF-16.
constexpr char kKoreanName[] = "\xc7\xd1\xb1\xdb.txt";
constexpr wchar_t kKoreanWideName[] = L"\xd55c\xae00.txt";

// Each char becomes one wchar_t unchanged, so this matches the system's name only for ASCII text;
// the Korean part is joined below already in UTF-16.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

TEST(FilesWin32Test, CodePagePathsNameTheFilesTheSystemKnowsInUtf16) {
  ScratchFolder folder;
  // kExclusive fails on an existing name, as the file-exists case in the next test shows.
  auto out = fw::OutputFile::Create(folder / kKoreanName, fw::CreateMode::kExclusive);
  ASSERT_TRUE(out) << fw::GetLastError();
  ASSERT_TRUE(out->Write("abc", 3) && out->Close());
  // The system sees the Hangul name, not the code-page bytes.
  const std::wstring wide = Wide(folder.path()) + L"\\" + kKoreanWideName;
  // The file is found under its UTF-16 name, so the code-page path was converted before the system
  // call.
  EXPECT_NE(GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
  fw::DirectoryReader reader(folder.path());
  ASSERT_TRUE(reader.ok());
  std::set<std::string> names;
  // Next returns false at the end and on failure alike; a last error of 0 afterwards tells the two
  // apart.
  for (fw::DirectoryEntry entry; reader.Next(entry);) names.insert(entry.name);
  EXPECT_EQ(fw::GetLastError(), 0);  // ran to its end
  // The listing includes "." and "..", and gives the name back in code-page form.
  EXPECT_EQ(names, (std::set<std::string>{".", "..", kKoreanName}));
  auto in = fw::InputFile::Open(folder / kKoreanName);
  ASSERT_TRUE(in);
  EXPECT_EQ(in->size(), 3);
}

TEST(FilesWin32Test, OpensReportTheSystemsErrors) {
  ScratchFolder folder;
  WriteBytes(folder / "f", "0123456789");
  fw::CreateDirectories(folder / "sub");
  struct Case {
    std::string path;
    int error;
  } const cases[] = {
      {folder / "none", fw::kErrorFileNotFound},
      {folder / "sub", fw::kErrorIsDirectory},
      {folder / "none/f", fw::kErrorPathNotFound},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(fw::InputFile::Open(c.path)) << c.path;
    EXPECT_EQ(fw::GetLastError(), c.error) << c.path;
  }
  EXPECT_FALSE(fw::OutputFile::Create(folder / "f", fw::CreateMode::kExclusive));
  EXPECT_EQ(fw::GetLastError(), fw::kErrorFileExists);
  auto in = fw::InputFile::Open(folder / "f");
  ASSERT_TRUE(in);
  char bytes[4] = {};
  // ReadAt reads at an absolute offset: bytes 6 to 9 of "0123456789" are "6789".
  EXPECT_TRUE(in->ReadAt(6, bytes, 4));
  EXPECT_EQ(std::string(bytes, 4), "6789");
  // Offset 8 plus 4 bytes runs past the 10-byte end, so the whole read fails with end-of-file
  // instead of returning 2 bytes.
  EXPECT_FALSE(in->ReadAt(8, bytes, 4));
  EXPECT_EQ(fw::GetLastError(), fw::kErrorHandleEof);
}

TEST(FilesWin32Test, ReadOnlyFilesShowNoWriteBits) {
  ScratchFolder folder;
  auto out = fw::OutputFile::Create(folder / "f", fw::CreateMode::kTruncate);
  ASSERT_TRUE(out);
  ASSERT_TRUE(out->SetAttributes(0444, 0, 0));
  ASSERT_TRUE(out->Close());
  auto in = fw::InputFile::Open(folder / "f");
  ASSERT_TRUE(in);
  // The read-only attribute reads back as permissions with no write bits.
  EXPECT_EQ(in->permissions(), 0444u);
  EXPECT_TRUE(GetFileAttributesW(Wide(folder / "f").c_str()) & FILE_ATTRIBUTE_READONLY);
  // The attribute is cleared again, since Windows refuses to delete a read-only file.
  SetFileAttributesW(Wide(folder / "f").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(FilesWin32Test, CreatesFoldersAlongEitherSeparator) {
  ScratchFolder folder;
  // Mixed, doubled and trailing separators all split the path, and 0 means success.
  EXPECT_EQ(fw::CreateDirectories(folder / "a\\b//c/"), 0);
  EXPECT_EQ(fw::KindOfPath(folder / "a/b/c"), fw::PathKind::kDirectory);
  EXPECT_EQ(fw::CreateDirectories(folder / "a/b/c"), 0);  // already there
  WriteBytes(folder / "file", "x");
  // A file in the way gives already-exists; a folder asked under a file gives path-not-found,
  // which is also left as the last error.
  EXPECT_EQ(fw::CreateDirectories(folder / "file"), fw::kErrorAlreadyExists);
  EXPECT_EQ(fw::CreateDirectories(folder / "file/sub"), fw::kErrorPathNotFound);
  EXPECT_EQ(fw::GetLastError(), fw::kErrorPathNotFound);
  EXPECT_EQ(fw::CreateDirectories(""), fw::kErrorPathNotFound);
}

TEST(FilesWin32Test, AFolderIsNamedAlikeWhateverPathLeadsToIt) {
  ScratchFolder folder;
  ASSERT_EQ(fw::CreateDirectories(folder / "sub"), 0);
  // "again" reaches sub through ".." and ends with a separator, to show that folder_id does not
  // depend on the path text.
  fw::DirectoryReader top(folder.path()), sub(folder / "sub"), again(folder / "sub\\..\\sub\\");
  ASSERT_TRUE(top.ok() && sub.ok() && again.ok());
  EXPECT_EQ(sub.folder_id(), again.folder_id());
  EXPECT_NE(top.folder_id(), sub.folder_id());
  fw::DirectoryReader missing(folder / "none");
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(fw::GetLastError(), fw::kErrorFileNotFound);
}

TEST(FilesWin32Test, PathKindsAndRemoval) {
  ScratchFolder folder;
  WriteBytes(folder / "f", "x");
  EXPECT_EQ(fw::KindOfPath(folder / "f"), fw::PathKind::kFile);
  EXPECT_EQ(fw::KindOfPath(folder.path()), fw::PathKind::kDirectory);
  EXPECT_EQ(fw::KindOfPath(folder / "none"), fw::PathKind::kMissing);
  EXPECT_EQ(fw::GetLastError(), fw::kErrorFileNotFound);
  EXPECT_TRUE(fw::RemoveFile(folder / "f"));
  // Removing the file a second time fails with file-not-found.
  EXPECT_FALSE(fw::RemoveFile(folder / "f"));
  EXPECT_EQ(fw::GetLastError(), fw::kErrorFileNotFound);
  EXPECT_TRUE(fw::IsTransientPathError(6800));  // ERROR_TRANSACTIONAL_CONFLICT
  EXPECT_FALSE(fw::IsTransientPathError(fw::kErrorFileNotFound));
}

TEST(FilesWin32Test, TemporaryFilesAreNewNamesInTheFolder) {
  ScratchFolder folder;
  std::string first, second;
  auto one = fw::CreateTempFile(folder.path(), "INIX", &first);
  // A trailing separator on the folder changes nothing, and the two calls still get different
  // names.
  auto two = fw::CreateTempFile(folder.path() + "\\", "INIX", &second);
  ASSERT_TRUE(one && two) << fw::GetLastError();
  EXPECT_NE(first, second);
  // Only the first three letters of "INIX" are expected at the start of the name, after the folder
  // and its separator.
  EXPECT_EQ(first.rfind(folder / "INI", 0), 0u) << first;
  EXPECT_EQ(first.substr(first.size() - 4), ".TMP");
  ASSERT_TRUE(one->Write("new", 3) && one->Close());
  WriteBytes(folder / "target", "old");
  // RenameOverFile replaces an existing target, and the temporary name is gone after it.
  EXPECT_TRUE(fw::RenameOverFile(first, folder / "target"));
  EXPECT_EQ(ReadBytes(folder / "target"), "new");
  EXPECT_EQ(fw::KindOfPath(first), fw::PathKind::kMissing);
}

// A reader that lets others delete the file keeps its bytes; the name gets
// the new ones, whether the path is whole or a bare name in the current
// folder.
TEST(FilesWin32Test, AFileOpenForReadingIsReplacedWhileItIsRead) {
  ScratchFolder folder;
  wchar_t previous[MAX_PATH];
  ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, previous), 0u);
  // The current folder moves to the scratch folder so that "bare.ini" resolves there; it is
  // restored after the loop.
  ASSERT_TRUE(SetCurrentDirectoryW(Wide(folder.path()).c_str()));
  WriteBytes(folder / "settings.ini", "old contents");
  WriteBytes(folder / "bare.ini", "old contents");
  // The bare name has no separator, so FolderOf gives "" for its temporary file's folder.
  for (const std::string& path : {folder / "settings.ini", std::string("bare.ini")}) {
    SCOPED_TRACE(path);
    // The reader is opened before Begin and stays open across the commit.
    auto reader = fw::InputFile::Open(path);
    ASSERT_TRUE(reader);
    auto replacement = fw::FileReplacement::Begin(path, "INI");
    ASSERT_TRUE(replacement) << fw::GetLastError();
    EXPECT_EQ(replacement->links(), 1u);
    ASSERT_TRUE(replacement->Write("new", 3));
    ASSERT_TRUE(replacement->Finish());
    EXPECT_TRUE(replacement->Commit()) << fw::GetLastError();
    EXPECT_EQ(ReadBytes(path), "new");
    char bytes[12] = {};
    // The open reader still gets the old 12 bytes after the name has taken the new file.
    ASSERT_TRUE(reader->ReadAt(0, bytes, sizeof bytes));
    EXPECT_EQ(std::string(bytes, sizeof bytes), "old contents");
  }
  SetCurrentDirectoryW(previous);
  // Only the two targets remain, so both commits took their temporary files' names.
  EXPECT_EQ(devedu::testing::EntriesOf(folder.path()),
            (std::vector<std::string>{"bare.ini", "settings.ini"}));
}

// An open that does not let others delete the file keeps it from being
// renamed over: the replacement fails, the file and folder stay as they
// were.
TEST(FilesWin32Test, AFileHeldWithoutDeleteSharingIsNotReplaced) {
  ScratchFolder folder;
  const std::string path = folder / "settings.ini";
  WriteBytes(path, "old");
  // Read and write are shared but delete is not, which is what blocks the rename.
  auto holder = fw::SharedFile::OpenExisting(path, fw::kGenericRead,
                                             fw::kFileShareRead | fw::kFileShareWrite);
  ASSERT_TRUE(holder);
  {
    auto replacement = fw::FileReplacement::Begin(path, "INI");
    ASSERT_TRUE(replacement);
    ASSERT_TRUE(replacement->Write("new", 3) && replacement->Finish());
    EXPECT_FALSE(replacement->Commit());
    // Only a nonzero error is expected; the exact code is not checked.
    EXPECT_NE(fw::GetLastError(), 0);
  }
  holder.reset();
  EXPECT_EQ(ReadBytes(path), "old");
  // Dropping the failed replacement removed its temporary file.
  EXPECT_EQ(devedu::testing::EntriesOf(folder.path()), std::vector<std::string>{"settings.ini"});
}

TEST(FilesWin32Test, AFileMappingShowsTheFileAndFlushesWritesToIt) {
  ScratchFolder folder;
  const std::string path = folder / "data.bin";
  WriteBytes(path, "abcdef");
  auto file =
      fw::SharedFile::OpenExisting(path, fw::kGenericRead | fw::kGenericWrite, fw::kFileShareRead);
  ASSERT_TRUE(file);
  // The protection asked for exceeds the access given, so the mapping is refused.
  auto read_only =
      fw::FileMapping::ForFile(file->descriptor(), fw::kAccessRead, fw::kPageReadWrite, 0);
  EXPECT_FALSE(read_only);  // the access given does not allow writing
  EXPECT_EQ(fw::GetLastError(), fw::kErrorAccessDenied);
  // The file's own access, read and write, allows the read-write protection.
  auto mapping =
      fw::FileMapping::ForFile(file->descriptor(), file->access(), fw::kPageReadWrite, 0);
  ASSERT_TRUE(mapping) << fw::GetLastError();
  EXPECT_EQ(mapping->size(), 6u);
  // Offset 0 and length 0 map the whole 6-byte file.
  fw::MappedView view = mapping->MapView(fw::kFileMapWrite, 0, 0);
  ASSERT_TRUE(view);
  EXPECT_EQ(view.length, 6u);
  EXPECT_EQ(std::memcmp(view.address, "abcdef", 6), 0);
  std::memcpy(view.address, "XY", 2);
  // The two changed bytes are flushed to the file.
  EXPECT_TRUE(fw::FlushView(view.address, 2));
  EXPECT_FALSE(mapping->MapView(fw::kFileMapRead, 1, 0));  // not at a granularity boundary
  EXPECT_EQ(fw::GetLastError(), fw::kErrorInvalidParameter);
  EXPECT_TRUE(fw::UnmapView(view));
  // The view and the mapping are gone before the bytes are read back through the file handle.
  mapping.reset();
  char bytes[6] = {};
  ASSERT_TRUE(file->ReadAt(0, bytes, 6));
  EXPECT_EQ(std::string(bytes, 6), "XYcdef");
}

TEST(FilesWin32Test, ANamedMappingIsSeenFromAnotherProcess) {
  // The process id in the name keeps test runs from sharing a mapping.
  const std::string name = "devedu-files-test-" + std::to_string(GetCurrentProcessId());
  // The child creates the mapping and writes its text before ready() returns true.
  devedu::testing::ChildProcess child({"write-mapping", name, 0, 0, "from the other side"});
  ASSERT_TRUE(child.ready());
  auto mapping = fw::FileMapping::ForSharedMemory(name, fw::kPageReadWrite, 4096);
  ASSERT_TRUE(mapping) << fw::GetLastError();
  // created() is false because this call opened the child's mapping rather than making one.
  EXPECT_FALSE(mapping->created());
  // At least 4096 bytes are expected, since the size may be rounded up.
  EXPECT_GE(mapping->size(), 4096u);
  fw::MappedView view = mapping->MapView(fw::kFileMapRead, 0, 0);
  ASSERT_TRUE(view);
  EXPECT_STREQ(static_cast<const char*>(view.address), "from the other side");
  fw::UnmapView(view);
  // Finish gives the child's exit code, and 0 means it ran as expected.
  EXPECT_EQ(child.Finish(), 0u);
  mapping.reset();
  // The name went with its last handle: it is made anew.
  auto fresh = fw::FileMapping::ForSharedMemory(name, fw::kPageReadWrite, 4096);
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(fresh->created());
}

TEST(FilesWin32Test, SettingsAndCrashReportsAreReadAndWritten) {
  ScratchFolder folder;
  WriteBytes(folder / "a.dat", "[System]\r\nLogLevel = 4\r\n");
  EXPECT_EQ(fw::ReadProfileInt("System", "LogLevel", 7, folder / "a.dat"), 4);
  // A missing file gives the default 7.
  EXPECT_EQ(fw::ReadProfileInt("System", "LogLevel", 7, folder / "none"), 7);
  // One byte over kProfileSizeLimit is refused as too large instead of being read.
  WriteBytes(folder / "big.dat", std::string(fw::kProfileSizeLimit + 1, ' '));
  EXPECT_FALSE(fw::ReadProfileText(folder / "big.dat"));
  EXPECT_EQ(fw::GetLastError(), fw::kErrorFileTooLarge);
  const std::string report = folder / "crash.txt";
  EXPECT_TRUE(fw::ReplaceOwnRegularFile(report.c_str(), "one", 3));
  // The second call replaces a file that already exists.
  EXPECT_TRUE(fw::ReplaceOwnRegularFile(report.c_str(), "two", 3));
  EXPECT_EQ(ReadBytes(report), "two");
  const std::string sub = folder / "sub";
  fw::CreateDirectories(sub);
  // A folder is refused, and the listing below shows that no temporary file was left.
  EXPECT_FALSE(fw::ReplaceOwnRegularFile(sub.c_str(), "x", 1));
  EXPECT_EQ((devedu::testing::EntriesOf(folder.path())),
            (std::vector<std::string>{"a.dat", "big.dat", "crash.txt", "sub"}));
  char current[MAX_PATH * 2];
  EXPECT_TRUE(fw::CurrentFolderName(current, sizeof current));
  // Two bytes cannot hold the folder name, so the call fails.
  EXPECT_FALSE(fw::CurrentFolderName(current, 2));
}

}  // namespace
