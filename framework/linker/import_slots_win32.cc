// Import slots are the entries of a module's import address tables, one
// table per library in its import directory.
#include <windows.h>

#include <mutex>

#include "framework/base/ascii.h"
#include "framework/linker/import_slots.h"

namespace devedu::framework {
namespace {

using Slot = ULONG_PTR;

const IMAGE_NT_HEADERS* HeadersOf(ULONG_PTR image) {
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(image);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return nullptr;
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(image + dos->e_lfanew);
  return headers->Signature == IMAGE_NT_SIGNATURE ? headers : nullptr;
}

bool HasCode(const IMAGE_NT_HEADERS* headers) {
  // The section table follows the optional header.
  const auto* section = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
      reinterpret_cast<const char*>(&headers->OptionalHeader) +
      headers->FileHeader.SizeOfOptionalHeader);
  for (WORD i = 0; i < headers->FileHeader.NumberOfSections; ++i) {
    if (section[i].Characteristics & IMAGE_SCN_CNT_CODE) return true;
  }
  return false;
}

const IMAGE_DATA_DIRECTORY& Directory(const IMAGE_NT_HEADERS* headers, int entry) {
  return headers->OptionalHeader.DataDirectory[entry];
}

// Opens the slot's page for the store and puts its protection back after.
bool Write(Slot* slot, const void* value) {
  DWORD previous = 0;
  if (!VirtualProtect(slot, sizeof *slot, PAGE_EXECUTE_READWRITE, &previous)) return false;
  __atomic_store_n(slot, reinterpret_cast<Slot>(value), __ATOMIC_RELEASE);
  VirtualProtect(slot, sizeof *slot, previous, &previous);
  return true;
}

std::mutex& RewriteMutex() {
  static std::mutex& mutex = *new std::mutex;  // hooks may still be removed at exit
  return mutex;
}

}  // namespace

ImportSlotsLock::ImportSlotsLock() { RewriteMutex().lock(); }

ImportSlotsLock::~ImportSlotsLock() { RewriteMutex().unlock(); }

// The slot of each import is matched by what it holds: the loader stored
// the function's address there, whether it was imported by name or by
// ordinal. The first slot holding it in a table of `library` is rewritten.
bool RewriteImportSlots(ULONG_PTR image, const ImportRewrite& rewrite) {
  const IMAGE_NT_HEADERS* headers = rewrite.library ? HeadersOf(image) : nullptr;
  if (!headers || !HasCode(headers)) return false;
  const IMAGE_DATA_DIRECTORY& imports = Directory(headers, IMAGE_DIRECTORY_ENTRY_IMPORT);
  if (imports.VirtualAddress == 0) return false;
  for (const auto* descriptor =
           reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(image + imports.VirtualAddress);
       descriptor->Name != 0; ++descriptor) {
    const auto* library = reinterpret_cast<const char*>(image + descriptor->Name);
    if (!EqualsIgnoringAsciiCase(library, rewrite.library)) continue;
    for (auto* slot = reinterpret_cast<Slot*>(image + descriptor->FirstThunk); *slot != 0; ++slot) {
      if (*slot == reinterpret_cast<Slot>(rewrite.from)) return Write(slot, rewrite.to);
    }
  }
  return false;
}

// The loader binds every import at load except those of the delay-load
// table, which are bound on first call; the import address table is
// read-only when the section that holds it cannot be written.
bool ReadImportBinding(ULONG_PTR image, ImportBindingMode* mode) {
  const IMAGE_NT_HEADERS* headers = HeadersOf(image);
  if (!headers) return false;
  const ULONG_PTR table = Directory(headers, IMAGE_DIRECTORY_ENTRY_IAT).VirtualAddress;
  bool read_only = false;
  MEMORY_BASIC_INFORMATION region{};
  if (table != 0 &&
      VirtualQuery(reinterpret_cast<void*>(image + table), &region, sizeof region) != 0) {
    const DWORD writable =
        PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    read_only = (region.Protect & writable) == 0;
  }
  mode->bound_at_load = Directory(headers, IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT).VirtualAddress == 0;
  mode->relro = read_only;
  mode->full_relro = read_only && mode->bound_at_load;
  return true;
}

}  // namespace devedu::framework
