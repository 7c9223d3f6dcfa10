// Converting a whole file between plain and container form in memory, for
// the operations that write the result under another name.
#ifndef DEVEDU_SECUREFILE_CONVERSION_H_
#define DEVEDU_SECUREFILE_CONVERSION_H_

#include <optional>
#include <span>

#include "securefile/container_io.h"

namespace devedu::securefile {

// A converted file: the source, still open, whose buffer now holds the
// result.
struct Conversion {
  LoadedFile source;
  std::span<const BYTE> result;
};

// The plain file `source` as a container. Nothing when it cannot be read,
// is empty, or already starts with ContainerHeader and is longer than it
// ("Already encrypted [%s]" unless `quiet`).
std::optional<Conversion> EncipherFile(const char* source, int quiet);

// The plain payload of the container file `source`, which must hold at
// least one payload byte. Nothing when it cannot be read or fails the
// container check ("security error [%s]" unless `quiet`).
std::optional<Conversion> DecipherFile(const char* source, int quiet);

// Writes `bytes` to `path` with the messages of WriteFile: kExclusive
// creates a new file (and fails when the name exists); kTruncate replaces
// the file's contents through ReplaceFileForContainer, so a failure leaves
// the old file as it was. A new file gets `permissions` less the umask.
bool WriteNewFile(const char* path, std::span<const BYTE> bytes, framework::CreateMode how,
                  unsigned permissions = 0666);

}  // namespace devedu::securefile

#endif  // DEVEDU_SECUREFILE_CONVERSION_H_
