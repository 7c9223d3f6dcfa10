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

// [System] LogLevel of the settings file at `path`, 0 when missing.
int ReadLogLevel(const std::string& path);

}  // namespace devedu::foundation

#endif  // DEVEDU_FOUNDATION_MODULE_SETTINGS_H_
