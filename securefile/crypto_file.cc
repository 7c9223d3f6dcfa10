// CTQCommonCrypto::CryptoFile and its exports: converting a file in place.
//
// The converted bytes go to a new temporary file in the same folder (named
// from "ZRCC", created exclusively), which takes the original's permissions,
// is flushed to the disk and then renamed over the original in one atomic
// step. At every moment the file's name holds either the old or the new
// contents; on any failure the original is untouched and the temporary file
// is removed.
#include <string>

#include "devedu/securefile.h"
#include "devedu/tq_ut.h"
#include "framework/base/shell_path.h"
#include "framework/files/file_attributes.h"
#include "framework/files/temp_file.h"
#include "securefile/conversion.h"
#include "securefile/message.h"

namespace devedu::securefile {
namespace {

// Removes the temporary file unless it has taken the original's place.
class TempFileCleanup {
 public:
  explicit TempFileCleanup(std::string name) : name_(std::move(name)) {}
  ~TempFileCleanup() {
    if (!name_.empty()) framework::RemoveFile(name_);
  }
  TempFileCleanup(const TempFileCleanup&) = delete;
  TempFileCleanup& operator=(const TempFileCleanup&) = delete;
  void Keep() { name_.clear(); }

 private:
  std::string name_;
};

}  // namespace
}  // namespace devedu::securefile

BOOL CTQCommonCrypto::CryptoFile(const char* path, int direction, int quiet) {
  using namespace devedu::securefile;
  path = PathOrEmpty(path);
  std::string temp_name;
  std::unique_ptr<devedu::framework::OutputFile> temp = devedu::framework::CreateTempFile(
      devedu::framework::PathRemoveFileSpec(path), "ZRCC", &temp_name);
  if (!temp) {
    ShowMessage("CTQCommonCrypto::CryptoFile():GetTempFileName() error[%s]", path);
    return 0;
  }
  TempFileCleanup cleanup(temp_name);
  std::optional<Conversion> conversion =
      direction == 1 ? EncipherFile(path, quiet) : DecipherFile(path, quiet);
  if (!conversion) return 0;
  temp->TakeAttributesOf(*conversion->source.file);
  if (!WriteAndClose(*temp, temp_name.c_str(), {conversion->result}, /*sync=*/true)) return 0;
  if (!devedu::framework::ReplaceFile(temp_name, path)) {
    ShowMessage("CTQCommonCrypto::CryptoFile():MoveFile() error[%s:%s]", temp_name.c_str(), path);
    return 0;
  }
  cleanup.Keep();
  return 1;
}

int TQ_UT_CC_EncryptFile(const char* path, int quiet) {
  return CTQCommonCrypto::CryptoFile(path, 1, quiet);
}

int TQ_UT_CC_DecryptFile(const char* path, int quiet) {
  return CTQCommonCrypto::CryptoFile(path, 0, quiet);
}
