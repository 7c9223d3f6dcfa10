// Reading an integer from an INI-style settings file, as the platform's
// private-profile service does.
#ifndef DEVEDU_FRAMEWORK_FILES_PROFILE_H_
#define DEVEDU_FRAMEWORK_FILES_PROFILE_H_

#include <string>

namespace devedu::framework {

// The integer under [`section`] `key`= in the file at `path`. Section and
// key names match without regard to ASCII case; the first match counts. A
// missing file, section or key gives `default_value`; a value that is not a
// plain decimal integer (optional sign, digits, surrounding blanks) or does
// not fit 32 bits gives 0.
int GetPrivateProfileInt(const std::string& section, const std::string& key, int default_value,
                         const std::string& path);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_FILES_PROFILE_H_
