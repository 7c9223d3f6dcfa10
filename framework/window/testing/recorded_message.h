// A message as a window procedure was sent it, for tests that record what
// a window heard.
#ifndef DEVEDU_FRAMEWORK_WINDOW_TESTING_RECORDED_MESSAGE_H_
#define DEVEDU_FRAMEWORK_WINDOW_TESTING_RECORDED_MESSAGE_H_

#include <ostream>

#include "devedu/window.h"

namespace devedu::testing {

struct RecordedMessage {
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  friend bool operator==(const RecordedMessage&, const RecordedMessage&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const RecordedMessage& m) {
  return out << "{" << m.message << ", " << m.wparam << ", " << m.lparam << "}";
}

}  // namespace devedu::testing

#endif  // DEVEDU_FRAMEWORK_WINDOW_TESTING_RECORDED_MESSAGE_H_
