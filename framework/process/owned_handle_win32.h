// A system handle closed when it goes out of scope.
#ifndef DEVEDU_FRAMEWORK_PROCESS_OWNED_HANDLE_WIN32_H_
#define DEVEDU_FRAMEWORK_PROCESS_OWNED_HANDLE_WIN32_H_

#include <utility>

#include "devedu/types.h"

namespace devedu::framework {

// Move-only owner of one handle: a move leaves the source null, so exactly one object closes a
// given handle.
class OwnedHandle {
 public:
  OwnedHandle() = default;
  explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
  ~OwnedHandle() { Close(); }
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }

  // Null and INVALID_HANDLE_VALUE both mean no handle, so neither is ever passed to CloseHandle.
  bool ok() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }
  void Close() {
    if (ok()) ::CloseHandle(handle_);
    // Reset even when nothing was closed, so a later Close or the destructor does nothing.
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_PROCESS_OWNED_HANDLE_WIN32_H_
