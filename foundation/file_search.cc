// File search by extension, the file-existence test and the last-error text.
#include <algorithm>
#include <string>
#include <vector>

#include "devedu/tq_ut.h"
#include "framework/base/ascii.h"
#include "framework/base/last_error.h"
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

int SearchFolder(std::vector<std::string>& result, const std::string& folder,
                 const std::string& folded_extension, bool recursive) {
  devedu::framework::DirectoryReader reader(folder);
  if (!reader.ok()) return 0;  // a folder that cannot be read holds nothing
  devedu::framework::DirectoryEntry entry;
  while (reader.Next(entry)) {
    if (entry.name.front() == '.') continue;  // ".", ".." and hidden names
    std::string path = folder + "/" + entry.name;
    if (entry.is_directory) {
      if (!recursive) continue;
      if (int error = SearchFolder(result, path, folded_extension, recursive)) return error;
    } else if (AsciiLower(ExtensionOf(entry.name)) == folded_extension) {
      result.push_back(std::move(path));
    }
  }
  return devedu::framework::GetLastError();
}

}  // namespace

int TQ_UT_SearchFile(std::vector<std::string>& result, const std::string& folder,
                     const std::string& extension, bool recursive) {
  return SearchFolder(result, folder, AsciiLower(extension), recursive);
}

int TQ_UT_FileExists(const char* path) {
  if (!path) return 0;
  return devedu::framework::KindOfPath(path) == devedu::framework::PathKind::kFile ? 1 : 0;
}

void TQ_UT_GetLastError(DWORD* code, CString& text) {
  int error = devedu::framework::GetLastError();
  if (code) *code = static_cast<DWORD>(error);
  CString sentence(devedu::framework::SystemErrorText(error));
  sentence.Replace("\r\n", "");
  if (sentence.IsEmpty()) {
    text.Format("%d", error);
  } else {
    text.Format("%d:%s", error, sentence.GetString());
  }
}
