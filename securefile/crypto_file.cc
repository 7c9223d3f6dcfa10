// CTQCommonCrypto::CryptoFile and its exports: converting a file in place.
//
// The converted bytes go through a FileReplacement: a new temporary file in
// the folder of the file (named from "ZRCC", created exclusively, links at
// the path followed), which takes the original's permissions, is flushed to
// the disk and then renamed over the original in one atomic step. At every
// moment the file's name holds either the old or the new contents; on any
// failure the original is untouched and the temporary file is removed.
#include <memory>
#include <optional>

#include "devedu/securefile.h"
#include "devedu/tq_ut.h"
#include "framework/base/last_error.h"
#include "framework/base/signal_stack.h"
#include "framework/files/file_replacement.h"
#include "securefile/conversion.h"
#include "securefile/message.h"

BOOL CTQCommonCrypto::CryptoFile(const char* path, int direction, int quiet) {
  using namespace devedu::securefile;
  path = PathOrEmpty(path);
  std::unique_ptr<devedu::framework::FileReplacement> replacement =
      devedu::framework::FileReplacement::Begin(path, "ZRCC");
  if (!replacement) {
    // A folder is no file to convert: reading it reports the open error.
    if (devedu::framework::GetLastError() == devedu::framework::kErrorIsDirectory) {
      [[maybe_unused]] std::optional<Conversion> none =
          direction == 1 ? EncipherFile(path, quiet) : DecipherFile(path, quiet);
      return 0;
    }
    ShowMessage("CTQCommonCrypto::CryptoFile():GetTempFileName() error[%s]", path);
    return 0;
  }
  // The new file takes only this name: the file's other names would keep
  // the old bytes, after enciphering the plain text.
  if (replacement->links() > 1) {
    ShowMessage("CTQCommonCrypto::CryptoFile():file has other hard links[%s]", path);
    return 0;
  }
  std::optional<Conversion> conversion =
      direction == 1 ? EncipherFile(path, quiet) : DecipherFile(path, quiet);
  if (!conversion) return 0;
  const char* temp_name = replacement->temp_name().c_str();
  if (!WriteAndFinish(*replacement, temp_name, {conversion->result})) return 0;
  if (!replacement->Commit()) {
    ShowMessage("CTQCommonCrypto::CryptoFile():MoveFile() error[%s:%s]", temp_name, path);
    return 0;
  }
  return 1;
}

int TQ_UT_CC_EncryptFile(const char* path, int quiet) {
  devedu::framework::EnsureSignalStack();
  return CTQCommonCrypto::CryptoFile(path, 1, quiet);
}

int TQ_UT_CC_DecryptFile(const char* path, int quiet) {
  devedu::framework::EnsureSignalStack();
  return CTQCommonCrypto::CryptoFile(path, 0, quiet);
}
