/*
 * Tests the ciphers behind the container and the text exports. The container cipher XORs each byte
 * with a repeating key byte and with its position modulo 256, the text and script ciphers use the
 * key alone, and the short-data cipher uses a key of its own. Each test checks the output byte by
 * byte against a reference computed inline from kContainerKey or kShortDataKey, so those constants
 * must equal the built-in defaults. The fixture's destructor restores the default keys, so a test
 * that sets its own keys does not affect the tests after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devedu/securefile.h"
#include "devedu/tq_ut.h"
#include "securefile/cipher_key.h"

namespace {

// Must equal the built-in container key; its 36 bytes repeat over the data, as the i % 36 in the
// reference checks shows.
const std::string kContainerKey = "!Q@a#r$T%u^s&m*o(n)X_e+b[l:2013-2016";
// The 19 bytes of the built-in short-data key, indexed by i % 19 in the checks below.
const std::vector<BYTE> kShortDataKey = {0x3B, 0x05, 0x71, 0x0C, 0x2F, 0x12, 0x5D, 0x1A, 0x48, 0x09,
                                         0x26, 0x5A, 0x3E, 0x41, 0x2C, 0x57, 0x33, 0xFE, 0x7C};

// Byte i is (i * 7 + 3) mod 256, giving 3, 10, 17 for i = 0, 1, 2, so neighbouring bytes differ
// and a wrong key index or position shows.
std::vector<BYTE> Sample(size_t count) {
  std::vector<BYTE> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<BYTE>(i * 7 + 3);
  return bytes;
}

class CipherTest : public ::testing::Test {
 protected:
  // Keys set through SetContainerCipherKey or SetShortDataCipherKey would otherwise stay in force
  // for the next test.
  ~CipherTest() override { devedu::ResetCipherKeys(); }
};

TEST_F(CipherTest, ContainerCipherCombinesKeyAndPositionAndIsItsOwnInverse) {
  const std::vector<BYTE> plain = Sample(5000);
  std::vector<BYTE> forward = plain;
  std::vector<BYTE> backward = plain;
  // The last argument is 1 here, 0 below and 7 later, and equal results show it does not change
  // the transform.
  CTQCommonCrypto::CryptoData(forward.data(), static_cast<int>(forward.size()), 1);
  CTQCommonCrypto::CryptoData(backward.data(), static_cast<int>(backward.size()), 0);
  EXPECT_EQ(forward, backward);
  for (size_t i = 0; i < plain.size(); ++i) {
    // Reference value: plain XOR key byte XOR low 8 bits of the position. At i = 37, for example,
    // the key index is 1 and the position term is 37.
    ASSERT_EQ(forward[i], plain[i] ^ static_cast<BYTE>(kContainerKey[i % 36]) ^ (i % 256)) << i;
  }
  // At 256 the position term wraps to 0 and 256 % 36 = 4, so only the key byte remains.
  EXPECT_EQ(forward[256], plain[256] ^ static_cast<BYTE>(kContainerKey[4]));
  // The same XOR applied a second time restores the plain bytes.
  CTQCommonCrypto::CryptoData(forward.data(), static_cast<int>(forward.size()), 7);
  EXPECT_EQ(forward, plain);
}

TEST_F(CipherTest, TextCipherUsesTheKeyAlone) {
  const std::vector<BYTE> plain = Sample(300);
  std::vector<BYTE> text = plain;
  std::vector<BYTE> script = plain;
  std::vector<BYTE> container = plain;
  TQ_UT_TextCrypto(text.data(), 300);
  TQ_UT_ScriptCrypto(script.data(), 300);
  CTQCommonCrypto::CryptoData(container.data(), 300, 1);
  EXPECT_EQ(text, script);
  for (size_t i = 0; i < text.size(); ++i) {
    ASSERT_EQ(text[i], plain[i] ^ static_cast<BYTE>(kContainerKey[i % 36])) << i;
  }
  // The position term is 0 at 0 and at 256, so the text and container outputs agree there; at 1 it
  // is 1, so they differ.
  EXPECT_EQ(text[0], container[0]);
  EXPECT_NE(text[1], container[1]);
  EXPECT_EQ(text[256], container[256]);
  // The char* overload must give the same transform, so this second pass undoes the first.
  TQ_UT_TextCrypto(reinterpret_cast<char*>(text.data()), 300);
  EXPECT_EQ(text, plain);
}

TEST_F(CipherTest, ShortDataCipherUsesItsOwnKey) {
  const std::vector<BYTE> plain = Sample(40);
  std::vector<BYTE> data = plain;
  // Position plays no part here: the 40 bytes run through the 19-byte key twice and then 2 more
  // bytes.
  TQ_UT_SDC(data.data(), 40);
  for (size_t i = 0; i < data.size(); ++i)
    ASSERT_EQ(data[i], plain[i] ^ kShortDataKey[i % 19]) << i;
  TQ_UT_SDC(data.data(), 40);
  EXPECT_EQ(data, plain);
}

TEST_F(CipherTest, NonPositiveLengthsChangeNothing) {
  const std::vector<BYTE> plain = Sample(8);
  std::vector<BYTE> data = plain;
  // Zero and negative lengths must leave the buffer as it was, for every entry point.
  for (int length : {0, -1, -100}) {
    CTQCommonCrypto::CryptoData(data.data(), length, 1);
    TQ_UT_TextCrypto(data.data(), length);
    TQ_UT_SDC(data.data(), length);
  }
  EXPECT_EQ(data, plain);
  CTQCommonCrypto::CryptoData(nullptr, 8, 1);  // nothing to transform, and no crash
  // A null buffer with a positive length must be accepted by the text, script and short-data entry
  // points as well.
  TQ_UT_TextCrypto(static_cast<BYTE*>(nullptr), 8);
  TQ_UT_ScriptCrypto(static_cast<BYTE*>(nullptr), 8);
  TQ_UT_SDC(static_cast<BYTE*>(nullptr), 8);
}

// Block-wise passes rely on starting the keystream anywhere.
TEST_F(CipherTest, KeystreamFromAnyStartMatchesTheWholePass) {
  // Lengths cover a one-byte key, both built-in key sizes, and both sides of the 256-byte period
  // of the position term.
  for (size_t key_length : {1u, 19u, 36u, 255u, 256u}) {
    std::vector<BYTE> key_bytes = Sample(key_length);
    devedu::securefile::CipherKey key(key_bytes);
    const std::vector<BYTE> plain = Sample(70000);
    std::vector<BYTE> whole = plain;
    key.ApplyWithCounter(whole.data(), whole.size());
    // 2304 is a multiple of both 36 and 256, and 9215 is one short of 9216 = 36 × 256. The
    // farthest part ends at 30000 + 39000 = 69000, inside the 70000 bytes.
    for (size_t start : {0u, 1u, 35u, 2303u, 2304u, 9215u, 30000u}) {
      for (size_t length : {1u, 63u, 64u, 2305u, 39000u}) {
        std::vector<BYTE> part(plain.begin() + static_cast<long>(start),
                               plain.begin() + static_cast<long>(start + length));
        // The third argument is the offset of the part's first byte within the whole stream, and
        // the part must match that slice of the whole pass.
        key.ApplyWithCounter(part.data(), part.size(), start);
        ASSERT_TRUE(std::equal(part.begin(), part.end(), whole.begin() + static_cast<long>(start)))
            << "key " << key_length << " start " << start << " length " << length;
      }
    }
  }
}

TEST_F(CipherTest, KeysAreSettingsWithTheBuiltInDefaults) {
  const std::string own_key = "host key";
  // A host key replaces the default for both the container cipher and the text cipher.
  ASSERT_TRUE(devedu::SetContainerCipherKey(own_key.data(), static_cast<int>(own_key.size())));
  ASSERT_TRUE(devedu::SetShortDataCipherKey("\x01", 1));
  const std::vector<BYTE> plain = Sample(600);
  std::vector<BYTE> container = plain;
  std::vector<BYTE> text = plain;
  std::vector<BYTE> short_data = plain;
  CTQCommonCrypto::CryptoData(container.data(), 600, 1);
  TQ_UT_TextCrypto(text.data(), 600);
  TQ_UT_SDC(short_data.data(), 600);
  // The container and text ciphers now cycle through the 8-byte own key, and the short-data cipher
  // XORs every byte with 0x01.
  for (size_t i = 0; i < plain.size(); ++i) {
    BYTE key_byte = static_cast<BYTE>(own_key[i % own_key.size()]);
    ASSERT_EQ(container[i], plain[i] ^ key_byte ^ (i % 256));
    ASSERT_EQ(text[i], plain[i] ^ key_byte);
    ASSERT_EQ(short_data[i], plain[i] ^ 0x01);
  }

  // Each refused key makes the setter return false: a key longer than 256 bytes, an empty key, or
  // a null pointer with a nonzero length.
  const std::string too_long(257, 'k');
  EXPECT_FALSE(devedu::SetContainerCipherKey(too_long.data(), 257));
  EXPECT_FALSE(devedu::SetContainerCipherKey("", 0));
  EXPECT_FALSE(devedu::SetShortDataCipherKey(nullptr, 5));

  // After the reset, the short-data cipher uses its built-in key again.
  devedu::ResetCipherKeys();
  std::vector<BYTE> restored = plain;
  TQ_UT_SDC(restored.data(), 600);
  EXPECT_EQ(restored[0], plain[0] ^ kShortDataKey[0]);
}

}  // namespace
