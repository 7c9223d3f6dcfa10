#include "framework/linker/import_slots.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "devedu/exception.h"
#include "framework/debug/loaded_modules.h"
#include "framework/linker/elf_image_posix.h"
#include "framework/linker/library_function.h"
#include "framework/linker/testing/hook_libraries.h"

namespace {

using devedu::framework::ElfImage;
using devedu::framework::ImportBindingMode;
using devedu::framework::ImportRewrite;
using devedu::framework::ReadImportBinding;
using devedu::framework::RewriteImportSlots;

constexpr char kTarget[] = "libdevedu_hook_target.so";
constexpr int kReplacementAnswer = 1000;

int ReplacementAnswer() { return kReplacementAnswer; }

const void* Address(HookFunction function) { return reinterpret_cast<const void*>(function); }

// The image address of the loaded module named `file_name`; the program's
// own for an empty name.
ULONG_PTR ImageOf(const std::string& file_name) {
  auto modules = devedu::framework::LoadedModules();
  if (file_name.empty()) return modules.front().start;
  for (const auto& module : modules) {
    if (module.path.ends_with("/" + file_name)) return module.start;
  }
  return 0;
}

struct Caller {
  const char* file_name;
  HookFunction answer;
  HookFunction (*answer_address)();
  bool bound_at_load;
  bool relro;
  bool full_relro;
};

const Caller kCallers[] = {
    {"libdevedu_hook_caller_lazy.so", HookCallerLazyAnswer, HookCallerLazyAnswerAddress, false,
     true, false},
    {"libdevedu_hook_caller_now.so", HookCallerNowAnswer, HookCallerNowAnswerAddress, true, false,
     false},
    {"libdevedu_hook_caller_relro.so", HookCallerRelroAnswer, HookCallerRelroAnswerAddress, true,
     true, true},
};

// A lazily bound PLT slot of `function` in the module at `image` that has
// not been bound yet.
bool HasUnboundSlot(ULONG_PTR image, const char* function) {
  ElfImage elf;
  if (!elf.Open(image)) return false;
  bool unbound = false;
  auto visit = [&](const ElfImage::Import& import) {
    unbound = unbound || (import.jump_slot && elf.IsInCode(*import.slot));
  };
  elf.ForEachImportOf(function, visit);
  return unbound;
}

TEST(ImportBindingTest, EachCallerReportsHowItWasLinked) {
  if (const char* bind_now = std::getenv("LD_BIND_NOW"); bind_now && *bind_now) {
    GTEST_SKIP() << "LD_BIND_NOW binds every module at load";
  }
  for (const Caller& caller : kCallers) {
    SCOPED_TRACE(caller.file_name);
    ImportBindingMode mode{};
    ASSERT_TRUE(ReadImportBinding(ImageOf(caller.file_name), &mode));
    EXPECT_EQ(mode.bound_at_load, caller.bound_at_load);
    EXPECT_EQ(mode.relro, caller.relro);
    EXPECT_EQ(mode.full_relro, caller.full_relro);
  }
}

TEST(ImportSlotsTest, UnboundLazySlotHoldsTheLibrarysFunctionAndIsRewritten) {
  const ULONG_PTR image = ImageOf("libdevedu_hook_caller_lazy.so");
  ASSERT_TRUE(HasUnboundSlot(image, "HookTargetOther")) << "HookCallerLazyOther ran before";
  EXPECT_TRUE(RewriteImportSlots(
      image, {kTarget, "HookTargetOther", Address(HookTargetOther), Address(ReplacementAnswer)}));
  EXPECT_EQ(HookCallerLazyOther(), kReplacementAnswer);
  // Restoring writes the function's own address, never the PLT's.
  EXPECT_TRUE(RewriteImportSlots(
      image, {kTarget, "HookTargetOther", Address(ReplacementAnswer), Address(HookTargetOther)}));
  EXPECT_FALSE(HasUnboundSlot(image, "HookTargetOther"));
  EXPECT_EQ(HookCallerLazyOther(), kHookTargetOther);
}

TEST(ImportSlotsTest, CallsAndAddressesGoToTheReplacementUntilRestored) {
  for (const Caller& caller : kCallers) {
    SCOPED_TRACE(caller.file_name);
    const ULONG_PTR image = ImageOf(caller.file_name);
    const ImportRewrite hook{kTarget, "HookTargetAnswer", Address(HookTargetAnswer),
                             Address(ReplacementAnswer)};
    const ImportRewrite unhook{kTarget, "HookTargetAnswer", hook.to, hook.from};
    ASSERT_TRUE(RewriteImportSlots(image, hook));
    EXPECT_EQ(caller.answer(), kReplacementAnswer);
    EXPECT_EQ(caller.answer_address(), &ReplacementAnswer);
    // Slots already rewritten no longer hold the function.
    EXPECT_FALSE(RewriteImportSlots(image, hook));
    ASSERT_TRUE(RewriteImportSlots(image, unhook));
    EXPECT_EQ(caller.answer(), kHookTargetAnswer);
    EXPECT_EQ(caller.answer_address(), &HookTargetAnswer);
    EXPECT_FALSE(RewriteImportSlots(image, unhook));
  }
}

TEST(ImportSlotsTest, ReadOnlySlotsAreReadOnlyAgainAfterTheWrite) {
  const ULONG_PTR image = ImageOf("libdevedu_hook_caller_relro.so");
  const ImportRewrite hook{kTarget, "HookTargetAnswer", Address(HookTargetAnswer),
                           Address(ReplacementAnswer)};
  ASSERT_TRUE(RewriteImportSlots(image, hook));
  ASSERT_TRUE(RewriteImportSlots(image, {kTarget, "HookTargetAnswer", hook.to, hook.from}));
  ElfImage elf;
  ASSERT_TRUE(elf.Open(image));
  int slots = 0;
  auto try_write = [&](const ElfImage::Import& import) {
    ++slots;
    volatile ElfW(Addr)* slot = import.slot;
    EXPECT_FALSE(devedu::RunGuarded([&] { *slot = *slot; }, nullptr));
  };
  elf.ForEachImportOf("HookTargetAnswer", try_write);
  EXPECT_GE(slots, 1);
}

// The page of a read-only slot that was made writable before the rewrite
// is left writable: its protection goes back to what it was, not to what
// the loader made it.
TEST(ImportSlotsTest, APageMadeWritableBeforeTheWriteStaysWritable) {
  const ULONG_PTR image = ImageOf("libdevedu_hook_caller_relro.so");
  ElfImage elf;
  ASSERT_TRUE(elf.Open(image));
  std::vector<volatile ElfW(Addr)*> slots;
  auto collect = [&](const ElfImage::Import& import) { slots.push_back(import.slot); };
  elf.ForEachImportOf("HookTargetAnswer", collect);
  ASSERT_FALSE(slots.empty());
  const auto page_size = static_cast<ULONG_PTR>(sysconf(_SC_PAGESIZE));
  auto page_of = [&](volatile ElfW(Addr) * slot) {
    return reinterpret_cast<void*>(reinterpret_cast<ULONG_PTR>(slot) & ~(page_size - 1));
  };
  for (volatile ElfW(Addr) * slot : slots) {
    ASSERT_EQ(mprotect(page_of(slot), page_size, PROT_READ | PROT_WRITE), 0);
  }
  const ImportRewrite hook{kTarget, "HookTargetAnswer", Address(HookTargetAnswer),
                           Address(ReplacementAnswer)};
  ASSERT_TRUE(RewriteImportSlots(image, hook));
  EXPECT_EQ(HookCallerRelroAnswer(), kReplacementAnswer);
  for (volatile ElfW(Addr) * slot : slots) {
    EXPECT_TRUE(devedu::RunGuarded([&] { *slot = *slot; }, nullptr));
  }
  ASSERT_TRUE(RewriteImportSlots(image, {kTarget, "HookTargetAnswer", hook.to, hook.from}));
  for (volatile ElfW(Addr) * slot : slots) {
    EXPECT_TRUE(devedu::RunGuarded([&] { *slot = *slot; }, nullptr));
    mprotect(page_of(slot), page_size, PROT_READ);
  }
  EXPECT_EQ(HookCallerRelroAnswer(), kHookTargetAnswer);
}

TEST(ImportSlotsTest, LibraryIsMatchedWithoutCaseAndMustBeTheOneImportedFrom) {
  const ULONG_PTR image = ImageOf("libdevedu_hook_caller_now.so");
  const char* other_case = "LIBDEVEDU_HOOK_TARGET.SO";
  ASSERT_TRUE(RewriteImportSlots(image, {other_case, "HookTargetAnswer", Address(HookTargetAnswer),
                                         Address(ReplacementAnswer)}));
  EXPECT_EQ(HookCallerNowAnswer(), kReplacementAnswer);
  ASSERT_TRUE(RewriteImportSlots(
      image, {kTarget, "HookTargetAnswer", Address(ReplacementAnswer), Address(HookTargetAnswer)}));
  // An unversioned import may come from any library the module needs; the
  // caller needs no library of this name.
  EXPECT_FALSE(RewriteImportSlots(image, {"libdevedu_no_such_library.so", "HookTargetAnswer",
                                          Address(HookTargetAnswer), Address(ReplacementAnswer)}));
  EXPECT_FALSE(RewriteImportSlots(
      image, {kTarget, "HookTargetUnused", Address(HookTargetUnused), Address(ReplacementAnswer)}));
  EXPECT_EQ(HookCallerNowAnswer(), kHookTargetAnswer);
}

TEST(ImportSlotsTest, DefinitionsAreNoImports) {
  EXPECT_FALSE(RewriteImportSlots(
      ImageOf(kTarget),
      {kTarget, "HookTargetAnswer", Address(HookTargetAnswer), Address(ReplacementAnswer)}));
}

char* ReplacementGetenv(const char*) {
  static char answer[] = "replaced";
  return answer;
}

// The program takes getenv through a version need on the C library.
TEST(ImportSlotsTest, VersionedImportComesFromTheLibraryOfItsVersionNeed) {
  const ULONG_PTR image = ImageOf("");
  void* original = devedu::framework::LoadedLibraryFunction("libc.so.6", "getenv");
  ASSERT_NE(original, nullptr);
  const void* replacement = reinterpret_cast<const void*>(&ReplacementGetenv);
  EXPECT_FALSE(RewriteImportSlots(image, {"libm.so.6", "getenv", original, replacement}));
  ASSERT_TRUE(RewriteImportSlots(image, {"libc.so.6", "getenv", original, replacement}));
  const char* answer = std::getenv("DEVEDU_NO_SUCH_VARIABLE");
  EXPECT_TRUE(RewriteImportSlots(image, {"libc.so.6", "getenv", replacement, original}));
  EXPECT_STREQ(answer, "replaced");
  EXPECT_EQ(std::getenv("DEVEDU_NO_SUCH_VARIABLE"), nullptr);
}

TEST(ImportSlotsTest, MemoryWithoutAnElfHeaderIsNoModule) {
  static const char zeros[4096] = {};
  const auto image = reinterpret_cast<ULONG_PTR>(zeros);
  ImportBindingMode mode{};
  EXPECT_FALSE(ReadImportBinding(image, &mode));
  EXPECT_FALSE(RewriteImportSlots(image, {kTarget, "HookTargetAnswer", nullptr, nullptr}));
  EXPECT_FALSE(RewriteImportSlots(0, {kTarget, "HookTargetAnswer", nullptr, nullptr}));
}

// An image whose dynamic section lies on a page that cannot be read.
class DamagedImage {
 public:
  DamagedImage() {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* pages =
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) return;
    pages_ = static_cast<char*>(pages);
    size_ = 2 * page;
    ElfW(Ehdr) header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
    header.e_phoff = sizeof header;
    header.e_phentsize = sizeof(ElfW(Phdr));
    header.e_phnum = 2;
    ElfW(Phdr) segments[2]{};
    segments[0].p_type = PT_LOAD;
    segments[0].p_memsz = size_;
    segments[1].p_type = PT_DYNAMIC;
    segments[1].p_vaddr = page;
    std::memcpy(pages_, &header, sizeof header);
    std::memcpy(pages_ + sizeof header, segments, sizeof segments);
    mprotect(pages_ + page, page, PROT_NONE);
  }
  ~DamagedImage() {
    if (pages_) munmap(pages_, size_);
  }
  DamagedImage(const DamagedImage&) = delete;
  DamagedImage& operator=(const DamagedImage&) = delete;

  ULONG_PTR address() const { return reinterpret_cast<ULONG_PTR>(pages_); }

 private:
  char* pages_ = nullptr;
  size_t size_ = 0;
};

TEST(ImportSlotsTest, DamagedModuleFaultsInsideAGuardInsteadOfEndingTheProcess) {
  DamagedImage image;
  ASSERT_NE(image.address(), 0u);
  bool rewritten = true;
  EXPECT_FALSE(devedu::RunGuarded(
      [&] {
        rewritten = RewriteImportSlots(
            image.address(),
            {kTarget, "HookTargetAnswer", Address(HookTargetAnswer), Address(ReplacementAnswer)});
      },
      nullptr));
  EXPECT_TRUE(rewritten);  // the guard left the call before it could answer
  EXPECT_EQ(HookCallerNowAnswer(), kHookTargetAnswer);
}

}  // namespace
