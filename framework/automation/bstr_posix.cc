// Automation strings: UTF-16 units behind a 32-bit byte count, ending in a
// zero unit, in one block from the C heap.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "devedu/automation.h"
#include "framework/automation/automation_text.h"
#include "framework/base/fault_injection.h"

namespace {

using ByteCount = std::uint32_t;

// The largest length whose byte count and terminator fit the prefix.
constexpr UINT kMaxLength =
    (std::numeric_limits<ByteCount>::max() - sizeof(ByteCount)) / sizeof(OLECHAR) - 1;

// The start of the block: the byte count.
void* PrefixOf(BSTR text) { return reinterpret_cast<char*>(text) - sizeof(ByteCount); }

UINT LengthOf(const OLECHAR* text) {
  UINT length = 0;
  while (text[length] != 0) ++length;
  return length;
}

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  return text ? SysAllocStringLen(text, LengthOf(text)) : nullptr;
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  using devedu::framework::FaultPoint;
  if (length > kMaxLength || devedu::framework::InjectedFault(FaultPoint::kAllocate)) {
    return nullptr;
  }
  const ByteCount bytes = static_cast<ByteCount>(length * sizeof(OLECHAR));
  void* block = std::malloc(sizeof(ByteCount) + bytes + sizeof(OLECHAR));
  if (!block) return nullptr;
  std::memcpy(block, &bytes, sizeof bytes);
  BSTR units = static_cast<BSTR>(static_cast<void*>(static_cast<char*>(block) + sizeof(ByteCount)));
  if (text) {
    std::memcpy(units, text, bytes);
  } else {
    std::memset(units, 0, bytes);
  }
  units[length] = 0;
  return units;
}

void SysFreeString(BSTR text) {
  if (text) std::free(PrefixOf(text));
}

UINT SysStringLen(BSTR text) {
  if (!text) return 0;
  ByteCount bytes;
  std::memcpy(&bytes, PrefixOf(text), sizeof bytes);
  return bytes / sizeof(OLECHAR);
}

BSTR devedu::framework::NewSysString(const OLECHAR* units, UINT length) {
  return SysAllocStringLen(units, length);
}
