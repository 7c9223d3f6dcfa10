// File search by extension and the file-existence test.
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "devedu/tq_ut.h"
#include "framework/base/ascii.h"
#include "framework/base/last_error.h"
#include "framework/base/signal_stack.h"
#include "framework/files/directory.h"
#include "framework/files/file_attributes.h"

namespace {

std::string AsciiLower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), devedu::framework::ToLowerAscii<char>);
  return text;
}

// The part of a file name after its last '.'; the whole name without one.
std::string ExtensionOf(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

// One search: the extension folded once and every folder entered so far,
// by device and inode.
struct Search {
  std::vector<std::string>& result;
  std::string folded_extension;
  bool recursive;
  std::set<devedu::framework::FileId> entered;
};

// Symbolic links to folders are followed, so one folder can be reached by
// many paths, and a link to itself or to an ancestor by endlessly many. A
// folder already entered is skipped, which ends such loops and reports each
// file once, under the first path that reached it.
int SearchFolder(Search& search, const std::string& folder) {
  devedu::framework::DirectoryReader reader(folder);
  if (!reader.ok()) return 0;  // a folder that cannot be read holds nothing
  if (!search.entered.insert(reader.folder_id()).second) return 0;
  devedu::framework::DirectoryEntry entry;
  while (reader.Next(entry)) {
    if (entry.name.front() == '.') continue;  // ".", ".." and hidden names
    std::string path = folder + "/" + entry.name;
    if (entry.is_directory) {
      if (!search.recursive) continue;
      if (int error = SearchFolder(search, path)) return error;
    } else if (AsciiLower(ExtensionOf(entry.name)) == search.folded_extension) {
      search.result.push_back(std::move(path));
    }
  }
  return devedu::framework::GetLastError();
}

}  // namespace

int TQ_UT_SearchFile(std::vector<std::string>& result, const std::string& folder,
                     const std::string& extension, bool recursive) {
  devedu::framework::EnsureSignalStack();
  Search search{result, AsciiLower(extension), recursive, {}};
  return SearchFolder(search, folder);
}

int TQ_UT_FileExists(const char* path) {
  devedu::framework::EnsureSignalStack();
  if (!path) return 0;
  return devedu::framework::KindOfPath(path) == devedu::framework::PathKind::kFile ? 1 : 0;
}
