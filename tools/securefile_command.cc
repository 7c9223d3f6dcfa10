// devedu cc, sd and checksum: the secure file container, the short-data text
// form and the two checksums from the command line. Payloads pass byte for
// byte unless --utf8 asks for a conversion; texts typed on the command line
// are stored in code page 949, and short texts shown come out in UTF-8.
#include <cstdio>
#include <string>
#include <vector>

#include "devedu/tq_ut.h"
#include "tools/checked_output.h"
#include "tools/command.h"
#include "tools/container_file.h"
#include "tools/file_io.h"
#include "tools/library_file.h"
#include "tools/terminal_text.h"

namespace devedu::tool {
namespace {

// In place; "-" converts standard input to standard output.
int ConvertInPlace(int (*convert)(const char*, int), const char* empty_file_reason, Arguments& args,
                   std::ostream& out) {
  const bool quiet = args.TakeFlag("--quiet");
  const std::string path = args.Positionals(1, 1)[0];
  LibraryFile file(path, LibraryFile::Use::kUpdate);
  // Unreadable: the system's reason. Empty: the library converts nothing
  // and says nothing, so the tool says why.
  if (ReadFileStart(file.path(), 1).empty())
    throw Failure(file.user_name() + ": " + empty_file_reason);
  ForgetLibraryMessage();
  if (!convert(file.library_path().c_str(), quiet ? 1 : 0)) {
    if (quiet && LastLibraryMessage().empty()) throw Failure("");
    FailFileOperation(file.user_name());
  }
  file.Deliver(out);
  return 0;
}

int Encrypt(Arguments& args, std::ostream& out) {
  return ConvertInPlace(TQ_UT_CC_EncryptFile, "the file is empty; an empty file is not enciphered",
                        args, out);
}

int Decrypt(Arguments& args, std::ostream& out) {
  return ConvertInPlace(TQ_UT_CC_DecryptFile, "the file is empty, not a secure container", args,
                        out);
}

// The payload byte for byte; --utf8 shows a payload of code page 949 text
// in UTF-8 (bytes that are no character as \xhh).
int Cat(Arguments& args, std::ostream& out) {
  const bool utf8 = args.TakeFlag("--utf8");
  const std::string path = args.Positionals(1, 1)[0];
  std::string payload = ReadContainer(path);
  if (utf8) payload = ShowOnTerminal(payload);
  WriteBytes(out, payload.data(), payload.size());
  return 0;
}

// Standard input byte for byte; --utf8 stores typed UTF-8 text in code
// page 949, refusing input that is not UTF-8 or has a character the code
// page cannot hold.
int Write(Arguments& args, std::ostream& out) {
  const bool utf8 = args.TakeFlag("--utf8");
  const std::string path = args.Positionals(1, 1)[0];
  std::string payload = ReadWholeFile("-");
  if (utf8) payload = ToLibraryText(payload, "standard input");
  WriteContainer(path, std::move(payload), out);
  return 0;
}

constexpr Verb kContainerVerbs[] = {
    {"cat", "FILE [--utf8]",
     "write the plain payload of the container FILE to standard output byte for byte (--utf8: "
     "code page 949 text shown in UTF-8)",
     Cat},
    {"decrypt", "FILE [--quiet]",
     "decipher the container FILE in place (--quiet: no message when it fails the check)", Decrypt},
    {"encrypt", "FILE [--quiet]",
     "encipher FILE in place as a container (--quiet: no message when it is one already)", Encrypt},
    {"write", "FILE [--utf8]",
     "write standard input to FILE as a container byte for byte (--utf8: UTF-8 text stored in "
     "code page 949)",
     Write},
};

int EncryptShortData(Arguments& args, std::ostream& out) {
  const std::string text = ToLibraryText(args.Positionals(1, 1)[0], "TEXT");
  CString result;
  TQ_UT_EncryptSD(text.c_str(), result);
  out << result.str() << "\n";
  return 0;
}

// The deciphered text in UTF-8 (bytes that are no character as \xhh), or
// as it was stored with --bytes.
int DecryptShortData(Arguments& args, std::ostream& out) {
  const bool bytes = args.TakeFlag("--bytes");
  const std::string text = args.Positionals(1, 1)[0];
  CString result;
  TQ_UT_DecryptSD(text.c_str(), result);
  out << (bytes ? result.str() : ShowOnTerminal(result.str())) << "\n";
  return 0;
}

constexpr Verb kShortDataVerbs[] = {
    {"decrypt", "TEXT [--bytes]",
     "print the text held in a short-data text form in UTF-8 (--bytes: as stored)",
     DecryptShortData},
    {"encrypt", "TEXT", "print the short-data text form of TEXT (\"#\" and exchanged Base64)",
     EncryptShortData},
};

// The container's conventions by default (CRC from 0 without inversion,
// Adler from 0x00010000); the published ones with --standard. The file goes
// through in pieces, so its size does not matter.
int Checksum(bool crc, Arguments& args, std::ostream& out) {
  const bool standard = args.TakeFlag("--standard");
  const std::string path = args.Positionals(1, 1)[0];
  DWORD value = crc ? (standard ? 0xFFFFFFFF : 0) : (standard ? 1 : 0x00010000);
  ReadInPieces(path, [&](const char* data, size_t size) {
    if (crc) {
      TQ_UT_GetCRC32(data, static_cast<DWORD>(size), &value);
    } else {
      TQ_UT_GetAdler32(data, static_cast<int>(size), &value);
    }
  });
  if (crc && standard) value = ~value;
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(value));
  out << hex << "\n";
  return 0;
}

int Crc32(Arguments& args, std::ostream& out) { return Checksum(true, args, out); }
int Adler32(Arguments& args, std::ostream& out) { return Checksum(false, args, out); }

constexpr Verb kChecksumVerbs[] = {
    {"adler32", "FILE [--standard]",
     "Adler-32 from 0x00010000 as the container takes it (--standard: from 1)", Adler32},
    {"crc32", "FILE [--standard]",
     "CRC-32 from 0 without inversion as the container takes it (--standard: from 0xFFFFFFFF, "
     "inverted)",
     Crc32},
};

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(Command, (devedu::tool::Command{"cc", "", "the secure file container", nullptr,
                                                     devedu::tool::kContainerVerbs}))
DEVEDU_TOOL_REGISTER(Command, (devedu::tool::Command{"sd", "",
                                                     "the short-data text form of a text, and back",
                                                     nullptr, devedu::tool::kShortDataVerbs}))
DEVEDU_TOOL_REGISTER(Command,
                     (devedu::tool::Command{"checksum", "",
                                            "a file's checksum as eight lower-case hex digits",
                                            nullptr, devedu::tool::kChecksumVerbs}))
