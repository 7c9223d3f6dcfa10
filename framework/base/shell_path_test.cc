/*
 * Table tests of the shell path helpers: each case pairs an input with its expected result.
 * Windows builds add cases with drive letters and backslashes, which elsewhere are ordinary name
 * characters.
 */
#include "framework/base/shell_path.h"

#include <gtest/gtest.h>

namespace {

using devedu::framework::PathAddSeparator;
using devedu::framework::PathFindFileName;
using devedu::framework::PathRemoveExtension;
using devedu::framework::PathRemoveFileSpec;

TEST(ShellPathTest, RemoveFileSpec) {
  const std::pair<const char*, const char*> cases[] = {
      {"/data/conf/a.ini", "/data/conf"},
      {"/a.ini", "/"},
      {"a.ini", ""},
      {"conf/a.ini", "conf"},
      {"conf/", "conf"},
      {"a/b/", "a/b"},
      {"/", "/"},
      {"a", ""},
      {"", ""},
#ifdef _WIN32
      {"C:\\conf\\a.ini", "C:\\conf"},
      {"C:\\a.ini", "C:\\"},
      {"C:/a.ini", "C:/"},
      {"\\a.ini", "\\"},
      {"conf\\sub/a.ini", "conf\\sub"},
      {"conf/sub\\a.ini", "conf/sub"},
#else
      {"conf\\a.ini", ""},  // a name character here
#endif
  };
  // Streaming the path into the failure message names the case that went wrong.
  for (const auto& [path, folder] : cases) EXPECT_EQ(PathRemoveFileSpec(path), folder) << path;
}

TEST(ShellPathTest, AddSeparator) {
  // Built from kPathSeparator so that the expected "/data" plus separator holds on every platform.
  const std::string separator(1, devedu::framework::kPathSeparator);
  const std::pair<std::string, std::string> cases[] = {
      {"/data", "/data" + separator},
      {"/", "/"},
      {"conf/", "conf/"},
      {"", ""},
#ifdef _WIN32
      {"C:\\", "C:\\"},
#endif
  };
  for (const auto& [folder, with_separator] : cases)
    EXPECT_EQ(PathAddSeparator(folder), with_separator) << folder;
}

TEST(ShellPathTest, FindFileName) {
  // "/bin/" ends in a separator, so the name after it is empty.
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/lib/libdevedu.so.0", "libdevedu.so.0"}, {"devedu", "devedu"}, {"/bin/", ""}, {"", ""},
#ifdef _WIN32
      {"C:\\bin\\devedu.exe", "devedu.exe"},
#else
      {"bin\\devedu", "bin\\devedu"},
#endif
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(PathFindFileName(path), name) << path;
}

TEST(ShellPathTest, RemoveExtension) {
  // Only the last component's last dot counts. "/dir.d/prog" keeps its dot because it lies before
  // the last separator, "a.b.EXE" loses only ".EXE", and "prog." loses the lone dot.
  const std::pair<const char*, const char*> cases[] = {
      {"/bin/prog.exe", "/bin/prog"},
      {"a.b.EXE", "a.b"},
      {"/dir.d/prog", "/dir.d/prog"},
      {"prog", "prog"},
      {"prog.", "prog"},
  };
  for (const auto& [path, stripped] : cases) EXPECT_EQ(PathRemoveExtension(path), stripped) << path;
}

}  // namespace
