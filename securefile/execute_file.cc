// Starting an enciphered program: its plain copy is written afresh from the
// container, opened once, compared byte for byte with the deciphered program
// and then started without a shell from that same open file, so what runs
// is exactly what was compared, whoever else can write to the folder.
#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "devedu/securefile.h"
#include "devedu/tq_ut.h"
#include "framework/base/last_error.h"
#include "framework/base/shell_path.h"
#include "framework/base/signal_stack.h"
#include "framework/files/change_rights.h"
#include "framework/files/file_attributes.h"
#include "framework/files/temp_file.h"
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

// The program in the container at `enciphered_path`, deciphered, or nothing
// after "Abnormal files[%s]" (or the read messages).
std::optional<Conversion> DecipherProgram(const char* enciphered_path) {
  std::optional<LoadedFile> container = LoadFileForContainer(enciphered_path, 0, 1);
  if (!container) return std::nullopt;
  int length = 0;
  if (container->size <= kContainerOverhead ||
      !CTQCommonCrypto::DecryptData(container->bytes(), static_cast<int>(container->size),
                                    &length)) {
    ShowMessage("Abnormal files[%s]", enciphered_path);
    return std::nullopt;
  }
  BYTE* payload = container->bytes() + kHeaderSize;
  return Conversion{std::move(*container), {payload, static_cast<size_t>(length)}};
}

// The CRC-32 the container stored for its program.
std::uint32_t StoredCrc(const Conversion& program) {
  return LoadLittleEndian32(program.source.bytes() + program.source.size - kTrailerSize);
}

// Puts `program` at `plain_path`: it is written to a new file of its own
// and renamed over whatever the name held, so a copy someone else left
// there is replaced, never reused. When that cannot be done (the name is a
// folder, or a file this user may not replace) nothing is started:
// "CTQCommonCrypto::WriteFile():open error[%s]" names the plain path.
bool ReplacePlainCopy(const std::string& plain_path, std::span<const BYTE> program) {
  std::string new_name;
  std::unique_ptr<framework::OutputFile> file = framework::CreateTempFile(
      framework::PathRemoveFileSpec(plain_path), "ZRC", &new_name, kPlainProgramPermissions);
  if (!file) {
    ShowMessage("CTQCommonCrypto::WriteFile():open error[%s]", plain_path.c_str());
    return false;
  }
  bool written = WriteAndClose(*file, plain_path.c_str(), {program});
  if (written && framework::RenameOverFile(new_name, plain_path)) return true;
  framework::RemoveFile(new_name);
  if (written) ShowMessage("CTQCommonCrypto::WriteFile():open error[%s]", plain_path.c_str());
  return false;
}

// Opens the copy at `plain_path` once, checks that only this user can
// change it, compares it byte for byte with the deciphered program (and the
// program with the CRC its container stored), and starts that same open
// file.
BOOL StartCheckedCopy(const char* enciphered_path, const char* plain_path,
                      const Conversion& program, const char* parameters) {
  std::optional<LoadedFile> copy = LoadFileForContainer(plain_path, 0, 0);
  if (!copy) return 0;
  std::span<const BYTE> expected = program.result;
  if (!framework::OnlyThisUserMayChange(*copy->file) || copy->size != expected.size() ||
      std::memcmp(copy->bytes(), expected.data(), expected.size()) != 0 ||
      Crc32(0, expected.data(), expected.size()) != StoredCrc(program)) {
    ShowMessage("Abnormal execute files[%s]", plain_path);
    return 0;
  }
  std::vector<std::string> arguments{plain_path};
  for (std::string& argument : framework::SplitArguments(PathOrEmpty(parameters))) {
    arguments.push_back(std::move(argument));
  }
  if (framework::SpawnProgram(*copy->file, arguments) < 0) {
    ShowMessage("system error:can't execute file[%s]", enciphered_path);
    return 0;
  }
  return 1;
}

}  // namespace
}  // namespace devedu::securefile

BOOL CTQCommonCrypto::ExecuteEncryptedFile(HWND /*window*/, const char* enciphered_path,
                                           const char* plain_path, const char* parameters) {
  using namespace devedu::securefile;
  enciphered_path = PathOrEmpty(enciphered_path);
  plain_path = PathOrEmpty(plain_path);
  std::optional<Conversion> program = DecipherProgram(enciphered_path);
  if (!program) return 0;
  return StartCheckedCopy(enciphered_path, plain_path, *program, parameters);
}

BOOL CTQCommonCrypto::ExecuteFile(HWND /*window*/, const char* path, const char* parameters) {
  using namespace devedu::securefile;
  path = PathOrEmpty(path);
  if (!EndsWithExe(path)) {
    ShowMessage("can't execute file[%s]:not exe file", path);
    return 0;
  }
  std::string plain_path = devedu::framework::PathRemoveExtension(path) + ".com";
  std::optional<Conversion> program = DecipherFile(path, 0);
  if (!program || !ReplacePlainCopy(plain_path, program->result)) return 0;
  return StartCheckedCopy(path, plain_path.c_str(), *program, parameters);
}

int TQ_UT_CC_ExecuteFile(HWND window, const char* path, const char* parameters) {
  devedu::framework::EnsureSignalStack();
  return CTQCommonCrypto::ExecuteFile(window, path, parameters);
}
