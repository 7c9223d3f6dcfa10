// CTQCommonCrypto: whole files and containers in memory, and the
// TQ_UT_CC_ReadFile / TQ_UT_CC_WriteFile exports.
#include <algorithm>
#include <climits>
#include <new>

#include "devedu/securefile.h"
#include "devedu/tq_ut.h"
#include "framework/base/signal_stack.h"
#include "securefile/cipher_key.h"
#include "securefile/container_format.h"
#include "securefile/container_io.h"
#include "securefile/message.h"

namespace devedu::securefile {
namespace {

// DecryptReadFile turns each outcome into its result. A read failure shows only the read error, a
// rejection shows the security error, and a failed allocation shows the system error.
enum class Unsealed { kReadFailed, kRejected, kNoMemory, kIntact };

// Reads the container open in `file` in one pass, block by block: each block
// of the payload is read straight into `payload`, given to the container
// check and deciphered while it is in the cache. The whole file is read
// before it is judged, so a read failure is reported as such.
Unsealed ReadAndUnseal(framework::InputFile& file, const char* path,
                       std::unique_ptr<BYTE[]>& payload) {
  size_t size = static_cast<size_t>(file.size());
  // A file shorter than the framing fits in too_short, and it is still read so that a failed read
  // is told apart from a container that is too short.
  if (size < kContainerOverhead) {
    BYTE too_short[kContainerOverhead];
    return ReadFileRange(file, path, 0, too_short, size) ? Unsealed::kRejected
                                                         : Unsealed::kReadFailed;
  }
  size_t length = size - kContainerOverhead;
  // The nothrow allocation turns a payload too large for memory into kNoMemory rather than an
  // exception; a zero-length payload still gets a valid array.
  payload.reset(new (std::nothrow) BYTE[length]);
  if (!payload) return Unsealed::kNoMemory;
  BYTE header[kHeaderSize];
  BYTE trailer[kTrailerSize];
  if (!ReadFileRange(file, path, 0, header, kHeaderSize)) return Unsealed::kReadFailed;
  // One key is taken before the loop and used for every block of this read.
  std::shared_ptr<const CipherKey> key = ContainerKey();
  ContainerCheck check(header);
  // Each block goes to the check while it is still enciphered, then is deciphered with its payload
  // offset as the keystream position. A 150000-byte payload, for example, runs as blocks at 0,
  // 65536 and 131072.
  for (size_t done = 0; done < length; done += kPassBlock) {
    BYTE* block = payload.get() + done;
    size_t block_size = std::min(kPassBlock, length - done);
    if (!ReadFileRange(file, path, kHeaderSize + done, block, block_size))
      return Unsealed::kReadFailed;
    check.AddPayload(block, block_size);
    key->ApplyWithCounter(block, block_size, done);
  }
  if (!ReadFileRange(file, path, kHeaderSize + length, trailer, kTrailerSize))
    return Unsealed::kReadFailed;
  // The verdict rests on the Adler-32 in the trailer's last four bytes; the stored CRC-32 counts
  // only as input to that sum.
  return check.Passes(trailer) ? Unsealed::kIntact : Unsealed::kRejected;
}

}  // namespace
}  // namespace devedu::securefile

using devedu::securefile::PathOrEmpty;
using devedu::securefile::ShowMessage;

CTQCommonCrypto& CTQCommonCrypto::operator=(const CTQCommonCrypto&) = default;

// Reads the file as it is, with no deciphering. One zeroed byte of room after the contents ends
// them, and the caller takes ownership of the new[] buffer.
BOOL CTQCommonCrypto::ReadFile(const char* path, BYTE** data, int* length) {
  if (!data || !length) return 0;
  *length = 0;
  auto read = devedu::securefile::LoadFileForContainer(PathOrEmpty(path), 0, 1);
  if (!read) return 0;
  *data = read->buffer.release();
  *length = static_cast<int>(read->size);
  return 1;
}

