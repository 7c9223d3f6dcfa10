// DEVEDU_API marks the library's interface; everything else stays hidden.
// On Windows the library's own sources export it from devedu.dll and every
// other program imports it; elsewhere it is the default visibility of a
// library built with hidden visibility.
#ifndef DEVEDU_EXPORT_H_
#define DEVEDU_EXPORT_H_

#if defined(_WIN32)
#if defined(DEVEDU_BUILDING_LIBRARY)
#define DEVEDU_API __declspec(dllexport)
#else
#define DEVEDU_API __declspec(dllimport)
#endif
#elif defined(__GNUC__) || defined(__clang__)
#define DEVEDU_API __attribute__((visibility("default")))
#else
#define DEVEDU_API
#endif

// mingw's C++ run-time formats with its own C99 printf, which the compiler
// checks as gnu_printf; elsewhere the system's printf.
#if defined(__MINGW_PRINTF_FORMAT)
#define DEVEDU_PRINTF(format_index, first_arg) \
  __attribute__((format(__MINGW_PRINTF_FORMAT, format_index, first_arg)))
#elif defined(__GNUC__) || defined(__clang__)
#define DEVEDU_PRINTF(format_index, first_arg) \
  __attribute__((format(printf, format_index, first_arg)))
#else
#define DEVEDU_PRINTF(format_index, first_arg)
#endif

#endif  // DEVEDU_EXPORT_H_
