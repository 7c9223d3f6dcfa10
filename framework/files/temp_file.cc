/*
 * CreateTempFile starts at a random number below 0x10000 and walks the numbers in order, wrapping
 * round, formatting each into a name and creating it exclusively. It stops at the first file made,
 * or at any error other than "file exists".
 */
#include "framework/files/temp_file.h"

#include <cstdio>
#include <random>

#include "framework/base/last_error.h"

namespace devedu::framework {
namespace {

// The numbers of the names tried; the start varies so that processes
// creating files in one folder rarely meet.
constexpr unsigned kNumberRange = 0x10000;

unsigned FirstNumber() { return std::random_device{}() % kNumberRange; }

bool IsSeparator(char ch) {
#if defined(_WIN32)
  return ch == '/' || ch == '\\';
#else
  return ch == '/';
#endif
}

std::string TempName(const std::string& folder, const std::string& prefix, unsigned number) {
  char base[32];
  // "%.3s" keeps at most three characters of the prefix, and %X gives 1 to 4 upper-case hex
  // digits; for example, prefix "ZRCC" and number 0x1A2 give "ZRC1A2.TMP".
  std::snprintf(base, sizeof base, "%.3s%X.TMP", prefix.c_str(), number);
  if (folder.empty()) return base;
  return IsSeparator(folder.back()) ? folder + base : folder + "/" + base;
}

}  // namespace

std::unique_ptr<OutputFile> CreateTempFile(const std::string& folder, const std::string& prefix,
                                           std::string* name, unsigned permissions) {
  unsigned start = FirstNumber();
  for (unsigned step = 0; step < kNumberRange; ++step) {
    unsigned number = (start + step) % kNumberRange;
    // Zero is never used, so at most 65535 names are tried.
    if (number == 0) continue;
    std::string candidate = TempName(folder, prefix, number);
    std::unique_ptr<OutputFile> file =
        OutputFile::Create(candidate, CreateMode::kExclusive, permissions);
    if (file) {
      *name = candidate;
      return file;
    }
    // Only a name clash moves on to the next number; another failure, such as a missing folder,
    // ends the search and keeps its last error.
    if (GetLastError() != kErrorFileExists) return nullptr;
  }
  // Every number was tried and each name was taken.
  SetLastError(kErrorFileExists);
  return nullptr;
}

}  // namespace devedu::framework
