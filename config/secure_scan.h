// A scanf for a fixed list of untyped destinations in the secure
// convention: every %s, %c and %[ destination is followed in the list by
// its capacity in characters, given as a pointer-sized integer.
#ifndef DEVEDU_CONFIG_SECURE_SCAN_H_
#define DEVEDU_CONFIG_SECURE_SCAN_H_

#include <cstddef>

namespace devedu::config {

// Scans `input` by `format` (the C scanf directives: whitespace, literal
// characters, %% and conversions d i u o x X p e f g a (any case) c s [ n
// with '*', a width and the length modifiers hh h l ll L j z t I I32 I64).
// Destinations and capacities are taken from `slots` in order.
//
// Nothing is ever written past a capacity: a string or character field that
// does not fit ends the scan, leaving a string destination empty. The scan
// also ends at a null destination, when the slots run out, and at a
// conversion it does not know (wide %ls and %lc among them).
//
// Returns the number of fields assigned, or -1 when the input ends before
// the first conversion has completed.
int ScanSecure(const char* input, const char* format, void* const* slots, size_t slot_count);

}  // namespace devedu::config

#endif  // DEVEDU_CONFIG_SECURE_SCAN_H_
