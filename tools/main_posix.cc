// The entry point on POSIX systems: the arguments are the bytes the shell
// gave, file names among them passed on as they are.
#include "tools/tool_main.h"

int main(int argc, char** argv) {
  return devedu::tool::RunTool(std::vector<std::string>(argv + 1, argv + argc));
}
