#include "framework/process/module_path.h"

namespace devedu::framework {

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace devedu::framework
