// Shared test fixtures: a scratch folder per test, its listing, capture of
// message boxes, and the failures a safe file replacement must survive.
#ifndef DEVEDU_FRAMEWORK_TESTING_TEST_SUPPORT_H_
#define DEVEDU_FRAMEWORK_TESTING_TEST_SUPPORT_H_

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "devedu/host.h"
#include "framework/base/fault_injection.h"

namespace devedu::testing {

// A fresh folder, removed with everything in it at the end of the scope.
class ScratchFolder {
 public:
  ScratchFolder() {
#if defined(_WIN32)
    // No mkdtemp here: random names until one is created afresh.
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      auto candidate = std::filesystem::temp_directory_path() /
                       ("devedu-test-" + std::to_string(random()) + std::to_string(random()));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) path_ = candidate.string();
    }
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "devedu-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
#endif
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

// The names in `folder`, sorted.
inline std::vector<std::string> EntriesOf(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The permission bits of `path` (0 when it cannot be read).
inline unsigned PermissionsOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

// Every step of writing a file beside the old one and renaming it over it
// that can fail: a full disk while creating, writing, flushing or renaming,
// a failed flush, a refused rename.
struct WriteStepFault {
  const char* what;
  framework::FaultPoint point;
  int error;
};
inline constexpr WriteStepFault kWriteStepFaults[] = {
    {"full disk creating the file", framework::FaultPoint::kOpen, ENOSPC},
    {"full disk writing", framework::FaultPoint::kWrite, ENOSPC},
    {"full disk flushing", framework::FaultPoint::kSync, ENOSPC},
    {"flush fails", framework::FaultPoint::kSync, EIO},
    {"full disk renaming", framework::FaultPoint::kRename, ENOSPC},
    {"rename refused", framework::FaultPoint::kRename, EXDEV},
};

// Every text of at most `max_length` bytes drawn from `bytes`.
inline std::vector<std::string> AllTexts(std::string_view bytes, size_t max_length) {
  std::vector<std::string> texts{""};
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].size() == max_length) continue;
    for (char byte : bytes) texts.push_back(texts[i] + byte);
  }
  return texts;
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
