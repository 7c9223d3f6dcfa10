/*
 * Checks, reads and writes library secure containers for the tool's commands. ReadContainer checks
 * the header itself before calling the library, so an empty or plain file gets a message of its
 * own. A null payload then counts as a failed check when the library's last message starts with
 * "security error", else as a failed file operation. WriteContainer bounds the size, writes
 * through the library and hands the file to LibraryFile for delivery. Both forget the library's
 * message first, so that a failure is told only by this call's message.
 */
#include "tools/container_file.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "devedu/securefile.h"
#include "devedu/tq_ut.h"
#include "tools/command.h"
#include "tools/file_io.h"
#include "tools/library_file.h"

namespace devedu::tool {

bool HasContainerHeader(std::string_view bytes) {
  // Input shorter than the header is never a container; otherwise only the first
  // ContainerHeader.size() bytes are compared.
  return bytes.size() >= ContainerHeader.size() &&
         std::equal(ContainerHeader.begin(), ContainerHeader.end(),
                    reinterpret_cast<const BYTE*>(bytes.data()));
}

std::string ReadContainer(const std::string& path) {
  LibraryFile file(path, LibraryFile::Use::kRead);
  const std::string& name = file.user_name();
  // Only the header's length is read, enough to tell an empty file from a plain one before the
  // library reads it all.
  std::string start = ReadFileStart(file.path(), ContainerHeader.size());
  if (start.empty()) throw Failure(name + ": the file is empty, not a secure container");
  if (!HasContainerHeader(start))
    throw Failure(name + ": not a secure container (it has no container header)");
  ForgetLibraryMessage();
  DWORD length = 0;
  // The unique_ptr<BYTE[]> owns the returned buffer and frees it with delete[], whichever way the
  // function leaves.
  std::unique_ptr<BYTE[]> payload(TQ_UT_CC_ReadFile(file.library_path().c_str(), &length));
  if (payload) return std::string(reinterpret_cast<const char*>(payload.get()), length);
  // rfind at position 0 is a starts-with test on the library's message.
  if (LastLibraryMessage().rfind("security error", 0) == 0)
    throw Failure(name +
                  ": the container fails its check (damaged, or enciphered with another key)");
  FailFileOperation(name);
}

void WriteContainer(const std::string& path, std::string payload, std::ostream& out) {
  LibraryFile file(path, LibraryFile::Use::kWrite);
  // The write takes an int length, so the payload plus the header plus 8 more bytes must stay
  // within INT_MAX.
  if (payload.size() > INT_MAX - ContainerHeader.size() - 8)
    throw Failure(file.user_name() + ": too large for a secure container (2 GiB at most)");
  ForgetLibraryMessage();
  if (TQ_UT_CC_WriteFile(file.library_path().c_str(), payload.data(),
                         static_cast<int>(payload.size())) != 1) {
    FailFileOperation(file.user_name());
  }
  // For "-", `out` is where the written container goes.
  file.Deliver(out);
}

}  // namespace devedu::tool
