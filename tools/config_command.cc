// devedu ini: read, change and show INI configuration files, plain or as
// secure containers (--encrypted). KEY is the section, VALUE the entry.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "config/ini_text.h"
#include "devedu/config.h"
#include "devedu/tq_ut.h"
#include "tools/command.h"

namespace devedu::tool {
namespace {

// Merges FILE into `doc`. A file that cannot be read is a failure; an empty
// file, or one without keys, is an empty document.
void Load(CTQMemoryIni& doc, const std::string& path, bool encrypted) {
  if (encrypted) {
    if (TQ_UT_CC_ReadIniFile(path.c_str(), &doc) != 1) FailWithLibraryMessage(path + ": not read");
    return;
  }
  const std::string before = LastLibraryMessage();
  doc.Path(path);
  if (!doc.ReadFile() && LastLibraryMessage() != before)
    FailWithLibraryMessage(path + ": not read");
}

void Save(CTQMemoryIni& doc, const std::string& path, bool encrypted) {
  if (!encrypted) {
    doc.Path(path);
    if (!doc.WriteFile()) throw Failure(path + ": cannot be written");
    return;
  }
  std::string text = config::FormatIniText(doc);
  if (TQ_UT_CC_WriteFile(path.c_str(), text.data(), static_cast<int>(text.size())) != 1) {
    FailWithLibraryMessage(path + ": not written");
  }
}

int Get(const std::vector<std::string>& words, const std::string& fallback, bool encrypted,
        std::ostream& out) {
  if (words.size() != 4) throw UsageError("ini get needs FILE KEY VALUE");
  CTQMemoryIni doc;
  Load(doc, words[1], encrypted);
  out << doc.GetValue(words[2], words[3], fallback) << "\n";
  return 0;
}

// A file that does not exist yet is created.
int Set(const std::vector<std::string>& words, bool encrypted) {
  if (words.size() != 5) throw UsageError("ini set needs FILE KEY VALUE TEXT");
  CTQMemoryIni doc;
  std::error_code ignored;
  if (std::filesystem::exists(words[1], ignored)) Load(doc, words[1], encrypted);
  doc.SetValue(words[2], words[3], words[4], true);
  Save(doc, words[1], encrypted);
  return 0;
}

int Dump(const std::vector<std::string>& words, bool encrypted, std::ostream& out) {
  if (words.size() != 2) throw UsageError("ini dump needs FILE");
  CTQMemoryIni doc;
  Load(doc, words[1], encrypted);
  out << config::FormatIniText(doc);
  return 0;
}

int RunIni(Arguments& args, std::ostream& out) {
  const bool encrypted = args.TakeFlag("--encrypted");
  const std::optional<std::string> fallback = args.TakeOption("--default");
  std::vector<std::string> words = args.Positionals(2, 5);
  const std::string& action = words[0];
  if (fallback && action != "get") throw UsageError("--default applies to ini get only");
  if (action == "get") return Get(words, fallback.value_or(""), encrypted, out);
  if (action == "set") return Set(words, encrypted);
  if (action == "dump") return Dump(words, encrypted, out);
  throw UsageError("unknown ini action " + action);
}

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(Command, (devedu::tool::Command{
                                  "ini",
                                  "get FILE KEY VALUE [--default TEXT] | set FILE KEY VALUE TEXT | "
                                  "dump FILE, each [--encrypted]",
                                  "read, set or show a configuration file (--encrypted: a secure "
                                  "container)",
                                  devedu::tool::RunIni}))
