#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "devedu/window.h"

namespace devedu {
namespace {

struct Registry {
  std::mutex mutex;
  std::uintptr_t next_handle = 0x10010;
  std::unordered_map<HWND, WindowProcedure> procedures;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

}  // namespace

HWND CreateWindowHandle(WindowProcedure procedure) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  HWND window = reinterpret_cast<HWND>(registry.next_handle);
  registry.next_handle += 0x10;  // handles stay distinct and never null
  registry.procedures.emplace(window, std::move(procedure));
  return window;
}

bool DestroyWindowHandle(HWND window) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  return registry.procedures.erase(window) > 0;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  WindowProcedure procedure;
  {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.procedures.find(window);
    if (it == registry.procedures.end()) return 0;
    procedure = it->second;
  }
  return procedure ? procedure(window, message, wparam, lparam) : 0;
}

}  // namespace devedu
