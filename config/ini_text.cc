/*
 * Writes a document out as INI text through its public read methods alone, so the layout follows
 * the index order of header comments, keys, key comments and values.
 */
#include "config/ini_text.h"

#include "framework/files/text_file.h"

namespace devedu::config {

std::string FormatIniText(const CTQMemoryIni& document) {
  std::string text;
  auto line = [&text](std::initializer_list<std::string_view> parts) {
    for (std::string_view part : parts) text += part;
    text += '\n';
  };
  const unsigned header_comments = document.NumHeaderComments();
  for (unsigned i = 0; i < header_comments; ++i) line({";", document.HeaderComment(i)});
  if (header_comments > 0) line({});
  for (unsigned key = 0; key < document.NumKeys(); ++key) {
    line({"[", document.KeyName(key), "]"});
    for (unsigned i = 0; i < document.NumKeyComments(key); ++i) {
      // Comments are stored without their marker, so every comment is written with ';', even one
      // read from a '#' line.
      line({";", document.KeyComment(key, i)});
    }
    for (unsigned value = 0; value < document.NumValues(key); ++value) {
      line({document.ValueName(key, value), "=", document.GetValue(key, value)});
    }
    line({});
  }
  return framework::ToTextMode(text);
}

}  // namespace devedu::config

std::string CTQMemoryIni::IniText() const { return devedu::config::FormatIniText(*this); }
