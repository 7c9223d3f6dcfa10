// The display backend of a build without X11: there is none to open.
#include "framework/present/display_backend.h"

namespace devedu::framework {

std::unique_ptr<DisplayBackend> OpenDisplayBackend(const std::string&, std::string* error) {
  if (error) *error = "this build of the library has no display presenter";
  return nullptr;
}

}  // namespace devedu::framework
