// Files as the tool's commands read and write them: "-" is standard input
// or output, pipes and devices are read to their end, and every failure
// names the user's file and the system's reason.
#ifndef DEVEDU_TOOLS_FILE_IO_H_
#define DEVEDU_TOOLS_FILE_IO_H_

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace devedu::tool {

// How messages name FILE: "standard input" / "standard output" for "-".
std::string InputName(const std::string& path);
std::string OutputName(const std::string& path);

// The most of a FILE a command holds in memory: 256 MiB. An endless input
// (/dev/zero, a pipe that never closes) stops there instead of filling the
// memory.
inline constexpr size_t kMostBytesHeld = size_t{256} << 20;

// The whole of FILE. Failure "NAME: reason" when it cannot be read, and
// "NAME: larger than 256 MiB, ..." when it holds more than kMostBytesHeld.
std::string ReadWholeFile(const std::string& path);
// True when FILE does not exist ("-" always exists).
bool IsMissing(const std::string& path);
// Up to `count` bytes from the start of FILE (a regular file).
std::string ReadFileStart(const std::string& path, size_t count);

// Hands FILE to `consume` piece by piece, in memory of a fixed size however
// large the file is.
void ReadInPieces(const std::string& path,
                  const std::function<void(const char* data, size_t size)>& consume);

// True when `path` names a regular file (links followed), false when it
// names anything else or nothing.
bool IsRegularFile(const std::string& path);

// True when `path` is "-" or names the very file standard output writes
// to (/dev/stdout, /proc/self/fd/1, or the file it was redirected to).
bool IsStandardOutput(const std::string& path);

// True when `path` names something that exists and is neither a regular
// file nor a folder (links followed): a pipe, FIFO or device, which takes
// bytes written to it in place.
bool IsSpecialFile(const std::string& path);

// Failure "FILE: not a regular file, ..." when FILE (not "-") is a pipe,
// FIFO or device: one has no contents to give back in place, since reading
// takes them away and writing may wait for a reader forever.
void RequireChangeableInPlace(const std::string& path);

// Writes `bytes` to FILE as they are, truncating it; Failure "NAME: reason"
// when it cannot be opened or written.
void WriteBytesTo(const std::string& path, const char* data, size_t size);
// The same, giving back the system's error number (0 when written).
int TryWriteBytes(const std::string& path, const char* data, size_t size);

// Writes the bytes of FILE to `out`.
void CopyFileTo(const std::string& path, std::ostream& out);

// A new folder, readable by its owner only, inside `parent`; its name
// starts with `prefix`. Failure "PARENT: reason" when it cannot be made.
std::string MakeNewFolder(const std::string& parent, const std::string& prefix);
// The same inside the system's temporary folder.
std::string MakeTemporaryFolder(const std::string& prefix);

// Throws Failure "NAME: reason" for the calling thread's last system error
// recorded by the library, or `fallback` when there is none.
[[noreturn]] void FailWithSystemReason(const std::string& name, const std::string& fallback);

// A failed file operation of the library on the user's file `name`: its
// own message when it judged the contents ("Already encrypted [FILE]"),
// the system's reason when a system call failed (the library's text then
// names calls and perhaps a temporary file).
[[noreturn]] void FailFileOperation(const std::string& name);

}  // namespace devedu::tool

#endif  // DEVEDU_TOOLS_FILE_IO_H_
