// The named registry of enciphered configuration documents. A component of
// its own: it loads through the container's INI reader.
#include <memory>
#include <string>
#include <unordered_map>

#include "devedu/config.h"
#include "devedu/tq_ut.h"
#include "framework/base/signal_stack.h"

namespace {

// File name, byte for byte, to the document loaded under it. Only
// TQ_UT_ENV_Clear destroys the documents, and the map is never destroyed:
// a thread may still use it while the process exits.
std::unordered_map<std::string, CTQMemIni*>& EnvIniMap() {
  static auto& map = *new std::unordered_map<std::string, CTQMemIni*>;
  return map;
}

}  // namespace

// A document displaced by a second load of its name is left alive and
// unowned, so that pointers handed out for it stay usable.
int TQ_UT_ENV_ReadIniFile(const char* fileName) {
  devedu::framework::EnsureSignalStack();
  if (fileName == nullptr) return 0;
  auto document = std::make_unique<CTQMemIni>();
  if (TQ_UT_CC_ReadIniFile(fileName, document.get()) != 1) return 0;
  EnvIniMap()[fileName] = document.release();
  return 1;
}

CTQMemIni* TQ_UT_ENV_GetMemIni(const char* fileName) {
  devedu::framework::EnsureSignalStack();
  if (fileName == nullptr) return nullptr;
  auto& map = EnvIniMap();
  auto it = map.find(fileName);
  return it == map.end() ? nullptr : it->second;
}

void TQ_UT_ENV_Clear() {
  devedu::framework::EnsureSignalStack();
  auto& map = EnvIniMap();
  for (auto& entry : map) delete entry.second;
  map.clear();
}
