// Whether the tests run under the thread sanitizer, which makes threaded
// and forking tests many times slower: such tests run fewer rounds there,
// enough for the sanitizer to see every access they make.
#ifndef DEVEDU_FRAMEWORK_TESTING_SANITIZERS_H_
#define DEVEDU_FRAMEWORK_TESTING_SANITIZERS_H_

namespace devedu::testing {

#if defined(__SANITIZE_THREAD__)
inline constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr bool kThreadSanitizer = true;
#else
inline constexpr bool kThreadSanitizer = false;
#endif
#else
inline constexpr bool kThreadSanitizer = false;
#endif

// `rounds`, or a tenth of them (at least 1) under the thread sanitizer.
inline constexpr int RoundsForSanitizer(int rounds) {
  return kThreadSanitizer ? (rounds >= 10 ? rounds / 10 : 1) : rounds;
}

}  // namespace devedu::testing

#endif  // DEVEDU_FRAMEWORK_TESTING_SANITIZERS_H_
