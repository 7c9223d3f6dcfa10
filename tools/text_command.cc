// devedu hangul: initial-consonant search, query classification and jamo
// splitting/joining. Texts on the command line and in the output are UTF-8;
// the library sees them in code page 949.
#include <string>
#include <vector>

#include "devedu/hangul.h"
#include "framework/base/code_page.h"
#include "tools/command.h"

namespace devedu::tool {
namespace {

using framework::AnsiToUtf16;
using framework::AnsiToUtf8;
using framework::Utf16ToAnsi;
using framework::Utf8ToAnsi;

const char* KindName(CHangulUtil::StringGuBun kind) {
  static const char* const kNames[] = {"eNone",   "eDigits",    "eCodeLike", "eAsciiText",
                                       "eHangul", "eOtherText", "eJamo"};
  return kNames[kind];
}

const char* ClassName(CHangulUtil::CharGubun kind) {
  static const char* const kNames[] = {
      "eDigit",       "eAscii",     "eSyllable", "eSyllableWithFinal",
      "eInitialJamo", "eVowelJamo", "eOtherWide"};
  return kNames[kind];
}

std::u16string WideOf(const std::string& utf8) { return AnsiToUtf16(Utf8ToAnsi(utf8)); }
std::string Utf8Of(std::u16string_view wide) { return AnsiToUtf8(Utf16ToAnsi(wide)); }

void Find(const std::vector<std::string>& words, std::ostream& out) {
  if (words.size() != 3) throw UsageError("hangul find needs TEXT and QUERY");
  out << CHangulUtil::Find(CString(Utf8ToAnsi(words[1])), CString(Utf8ToAnsi(words[2]))) << "\n";
}

void Classify(const std::vector<std::string>& words, std::ostream& out) {
  if (words.size() != 2) throw UsageError("hangul classify needs QUERY");
  CArray<CHangulUtil::CharGubun> classes;
  int bytes = 0;
  CHangulUtil::StringGuBun kind =
      CHangulUtil::GetCharGubun(CString(Utf8ToAnsi(words[1])), classes, bytes);
  out << KindName(kind) << " (" << bytes << " bytes)\n";
  std::u16string units = WideOf(words[1]);
  for (int i = 0; i < classes.GetSize() && static_cast<size_t>(i) < units.size(); ++i) {
    out << Utf8Of(std::u16string_view(&units[static_cast<size_t>(i)], 1)) << "\t"
        << ClassName(classes[i]) << "\n";
  }
}

void Break(const std::vector<std::string>& words, std::ostream& out) {
  if (words.size() != 2) throw UsageError("hangul break needs TEXT");
  std::u16string source = WideOf(words[1]);
  std::vector<char16_t> jamo(source.size() * 3 + 3);
  CHangulUtil::BreakHan(source.c_str(), jamo.data(), static_cast<unsigned>(jamo.size()));
  out << Utf8Of(jamo.data()) << "\n";
}

void Merge(const std::vector<std::string>& words, std::ostream& out) {
  if (words.size() != 2) throw UsageError("hangul merge needs JAMO");
  std::u16string source = WideOf(words[1]);
  std::vector<char16_t> syllables(source.size() + 1);
  CHangulUtil::MergeHan(source.c_str(), syllables.data());
  out << Utf8Of(syllables.data()) << "\n";
}

int RunHangul(Arguments& args, std::ostream& out) {
  std::vector<std::string> words = args.Positionals(1, 3);
  const std::string& action = words[0];
  if (action == "find") {
    Find(words, out);
  } else if (action == "classify") {
    Classify(words, out);
  } else if (action == "break") {
    Break(words, out);
  } else if (action == "merge") {
    Merge(words, out);
  } else {
    throw UsageError("unknown hangul action " + action);
  }
  return 0;
}

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(Command,
                     (devedu::tool::Command{
                         "hangul", "find TEXT QUERY | classify QUERY | break TEXT | merge JAMO",
                         "search Korean text by initial consonants; split and join jamo",
                         devedu::tool::RunHangul}))
