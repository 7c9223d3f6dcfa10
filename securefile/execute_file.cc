// Starting an enciphered program: its plain copy is checked against the CRC
// stored in the container and then started without a shell. The check and
// the start use one open file, so what runs is exactly what was checked.
#include <strings.h>

#include <cstring>
#include <string>

#include "devedu/securefile.h"
#include "devedu/tq_ut.h"
#include "framework/base/shell_path.h"
#include "framework/files/file_attributes.h"
#include "framework/process/spawn.h"
#include "securefile/checksum.h"
#include "securefile/container_format.h"
#include "securefile/conversion.h"
#include "securefile/message.h"

namespace devedu::securefile {
namespace {

// Only the owner may read, change or run the plain copy of a program.
constexpr unsigned kPlainProgramPermissions = 0700;

bool EndsWithExe(const char* path) {
  size_t length = std::strlen(path);
  return length >= 4 && strcasecmp(path + length - 4, ".exe") == 0;
}

// The CRC-32 of the plain program stored in the container at
// `enciphered_path`, or nothing after "Abnormal files[%s]".
std::optional<std::uint32_t> StoredProgramCrc(const char* enciphered_path) {
  std::optional<LoadedFile> container = LoadFileForContainer(enciphered_path, 0, 1);
  if (!container) return std::nullopt;
  if (container->size <= kContainerOverhead ||
      !ContainerIntact(container->bytes(), container->size)) {
    ShowMessage("Abnormal files[%s]", enciphered_path);
    return std::nullopt;
  }
  return LoadLittleEndian32(container->bytes() + container->size - kTrailerSize);
}

// Writes the plain copy of the program; a name that exists by now (a
// folder, or a file made since it was looked at) is not overwritten.
bool WritePlainCopy(const char* enciphered_path, const std::string& plain_path) {
  std::optional<Conversion> plain = DecipherFile(enciphered_path, 0);
  return plain && WriteNewFile(plain_path.c_str(), plain->result, framework::CreateMode::kExclusive,
                               kPlainProgramPermissions);
}

}  // namespace
}  // namespace devedu::securefile

BOOL CTQCommonCrypto::ExecuteEncryptedFile(HWND /*window*/, const char* enciphered_path,
                                           const char* plain_path, const char* parameters) {
  using namespace devedu::securefile;
  enciphered_path = PathOrEmpty(enciphered_path);
  plain_path = PathOrEmpty(plain_path);
  std::optional<std::uint32_t> stored_crc = StoredProgramCrc(enciphered_path);
  if (!stored_crc) return 0;
  std::optional<LoadedFile> program = LoadFileForContainer(plain_path, 0, 0);
  if (!program) return 0;
  if (Crc32(0, program->bytes(), program->size) != *stored_crc) {
    ShowMessage("Abnormal execute files[%s]", plain_path);
    return 0;
  }
  std::vector<std::string> arguments{plain_path};
  for (std::string& argument : devedu::framework::SplitArguments(PathOrEmpty(parameters))) {
    arguments.push_back(std::move(argument));
  }
  if (devedu::framework::SpawnProgram(*program->file, arguments) < 0) {
    ShowMessage("system error:can't execute file[%s]", enciphered_path);
    return 0;
  }
  return 1;
}

BOOL CTQCommonCrypto::ExecuteFile(HWND window, const char* path, const char* parameters) {
  using namespace devedu::securefile;
  path = PathOrEmpty(path);
  if (!EndsWithExe(path)) {
    ShowMessage("can't execute file[%s]:not exe file", path);
    return 0;
  }
  std::string plain_path = devedu::framework::PathRemoveExtension(path) + ".com";
  bool existing_copy =
      devedu::framework::KindOfPath(plain_path) == devedu::framework::PathKind::kFile;
  // An existing copy that cannot be deleted is checked and run as it is.
  bool write_copy = !existing_copy || devedu::framework::RemoveFile(plain_path);
  if (write_copy && !WritePlainCopy(path, plain_path)) return 0;
  return ExecuteEncryptedFile(window, path, plain_path.c_str(), parameters);
}

int TQ_UT_CC_ExecuteFile(HWND window, const char* path, const char* parameters) {
  return CTQCommonCrypto::ExecuteFile(window, path, parameters);
}
