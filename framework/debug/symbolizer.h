// Names, source files and lines of code addresses in this process, from the
// loaded modules' symbol tables and debugging information.
#ifndef DEVEDU_FRAMEWORK_DEBUG_SYMBOLIZER_H_
#define DEVEDU_FRAMEWORK_DEBUG_SYMBOLIZER_H_

#include <memory>
#include <optional>
#include <string>

#include "devedu/types.h"

namespace devedu::framework {

struct SourceLine {
  std::string file;
  int line = 0;
};

// Lookups by address; each answers nothing when the information is missing.
// Not thread-safe: one thread uses an instance at a time.
class Symbolizer {
 public:
  virtual ~Symbolizer() = default;
  // The readable (demangled) name of the function that holds `address`.
  virtual std::optional<std::string> FunctionAt(ULONG_PTR address) = 0;
  // The source file and line of the instruction at `address`.
  virtual std::optional<SourceLine> SourceLineAt(ULONG_PTR address) = 0;
  // The full file name of the module loaded over `address`.
  virtual std::optional<std::string> ModuleAt(ULONG_PTR address) = 0;
};

// The symbols of every module loaded now; null when they cannot be read.
std::unique_ptr<Symbolizer> OpenProcessSymbols();

#if !defined(_WIN32)
// The same for the modules process `pid` has loaded now, read from their
// files; module names are the full names the process mapped them by.
std::unique_ptr<Symbolizer> OpenProcessSymbols(int pid);
#endif

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_DEBUG_SYMBOLIZER_H_
