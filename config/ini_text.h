// The text layout a document is written in: header comments as ";text",
// an empty line after them if there are any, then each key as "[name]",
// its comments as ";text", its values as "name=text" and an empty line.
// Every line end is CR LF, and so is any LF inside the texts, as the
// platform's text-mode files write it.
#ifndef DEVEDU_CONFIG_INI_TEXT_H_
#define DEVEDU_CONFIG_INI_TEXT_H_

#include <string>

#include "devedu/config.h"

namespace devedu::config {

std::string FormatIniText(const CTQMemoryIni& document);

}  // namespace devedu::config

#endif  // DEVEDU_CONFIG_INI_TEXT_H_
