// Opens a stretch of declarations in which the library's functions keep
// their plain names on Windows. <windows.h> turns SendMessage, GetClassName
// and the other functions that come in an ANSI and a wide form into
// SendMessageA or SendMessageW by macro, chosen by UNICODE when it was first
// included; the library's functions of those names would then be declared,
// exported and called under whichever name the client happened to get.
// Between this header and devedu/plain_names_end.h the macros are set
// aside, so each function is declared under its plain name; the header that
// declares it adds inline A and W forms that forward to it, so a call
// written while the macro is in force still reaches it.
//
// No include guard: every stretch includes both headers once. Elsewhere
// than on Windows nothing here has a macro to set aside.
#if defined(_WIN32)
#pragma push_macro("CreateWindow")
#pragma push_macro("DefWindowProc")
#pragma push_macro("DispatchMessage")
#pragma push_macro("GetClassName")
#pragma push_macro("GetMessage")
#pragma push_macro("GetMonitorInfo")
#pragma push_macro("GetWindowLong")
#pragma push_macro("PeekMessage")
#pragma push_macro("PostMessage")
#pragma push_macro("SendMessage")
#pragma push_macro("SetWindowLong")
#undef CreateWindow
#undef DefWindowProc
#undef DispatchMessage
#undef GetClassName
#undef GetMessage
#undef GetMonitorInfo
#undef GetWindowLong
#undef PeekMessage
#undef PostMessage
#undef SendMessage
#undef SetWindowLong
#endif
