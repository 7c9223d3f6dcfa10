// The version the library was built as, for programs that want the loaded
// library's rather than their headers'.
#include "devedu/version.h"

namespace devedu {

const char* Version() { return DEVEDU_VERSION_STRING; }

}  // namespace devedu
