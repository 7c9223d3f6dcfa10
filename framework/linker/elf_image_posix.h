// A loaded ELF module read in place: its program headers, the imports its
// dynamic section names and how the dynamic linker binds them.
//
// Everything is read straight from the module's memory without checks, so a
// module with damaged headers faults: read one under a guard. Nothing here
// allocates or holds a resource, which keeps it safe to leave by the guard's
// jump.
#ifndef DEVEDU_FRAMEWORK_LINKER_ELF_IMAGE_POSIX_H_
#define DEVEDU_FRAMEWORK_LINKER_ELF_IMAGE_POSIX_H_

#include <link.h>

#include <type_traits>

#include "devedu/types.h"

namespace devedu::framework {

#if defined(__x86_64__) || defined(__aarch64__)
using ElfRelocation = ElfW(Rela);
#elif defined(__i386__)
using ElfRelocation = ElfW(Rel);
#else
#error "import slots: relocation types of this processor are not known"
#endif

class ElfImage {
 public:
  // One import slot: a relocation of an undefined symbol that the dynamic
  // linker fills with the address of the symbol's definition.
  struct Import {
    ElfW(Addr) * slot;
    const char* library;  // named by the symbol's version need; null when unversioned
    const char* version;  // null when unversioned
    bool jump_slot;       // a PLT slot, which lazy binding fills on the first call
  };

  // Reads the module whose ELF header is mapped at `image`. False when no
  // ELF header of this machine's class is there or the module has no
  // dynamic section.
  bool Open(ULONG_PTR image);

  // Calls visit(import) for each JUMP_SLOT and GLOB_DAT relocation of the
  // undefined symbol `function`.
  template <typename Visit>
  void ForEachImportOf(const char* function, Visit& visit) const {
    VisitImports(
        function,
        [](const Import& import, void* context) { (*static_cast<Visit*>(context))(import); },
        &visit);
  }

  // The module's DT_NEEDED entry equal to `library` without regard to ASCII
  // case; null when it needs no such library.
  const char* FindNeeded(const char* library) const;

  // True when `address` lies in one of the module's executable segments
  // (an unbound PLT slot points there, at the PLT's own code).
  bool IsInCode(ULONG_PTR address) const;

  // The page range the loader made read-only after relocating the module
  // (PT_GNU_RELRO, whole pages only); empty when there is none.
  ULONG_PTR RelroStart() const { return relro_start_; }
  ULONG_PTR RelroEnd() const { return relro_end_; }

  // Linked to bind every import at load (-z now), not on first call.
  bool BindsAtLoad() const { return binds_at_load_; }
  bool HasRelro() const { return has_relro_; }

 private:
  using ImportVisitor = void (*)(const Import& import, void* context);

  void ReadProgramHeaders(const ElfW(Phdr) * headers, int count);
  void ReadDynamicSection();
  // Dynamic entries that hold addresses are relocated in place by glibc
  // when the section is writable, and left as link addresses otherwise
  // (and by other loaders): a value below the load bias is a link address.
  ULONG_PTR AddressOf(ElfW(Addr) value) const;
  template <typename T>
  const T* PointerAt(ElfW(Addr) value) const {
    return reinterpret_cast<const T*>(AddressOf(value));
  }
  void VisitImports(const char* function, ImportVisitor visit, void* context) const;
  void VisitTable(const ElfRelocation* table, ULONG_PTR size, ULONG_PTR entry_size,
                  const char* function, ImportVisitor visit, void* context) const;
  // The library and version name of version index `index` among the
  // module's version needs; false when it is not one of them.
  bool FindVersionNeed(unsigned index, const char** library, const char** version) const;

  ULONG_PTR bias_ = 0;
  const ElfW(Phdr) * headers_ = nullptr;
  int header_count_ = 0;
  const ElfW(Dyn) * dynamic_ = nullptr;
  const char* strings_ = nullptr;
  const ElfW(Sym) * symbols_ = nullptr;
  const ElfW(Half) * symbol_versions_ = nullptr;
  const ElfW(Verneed) * version_needs_ = nullptr;
  ULONG_PTR version_need_count_ = 0;
  const ElfRelocation* plt_relocations_ = nullptr;
  ULONG_PTR plt_relocations_size_ = 0;
  const ElfRelocation* data_relocations_ = nullptr;
  ULONG_PTR data_relocations_size_ = 0;
  ULONG_PTR data_relocation_entry_size_ = sizeof(ElfRelocation);
  ULONG_PTR relro_start_ = 0;
  ULONG_PTR relro_end_ = 0;
  bool binds_at_load_ = false;
  bool has_relro_ = false;
};

static_assert(std::is_trivially_destructible_v<ElfImage>,
              "an ElfImage may be left by a guard's jump");

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_LINKER_ELF_IMAGE_POSIX_H_
