// Test windows that are destroyed when the test ends.
#ifndef DEVEDU_FRAMEWORK_WINDOW_TESTING_TEST_WINDOWS_H_
#define DEVEDU_FRAMEWORK_WINDOW_TESTING_TEST_WINDOWS_H_

#include <string>
#include <vector>

#include "devedu/window.h"

namespace devedu::testing {

// Records each window it creates and destroys them all when it goes out of scope.
class TestWindows {
 public:
  ~TestWindows() {
    for (HWND window : created_) DestroyWindow(window);
  }

  // A WS_CHILD style makes `owner_or_parent` the parent, any other style makes it the owner; the
  // default rectangle is 100 x 100 at the origin.
  HWND Create(const std::string& class_name, DWORD style, HWND owner_or_parent = nullptr,
              RECT rect = RECT(0, 0, 100, 100)) {
    WindowDescription description;
    description.class_name = class_name;
    description.style = style;
    description.rect = rect;
    (style & WS_CHILD ? description.parent : description.owner) = owner_or_parent;
    return Create(description);
  }

  HWND Create(const WindowDescription& description) {
    HWND window = CreateWindow(description);
    // A failed creation returns null and is not recorded, so the destructor never destroys null.
    if (window) created_.push_back(window);
    return window;
  }

 private:
  std::vector<HWND> created_;
};

}  // namespace devedu::testing

#endif  // DEVEDU_FRAMEWORK_WINDOW_TESTING_TEST_WINDOWS_H_
