// A null text passed to "%s" prints as "(null)", as the run-time's printf
// prints it; passing it on as null would be undefined.
#ifndef DEVEDU_TEXT_PRINTF_ARGUMENT_H_
#define DEVEDU_TEXT_PRINTF_ARGUMENT_H_

namespace devedu::text {

inline const char* PrintfString(const char* text) { return text ? text : "(null)"; }

}  // namespace devedu::text

#endif  // DEVEDU_TEXT_PRINTF_ARGUMENT_H_
