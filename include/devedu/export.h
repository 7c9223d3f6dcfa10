// DEVEDU_API marks the library's interface; everything else stays hidden.
#ifndef DEVEDU_EXPORT_H_
#define DEVEDU_EXPORT_H_

#if defined(__GNUC__) || defined(__clang__)
#define DEVEDU_API __attribute__((visibility("default")))
#define DEVEDU_PRINTF(format_index, first_arg) \
  __attribute__((format(printf, format_index, first_arg)))
#else
#define DEVEDU_API
#define DEVEDU_PRINTF(format_index, first_arg)
#endif

#endif  // DEVEDU_EXPORT_H_
