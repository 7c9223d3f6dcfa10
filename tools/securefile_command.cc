// devedu cc, sd and checksum: the secure file container, the short-data text
// form and the two checksums from the command line. Texts and files are
// taken as bytes; nothing is converted between character sets.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "devedu/tq_ut.h"
#include "tools/command.h"

namespace devedu::tool {
namespace {

std::string ReadStream(std::istream& in) {
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Failure("cannot open " + path);
  return ReadStream(in);
}

int ConvertInPlace(const std::string& action, const std::string& path, bool quiet) {
  int (*convert)(const char*, int) =
      action == "encrypt" ? TQ_UT_CC_EncryptFile : TQ_UT_CC_DecryptFile;
  if (!convert(path.c_str(), quiet ? 1 : 0)) FailWithLibraryMessage(path + ": not converted");
  return 0;
}

int Cat(const std::string& path, std::ostream& out) {
  DWORD length = 0;
  std::unique_ptr<BYTE[]> payload(TQ_UT_CC_ReadFile(path.c_str(), &length));
  if (!payload) FailWithLibraryMessage(path + ": empty file");
  out.write(reinterpret_cast<const char*>(payload.get()), length);
  return 0;
}

int Write(const std::string& path) {
  std::string payload = ReadStream(std::cin);
  if (!TQ_UT_CC_WriteFile(path.c_str(), payload.data(), static_cast<int>(payload.size()))) {
    FailWithLibraryMessage(path + ": not written");
  }
  return 0;
}

int RunContainer(Arguments& args, std::ostream& out) {
  bool quiet = args.TakeFlag("--quiet");
  std::vector<std::string> words = args.Positionals(2, 2);
  const std::string& action = words[0];
  if (action == "encrypt" || action == "decrypt") return ConvertInPlace(action, words[1], quiet);
  if (quiet) throw UsageError("--quiet applies to cc encrypt and cc decrypt only");
  if (action == "cat") return Cat(words[1], out);
  if (action == "write") return Write(words[1]);
  throw UsageError("unknown cc action " + action);
}

int RunShortData(Arguments& args, std::ostream& out) {
  std::vector<std::string> words = args.Positionals(2, 2);
  CString result;
  if (words[0] == "encrypt") {
    TQ_UT_EncryptSD(words[1].c_str(), result);
  } else if (words[0] == "decrypt") {
    TQ_UT_DecryptSD(words[1].c_str(), result);
  } else {
    throw UsageError("unknown sd action " + words[0]);
  }
  out << result.str() << "\n";
  return 0;
}

// The container's conventions by default (CRC from 0 without inversion,
// Adler from 0x00010000); the published ones with --standard.
int RunChecksum(Arguments& args, std::ostream& out) {
  bool standard = args.TakeFlag("--standard");
  std::vector<std::string> words = args.Positionals(2, 2);
  if (words[0] != "crc32" && words[0] != "adler32")
    throw UsageError("unknown checksum " + words[0]);
  std::string bytes = ReadFileBytes(words[1]);
  bool crc = words[0] == "crc32";
  DWORD value = crc ? (standard ? 0xFFFFFFFF : 0) : (standard ? 1 : 0x00010000);
  // The running value carries over, so a file of any size goes in pieces
  // that fit the functions' length arguments.
  constexpr size_t kPiece = size_t{1} << 30;
  for (size_t done = 0; done < bytes.size(); done += kPiece) {
    size_t piece = std::min(kPiece, bytes.size() - done);
    if (crc) {
      TQ_UT_GetCRC32(bytes.data() + done, static_cast<DWORD>(piece), &value);
    } else {
      TQ_UT_GetAdler32(bytes.data() + done, static_cast<int>(piece), &value);
    }
  }
  if (crc && standard) value = ~value;
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(value));
  out << hex << "\n";
  return 0;
}

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(Command,
                     (devedu::tool::Command{
                         "cc", "encrypt|decrypt FILE [--quiet] | cat FILE | write FILE",
                         "convert a file in place, print a container's payload, or write stdin "
                         "as a container",
                         devedu::tool::RunContainer}))
DEVEDU_TOOL_REGISTER(Command,
                     (devedu::tool::Command{"sd", "encrypt|decrypt TEXT",
                                            "the short-data text form of TEXT, or TEXT read back",
                                            devedu::tool::RunShortData}))
DEVEDU_TOOL_REGISTER(Command,
                     (devedu::tool::Command{"checksum", "crc32|adler32 FILE [--standard]",
                                            "a file's checksum as the container takes it (or as "
                                            "published)",
                                            devedu::tool::RunChecksum}))
