// The short-data text form: the short-data cipher wrapped in Base64, with the
// three characters that trouble the client's text formats exchanged, behind
// a leading "#".
#include <string>

#include "devedu/securefile.h"
#include "devedu/tq_ut.h"
#include "framework/base/signal_stack.h"

namespace devedu::securefile {
namespace {

// Base64 character and the character it is stored as.
constexpr std::pair<char, char> kExchanged[] = {{'/', '@'}, {'+', '%'}, {'=', '$'}};

void Exchange(std::string& text, bool to_stored) {
  for (char& ch : text) {
    for (const auto& [base64, stored] : kExchanged) {
      if (ch == (to_stored ? base64 : stored)) {
        ch = to_stored ? stored : base64;
        break;
      }
    }
  }
}

BYTE* Bytes(std::string& text) { return reinterpret_cast<BYTE*>(text.data()); }

}  // namespace
}  // namespace devedu::securefile

void TQ_UT_EncryptSD(const char* text, CString& out) {
  devedu::framework::EnsureSignalStack();
  std::string work(text ? text : "");
  TQ_UT_SDC(devedu::securefile::Bytes(work), static_cast<int>(work.size()));
  std::string encoded =
      CTQBase64::base64_encode(devedu::securefile::Bytes(work), static_cast<unsigned>(work.size()));
  devedu::securefile::Exchange(encoded, true);
  out = "#" + encoded;
}

void TQ_UT_DecryptSD(const char* text, CString& out) {
  devedu::framework::EnsureSignalStack();
  if (!text) text = "";
  std::string encoded(text[0] == '#' ? text + 1 : text);
  devedu::securefile::Exchange(encoded, false);
  std::string plain = CTQBase64::base64_decode(encoded);
  TQ_UT_SDC(devedu::securefile::Bytes(plain), static_cast<int>(plain.size()));
  out = plain.c_str();
}
