// Shared test fixtures: a scratch folder per test and capture of message
// boxes.
#ifndef DEVEDU_FRAMEWORK_TESTING_TEST_SUPPORT_H_
#define DEVEDU_FRAMEWORK_TESTING_TEST_SUPPORT_H_

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "devedu/host.h"

namespace devedu::testing {

// A fresh folder, removed with everything in it at the end of the scope.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "devedu-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Records every message box shown while alive instead of printing it.
class MessageBoxCapture {
 public:
  MessageBoxCapture() {
    previous_ = SetMessageBoxHandler([this](std::string_view text) {
      texts_.emplace_back(text);
      return IDOK;
    });
  }
  ~MessageBoxCapture() { SetMessageBoxHandler(std::move(previous_)); }
  MessageBoxCapture(const MessageBoxCapture&) = delete;
  MessageBoxCapture& operator=(const MessageBoxCapture&) = delete;

  const std::vector<std::string>& texts() const { return texts_; }
  void clear() { texts_.clear(); }

 private:
  MessageBoxHandler previous_;
  std::vector<std::string> texts_;
};

}  // namespace devedu::testing

#endif  // DEVEDU_FRAMEWORK_TESTING_TEST_SUPPORT_H_
