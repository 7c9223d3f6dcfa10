// How typed values are stored as text: integers with "%d", floating-point
// numbers with "%f" (six digits after the point).
#ifndef DEVEDU_CONFIG_NUMBER_TEXT_H_
#define DEVEDU_CONFIG_NUMBER_TEXT_H_

#include <cstdio>
#include <string>

namespace devedu::config {

inline std::string IntegerText(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return text;
}

// The largest double takes 316 characters in this form.
inline std::string FloatText(double value) {
  char text[400];
  std::snprintf(text, sizeof text, "%f", value);
  return text;
}

}  // namespace devedu::config

#endif  // DEVEDU_CONFIG_NUMBER_TEXT_H_
