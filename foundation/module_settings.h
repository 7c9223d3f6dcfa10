// Module-wide settings read at load: the log level from "_system.dat" in the
// host executable's folder ([System] LogLevel=, default 0).
#ifndef DEVEDU_FOUNDATION_MODULE_SETTINGS_H_
#define DEVEDU_FOUNDATION_MODULE_SETTINGS_H_

#include <string>

namespace devedu::foundation {

// The log level read when the library was loaded; never changes.
int ModuleLogLevel();

// "<folder of executable>/_system.dat"; "/_system.dat" when the executable
// path has no '/'.
std::string SettingsFilePath(const std::string& executable_path);

// [System] LogLevel of the settings file at `path`; 0 when the file, the
// section or the key is missing. This runs while the library loads, so it
// must neither wait nor read without end: only a regular file is read (a
// FIFO is not waited on, a device such as /dev/zero is not read), and a
// file larger than 1 MiB (framework::kProfileSizeLimit) counts as missing
// rather than being read in part.
int ReadLogLevel(const std::string& path);

}  // namespace devedu::foundation

#endif  // DEVEDU_FOUNDATION_MODULE_SETTINGS_H_