BOOL CTQCommonCrypto::WriteFile(const char* path, const BYTE* data, int length) {
  // A null buffer or a non-positive length writes an empty file.
  size_t size = data && length > 0 ? static_cast<size_t>(length) : 0;
  return devedu::securefile::ReplaceFileForContainer(PathOrEmpty(path), {{data, size}}) ? 1 : 0;
}

// Checks a whole container in memory and deciphers its payload in place, leaving the header and
// trailer bytes where they are.
BOOL CTQCommonCrypto::DecryptData(BYTE* buffer, int length, int* payload_length) {
  if (!payload_length) return 0;
  *payload_length = 0;
  // A negative length is refused before the size_t cast, where it would become huge.
  if (length < 0 || !devedu::securefile::ContainerIntact(buffer, static_cast<size_t>(length)))
    return 0;
  *payload_length = length - static_cast<int>(devedu::securefile::kContainerOverhead);
  // The payload length is the buffer length less 38, so a 48-byte buffer gives 10. CryptoData
  // deciphers because the container cipher is its own inverse.
  CryptoData(buffer + devedu::securefile::kHeaderSize, *payload_length, 0);
  return 1;
}

BOOL CTQCommonCrypto::DecryptReadFile(const char* path, BYTE** data, int* length) {
  using devedu::securefile::Unsealed;
  if (!data || !length) return 0;
  *length = 0;
  path = PathOrEmpty(path);
  std::unique_ptr<devedu::framework::InputFile> file =
      devedu::securefile::OpenFileForContainer(path);
  if (!file) return 0;
  std::unique_ptr<BYTE[]> payload;
  Unsealed result = devedu::securefile::ReadAndUnseal(*file, path, payload);
  // A failed read leaves *length at 0. From here on, a rejection or a failed allocation leaves
  // *length holding the whole file size while returning 0.
  if (result == Unsealed::kReadFailed) return 0;
  *length = static_cast<int>(file->size());
  if (result == Unsealed::kRejected) {
    ShowMessage("security error [%s]", path);
    return 0;
  }
  if (result == Unsealed::kNoMemory) {
    ShowMessage("system error:CTQCommonCrypto::DecryptReadFile():pData == NULL");
    return 0;
  }
  *data = payload.release();
  *length -= static_cast<int>(devedu::securefile::kContainerOverhead);
  return 1;
}

BOOL CTQCommonCrypto::EncryptWriteFile(const char* path, BYTE* data, int length) {
  // A container must itself be a file of less than 2 GiB.
  constexpr int kLargest = INT_MAX - static_cast<int>(devedu::securefile::kContainerOverhead);
  // Negative lengths, a null buffer with data, and lengths whose container would exceed INT_MAX
  // bytes are refused before the buffer is touched, each with the same message.
  if (length < 0 || length > kLargest || (!data && length > 0)) {
    ShowMessage("CTQCommonCrypto::EncryptWriteFile():pWrData == NULL");
    return 0;
  }
  size_t size = static_cast<size_t>(length);
  BYTE trailer[devedu::securefile::kTrailerSize];
  // The caller's buffer is enciphered in place and stays so, whatever the write does; writing that
  // buffer again turns it back into plain bytes.
  devedu::securefile::SealPayload(data, size, trailer);
  // Header, enciphered payload and trailer become the file's whole new contents, in that order.
  return devedu::securefile::ReplaceFileForContainer(PathOrEmpty(path),
                                                     {ContainerHeader, {data, size}, trailer})
             ? 1
             : 0;
}

BYTE* TQ_UT_CC_ReadFile(const char* path, DWORD* length) {
  devedu::framework::EnsureSignalStack();
  BYTE* data = nullptr;
  int size = 0;
  BOOL read = CTQCommonCrypto::DecryptReadFile(path, &data, &size);
  // The length is reported even on failure: the file size for a rejected container, 0 for one that
  // could not be read.
  if (length) *length = static_cast<DWORD>(size);
  return read ? data : nullptr;
}

int TQ_UT_CC_WriteFile(const char* path, BYTE* data, int length) {
  devedu::framework::EnsureSignalStack();
  return CTQCommonCrypto::EncryptWriteFile(path, data, length);
}
