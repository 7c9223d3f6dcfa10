// Uses the installed library as a host module would: the umbrella header,
// a flat TQ_UT_ export and an exported class.
#include <cstdio>
#include <string>

#include "devedu/devedu.h"

int main() {
  char folder[260];
  TQ_UT_GetModulePath(folder);
  CString text("  devedu  ");
  text.Trim();
  if (text != "devedu" || std::string(folder).empty()) return 1;
  std::printf("consumer ok: %s in %s\n", text.GetString(), folder);
  return 0;
}
