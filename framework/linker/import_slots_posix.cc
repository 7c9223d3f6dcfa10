// Import slots are the module's global offset table entries named by its
// JUMP_SLOT and GLOB_DAT relocations.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "framework/base/ascii.h"
#include "framework/linker/elf_image_posix.h"
#include "framework/linker/import_slots.h"
#include "framework/linker/library_function.h"

namespace devedu::framework {
namespace {

using Slot = ElfW(Addr);

// The library an import comes from: its version need, else the module's
// DT_NEEDED entry for the library asked about (`needed`, null when none).
const char* LibraryOf(const ElfImage::Import& import, const char* needed) {
  return import.version ? import.library : needed;
}

// A PLT slot not yet bound still points at the module's own PLT code; it
// holds what the loader will bind it to. The look-up runs only then, and
// holds nothing once it returns, so a fault later in the walk leaks nothing.
bool Holds(const ElfImage& image, const ElfImage::Import& import, const char* library,
           const ImportRewrite& rewrite) {
  const Slot value = *import.slot;
  if (value == reinterpret_cast<Slot>(rewrite.from)) return true;
  return import.jump_slot && image.IsInCode(value) &&
         LoadedLibraryFunction(library, rewrite.function, import.version) == rewrite.from;
}

void Store(Slot* slot, const void* value) {
  __atomic_store_n(slot, reinterpret_cast<Slot>(value), __ATOMIC_RELEASE);
}

int ProtectionOf(const char* permissions) {
  return (permissions[0] == 'r' ? PROT_READ : 0) | (permissions[1] == 'w' ? PROT_WRITE : 0) |
         (permissions[2] == 'x' ? PROT_EXEC : 0);
}

// The protection (PROT_ flags) of the mapping that holds `address`, as the
// process's map list shows it now; -1 when no mapping holds it.
int ProtectionAt(ULONG_PTR address) {
  std::FILE* maps = std::fopen("/proc/self/maps", "re");
  if (!maps) return -1;
  int protection = -1;
  char line[512];
  bool line_start = true;  // a long path comes in several pieces
  while (protection < 0 && std::fgets(line, sizeof line, maps)) {
    const bool starts_a_line = line_start;
    line_start = std::strchr(line, '\n') != nullptr;
    unsigned long start = 0;
    unsigned long end = 0;
    char permissions[5] = {};
    if (starts_a_line && std::sscanf(line, "%lx-%lx %4s", &start, &end, permissions) == 3 &&
        address >= start && address < end) {
      protection = ProtectionOf(permissions);
    }
  }
  std::fclose(maps);
  return protection;
}

// Writes a slot, opening a page the loader made read-only for the write
// and putting its protection back as it was.
bool Write(const ElfImage& image, Slot* slot, const void* value) {
  const auto address = reinterpret_cast<ULONG_PTR>(slot);
  if (address < image.RelroStart() || address >= image.RelroEnd()) {
    Store(slot, value);
    return true;
  }
  const int protection = ProtectionAt(address);
  if (protection < 0) return false;
  if (protection & PROT_WRITE) {
    Store(slot, value);
    return true;
  }
  const auto page_size = static_cast<ULONG_PTR>(sysconf(_SC_PAGESIZE));
  void* page = reinterpret_cast<void*>(address & ~(page_size - 1));
  if (mprotect(page, page_size, protection | PROT_WRITE) != 0) return false;
  Store(slot, value);
  mprotect(page, page_size, protection);
  return true;
}

std::mutex& RewriteMutex() {
  static std::mutex& mutex = *new std::mutex;  // hooks may still be removed at exit
  return mutex;
}

}  // namespace

ImportSlotsLock::ImportSlotsLock() { RewriteMutex().lock(); }

ImportSlotsLock::~ImportSlotsLock() { RewriteMutex().unlock(); }

bool RewriteImportSlots(ULONG_PTR image_address, const ImportRewrite& rewrite) {
  ElfImage image;
  if (!rewrite.library || !rewrite.function || !image.Open(image_address)) return false;
  const char* needed = image.FindNeeded(rewrite.library);
  bool rewritten = false;
  auto visit = [&](const ElfImage::Import& import) {
    const char* library = LibraryOf(import, needed);
    if (!library || !EqualsIgnoringAsciiCase(library, rewrite.library)) return;
    if (!Holds(image, import, library, rewrite)) return;
    rewritten = Write(image, import.slot, rewrite.to) || rewritten;
  };
  image.ForEachImportOf(rewrite.function, visit);
  return rewritten;
}

bool ReadImportBinding(ULONG_PTR image_address, ImportBindingMode* mode) {
  ElfImage image;
  if (!image.Open(image_address)) return false;
  // glibc binds everything at load when LD_BIND_NOW is set to anything.
  const char* bind_now = std::getenv("LD_BIND_NOW");
  mode->bound_at_load = image.BindsAtLoad() || (bind_now && *bind_now);
  mode->relro = image.HasRelro();
  mode->full_relro = image.HasRelro() && image.BindsAtLoad();
  return true;
}

}  // namespace devedu::framework
