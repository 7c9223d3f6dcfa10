/*
 * Opens, reads and writes the container's files through the framework's InputFile, OutputFile and
 * FileReplacement, and shows a message named after CTQCommonCrypto's ReadFile or WriteFile at each
 * failure. Readers open with OpenFileForContainer and read with ReadFileRange;
 * LoadFileForContainer combines the two into one buffer. New files are made with
 * CreateFileForContainer and WriteAndClose. An existing target is replaced through
 * ReplaceFileForContainer, which writes a temporary file with WriteAndFinish and commits it only
 * when that succeeds.
 */
#include "securefile/container_io.h"

#include <climits>
#include <cstring>
#include <new>

#include "securefile/message.h"

namespace devedu::securefile {
namespace {

void ShowReadError(const char* path) {
  ShowMessage("system error:CTQCommonCrypto::ReadFile():read error[%s]", path);
}

void ShowWriteError(const char* path) {
  ShowMessage("CTQCommonCrypto::WriteFile():write error[%s]", path);
}

// Writes every piece to `file` (an OutputFile or a FileReplacement); stops
// at the first that fails.
template <typename File>
bool WritePieces(File& file, std::initializer_list<std::span<const BYTE>> pieces) {
  // Pieces are written in the order given; an empty piece is passed on as a zero-length write.
  for (std::span<const BYTE> piece : pieces) {
    if (!file.Write(piece.data(), piece.size())) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<framework::InputFile> OpenFileForContainer(const char* path) {
  std::unique_ptr<framework::InputFile> file = framework::InputFile::Open(path);
  if (!file) {
    ShowMessage("system error:CTQCommonCrypto::ReadFile():open error[%s]", path);
    return nullptr;
  }
  // An empty file gives null with no message, so callers fail without a message.
  if (file->size() < 1) return nullptr;
  // Callers report lengths as int, so anything above INT_MAX is refused; a file of exactly 2^31
  // bytes gets the read error.
  if (file->size() > INT_MAX) {
    ShowReadError(path);
    return nullptr;
  }
  return file;
}

bool ReadFileRange(framework::InputFile& file, const char* path, std::uint64_t offset, BYTE* into,
                   size_t length) {
  if (file.ReadAt(offset, into, length)) return true;
  ShowReadError(path);
  return false;
}

std::optional<LoadedFile> LoadFileForContainer(const char* path, size_t room_before,
                                               size_t room_after) {
  LoadedFile read;
  read.file = OpenFileForContainer(path);
  if (!read.file) return std::nullopt;
  read.size = static_cast<size_t>(read.file->size());
  read.room_before = room_before;
  // One allocation holds both rooms and the contents: a 3-byte file with room_after 1 gets 4
  // bytes.
  read.buffer.reset(new (std::nothrow) BYTE[room_before + read.size + room_after]);
  if (!read.buffer) {
    ShowReadError(path);
    return std::nullopt;
  }
  // The contents start at bytes(), after room_before, and that leading room is left unset.
  if (!ReadFileRange(*read.file, path, 0, read.bytes(), read.size)) return std::nullopt;
  // Only the trailing room is zeroed; that gives ReadFile its terminating zero.
  std::memset(read.bytes() + read.size, 0, room_after);
  return read;
}

std::unique_ptr<framework::OutputFile> CreateFileForContainer(const char* path,
                                                              framework::CreateMode how,
                                                              unsigned permissions) {
  std::unique_ptr<framework::OutputFile> file =
      framework::OutputFile::Create(path, how, permissions);
  if (!file) ShowMessage("CTQCommonCrypto::WriteFile():open error[%s]", path);
  return file;
}

bool WriteAndClose(framework::OutputFile& file, const char* path,
                   std::initializer_list<std::span<const BYTE>> pieces, bool sync) {
  // Sync runs only when every piece was written and a sync was asked for.
  bool written = WritePieces(file, pieces) && (!sync || file.Sync());
  // Close runs even after a failed write, because it comes first in the &&, and a failed close
  // also counts as a write failure.
  written = file.Close() && written;
  if (!written) ShowWriteError(path);
  return written;
}

bool WriteAndFinish(framework::FileReplacement& replacement, const char* name,
                    std::initializer_list<std::span<const BYTE>> pieces) {
  bool written = WritePieces(replacement, pieces);
  // Finish likewise always runs, and its failure counts even when every piece was written.
  written = replacement.Finish() && written;
  if (!written) ShowWriteError(name);
  return written;
}

bool ReplaceFileForContainer(const char* path, std::initializer_list<std::span<const BYTE>> pieces,
                             unsigned new_file_permissions) {
  std::unique_ptr<framework::FileReplacement> replacement =
      framework::FileReplacement::Begin(path, "ZRCC", new_file_permissions);
  // A read-only target is refused as an overwrite of it would be.
  if (!replacement || !replacement->target_writable()) {
    ShowMessage("CTQCommonCrypto::WriteFile():open error[%s]", path);
    return false;
  }
  // A failure here has already shown the write error, and Commit is never reached.
  if (!WriteAndFinish(*replacement, path, pieces)) return false;
  // A failed Commit, the rename over the target, also shows the write error.
  if (replacement->Commit()) return true;
  ShowWriteError(path);
  return false;
}

}  // namespace devedu::securefile
