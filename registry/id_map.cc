// The ID map: one process-wide map from a number to a key text, each
// operation one lookup, insertion, removal or count under the map's lock.
#include <mutex>
#include <unordered_map>

#include "devedu/tq_ut.h"
#include "framework/base/signal_stack.h"

namespace {

class IdMap {
 public:
  // Runs `operation` on the map under the lock, which is released on every
  // way out, a failed allocation included.
  template <typename Operation>
  auto Locked(Operation operation) {
    std::lock_guard lock(mutex_);
    return operation(keys_);
  }

 private:
  std::mutex mutex_;
  std::unordered_map<UINT, CString> keys_;
};

// Never destroyed: other threads may still use the map, and its lock,
// while the process exits.
IdMap& TheIdMap() {
  static IdMap& map = *new IdMap;
  return map;
}

}  // namespace

void TQ_UT_SetIDtoKey(UINT id, const char* key) {
  devedu::framework::EnsureSignalStack();
  if (key == nullptr) return;
  CString copy(key);  // made before the lock, so the lock covers the map alone
  TheIdMap().Locked([&](auto& keys) { keys[id] = std::move(copy); });
}

BOOL TQ_UT_LookupIDtoKey(UINT id, CString& key) {
  devedu::framework::EnsureSignalStack();
  return TheIdMap().Locked([&](const auto& keys) {
    auto it = keys.find(id);
    if (it == keys.end()) return FALSE;
    key = it->second;
    return TRUE;
  });
}

BOOL TQ_UT_IsIDtoKey(UINT id) {
  devedu::framework::EnsureSignalStack();
  return TheIdMap().Locked([&](const auto& keys) { return keys.count(id) ? TRUE : FALSE; });
}

int TQ_UT_GetCountIDtoKey() {
  devedu::framework::EnsureSignalStack();
  return TheIdMap().Locked([](const auto& keys) { return static_cast<int>(keys.size()); });
}

BOOL TQ_UT_RemoveID(UINT id) {
  devedu::framework::EnsureSignalStack();
  return TheIdMap().Locked([&](auto& keys) {
    if (keys.erase(id) == 0) return FALSE;
    if (keys.empty()) std::unordered_map<UINT, CString>().swap(keys);  // give back the buckets
    return TRUE;
  });
}
