// Uses the installed library as a host module would: the umbrella header,
// flat TQ_UT_ exports and exported classes of several subsystems.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "devedu/devedu.h"
#include "devedu/version.h"

// `consumer crash`: a fault inside a guarded block with the crash report
// as the process-wide filter, which writes crash_log.txt into the current
// folder and ends the process. On Windows, where abort() ends the process
// without an exception for any filter to see, the fault is a write through
// a null pointer, and the report is the guard's own filter (which runs on
// the faulting stack, so the guard's frame is in the report). The library's
// own frames in that report are named from the installed debugging
// information (by the installed helper on Linux, by dbghelp on Windows).
[[noreturn]] void CrashWithReport() {
  devedu::SetUnhandledExceptionFilter(TQ_UT_ShowExceptionMessageFromUnhandledException);
#if defined(_WIN32)
  devedu::RunGuarded([] { *static_cast<volatile int*>(nullptr) = 1; },
                     TQ_UT_ShowExceptionMessageFromUnhandledException);
#else
  devedu::RunGuarded([] { std::abort(); }, nullptr);
#endif
  std::exit(5);
}

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "crash") == 0) CrashWithReport();
  char folder[260];
  TQ_UT_GetModulePath(folder);

  const char* text = "123456789";
  DWORD crc = 0xFFFFFFFF;
  TQ_UT_GetCRC32(reinterpret_cast<const BYTE*>(text), 9, &crc);
  if ((crc ^ 0xFFFFFFFF) != 0xCBF43926) return 1;

  const char ini[] = "[Order]\r\nQuantity=5\r\n";
  CTQMemoryIni document;
  document.Analyze(ini, static_cast<int>(std::strlen(ini)));
  if (document.GetValue("Order", "Quantity", "") != "5") return 2;

  CTQCalcMgr calc;
  if (!(calc.bs_call(100, 100, 0.03, 0.2, 0.5) > 0)) return 3;

  // The loaded library is the one these headers describe.
  if (std::strcmp(devedu::Version(), DEVEDU_VERSION_STRING) != 0) return 4;

  std::printf("consumer ok in %s with DEVedu %s\n", folder, devedu::Version());
  return 0;
}
