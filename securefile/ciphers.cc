// The container cipher, the text cipher and the short-data cipher. Each is
// its own inverse; a length of 0 or less, or a null buffer, changes nothing.
#include "devedu/securefile.h"
#include "devedu/tq_ut.h"
#include "framework/base/signal_stack.h"
#include "securefile/cipher_key.h"

// Both passes of the container cipher (key, then counter, or the other way
// round for direction 1) are exclusive-ors, so one pass with the combined
// keystream gives the same bytes either way.
void CTQCommonCrypto::CryptoData(BYTE* data, int length, int /*direction*/) {
  if (length <= 0 || !data) return;
  devedu::securefile::ContainerKey()->ApplyWithCounter(data, static_cast<size_t>(length));
}

void TQ_UT_TextCrypto(BYTE* data, int length) {
  devedu::framework::EnsureSignalStack();
  if (length <= 0 || !data) return;
  devedu::securefile::ContainerKey()->Apply(data, static_cast<size_t>(length));
}

void TQ_UT_ScriptCrypto(BYTE* data, int length) { TQ_UT_TextCrypto(data, length); }

void TQ_UT_SDC(BYTE* data, int length) {
  devedu::framework::EnsureSignalStack();
  if (length <= 0 || !data) return;
  devedu::securefile::ShortDataKey()->Apply(data, static_cast<size_t>(length));
}
