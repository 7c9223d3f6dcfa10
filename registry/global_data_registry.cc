// The global-data registry: one process-wide map from a name to a copy of a
// tagTQUTGD. Unguarded by design: its callers use it from one thread.
#include <string>
#include <unordered_map>

#include "devedu/registry.h"
#include "devedu/tq_ut.h"
#include "framework/base/signal_stack.h"

namespace {

using Registry = std::unordered_map<std::string, tagTQUTGD>;

// Empty at load and never destroyed: a thread may still use it while the
// process exits.
Registry& TheRegistry() {
  static Registry& registry = *new Registry;
  return registry;
}

// An emptied map gives back its buckets as well as its entries.
void ReleaseIfEmpty(Registry& registry) {
  if (registry.empty()) Registry().swap(registry);
}

void RemoveWindow(Registry& registry, HWND window) {
  for (auto it = registry.begin(); it != registry.end();) {
    it = it->second.hWnd == window ? registry.erase(it) : std::next(it);
  }
}

}  // namespace

void TQ_UT_SetGD(const char* name, const tagTQUTGD* data) {
  devedu::framework::EnsureSignalStack();
  if (name == nullptr || *name == '\0' || data == nullptr) return;
  TheRegistry()[name] = *data;
}

BOOL TQ_UT_GetGD(const char* name, tagTQUTGD* data) {
  devedu::framework::EnsureSignalStack();
  if (name == nullptr || data == nullptr) return FALSE;
  const Registry& registry = TheRegistry();
  auto it = registry.find(name);
  if (it == registry.end()) return FALSE;
  *data = it->second;
  return TRUE;
}

HWND TQ_UT_GetHwndGD(const char* name) {
  devedu::framework::EnsureSignalStack();
  if (name == nullptr) return nullptr;
  const Registry& registry = TheRegistry();
  auto it = registry.find(name);
  return it == registry.end() ? nullptr : it->second.hWnd;
}

void TQ_UT_RemoveGD(const char* name, HWND window, int removeAll) {
  devedu::framework::EnsureSignalStack();
  Registry& registry = TheRegistry();
  if (removeAll == 1) {
    registry.clear();
  } else if (name != nullptr) {
    registry.erase(name);
  } else if (window != nullptr) {
    RemoveWindow(registry, window);
  }
  ReleaseIfEmpty(registry);
}
