#include <sys/mman.h>

#include <cstdint>

#include "framework/base/large_pages.h"

namespace devedu::framework {

void PreferLargePages(void* data, size_t size) {
#if defined(MADV_HUGEPAGE)
  auto start = reinterpret_cast<std::uintptr_t>(data);
  if (data == nullptr || size > UINTPTR_MAX - start) return;
  std::uintptr_t first = (start + kLargePageSize - 1) & ~std::uintptr_t{kLargePageSize - 1};
  std::uintptr_t last = (start + size) & ~std::uintptr_t{kLargePageSize - 1};
  if (last <= first) return;
  // A refusal (no transparent large pages, or memory that cannot take them)
  // leaves the small pages, which is all the hint could change.
  madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

}  // namespace devedu::framework
