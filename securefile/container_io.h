// File input and output of the secure file container: a file (plain or
// container) loaded whole into a buffer with room before and after it for
// the container's framing, and files created and written; each failure is
// shown with the container's own ReadFile and WriteFile messages. Sizes are
// limited to what a signed 32-bit length holds: a file of 2 GiB or more is
// refused with the read error.
#ifndef DEVEDU_SECUREFILE_CONTAINER_IO_H_
#define DEVEDU_SECUREFILE_CONTAINER_IO_H_

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>

#include "devedu/types.h"
#include "framework/files/binary_file.h"
#include "framework/files/file_replacement.h"

namespace devedu::securefile {

// A null path is taken as the empty text.
inline const char* PathOrEmpty(const char* path) { return path ? path : ""; }

// Opens `path` to be loaded whole. Null after showing the open error, after
// showing the read error for a file of 2 GiB or more, and without a message
// for an empty file.
std::unique_ptr<framework::InputFile> OpenFileForContainer(const char* path);

// Reads `length` bytes at `offset`; shows the read error when fewer arrive.
bool ReadFileRange(framework::InputFile& file, const char* path, std::uint64_t offset, BYTE* into,
                   size_t length);

// A file's bytes in a new[] buffer with free room before and after them;
// the file stays open (its attributes, or the program to start).
struct LoadedFile {
  std::unique_ptr<framework::InputFile> file;
  std::unique_ptr<BYTE[]> buffer;
  size_t room_before = 0;
  size_t size = 0;
  BYTE* bytes() const { return buffer.get() + room_before; }
};

// Loads the whole file with `room_before` free bytes ahead of its contents
// and `room_after` (zeroed) behind, so that a header and trailer can be put
// around it, or a terminator after it, without copying. Nothing, after the
// messages of OpenFileForContainer and ReadFileRange, when it cannot be read
// or is empty.
std::optional<LoadedFile> LoadFileForContainer(const char* path, size_t room_before,
                                               size_t room_after);

// Creates `path` as `how` says; shows the open error of WriteFile when it
// cannot. Only for a new file: a file that may exist is replaced with
// ReplaceFileForContainer.
std::unique_ptr<framework::OutputFile> CreateFileForContainer(const char* path,
                                                              framework::CreateMode how,
                                                              unsigned permissions = 0666);

// Writes `pieces` one after the other, flushes them to the disk when `sync`
// is set, and closes the file; shows the write error of WriteFile (naming
// `path`) when any of that fails.
bool WriteAndClose(framework::OutputFile& file, const char* path,
                   std::initializer_list<std::span<const BYTE>> pieces, bool sync = false);

// Writes `pieces` one after the other into the replacement's temporary
// file, flushes them to the disk and closes it; shows the write error of
// WriteFile (naming `name`) when any of that fails.
bool WriteAndFinish(framework::FileReplacement& replacement, const char* name,
                    std::initializer_list<std::span<const BYTE>> pieces);

// Writes `pieces` as the whole new contents of `path` through a
// FileReplacement: links are followed, the file keeps its permission bits
// (a new one gets `new_file_permissions` less the umask), and on any
// failure the old file is left as it was. Shows the open error of WriteFile
// when the temporary file cannot be created, and its write error when
// writing, flushing or the rename over `path` fails.
bool ReplaceFileForContainer(const char* path, std::initializer_list<std::span<const BYTE>> pieces,
                             unsigned new_file_permissions = 0666);

}  // namespace devedu::securefile

#endif  // DEVEDU_SECUREFILE_CONTAINER_IO_H_
