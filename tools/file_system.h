// The file system as the tool meets it, one backend per platform
// (file_system_posix.cc, file_system_win32.cc). The tool holds every file
// name as UTF-8 text, as the command line gave it (on Windows converted
// from UTF-16); the library takes names in its own form (LibraryFileName).
#ifndef DEVEDU_TOOLS_FILE_SYSTEM_H_
#define DEVEDU_TOOLS_FILE_SYSTEM_H_

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace devedu::tool {

// What a name leads to, links followed. kUnknown: it could not be told (no
// permission to look, a name that is no name).
enum class FileKind { kMissing, kRegular, kFolder, kSpecial, kUnknown };
FileKind KindOf(const std::string& path);

// std::fopen of the file `path` names; null with errno set when it cannot be
// opened.
std::FILE* OpenFile(const std::string& path, const char* mode);

// True when `path` names the very file standard output writes to.
bool IsSameFileAsStandardOutput(const std::string& path);

// A new folder, readable by its owner only, inside `parent`, its name
// starting with `prefix`; empty with errno set when it cannot be made.
std::string TryMakeNewFolder(const std::string& parent, const std::string& prefix);
// The system's folder for temporary files.
std::string TemporaryFilesFolder();

// `name` as the library's functions take a file name. Failure naming the
// character when the library cannot hold the name.
std::string LibraryFileName(const std::string& name);
// Text the library made (a message, a file name it found) as the tool's
// text; bytes that are no character show as \xhh where the library's text
// is in its code page.
std::string TextFromLibrary(std::string_view text);

// The tool's name text as a path of std::filesystem and back, without a
// detour through a narrow code page.
std::filesystem::path PathOf(const std::string& name);
std::string NameOf(const std::filesystem::path& path);

}  // namespace devedu::tool

#endif  // DEVEDU_TOOLS_FILE_SYSTEM_H_
