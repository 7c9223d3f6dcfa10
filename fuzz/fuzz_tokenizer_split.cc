// The split list and TQ_UT_splitString over arbitrary bytes: the first byte
// is the split character, the rest the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "devedu/tokenizer.h"
#include "devedu/tq_ut.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  char split = static_cast<char>(data[0]);
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  const char keys[2] = {split, '\0'};
  CTQTokenizer tokenizer;
  tokenizer.SetTokenKeyForBuilder(keys);
  tokenizer.InitTokenizer(CString(text));
  int count = tokenizer.GetTokenCnt();
  if (count < 0 || static_cast<size_t>(count) > text.size() + 1) __builtin_trap();
  for (int i = -1; i <= count; ++i) {
    tokenizer.GetToken(i);
    tokenizer.GetTokenInt(i);
  }

  std::vector<std::string> pieces;
  unsigned first = TQ_UT_splitString(pieces, text, split);
  if (TQ_UT_splitString(pieces, text, split) != 2 * first) __builtin_trap();
  return 0;
}
