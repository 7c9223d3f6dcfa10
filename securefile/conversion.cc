/*
 * Converts a whole file between plain and container form in one buffer. EncipherFile writes the
 * header and trailer into room reserved around the loaded bytes. DecipherFile checks a container
 * and points past its header. Each returns a Conversion that holds the loaded file and a span into
 * its buffer, which WriteConversion writes to the target.
 */
#include "securefile/conversion.h"

#include <climits>
#include <cstring>

#include "devedu/securefile.h"
#include "securefile/container_format.h"
#include "securefile/message.h"

namespace devedu::securefile {

std::optional<Conversion> EncipherFile(const char* source, int quiet) {
  // The room reserved before and after the bytes is where the header and trailer copies below
  // write, at plain - kHeaderSize and plain + length.
  std::optional<LoadedFile> read = LoadFileForContainer(source, kHeaderSize, kTrailerSize);
  if (!read) return std::nullopt;
  BYTE* plain = read->bytes();
  size_t length = read->size;
  // Only a file longer than the header counts as a container already, so a file holding exactly
  // ContainerHeader is enciphered like plain text.
  if (length > kHeaderSize && std::memcmp(plain, ContainerHeader.data(), kHeaderSize) == 0) {
    if (!quiet) ShowMessage("Already encrypted [%s]", source);
    return std::nullopt;
  }
  // Keeps the container size, length plus kContainerOverhead, within int range.
  if (length > INT_MAX - kContainerOverhead) {
    ShowMessage("CTQCommonCrypto::EncryptWriteFile():pWrData == NULL");
    return std::nullopt;
  }
  BYTE trailer[kTrailerSize];
  SealPayload(plain, length, trailer);
  std::memcpy(plain - kHeaderSize, ContainerHeader.data(), kHeaderSize);
  std::memcpy(plain + length, trailer, kTrailerSize);
  // result points into the buffer that the moved LoadedFile owns, so it is usable only while the
  // Conversion lives.
  return Conversion{std::move(*read), {plain - kHeaderSize, length + kContainerOverhead}};
}

std::optional<Conversion> DecipherFile(const char* source, int quiet) {
  std::optional<LoadedFile> read = LoadFileForContainer(source, 0, 1);
  if (!read) return std::nullopt;
  int length = 0;
  // A file of at most kContainerOverhead bytes has no payload and fails before DecryptData runs.
  if (read->size <= kContainerOverhead ||
      !CTQCommonCrypto::DecryptData(read->bytes(), static_cast<int>(read->size), &length)) {
    if (!quiet) ShowMessage("security error [%s]", source);
    return std::nullopt;
  }
  BYTE* payload = read->bytes() + kHeaderSize;
  return Conversion{std::move(*read), {payload, static_cast<size_t>(length)}};
}

bool WriteNewFile(const char* path, std::span<const BYTE> bytes, framework::CreateMode how,
                  unsigned permissions) {
  if (how == framework::CreateMode::kTruncate) {
    return ReplaceFileForContainer(path, {bytes}, permissions);
  }
  std::unique_ptr<framework::OutputFile> file = CreateFileForContainer(path, how, permissions);
  return file && WriteAndClose(*file, path, {bytes});
}

}  // namespace devedu::securefile

using devedu::securefile::PathOrEmpty;

namespace {

// Writes nothing when the conversion failed.
BOOL WriteConversion(const std::optional<devedu::securefile::Conversion>& conversion,
                     const char* target) {
  return conversion && devedu::securefile::ReplaceFileForContainer(PathOrEmpty(target),
                                                                   {conversion->result})
             ? 1
             : 0;
}

}  // namespace

BOOL CTQCommonCrypto::EncryptFileTo(const char* source, const char* target, int quiet) {
  return WriteConversion(devedu::securefile::EncipherFile(PathOrEmpty(source), quiet), target);
}

BOOL CTQCommonCrypto::DecryptFileTo(const char* source, const char* target, int quiet) {
  return WriteConversion(devedu::securefile::DecipherFile(PathOrEmpty(source), quiet), target);
}
