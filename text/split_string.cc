// TQ_UT_splitString: a standard string cut at one character.
#include <string>
#include <vector>

#include "devedu/tq_ut.h"
#include "framework/base/signal_stack.h"

// Pieces are appended to `out` without clearing it. The return value is the total size of `out`,
// not the number of pieces added.
extern "C" unsigned int TQ_UT_splitString(std::vector<std::string>& out, const std::string& text,
                                          char separator) {
  devedu::framework::EnsureSignalStack();
  size_t piece_start = 0;
  for (size_t found; (found = text.find(separator, piece_start)) != std::string::npos;
       piece_start = found + 1) {
    out.push_back(text.substr(piece_start, found - piece_start));
  }
  // A trailing separator adds no empty piece. Text without a separator yields one piece, and empty
  // text yields none.
  if (piece_start < text.size()) out.push_back(text.substr(piece_start));
  return static_cast<unsigned int>(out.size());
}
