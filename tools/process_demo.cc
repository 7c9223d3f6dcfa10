// Demo section: this process found by its executable's name, a sample file
// read whole through a mapping, and bytes shared between two memory-mapped
// files of one name.
#include <fstream>
#include <string>

#include "devedu/tq_ut.h"
#include "devedu/winint.h"
#include "tools/command.h"
#include "tools/file_system.h"

namespace devedu::tool {
namespace {

void ShowProcessAndFiles(const std::string& folder, std::ostream& out) {
  // The name is given in capitals; the proc command's help says the lookup ignores case.
  out << "own process (devedu): id " << TQ_UT_FindProcess("DEVEDU") << "\n";

  const std::string path = folder + "/quotes.csv";
  std::ofstream(PathOf(path), std::ios::binary) << "code,price\r\n101S6000,352.15\r\n";
  int status = 0;
  CString error;
  // The caller owns the returned buffer and frees it with delete[]; here 3 attempts are asked for,
  // with 10 as the pause.
  BYTE* data = TQ_UT_OpeReadFile(LibraryFileName(path).c_str(), 3, 10, &status, error, 0, 0, 0);
  out << "read whole:           quotes.csv, status " << status << ", first line \""
      << std::string(reinterpret_cast<char*>(data), data ? 10 : 0) << "\"\n";
  delete[] data;
  TQ_UT_OpeReadFile(LibraryFileName(folder + "/missing.csv").c_str(), 2, 10, &status, error, 0, 0,
                    0);
  out << "missing file:         status " << status << ", \"" << TextFromLibrary(error.str())
      << "\"\n";

  // The mapping's name ends in the work folder's own name, so runs in different folders do not
  // share a mapping.
  const std::string name = "devedu-demo/" + folder.substr(folder.find_last_of("/\\") + 1);
  CMemoryMappedFile writer;
  CTQMMF reader;
  // Both objects open the same name over the paging file, 4096 bytes: one with write access, the
  // other read-only.
  if (!writer.Open(name.c_str(), INVALID_HANDLE_VALUE, PAGE_READWRITE, 0, 4096, 0, FILE_MAP_WRITE,
                   0, 0) ||
      !reader.Open(name.c_str(), INVALID_HANDLE_VALUE, PAGE_READONLY, 0, 4096, 0, FILE_MAP_READ, 0,
                   0)) {
    throw Failure("shared memory could not be opened");
  }
  writer.WriteFile("last=352.15", 11);
  // Twelve zeroed bytes leave a terminator after the 11 bytes read.
  char shared[12] = {};
  reader.ReadFile(shared, 11);
  out << "shared memory \"" << name << "\": written \"last=352.15\", read \"" << shared
      << "\" through a second object\n";
}

}  // namespace
}  // namespace devedu::tool

// Section 14 places this section in the demo's order.
DEVEDU_TOOL_REGISTER(DemoSection,
                     (devedu::tool::DemoSection{14, "Processes, whole files, shared memory",
                                                devedu::tool::ShowProcessAndFiles}))
