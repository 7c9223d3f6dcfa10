#include "framework/debug/stack_capture.h"

#define UNW_LOCAL_ONLY
#include <libunwind.h>

namespace devedu::framework {

int CaptureStack(void* machine, ULONG_PTR* frames, int capacity) {
  unw_cursor_t cursor;
  // The context is that of a signal frame: the first program counter is the
  // faulting instruction itself, not a return address.
  if (capacity <= 0 ||
      unw_init_local2(&cursor, static_cast<unw_context_t*>(machine), UNW_INIT_SIGNAL_FRAME) < 0) {
    return 0;
  }
  int count = 0;
  do {
    unw_word_t pc = 0;
    if (unw_get_reg(&cursor, UNW_REG_IP, &pc) < 0 || pc == 0) break;
    frames[count++] = static_cast<ULONG_PTR>(pc);
  } while (count < capacity && unw_step(&cursor) > 0);
  return count;
}

void PrepareStackCapture() {
  unw_context_t context;
  unw_cursor_t cursor;
  if (unw_getcontext(&context) == 0 && unw_init_local(&cursor, &context) == 0) unw_step(&cursor);
}

}  // namespace devedu::framework
