// A host program for tests: writes one line per level 0-7 to the debug log in
// the folder given as its argument, so a test can see which levels pass the
// module log level this process read at load.
#include "devedu/tq_ut.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  TQ_UT_OpenLog(argv[1]);
  for (int level = 0; level <= 7; ++level) TQ_UT_Log(level, "probe level %d\n", level);
  TQ_UT_CloseLog();
  return 0;
}
