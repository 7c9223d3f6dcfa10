// devedu-crash-frames PID FRAME...: the frame lines of a crash report for
// the program counters FRAME (hexadecimal, innermost first) of process PID,
// named from the files of the modules PID has loaded. A process that dies
// by a fault runs this helper from its signal handler, where it cannot read
// debugging information itself. Exits 1 when PID's modules cannot be read.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "devedu/exception.h"
#include "foundation/exception_trace.h"
#include "framework/debug/machine_type.h"
#include "framework/debug/symbolizer.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  CONTEXT context{};
  for (int i = 2; i < argc && context.FrameCount < kContextFrameCapacity; ++i) {
    context.Frames[context.FrameCount++] = std::strtoull(argv[i], nullptr, 16);
  }
  std::unique_ptr<devedu::framework::Symbolizer> symbols =
      devedu::framework::OpenProcessSymbols(std::atoi(argv[1]));
  if (!symbols) return 1;
  EXCEPTION_RECORD record{};
  EXCEPTION_POINTERS pointers{&record, &context};
  devedu::foundation::CExceptionTrace trace(devedu::framework::RunningMachineType());
  std::string lines =
      devedu::foundation::CExceptionTrace::FrameLines(trace.Walk(&pointers, *symbols));
  bool written = std::fwrite(lines.data(), 1, lines.size(), stdout) == lines.size();
  return std::fclose(stdout) == 0 && written ? 0 : 1;
}
