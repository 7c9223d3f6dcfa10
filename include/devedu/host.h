// Services the host provides to the library and may replace: where message
// boxes go and which ANSI code page 8-bit text is in.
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
// show a real box. The handler returns the button pressed (IDOK, on Windows
// the system's own, a macro: write it unqualified).
#if !defined(_WIN32)
constexpr int IDOK = 1;
#endif
using MessageBoxHandler = std::function<int(std::string_view text)>;

// Installs `handler` (an empty handler restores the default) and returns the
// previous one. Not synchronised with boxes being shown on other threads.
DEVEDU_API MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Shows `text` through the installed handler and returns its answer.
DEVEDU_API int ShowMessageBox(std::string_view text);

// Boxes with a title (the crash report's box). A host that shows titles
// installs a titled handler; while none is installed such a box goes to the
// plain handler above with its text alone. Same contract otherwise.
using TitledMessageBoxHandler = std::function<int(std::string_view title, std::string_view text)>;
DEVEDU_API TitledMessageBoxHandler SetTitledMessageBoxHandler(TitledMessageBoxHandler handler);
DEVEDU_API int ShowMessageBox(std::string_view title, std::string_view text);

// ANSI code page of all 8-bit text (default 949). Setting a code page that the
// system's converter does not know fails and keeps the current one.
DEVEDU_API bool SetAnsiCodePage(unsigned code_page);
DEVEDU_API unsigned GetAnsiCodePage();

}  // namespace devedu

#endif  // DEVEDU_HOST_H_
