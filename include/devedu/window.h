// The window layer: window handles and the synchronous delivery of window
// messages between the library and its host.
#ifndef DEVEDU_WINDOW_H_
#define DEVEDU_WINDOW_H_

#include <functional>

#include "devedu/export.h"
#include "devedu/types.h"

namespace devedu {

// A handle stands for a procedure that answers messages
// synchronously on the sender's thread.
using WindowProcedure = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// Registers `procedure` under a new handle; DestroyWindowHandle forgets it.
DEVEDU_API HWND CreateWindowHandle(WindowProcedure procedure);
DEVEDU_API bool DestroyWindowHandle(HWND window);

// Calls the window's procedure and returns its result; 0 for an unknown
// handle. The procedure runs outside the registry's lock, so it may send.
DEVEDU_API LRESULT SendMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace devedu

#endif  // DEVEDU_WINDOW_H_
