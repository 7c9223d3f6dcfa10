// The commands that draw or show windows, in a build of the library without
// its window and drawing layers: each is named, so that it does not read
// as an unknown command, and refuses with exit 2.
#include <iostream>

#include "tools/command.h"

namespace devedu::tool {
namespace {

constexpr char kSummary[] = "not available in this build (it has no windows or drawing)";

int Refuse(const char* name) {
  std::cerr << "devedu: " << name << ": not available in this build (it has no windows or "
            << "drawing)\n";
  return 2;
}

int RefuseMonitors(Arguments&, std::ostream&) { return Refuse("monitors"); }
int RefuseNinePatch(Arguments&, std::ostream&) { return Refuse("ninepatch"); }
int RefuseSkin(Arguments&, std::ostream&) { return Refuse("skin"); }

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(Command, (devedu::tool::Command{"monitors", "", devedu::tool::kSummary,
                                                     devedu::tool::RefuseMonitors}))
DEVEDU_TOOL_REGISTER(Command, (devedu::tool::Command{"ninepatch", "", devedu::tool::kSummary,
                                                     devedu::tool::RefuseNinePatch}))
DEVEDU_TOOL_REGISTER(Command, (devedu::tool::Command{"skin", "", devedu::tool::kSummary,
                                                     devedu::tool::RefuseSkin}))
