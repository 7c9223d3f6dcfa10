/*
 * Walks the loader's program headers with dl_iterate_phdr. Each module's span is taken from its
 * loadable segments, the kernel's virtual shared object is skipped, and the path and base name go
 * to the caller's callback through a Visit record.
 */
#include "framework/debug/loaded_modules.h"

#include <link.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace devedu::framework {
namespace {

struct Visit {
  void (*visit)(const char* path, const char* name, ULONG_PTR start, ULONG_PTR end, void* context);
  void* context;
};

int VisitModule(dl_phdr_info* info, size_t, void* data) {
  // Starting at the maximum and at 0 means a module with no PT_LOAD segment keeps end 0 and is
  // skipped.
  ULONG_PTR start = std::numeric_limits<ULONG_PTR>::max();
  ULONG_PTR end = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    // dlpi_addr is the load bias added to each segment's address; for example, bias 0x7f0000000000
    // plus p_vaddr 0x1000 gives 0x7f0000001000.
    start = std::min<ULONG_PTR>(start, info->dlpi_addr + segment.p_vaddr);
    end = std::max<ULONG_PTR>(end, info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
  }
  if (end == 0) return 0;
  ULONG_PTR vdso = getauxval(AT_SYSINFO_EHDR);
  // The module whose span contains the vDSO header address is the kernel's object, not a file.
  if (vdso != 0 && vdso >= start && vdso < end) return 0;
  const Visit& visit = *static_cast<const Visit*>(data);
  // The executable has no name in the list: its file is /proc/self/exe.
  const char* path = info->dlpi_name;
  char executable[4096];
  if (!path || !*path) {
    // readlink writes no terminator, so one byte is kept for it. On failure the path becomes an
    // empty string.
    ssize_t length = readlink("/proc/self/exe", executable, sizeof executable - 1);
    executable[length > 0 ? length : 0] = '\0';
    path = executable;
  }
  const char* slash = std::strrchr(path, '/');
  // The name is whatever follows the last slash, or the whole path when there is none.
  visit.visit(path, slash ? slash + 1 : path, start, end, visit.context);
  // Returning 0 makes dl_iterate_phdr go on to the next module.
  return 0;
}

}  // namespace

void ForEachLoadedModule(void (*visit)(const char* path, const char* name, ULONG_PTR start,
                                       ULONG_PTR end, void* context),
                         void* context) {
  Visit state{visit, context};
  dl_iterate_phdr(VisitModule, &state);
}

}  // namespace devedu::framework
