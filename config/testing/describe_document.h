// Test helper: a document as one line of text, so that tests compare whole
// documents. Header comments are ";(text)", keys "[name]", key comments
// "#(text)" and values "(name)=(text)", in document order, separated by
// blanks; the parentheses keep blanks in names and texts visible.
#ifndef DEVEDU_CONFIG_TESTING_DESCRIBE_DOCUMENT_H_
#define DEVEDU_CONFIG_TESTING_DESCRIBE_DOCUMENT_H_

#include <string>

#include "devedu/config.h"

namespace devedu::config::testing {

inline std::string Describe(const CTQMemoryIni& doc) {
  std::string text;
  auto add = [&text](const std::string& item) {
    if (!text.empty()) text += ' ';
    text += item;
  };
  for (unsigned i = 0; i < doc.NumHeaderComments(); ++i) add(";(" + doc.HeaderComment(i) + ")");
  for (unsigned key = 0; key < doc.NumKeys(); ++key) {
    add("[" + doc.KeyName(key) + "]");
    for (unsigned i = 0; i < doc.NumKeyComments(key); ++i) add("#(" + doc.KeyComment(key, i) + ")");
    for (unsigned v = 0; v < doc.NumValues(key); ++v) {
      add("(" + doc.ValueName(key, v) + ")=(" + doc.GetValue(key, v) + ")");
    }
  }
  return text;
}

// Parses `text` into a fresh document and describes it.
inline std::string Parse(const std::string& text, bool* result = nullptr) {
  CTQMemoryIni doc;
  bool parsed = doc.Analyze(text.data(), static_cast<int>(text.size()));
  if (result != nullptr) *result = parsed;
  return Describe(doc);
}

}  // namespace devedu::config::testing

#endif  // DEVEDU_CONFIG_TESTING_DESCRIBE_DOCUMENT_H_
