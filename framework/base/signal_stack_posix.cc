#include "framework/base/signal_stack.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

namespace devedu::framework {
namespace {

// The process-wide unhandled-exception filter runs on this stack and
// resolves symbols there, which takes far more than a plain handler. The
// pages are only committed when touched.
constexpr size_t kUsableSize = size_t{1} << 20;

class SignalStack {
 public:
  SignalStack() = default;
  ~SignalStack() {
    if (!base_) return;
    stack_t current{};
    // Put back the earlier stack only if ours is still the thread's.
    if (sigaltstack(nullptr, &current) == 0 && current.ss_sp == usable()) {
      sigaltstack(&previous_, nullptr);
    }
    munmap(base_, guard_size() + kUsableSize);
  }
  SignalStack(const SignalStack&) = delete;
  SignalStack& operator=(const SignalStack&) = delete;

  bool Ensure() {
    if (base_) return true;
    // A page without access below the stack turns an overflow of the
    // handler into a fault instead of a write over other memory.
    void* base = mmap(nullptr, guard_size() + kUsableSize, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (base == MAP_FAILED) return false;
    mprotect(base, guard_size(), PROT_NONE);
    stack_t stack{};
    stack.ss_sp = static_cast<char*>(base) + guard_size();
    stack.ss_size = kUsableSize;
    if (sigaltstack(&stack, &previous_) != 0) {
      munmap(base, guard_size() + kUsableSize);
      return false;
    }
    base_ = base;
    return true;
  }

 private:
  static size_t guard_size() { return static_cast<size_t>(sysconf(_SC_PAGESIZE)); }
  void* usable() const { return static_cast<char*>(base_) + guard_size(); }

  void* base_ = nullptr;
  stack_t previous_{};
};

}  // namespace

bool EnsureSignalStack() {
  thread_local SignalStack stack;
  return stack.Ensure();
}

}  // namespace devedu::framework
