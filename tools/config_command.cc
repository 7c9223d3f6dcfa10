// devedu ini: read, change and show INI configuration files, plain or as
// secure containers (--encrypted). KEY is the section, VALUE the entry.
// Names and texts typed on the command line are stored in code page 949;
// a text printed from the file comes out in UTF-8 unless --bytes asks for
// it as stored; a dump is the document's bytes unless --utf8 asks.
#include <climits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "devedu/config.h"
#include "tools/checked_output.h"
#include "tools/command.h"
#include "tools/container_file.h"
#include "tools/file_io.h"
#include "tools/file_system.h"
#include "tools/terminal_text.h"

namespace devedu::tool {
namespace {

// What a loaded FILE held, for the messages about a missing entry.
enum class Loaded { kMissingFile, kEmptyFile, kEmptyContainer, kText };

// Every line is blank, a comment, a "[key]" or a "name=text": anything else
// (a binary file, prose) is not a file `ini set` may rewrite.
bool LooksLikeIni(const std::string& bytes) {
  if (bytes.find('\0') != std::string::npos) return false;
  std::istringstream lines(bytes);
  std::string line;
  while (std::getline(lines, line)) {
    size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) continue;
    char c = line[first];
    if (c != ';' && c != '#' && c != '[' && line.find('=') == std::string::npos) return false;
  }
  return true;
}

// The INI text of FILE: the file itself, or the payload of the container
// FILE with --encrypted.
std::string IniBytes(const std::string& path, bool encrypted) {
  if (encrypted) return ReadContainer(path);
  std::string bytes = ReadWholeFile(path);
  if (HasContainerHeader(bytes))
    throw Failure(InputName(path) + " is enciphered; add --encrypted to read it");
  return bytes;
}

Loaded Load(CTQMemoryIni& doc, const std::string& path, bool encrypted, bool for_update) {
  std::string bytes = IniBytes(path, encrypted);
  if (bytes.size() > INT_MAX) throw Failure(InputName(path) + ": too large for an INI file");
  if (for_update && !LooksLikeIni(bytes))
    throw Failure(InputName(path) + " is not an INI file; it was not changed");
  doc.Analyze(bytes.data(), static_cast<int>(bytes.size()));
  if (!bytes.empty()) return Loaded::kText;
  return encrypted ? Loaded::kEmptyContainer : Loaded::kEmptyFile;
}

std::string MissingEntryMessage(const std::string& path, Loaded loaded, const std::string& key,
                                const std::string& value) {
  const std::string name = InputName(path);
  const std::string entry = "no entry " + value + " in [" + key + "]";
  switch (loaded) {
    case Loaded::kMissingFile:
      return name + ": no such file";
    case Loaded::kEmptyFile:
      return name + ": the file is empty, " + entry;
    case Loaded::kEmptyContainer:
      return name + ": the container is empty, " + entry;
    case Loaded::kText:
      break;
  }
  return name + ": " + entry;
}

bool HasEntry(const CTQMemoryIni& doc, const std::string& key, const std::string& value) {
  int key_id = doc.FindKey(key);
  return key_id >= 0 && doc.FindValue(static_cast<unsigned>(key_id), value) >= 0;
}

// A missing entry fails unless --default gives its text, which also stands
// in for a FILE that does not exist. The text comes out in UTF-8 (bytes that
// are no character as \xhh); with --bytes it comes out as stored, and so
// does --default's, in code page 949 like the file's.
int Get(Arguments& args, std::ostream& out) {
  const bool encrypted = args.TakeFlag("--encrypted");
  const bool bytes = args.TakeFlag("--bytes");
  std::optional<std::string> fallback = args.TakeOption("--default");
  const std::vector<std::string> words = args.Positionals(3, 3);
  const std::string key = ToLibraryText(words[1], "KEY");
  const std::string value = ToLibraryText(words[2], "VALUE");
  if (fallback && bytes) fallback = ToLibraryText(*fallback, "--default");
  CTQMemoryIni doc;
  Loaded loaded = fallback && IsMissing(words[0]) ? Loaded::kMissingFile
                                                  : Load(doc, words[0], encrypted, false);
  if (HasEntry(doc, key, value)) {
    const std::string text = doc.GetValue(key, value);
    out << (bytes ? text : ShowOnTerminal(text)) << "\n";
  } else if (fallback) {
    out << *fallback << "\n";
  } else {
    throw Failure(MissingEntryMessage(words[0], loaded, words[1], words[2]));
  }
  return 0;
}

// A line break or NUL would end the line and start another, so no field may
// hold one; "=" would end a name.
void CheckField(const std::string& text, const char* what, bool is_name) {
  if (text.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
    throw UsageError(std::string(what) + " may not hold a line break (CR, LF) or NUL");
  if (is_name && text.find('=') != std::string::npos)
    throw UsageError(std::string(what) + " may not hold '='");
}

void Save(CTQMemoryIni& doc, const std::string& path, bool encrypted, std::ostream& out) {
  if (encrypted) return WriteContainer(path, doc.IniText(), out);
  if (path == "-") {
    const std::string text = doc.IniText();
    WriteBytes(out, text.data(), text.size());
    return;
  }
  doc.Path(LibraryFileName(path));
  ForgetLibraryMessage();
  if (!doc.WriteFile()) FailWithSystemReason(path, path + ": not written");
}

// A FILE that does not exist yet is created.
int Set(Arguments& args, std::ostream& out) {
  const bool encrypted = args.TakeFlag("--encrypted");
  const std::vector<std::string> words = args.Positionals(4, 4);
  CheckField(words[1], "KEY", true);
  CheckField(words[2], "VALUE", true);
  CheckField(words[3], "TEXT", false);
  const std::string key = ToLibraryText(words[1], "KEY");
  const std::string value = ToLibraryText(words[2], "VALUE");
  const std::string text = ToLibraryText(words[3], "TEXT");
  RequireChangeableInPlace(words[0]);
  CTQMemoryIni doc;
  if (!IsMissing(words[0])) Load(doc, words[0], encrypted, true);
  doc.SetValue(key, value, text, true);
  Save(doc, words[0], encrypted, out);
  return 0;
}

// The document's bytes as the library writes it; --utf8 shows it in UTF-8
// (bytes that are no character as \xhh).
int Dump(Arguments& args, std::ostream& out) {
  const bool encrypted = args.TakeFlag("--encrypted");
  const bool utf8 = args.TakeFlag("--utf8");
  const std::string path = args.Positionals(1, 1)[0];
  CTQMemoryIni doc;
  Load(doc, path, encrypted, false);
  const std::string text = utf8 ? ShowOnTerminal(doc.IniText()) : doc.IniText();
  WriteBytes(out, text.data(), text.size());
  return 0;
}

constexpr Verb kIniVerbs[] = {
    {"dump", "FILE [--encrypted] [--utf8]",
     "print FILE byte for byte as the library writes INI files (CR LF line ends, comments with "
     "';'; --utf8: shown in UTF-8)",
     Dump},
    {"get", "FILE KEY VALUE [--default TEXT] [--encrypted] [--bytes]",
     "print the text of entry VALUE in section KEY in UTF-8 (--bytes: as stored); exit 1 when "
     "there is none, unless --default gives it",
     Get},
    {"set", "FILE KEY VALUE TEXT [--encrypted]",
     "set entry VALUE of section KEY to TEXT, creating what is missing, and write FILE back", Set},
};

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(Command, (devedu::tool::Command{
                                  "ini", "",
                                  "read, set or show a configuration file (--encrypted: a secure "
                                  "container)",
                                  nullptr, devedu::tool::kIniVerbs}))
