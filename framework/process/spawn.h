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

// The command line that a program built with the Microsoft C run-time
// splits back into exactly `arguments`: an argument that is empty or holds
// a blank or a double quote is quoted, its quotes are escaped with a
// backslash, and backslashes are doubled where they come before a quote.
std::string QuoteCommandLine(const std::vector<std::string>& arguments);

// Starts the program open in `program` with `arguments` (the first is the
// name the program sees as its own) and this process's environment, and
// returns once it has been executed, without waiting for it to end. The
// kernel executes the open file itself. A script (a file starting with
// "#!") inherits the descriptor so that its interpreter can read it.
// Returns the new process's id, or -1 with the last error set when the
// program cannot be started (the errno of the failed exec, such as EACCES
// or ENOEXEC).
//
// The program is started through an intermediate child that exits at once
// and is collected here by its id, so the program is not a child of this
// process: it leaves no zombie behind, the system collects it when it ends,
// and it cannot be waited for (waitpid on the id fails with ECHILD). No
// other child of this process is collected and no signal handler is
// installed. Handlers the caller installed are reset to the default action
// in the program, its signal mask is the caller's.
//
// On Windows the program is started by its path with the command line
// QuoteCommandLine makes of `arguments`, while the file is held open
// without sharing it for writing or deleting, after checking that the path
// still names the open file; the last error is then the system's.
int SpawnProgram(const InputFile& program, const std::vector<std::string>& arguments);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_PROCESS_SPAWN_H_
