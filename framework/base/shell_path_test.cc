#include "framework/base/shell_path.h"

#include <gtest/gtest.h>

namespace {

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
      {"", ""},
  };
  for (const auto& [path, folder] : cases) EXPECT_EQ(PathRemoveFileSpec(path), folder) << path;
}

TEST(ShellPathTest, FindFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/lib/libdevedu.so.0", "libdevedu.so.0"},
      {"devedu", "devedu"},
      {"/bin/", ""},
      {"", ""},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(PathFindFileName(path), name) << path;
}

TEST(ShellPathTest, RemoveExtension) {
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
