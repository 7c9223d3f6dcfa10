// The entry point on Windows: the command line arrives as UTF-16 and goes
// on as UTF-8, every argument converted alike; the commands then treat
// typed text and file names as they do everywhere.
#include <string>
#include <vector>

#include "tools/tool_main.h"
#include "tools/wide_text.h"

// The C runtime calls it (the tool links with -municode).
int wmain(int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.push_back(devedu::tool::NarrowOf(argv[i]));
  return devedu::tool::RunTool(words);
}
