// Starting a program without a shell: arguments are split by a fixed rule
// and never interpreted, and the program is the open file that was checked,
// not whatever its name points to by the time it starts.
#ifndef DEVEDU_FRAMEWORK_PROCESS_SPAWN_H_
#define DEVEDU_FRAMEWORK_PROCESS_SPAWN_H_

#include <string>
#include <string_view>
#include <vector>

#include "framework/files/binary_file.h"

namespace devedu::framework {

// Splits a parameter text into arguments: blanks (space and tab) separate
// them, a run inside double quotes keeps its blanks, and the quotes
// themselves are dropped ("" gives an empty argument). No other character
// means anything.
std::vector<std::string> SplitArguments(std::string_view text);

// Starts the program open in `program` with `arguments` (the first is the
// name the program sees as its own) and this process's environment, and
// returns at once without waiting for it. The kernel executes the open file
// itself. A script (a file starting with "#!") inherits the descriptor so
// that its interpreter can read it. Returns the new process's id, or -1
// with the last error set when the program cannot be started. The caller
// (or the host) collects the process when it ends.
int SpawnProgram(const InputFile& program, const std::vector<std::string>& arguments);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_PROCESS_SPAWN_H_
