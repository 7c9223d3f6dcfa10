// Text and value utilities: Hangul search, the tokenizer, the packet builder,
// and the string, colour and geometry conversions with the run-time
// wrappers.
#ifndef DEVEDU_TEXT_H_
#define DEVEDU_TEXT_H_

#include "devedu/hangul.h"
#include "devedu/packet.h"
#include "devedu/text_conversions.h"
#include "devedu/tokenizer.h"

#endif  // DEVEDU_TEXT_H_
