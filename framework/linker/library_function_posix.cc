#include "framework/linker/library_function.h"

#include <dlfcn.h>
#include <link.h>

namespace devedu::framework {
namespace {

// dlsym also searches the libraries `handle` depends on; only a definition
// in the library itself counts.
bool IsDefinedIn(void* handle, void* address) {
  link_map* library = nullptr;
  link_map* owner = nullptr;
  Dl_info info{};
  return dlinfo(handle, RTLD_DI_LINKMAP, &library) == 0 &&
         dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) != 0 &&
         owner == library;
}

}  // namespace

void* LoadedLibraryFunction(const char* library, const char* function, const char* version) {
  if (!library || !*library || !function) return nullptr;
  // RTLD_NOLOAD only finds a library that is already loaded; the reference
  // it takes is given back before returning.
  void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  if (!handle) return nullptr;
  void* address = version ? dlvsym(handle, function, version) : dlsym(handle, function);
  if (address && !IsDefinedIn(handle, address)) address = nullptr;
  dlclose(handle);
  return address;
}

void* LoadedLibraryFunctionByOrdinal(const char*, unsigned) { return nullptr; }

}  // namespace devedu::framework
