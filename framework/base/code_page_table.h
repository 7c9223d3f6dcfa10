// The library's current code page as the converters and lead-byte tests see
// it, shared by the platform backends of code_page.h. Each backend supplies
// the two questions only the system can answer.
#ifndef DEVEDU_FRAMEWORK_BASE_CODE_PAGE_TABLE_H_
#define DEVEDU_FRAMEWORK_BASE_CODE_PAGE_TABLE_H_

#include <array>

namespace devedu::framework {

// One code page: its number and which bytes lead a double-byte character. A
// table never changes once published; switching the code page publishes
// another table, so a reader that takes the current one once gets one
// whole code page, and its address names the code page for good.
struct CodePage {
  unsigned number;
  std::array<bool, 256> lead_bytes;
};

// The current code page (949 until SetAnsiCodePage switches it).
const CodePage& CurrentCodePage();

// Backend: whether the system converts `code_page`.
bool SystemHasCodePage(unsigned code_page);

// Backend: the bytes that lead a double-byte character of `code_page`.
std::array<bool, 256> SystemLeadBytes(unsigned code_page);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_BASE_CODE_PAGE_TABLE_H_
