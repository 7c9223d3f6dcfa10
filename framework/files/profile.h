// Reading an integer from an INI-style settings file, as the platform's
// private-profile service does.
#ifndef DEVEDU_FRAMEWORK_FILES_PROFILE_H_
#define DEVEDU_FRAMEWORK_FILES_PROFILE_H_

#include <cstddef>
#include <optional>
#include <string>

namespace devedu::framework {

// The largest settings file that is read: 1 MiB. A settings file holds a
// few lines; anything larger is not one, and reads as missing rather than
// as its first part, so that a value cut at the limit is never taken.
inline constexpr size_t kProfileSizeLimit = size_t{1} << 20;

// The whole text of the settings file at `path`, or nothing (last error
// set) when it cannot be read as one: missing or unreadable (the errno of
// the open), not a regular file (a folder: EISDIR; a FIFO, socket or
// device: EINVAL, found without waiting for a FIFO's other end), or larger
// than kProfileSizeLimit (EFBIG). Symbolic links are followed; what counts
// is the file they lead to. Reads at most kProfileSizeLimit + 1 bytes, so
// a file that grows while it is read cannot hold the caller.
std::optional<std::string> ReadProfileText(const std::string& path);

// The integer under [`section`] `key`= in the file at `path`. Section and
// key names match without regard to ASCII case; the first match counts. A
// file that ReadProfileText cannot read, a missing section or a missing key
// gives `default_value`; a value that is not a plain decimal integer
// (optional sign, digits, surrounding blanks) or does not fit 32 bits
// gives 0.
int ReadProfileInt(const std::string& section, const std::string& key, int default_value,
                   const std::string& path);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILES_PROFILE_H_
