#include "framework/base/code_page_table.h"

#include <atomic>
#include <map>
#include <mutex>

#include "devedu/host.h"
#include "framework/base/code_page.h"

namespace devedu::framework {
namespace {

// Code page 949 leads with 0x81-0xFE, the user-defined row 0xFE included,
// which the system's converters reject and so cannot reveal.
constexpr std::array<bool, 256> LeadBytesOf949() {
  std::array<bool, 256> table{};
  for (int b = 0x81; b <= 0xFE; ++b) table[static_cast<size_t>(b)] = true;
  return table;
}

constexpr CodePage kCodePage949{949, LeadBytesOf949()};

// The published table, swapped with release and read with acquire. It is
// constant-initialised, so it is ready before any static constructor runs.
constinit std::atomic<const CodePage*> current_code_page{&kCodePage949};

// The tables of the code pages switched to so far, by number. They are
// never freed: readers may hold a pointer to any of them at any time, and a
// process uses only a few code pages.
struct KnownCodePages {
  std::mutex mutex;
  std::map<unsigned, const CodePage*> tables;
};

KnownCodePages& Known() {
  static auto* known = new KnownCodePages;
  return *known;
}

}  // namespace

const CodePage& CurrentCodePage() { return *current_code_page.load(std::memory_order_acquire); }

bool IsLeadByte(unsigned char byte) { return CurrentCodePage().lead_bytes[byte]; }

}  // namespace devedu::framework

namespace devedu {

// A code page is checked against the system and its table built on the
// first switch to it; later switches only publish that table again.
bool SetAnsiCodePage(unsigned code_page) {
  using framework::CodePage;
  auto& known = framework::Known();
  std::lock_guard lock(known.mutex);
  auto it = known.tables.find(code_page);
  if (it == known.tables.end()) {
    if (!framework::SystemHasCodePage(code_page)) return false;
    const CodePage* table = code_page == 949
                                ? &framework::kCodePage949
                                : new CodePage{code_page, framework::SystemLeadBytes(code_page)};
    it = known.tables.emplace(code_page, table).first;
  }
  framework::current_code_page.store(it->second, std::memory_order_release);
  return true;
}

unsigned GetAnsiCodePage() { return framework::CurrentCodePage().number; }

}  // namespace devedu
