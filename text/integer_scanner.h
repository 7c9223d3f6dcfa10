// Reads the integers of texts such as "10, -20, 30" one after another, as
// the colour and geometry conversions take them.
#ifndef DEVEDU_TEXT_INTEGER_SCANNER_H_
#define DEVEDU_TEXT_INTEGER_SCANNER_H_

#include "devedu/types.h"

namespace devedu::text {

class IntegerScanner {
 public:
  // A null text reads as empty.
  explicit IntegerScanner(const char* text) : pos_(text ? text : "") {}

  // Skips every character that is neither '-' nor a digit, takes an optional
  // '-' and the digits after it, and stays after them. 0 when no number is
  // left. Digits beyond 32 bits wrap around.
  int Next();

 private:
  const char* pos_;
};

// A colour channel from a number: 255 or more becomes 255, anything smaller
// (negative too) keeps its low byte.
BYTE ClampChannel(int value);

}  // namespace devedu::text

#endif  // DEVEDU_TEXT_INTEGER_SCANNER_H_
