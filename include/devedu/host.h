// Services the host provides to the library and may replace: where message
// boxes go, which ANSI code page 8-bit text is in, and the synchronous
// message delivery of the window layer.
#ifndef DEVEDU_HOST_H_
#define DEVEDU_HOST_H_

#include <functional>
#include <string_view>

#include "devedu/export.h"
#include "devedu/types.h"

namespace devedu {

// Message boxes. The library shows failures of some operations in a modal box
// with an OK button. The default handler writes the text and a line feed to
// standard error and answers OK at once; a host installs its own handler to
// show a real box. The handler returns the button pressed (IDOK).
constexpr int IDOK = 1;
using MessageBoxHandler = std::function<int(std::string_view text)>;

// Installs `handler` (an empty handler restores the default) and returns the
// previous one. Not synchronised with boxes being shown on other threads.
DEVEDU_API MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Shows `text` through the installed handler and returns its answer.
DEVEDU_API int ShowMessageBox(std::string_view text);

// ANSI code page of all 8-bit text (default 949). Setting a code page that the
// system's converter does not know fails and keeps the current one.
DEVEDU_API bool SetAnsiCodePage(unsigned code_page);
DEVEDU_API unsigned GetAnsiCodePage();

// Window layer: a handle stands for a procedure that answers messages
// synchronously on the sender's thread.
using WindowProcedure = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// Registers `procedure` under a new handle; DestroyWindowHandle forgets it.
DEVEDU_API HWND CreateWindowHandle(WindowProcedure procedure);
DEVEDU_API bool DestroyWindowHandle(HWND window);

// Calls the window's procedure and returns its result; 0 for an unknown
// handle. The procedure runs outside the registry's lock, so it may send.
DEVEDU_API LRESULT SendMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace devedu

#endif  // DEVEDU_HOST_H_
