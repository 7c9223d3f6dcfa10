// A hint that a large buffer about to be filled should be backed by large
// pages. Filling a fresh buffer of many megabytes costs one page fault per
// small page; with 2 MiB pages the same bytes take a few dozen, which on
// some systems (virtual machines in particular) is most of the time a
// large encode or decode spends.
#ifndef DEVEDU_FRAMEWORK_BASE_LARGE_PAGES_H_
#define DEVEDU_FRAMEWORK_BASE_LARGE_PAGES_H_

#include <cstddef>

namespace devedu::framework {

// The size of the large pages the hint asks for.
inline constexpr size_t kLargePageSize = size_t{2} << 20;

// Asks for large pages behind the whole large pages inside [data, data +
// size). Only a hint: the contents stay as they are, and nothing happens for
// a range holding no whole large page or where the system offers none.
void PreferLargePages(void* data, size_t size);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_BASE_LARGE_PAGES_H_
