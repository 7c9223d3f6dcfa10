// Script debug output: text the host's script engine prints, delivered to a
// debug window by a synchronous send, either as a copy-data record or as a
// private message carrying the address of the text.
#include <mutex>

#include "devedu/tq_ut.h"
#include "devedu/window.h"
#include "framework/base/signal_stack.h"

namespace {

constexpr int kCopyDataMode = 1;

struct ScriptDebugWindow {
  HWND window = nullptr;
  int mode = 0;
  UINT message = 0;
};

// The three values change together; a print on another thread sees either
// the old or the new set, never a mix. The lock is not held while sending.
struct ScriptOutput {
  std::mutex mutex;
  ScriptDebugWindow target;
};

ScriptOutput& Output() {
  static ScriptOutput* output = new ScriptOutput;
  return *output;
}

ScriptDebugWindow Target() {
  ScriptOutput& output = Output();
  std::lock_guard lock(output.mutex);
  return output.target;
}

void Deliver(CString text) {
  const ScriptDebugWindow target = Target();
  if (target.window == nullptr || target.message == 0) return;
  if (target.mode == kCopyDataMode) {
    COPYDATASTRUCT record{target.message, static_cast<DWORD>(text.GetLength()), text.GetBuffer()};
    devedu::SendMessage(target.window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
  } else {
    devedu::SendMessage(target.window, target.message, 0, reinterpret_cast<LPARAM>(&text));
  }
}

}  // namespace

void TQ_UT_SetScriptDebugWndInfo(HWND window, int mode, UINT message) {
  devedu::framework::EnsureSignalStack();
  ScriptOutput& output = Output();
  std::lock_guard lock(output.mutex);
  output.target = {window, mode, message};
}

void TQ_UT_PRINT(const char* text) {
  devedu::framework::EnsureSignalStack();
  if (text != nullptr) Deliver(CString(text));
}

void TQ_UT_PRINTLN(const char* text) {
  devedu::framework::EnsureSignalStack();
  if (text != nullptr) Deliver(CString(text) + "\n");
}
