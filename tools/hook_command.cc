// devedu hook demo: the tool's own calls of the C library's getenv sent to
// a replacement by the library's API hook, and back, with the way the
// dynamic linker binds the tool's imports.
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>

#include "devedu/winint.h"
#include "tools/command.h"
#include "tools/system.h"

namespace devedu::tool {
namespace {

constexpr char kFunction[] = "getenv";
constexpr char kVariable[] = "DEVEDU_HOOK_DEMO";

using Getenv = char* (*)(const char*);
Getenv own_getenv = nullptr;

char* ReplacementGetenv(const char* name) {
  static char answer[] = "answered by the replacement";
  return std::strcmp(name, kVariable) == 0 ? answer : own_getenv(name);
}

// Through the tool's own import slot of getenv.
std::string Lookup() {
  const char* value = std::getenv(kVariable);
  return value ? "\"" + std::string(value) + "\"" : "(not set)";
}

std::string Describe(const ImportBinding& binding) {
  std::string text = binding.now ? "now (every import bound at load)"
                                 : "lazy (each import bound on its first call)";
  if (binding.full_relro) return text + ", full RELRO (every import slot read-only)";
  if (binding.relro) return text + ", partial RELRO (data slots read-only, PLT slots writable)";
  return text + ", no RELRO (import slots writable)";
}

int RunDemo(Arguments& args, std::ostream& out) {
  args.Positionals(0, 0);
  ImportBinding binding{};
  if (!GetImportBinding(nullptr, &binding)) throw Failure("cannot read the tool's own headers");
  out << "binding: " << Describe(binding) << "\n";
  out << "before:   getenv(\"" << kVariable << "\") = " << Lookup() << "\n";

  CTQAPIHook hook;
  // Through the generic function type void (*)(), as PROC is declared
  // differently on each platform.
  using AnyFunction = void (*)();
  own_getenv = reinterpret_cast<Getenv>(reinterpret_cast<AnyFunction>(hook.HookAPI(
      CLibraryModule(), kFunction,
      reinterpret_cast<PROC>(reinterpret_cast<AnyFunction>(&ReplacementGetenv)), ToolModule())));
  if (!own_getenv)
    throw Failure(std::string("getenv of ") + CLibraryModule() +
                  " could not be hooked in the tool");
  out << "hooked:   getenv(\"" << kVariable << "\") = " << Lookup() << "\n";

  if (!hook.UnhookAPI(CLibraryModule(), kFunction)) throw Failure("getenv could not be restored");
  out << "restored: getenv(\"" << kVariable << "\") = " << Lookup() << "\n";
  return 0;
}

constexpr Verb kHookVerbs[] = {
    {"demo", "",
     "the tool's own getenv calls redirected to a replacement and back, and how the tool's "
     "imports are bound",
     RunDemo},
};

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(Command,
                     (devedu::tool::Command{
                         "hook", "", "calls of a C library function redirected by the API hook",
                         nullptr, devedu::tool::kHookVerbs}))
