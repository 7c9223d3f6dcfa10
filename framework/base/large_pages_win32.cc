#include "framework/base/large_pages.h"

namespace devedu::framework {

// Windows gives large pages only to memory allocated as such
// (VirtualAlloc with MEM_LARGE_PAGES and a privilege), never to a buffer
// that already exists, so the hint changes nothing here.
void PreferLargePages(void* data, size_t size) {
  (void)data;
  (void)size;
}

}  // namespace devedu::framework
