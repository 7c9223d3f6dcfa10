// Closes a stretch opened by devedu/plain_names_begin.h: the system's
// macros for the ANSI and wide forms are back in force.
//
// No include guard: every stretch includes both headers once.
#if defined(_WIN32)
#pragma pop_macro("CreateWindow")
#pragma pop_macro("DefWindowProc")
#pragma pop_macro("DispatchMessage")
#pragma pop_macro("GetClassName")
#pragma pop_macro("GetMessage")
#pragma pop_macro("GetMonitorInfo")
#pragma pop_macro("GetWindowLong")
#pragma pop_macro("PeekMessage")
#pragma pop_macro("PostMessage")
#pragma pop_macro("SendMessage")
#pragma pop_macro("SetWindowLong")
#endif
