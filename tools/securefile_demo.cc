// Demo section: a sample file enciphered in place as a secure container, its
// framing shown byte by byte, and deciphered back.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "devedu/tq_ut.h"
#include "tools/command.h"
#include "tools/file_system.h"

namespace devedu::tool {
namespace {

// Written with <<, so the file holds exactly these characters with their CR LF pairs and no
// terminating null.
constexpr char kSample[] =
    "[Server]\r\nHost=trade.example.com\r\nPort=8443\r\n\r\n[Account]\r\nBranch=001\r\n";

// Reads the whole file in binary mode, so CR LF pairs survive and the comparisons below are byte
// for byte.
std::string Contents(const std::string& path) {
  std::ifstream in(PathOf(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Up to `count` bytes from `from`, each as two lower-case hex digits and a space. It stops at the
// end of `bytes`, so a short input prints fewer. `digits` holds those three characters and the
// terminator.
std::string Hex(const std::string& bytes, size_t from, size_t count) {
  std::string text;
  char digits[4];
  for (size_t i = from; i < from + count && i < bytes.size(); ++i) {
    std::snprintf(digits, sizeof digits, "%02x ", static_cast<unsigned char>(bytes[i]));
    text += digits;
  }
  return text;
}

void ShowContainer(const std::string& folder, std::ostream& out) {
  const std::string path = folder + "/sample.ini";
  // The temporary stream closes the file at the end of this statement, before Contents reads it
  // back.
  std::ofstream(PathOf(path), std::ios::binary) << kSample;
  const std::string plain = Contents(path);
  out << "sample file:          " << path << " (" << plain.size() << " bytes)\n";

  // A second argument of 0 leaves the library's messages on, unlike --quiet in devedu cc.
  if (!TQ_UT_CC_EncryptFile(LibraryFileName(path).c_str(), 0))
    throw Failure("enciphering the sample failed");
  const std::string sealed = Contents(path);
  // The printed layout counts 38 bytes of framing: a 30-byte header and two 4-byte checksums at
  // the end. n is the rest, so the CRC starts at 30 + n and Adler-32 at 34 + n.
  const size_t n = sealed.size() - 38;
  out << "enciphered:           " << sealed.size() << " bytes = 30 header + " << n
      << " payload + 4 CRC + 4 Adler\n"
      << "header bytes 0-14:    " << Hex(sealed, 0, 15) << "\n"
      << "header bytes 15-29:   " << Hex(sealed, 15, 15) << "\n"
      << "header as text:       " << sealed.substr(0, 21) << "\n"
      << "payload starts:       " << Hex(sealed, 30, 12) << "... (enciphered)\n"
      << "CRC-32 (plain):       " << Hex(sealed, 30 + n, 4) << "\n"
      << "Adler-32 (framed):    " << Hex(sealed, 34 + n, 4) << "\n";

  DWORD length = 0;
  // The library returns the deciphered payload in a buffer freed with delete[] below. A null
  // buffer prints DIFFERENT.
  BYTE* payload = TQ_UT_CC_ReadFile(LibraryFileName(path).c_str(), &length);
  out << "read in memory:       " << length << " bytes, "
      << (payload && std::string(reinterpret_cast<char*>(payload), length) == plain ? "equal"
                                                                                    : "DIFFERENT")
      << " to the sample\n";
  delete[] payload;

  if (!TQ_UT_CC_DecryptFile(LibraryFileName(path).c_str(), 0))
    throw Failure("deciphering the sample failed");
  out << "deciphered in place:  "
      << (Contents(path) == plain ? "byte for byte the sample" : "DIFFERENT") << "\n";

  CString stored;
  // The result is the "#"-prefixed form that devedu sd encrypt prints, and DecryptSD should give
  // back the same ten characters.
  TQ_UT_EncryptSD("Branch=001", stored);
  CString back;
  TQ_UT_DecryptSD(stored, back);
  out << "short-data text:      \"Branch=001\" -> " << stored.str() << " -> \"" << back.str()
      << "\"\n";
}

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(DemoSection, (devedu::tool::DemoSection{20, "Secure file container",
                                                             devedu::tool::ShowContainer}))
