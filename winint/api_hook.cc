#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devedu/exception.h"
#include "devedu/winint.h"
#include "framework/base/ascii.h"
#include "framework/linker/import_slots.h"
#include "framework/linker/library_function.h"
#include "winint/process_modules.h"

namespace {

using devedu::winint::ProcessModule;
using devedu::winint::ProcessModules;

std::string KeyOf(const char* dllName, const char* funcName) {
  return std::string(dllName) + ";" + funcName;
}

bool StartsWithIgnoringCase(std::string_view name, std::string_view prefix) {
  return name.size() >= prefix.size() &&
         devedu::framework::EqualsIgnoringAsciiCase(name.substr(0, prefix.size()), prefix);
}

// The function as the loaded library defines it. A string that reads as a
// non-zero number names an ordinal (its low 16 bits), which only Windows
// libraries have.
PROC OwnFunction(const char* dllName, const char* funcName) {
  if (const int number = std::atoi(funcName); number != 0) {
    return reinterpret_cast<PROC>(devedu::framework::LoadedLibraryFunctionByOrdinal(
        dllName, static_cast<unsigned>(number) & 0xFFFF));
  }
  return reinterpret_cast<PROC>(devedu::framework::LoadedLibraryFunction(dllName, funcName));
}

}  // namespace

CTQAPIHook::CTQAPIHook() = default;

CTQAPIHook::~CTQAPIHook() {
  std::vector<std::string> keys;
  for (const auto& record : m_mapHookedModules) keys.push_back(record.first);
  for (const std::string& key : keys) {
    const size_t separator = key.find(';');
    UnhookAPI(key.substr(0, separator).c_str(), key.substr(separator + 1).c_str());
  }
}

PROC CTQAPIHook::HookAPI(const char* dllName, const char* funcName, PROC newProc,
                         const char* moduleFilter) {
  if (!dllName || !funcName || !newProc) return nullptr;
  const PROC origProc = OwnFunction(dllName, funcName);
  if (!origProc) return nullptr;
  const std::string_view filter = moduleFilter ? moduleFilter : "";
  std::map<std::string, int> patched;
  for (const ProcessModule& module : ProcessModules()) {
    if (!StartsWithIgnoringCase(module.name, filter)) continue;
    if (Safe_HookIAT(dllName, funcName, module.handle, origProc, newProc)) patched[module.name] = 1;
  }
  if (patched.empty()) return nullptr;
  const std::string key = KeyOf(dllName, funcName);
  m_mapHookedModules[key] = std::move(patched);
  m_mapNewProcs[key] = newProc;
  return origProc;
}

BOOL CTQAPIHook::UnhookAPI(const char* dllName, const char* funcName) {
  if (!dllName || !funcName) return FALSE;
  const std::string key = KeyOf(dllName, funcName);
  const auto modules = m_mapHookedModules.find(key);
  const auto newProc = m_mapNewProcs.find(key);
  if (modules == m_mapHookedModules.end() || newProc == m_mapNewProcs.end()) return FALSE;
  const PROC origProc = OwnFunction(dllName, funcName);
  if (!origProc) return FALSE;
  int restored = 0;
  for (const ProcessModule& module : ProcessModules()) {
    if (modules->second.contains(module.name) &&
        Safe_HookIAT(dllName, funcName, module.handle, newProc->second, origProc)) {
      ++restored;
    }
  }
  if (restored == 0) return FALSE;
  m_mapHookedModules.erase(modules);
  m_mapNewProcs.erase(newProc);
  return TRUE;
}

BOOL CTQAPIHook::Safe_HookIAT(const char* dllName, const char* funcName, HINSTANCE hModule,
                              PROC procToFind, PROC procToSet) {
  BOOL hooked = FALSE;
  // One rewrite at a time in the process, whichever hook object asks.
  const devedu::framework::ImportSlotsLock lock;
  // No filter: a module that cannot be read is skipped without a word.
  const bool completed = devedu::RunGuarded(
      [&] { hooked = HookIAT(dllName, funcName, hModule, procToFind, procToSet); }, nullptr);
  return completed && hooked;
}

BOOL CTQAPIHook::HookIAT(const char* dllName, const char* funcName, HINSTANCE hModule,
                         PROC procToFind, PROC procToSet) {
  const devedu::framework::ImportRewrite rewrite{dllName, funcName,
                                                 reinterpret_cast<const void*>(procToFind),
                                                 reinterpret_cast<const void*>(procToSet)};
  return devedu::framework::RewriteImportSlots(reinterpret_cast<ULONG_PTR>(hModule), rewrite)
             ? TRUE
             : FALSE;
}
