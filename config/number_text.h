// How typed values are stored as text and read back: integers with "%d",
// floating-point numbers with "%f" (six digits after the point), read with
// the number forms of the client platform's run-time, whatever the C
// library here accepts beyond them.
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

// atoi: blanks, an optional sign and decimal digits, up to the first other
// byte; 0 without digits. A number beyond the int range reads as INT_MAX or
// INT_MIN rather than wrapping.
int IntegerFromText(const char* text);

// atof: blanks, an optional sign, digits with an optional decimal point and
// an exponent opened by e, E, d or D; 0 without digits. Only decimal
// numbers: no hexadecimal form, no "inf" or "nan".
double FloatFromText(const char* text);

}  // namespace devedu::config

#endif  // DEVEDU_CONFIG_NUMBER_TEXT_H_
