// CTQCommonCrypto::ReadIniFile and TQ_UT_CC_ReadIniFile: a container file
// read into an in-memory INI document. Kept apart from the rest of the
// container so that only users of documents need the configuration
// component.
#include "devedu/config.h"
#include "devedu/securefile.h"
#include "devedu/tq_ut.h"
#include "framework/base/signal_stack.h"
#include "securefile/container_format.h"
#include "securefile/container_io.h"
#include "securefile/message.h"

BOOL CTQCommonCrypto::ReadIniFile(const char* path, CTQMemoryIni* document) {
  using namespace devedu::securefile;
  if (!document) return 0;
  path = PathOrEmpty(path);
  std::optional<LoadedFile> read = LoadFileForContainer(path, 0, 1);
  if (!read) return 0;
  int length = 0;
  if (!DecryptData(read->bytes(), static_cast<int>(read->size), &length)) {
    ShowMessage("security error [%s]", path);
    return 0;
  }
  // The document's own verdict (whether it found a key) is not the reader's.
  document->Analyze(reinterpret_cast<const char*>(read->bytes() + kHeaderSize), length);
  return 1;
}

int TQ_UT_CC_ReadIniFile(const char* path, CTQMemoryIni* document) {
  devedu::framework::EnsureSignalStack();
  return CTQCommonCrypto::ReadIniFile(path, document);
}
