/*
 * Reads and writes the files the tool's commands name, with "-" standing for standard input. Every
 * read opens through OpenOrFail, which turns an open failure into a Failure naming the user's
 * file. ReadToEnd then pulls fixed pieces into a callback, and ReadAllOf uses that callback to
 * build one string capped at kMostBytesHeld. Writes go through TryWriteBytes, which gives back an
 * error number instead of throwing, so a caller can choose between failing and handling the
 * number. The last two functions turn failures recorded by the library into a Failure, preferring
 * the system's reason to the library's text.
 */
#include "tools/file_io.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "devedu/cstring.h"
#include "devedu/tq_ut.h"
#include "tools/checked_output.h"
#include "tools/command.h"
#include "tools/file_system.h"
#include "tools/system.h"

namespace devedu::tool {
namespace {

// 1 MiB; ReadToEnd holds one piece on the heap, so its memory stays the same however large the
// input is.
constexpr size_t kPieceSize = size_t{1} << 20;

struct CloseFile {
  void operator()(std::FILE* file) const {
    // Standard input belongs to the C library, so the deleter leaves it open and closes every
    // other FILE it owns.
    if (file != stdin) std::fclose(file);
  }
};
using FilePointer = std::unique_ptr<std::FILE, CloseFile>;

[[noreturn]] void FailWithErrno(const std::string& name, int error) {
  throw Failure(name + ": " + std::strerror(error));
}

// FILE open for reading; null with errno set when it cannot be opened.
FilePointer OpenForReading(const std::string& path) {
  if (path == "-") return FilePointer(stdin);
  return FilePointer(OpenFile(path, "rb"));
}

FilePointer OpenOrFail(const std::string& path) {
  FilePointer file = OpenForReading(path);
  // errno is read straight after the failed open, before anything else can change it.
  if (!file) FailWithErrno(InputName(path), errno);
  return file;
}

// Reads pieces until the end; a folder opens but fails its first read.
void ReadToEnd(std::FILE* file, const std::string& name,
               const std::function<void(const char*, size_t)>& consume) {
  auto piece = std::make_unique<std::array<char, kPieceSize>>();
  for (;;) {
    size_t got = std::fread(piece->data(), 1, piece->size(), file);
    if (got > 0) consume(piece->data(), got);
    // A short count means end or error. For example, a 2 MiB file gives 1 MiB, then 1 MiB, then 0;
    // the third read is short and ends the loop.
    if (got < piece->size()) {
      // ferror tells a failed read from a plain end of file.
      if (std::ferror(file)) FailWithErrno(name, errno);
      return;
    }
  }
}

std::string ReadAllOf(std::FILE* file, const std::string& name) {
  std::string bytes;
  ReadToEnd(file, name, [&](const char* data, size_t size) {
    // Comparing against the room left, rather than a sum, cannot overflow, since bytes.size()
    // never exceeds kMostBytesHeld.
    if (size > kMostBytesHeld - bytes.size())
      throw Failure(name + ": larger than 256 MiB, the most the tool reads into memory");
    bytes.append(data, size);
  });
  return bytes;
}

}  // namespace

std::string InputName(const std::string& path) { return path == "-" ? "standard input" : path; }

std::string OutputName(const std::string& path) { return path == "-" ? "standard output" : path; }

std::string ReadWholeFile(const std::string& path) {
  FilePointer file = OpenOrFail(path);
  return ReadAllOf(file.get(), InputName(path));
}

bool IsMissing(const std::string& path) {
  // A name whose kind cannot be told (kUnknown) counts as present, just as "-" does.
  return path != "-" && KindOf(path) == FileKind::kMissing;
}

std::string ReadFileStart(const std::string& path, size_t count) {
  FilePointer file = OpenOrFail(path);
  // The string is sized to count up front and shrunk to what was read, so a file shorter than
  // count gives fewer bytes with no failure.
  std::string bytes(count, '\0');
  size_t got = std::fread(bytes.data(), 1, count, file.get());
  if (got < count && std::ferror(file.get())) FailWithErrno(InputName(path), errno);
  bytes.resize(got);
  return bytes;
}

void ReadInPieces(const std::string& path,
                  const std::function<void(const char* data, size_t size)>& consume) {
  FilePointer file = OpenOrFail(path);
  ReadToEnd(file.get(), InputName(path), consume);
}

bool IsRegularFile(const std::string& path) { return KindOf(path) == FileKind::kRegular; }

bool IsStandardOutput(const std::string& path) {
  // Files are compared by identity, so another name for the redirected file matches too.
  return path == "-" || IsSameFileAsStandardOutput(path);
}

bool IsSpecialFile(const std::string& path) { return KindOf(path) == FileKind::kSpecial; }

void RequireChangeableInPlace(const std::string& path) {
  // Only kSpecial is refused; missing, unknown and folder names pass this check.
  if (path != "-" && IsSpecialFile(path))
    throw Failure(path +
                  ": not a regular file, so it cannot be changed in place (- reads standard "
                  "input and writes standard output)");
}

int TryWriteBytes(const std::string& path, const char* data, size_t size) {
  std::FILE* file = OpenFile(path, "wb");
  if (!file) return errno;
  bool written = std::fwrite(data, 1, size, file) == size;
  // errno is saved right after fwrite because fclose may overwrite it.
  int error = errno;
  // A failing fclose is reported only when the write itself succeeded, so the earlier error is the
  // one kept.
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  // EIO is given when the failure left errno at 0.
  return written ? 0 : (error != 0 ? error : EIO);
}

void WriteBytesTo(const std::string& path, const char* data, size_t size) {
  if (const int error = TryWriteBytes(path, data, size)) FailWithErrno(path, error);
}

void CopyFileTo(const std::string& path, std::ostream& out) {
  // The copy streams piece by piece, so it never holds more than one piece in memory.
  ReadInPieces(path, [&out](const char* data, size_t size) { WriteBytes(out, data, size); });
}

std::string MakeNewFolder(const std::string& parent, const std::string& prefix) {
  std::string folder = TryMakeNewFolder(parent, prefix);
  // TryMakeNewFolder signals failure with an empty name and errno.
  if (folder.empty()) FailWithErrno(parent, errno);
  return folder;
}

std::string MakeTemporaryFolder(const std::string& prefix) {
  return MakeNewFolder(TemporaryFilesFolder(), prefix);
}

void FailWithSystemReason(const std::string& name, const std::string& fallback) {
  DWORD code = 0;
  CString text;
  // A code of 0 means no system error was recorded, and the library's own message under `fallback`
  // is used instead.
  TQ_UT_GetLastError(&code, text);
  if (code != 0) throw Failure(name + ": " + SystemErrorReason(code));
  FailWithLibraryMessage(fallback);
}

void FailFileOperation(const std::string& name) {
  const std::string message = LastLibraryMessage();
  // "open error[...]", "MoveFile() error[...]": a system call failed.
  if (message.empty() || message.find("error[") != std::string::npos)
    FailWithSystemReason(name, name + ": failed");
  throw Failure(message);
}

}  // namespace devedu::tool
