// The tool's work once the platform's entry point (main_posix.cc,
// main_win32.cc) has its command line as UTF-8 words.
#ifndef DEVEDU_TOOLS_TOOL_MAIN_H_
#define DEVEDU_TOOLS_TOOL_MAIN_H_

#include <string>
#include <vector>

namespace devedu::tool {

// Runs the command `words` name (the words after the program's name) and
// gives the exit code.
int RunTool(const std::vector<std::string>& words);

}  // namespace devedu::tool

#endif  // DEVEDU_TOOLS_TOOL_MAIN_H_
