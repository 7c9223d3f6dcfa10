// devedu hangul: initial-consonant search, query classification and jamo
// splitting/joining. Texts on the command line and in the output are UTF-8;
// the library sees them in code page 949.
#include <string>
#include <vector>

#include "devedu/hangul.h"
#include "tools/command.h"
#include "tools/terminal_text.h"

namespace devedu::tool {
namespace {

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

// A text argument as UTF-16, refused when code page 949 cannot hold it.
std::u16string WideArgument(const std::string& utf8, const std::string& what) {
  ToLibraryText(utf8, what);
  return Utf16Of(utf8);
}

int Find(Arguments& args, std::ostream& out) {
  const std::vector<std::string> words = args.Positionals(2, 2);
  out << CHangulUtil::Find(CString(ToLibraryText(words[0], "TEXT")),
                           CString(ToLibraryText(words[1], "QUERY")))
      << "\n";
  return 0;
}

int Classify(Arguments& args, std::ostream& out) {
  const std::string query = args.Positionals(1, 1)[0];
  CArray<CHangulUtil::CharGubun> classes;
  int bytes = 0;
  CHangulUtil::StringGuBun kind =
      CHangulUtil::GetCharGubun(CString(ToLibraryText(query, "QUERY")), classes, bytes);
  out << KindName(kind) << " (" << bytes << " bytes)\n";
  std::u16string units = Utf16Of(query);
  for (int i = 0; i < classes.GetSize() && static_cast<size_t>(i) < units.size(); ++i) {
    out << Utf8Of(std::u16string_view(&units[static_cast<size_t>(i)], 1)) << "\t"
        << ClassName(classes[i]) << "\n";
  }
  return 0;
}

// A syllable without a final shows a blank in its place; the blanks at the
// end say nothing and are left out.
int Break(Arguments& args, std::ostream& out) {
  std::u16string source = WideArgument(args.Positionals(1, 1)[0], "TEXT");
  std::vector<char16_t> jamo(source.size() * 3 + 3);
  CHangulUtil::BreakHan(source.c_str(), jamo.data(), static_cast<unsigned>(jamo.size()));
  std::string text = Utf8Of(jamo.data());
  text.erase(text.find_last_not_of(' ') + 1);
  out << text << "\n";
  return 0;
}

int Merge(Arguments& args, std::ostream& out) {
  std::u16string source = WideArgument(args.Positionals(1, 1)[0], "JAMO");
  std::vector<char16_t> syllables(source.size() + 1);
  CHangulUtil::MergeHan(source.c_str(), syllables.data());
  out << Utf8Of(syllables.data()) << "\n";
  return 0;
}

constexpr Verb kHangulVerbs[] = {
    {"break", "TEXT", "each syllable as initial, vowel and final jamo (a blank for no final)",
     Break},
    {"classify", "QUERY",
     "the query's kind (StringGuBun) and byte length, then each character's class", Classify},
    {"find", "TEXT QUERY",
     "byte offset of QUERY in TEXT as code page 949 (initial consonants such as ㅅㅅㅈ match "
     "syllables), or -1",
     Find},
    {"merge", "JAMO", "initial + vowel (+ final) jamo joined into syllables", Merge},
};

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(Command, (devedu::tool::Command{
                                  "hangul", "",
                                  "search Korean text by initial consonants; split and join jamo",
                                  nullptr, devedu::tool::kHangulVerbs}))
