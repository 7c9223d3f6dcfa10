/*
 * Tests the CRC-32 and Adler-32 entry points, and every engine that checksum.h offers, against
 * one-byte-at-a-time reference versions written here. The fixed cases check the table, the
 * published check values, the container's convention of a zero start with no final inversion,
 * chaining across calls, and inputs that must change nothing. A parameterised test then sweeps
 * every engine over start values, lengths, alignments and two data patterns.
 */
#include "securefile/checksum.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "devedu/securefile.h"
#include "devedu/tq_ut.h"

namespace {

using devedu::securefile::Adler32Engines;
using devedu::securefile::ChecksumEngine;
using devedu::securefile::Crc32Engines;

const BYTE* Bytes(const std::string& text) { return reinterpret_cast<const BYTE*>(text.data()); }

// Each draw of the seeded generator is cut to its low byte, so a given seed always yields the same
// bytes.
std::vector<BYTE> RandomBytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<BYTE> bytes(count);
  for (BYTE& byte : bytes) byte = static_cast<BYTE>(random());
  return bytes;
}

// The rules as stated, one byte at a time.
DWORD ReferenceCrc(DWORD crc, const BYTE* data, size_t length) {
  static const CRC_32 table;
  // This is the reflected table form with no inversion before or after; the caller picks the start
  // value and inverts the result, as the check-value test does.
  for (size_t i = 0; i < length; ++i)
    crc = (crc >> 8) ^ table.TableEntry(static_cast<int>((crc ^ data[i]) & 0xFF));
  return crc;
}

// Sums are reduced only after each chunk of up to 5552 bytes, so an unreduced start such as
// 0xFFFFFFFF comes back unchanged for length 0. From start 1, "abc" gives a = 295 and b = 589,
// which is 0x024D0127.
DWORD ReferenceAdler(DWORD adler, const BYTE* data, size_t length) {
  DWORD a = adler & 0xFFFF;
  DWORD b = adler >> 16;
  while (length > 0) {
    size_t chunk = length < 5552 ? length : 5552;
    for (size_t i = 0; i < chunk; ++i) {
      a += *data++;
      b += a;
    }
    length -= chunk;
    a %= 65521;
    b %= 65521;
  }
  return (b << 16) | a;
}

TEST(Crc32Test, TableFollowsTheReflectedPolynomial) {
  CRC_32 crc;
  EXPECT_EQ(crc.TableEntry(0), 0u);
  EXPECT_EQ(crc.TableEntry(1), 0x77073096u);
  // Index 128 has only its top bit set, and its entry is the polynomial itself.
  EXPECT_EQ(crc.TableEntry(128), 0xEDB88320u);
  EXPECT_EQ(crc.TableEntry(255), 0x2D02EF8Du);
  CRC_32 copy;
  // Copy assignment must carry the whole table over.
  copy = crc;
  for (int i = 0; i < 256; ++i) EXPECT_EQ(copy.TableEntry(i), crc.TableEntry(i));
}

TEST(Crc32Test, PublishedCheckValueAndTheContainersConvention) {
  const std::string digits = "123456789";
  // The published check value needs a start of all ones and an inverted result.
  DWORD published = 0xFFFFFFFF;
  TQ_UT_GetCRC32(Bytes(digits), 9, &published);
  EXPECT_EQ(~published, 0xCBF43926u);

  // The container convention starts from zero and keeps the raw register, and the char pointer
  // form must agree with the byte form.
  DWORD container = 0;
  TQ_UT_GetCRC32(digits.c_str(), 9, &container);
  EXPECT_EQ(container, 0x2DFD2D88u);

  DWORD in_pieces = 0;
  // Splitting the input 4 + 5 and adding a zero-length call must still give the one-call value, so
  // the running value passes straight from call to call.
  CRC_32().Calculate(Bytes(digits), 4, &in_pieces);
  CRC_32().Calculate(Bytes(digits) + 4, 5, &in_pieces);
  CRC_32().Calculate(Bytes(digits), 0, &in_pieces);
  EXPECT_EQ(in_pieces, container);
}

TEST(Adler32Test, PublishedValueBothNamesAndNonPositiveLengths) {
  DWORD adler = 1;
  TQ_UT_GetAdler32(Bytes("abc"), 3, &adler);
  EXPECT_EQ(adler, 0x024D0127u);
  DWORD same = 1;
  // TQ_UT_GetCRC gives the Adler-32 value, not CRC-32.
  TQ_UT_GetCRC("abc", 3, &same);
  EXPECT_EQ(same, 0x024D0127u);

  // Both halves are 0xFFFF, above 65521; a negative or zero length must not reduce them.
  DWORD untouched = 0xFFFFFFFF;  // unreduced sums stay as they are
  TQ_UT_GetCRC(Bytes("abc"), -5, &untouched);
  TQ_UT_GetAdler32(Bytes("abc"), 0, &untouched);
  EXPECT_EQ(untouched, 0xFFFFFFFFu);
}

TEST(Adler32Test, OneCallEqualsManyCallsOfAnySize) {
  // All-0xFF bytes make the sums grow fastest, so a missed reduction would show; the start
  // 0x00010000 means a = 0 and b = 1.
  std::vector<BYTE> ones(100000, 0xFF);
  DWORD whole = 0x00010000;
  TQ_UT_GetAdler32(ones.data(), static_cast<int>(ones.size()), &whole);
  EXPECT_EQ(whole, ReferenceAdler(0x00010000, ones.data(), ones.size()));
  // Piece sizes around 5552 and 32 put call boundaries on and next to the chunk size and the
  // vector widths.
  const int pieces[] = {1, 5551, 5552, 5553, 31, 32, 33, 7000, 12345};
  DWORD split = 0x00010000;
  size_t done = 0;
  for (size_t i = 0; done < ones.size(); ++i) {
    // The last piece is cut to whatever is left.
    int size = std::min(pieces[i % std::size(pieces)], static_cast<int>(ones.size() - done));
    TQ_UT_GetAdler32(ones.data() + done, size, &split);
    done += static_cast<size_t>(size);
  }
  EXPECT_EQ(split, whole);
}

TEST(ChecksumTest, NullPointersLeaveTheValueAndCrashNothing) {
  DWORD crc = 0x1234;
  // A null data pointer or a null result pointer must leave the value as it was.
  TQ_UT_GetCRC32(static_cast<const BYTE*>(nullptr), 5, &crc);
  TQ_UT_GetCRC32(Bytes("abcde"), 5, nullptr);
  EXPECT_EQ(crc, 0x1234u);
  DWORD adler = 1;
  TQ_UT_GetCRC(static_cast<const BYTE*>(nullptr), 5, &adler);
  TQ_UT_GetAdler32(static_cast<const BYTE*>(nullptr), 5, &adler);
  TQ_UT_GetAdler32(Bytes("abc"), 3, nullptr);
  EXPECT_EQ(adler, 1u);
}

// Every engine against the per-byte rule, over start values (reduced and
// not), lengths around the vector and chunk sizes, and every alignment.
class EngineIdentityTest : public ::testing::TestWithParam<bool> {
 protected:
  static std::vector<ChecksumEngine> Engines(bool crc) {
    return crc ? Crc32Engines() : Adler32Engines();
  }
  static DWORD Reference(bool crc, DWORD start, const BYTE* data, size_t length) {
    return crc ? ReferenceCrc(start, data, length) : ReferenceAdler(start, data, length);
  }
};

TEST_P(EngineIdentityTest, EqualsThePerByteRule) {
  const bool crc = GetParam();
  // The buffers are long enough for the longest length, 16756 bytes, read from offset 15.
  const std::vector<BYTE> data = RandomBytes(3 * 5552 + 200, 7);
  const std::vector<BYTE> ones(3 * 5552 + 200, 0xFF);
  // 0xFFFFFFFF has Adler halves above 65521, which checks engines against unreduced start sums.
  const DWORD starts[] = {0, 1, 0x00010000, 0xFFFFFFFF, 0xFFF0FFF0, 0x12345678};
  // Lengths sit on and beside the powers of two from 16 to 512 and the multiples of 5552, so every
  // vector tail and chunk reduction is reached.
  const size_t lengths[] = {
      0,   1,    15,   16,   17,   31,   32,   33,   63,   64,    65,
      127, 128,  129,  255,  256,  257,  271,  511,  512,  513,   767,
      768, 1000, 1024, 5503, 5504, 5551, 5552, 5553, 5600, 11104, 3 * 5552 + 100};
  for (const ChecksumEngine& engine : Engines(crc)) {
    for (const std::vector<BYTE>* source : {&data, &ones}) {
      // Offsets 0 to 15 move the start through every alignment within 16 bytes.
      for (size_t offset = 0; offset < 16; ++offset) {
        for (size_t length : lengths) {
          for (DWORD start : starts) {
            const BYTE* bytes = source->data() + offset;
            ASSERT_EQ(engine.update(start, bytes, length), Reference(crc, start, bytes, length))
                << engine.name << " offset " << offset << " length " << length << " start "
                << start;
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Checksums, EngineIdentityTest, ::testing::Values(true, false),
                         [](const auto& test) { return test.param ? "Crc32" : "Adler32"; });

TEST(ChecksumEnginesTest, VectorEnginesAreOfferedWhereTheProcessorHasThem) {
  EXPECT_STREQ(Crc32Engines().front().name, "portable");
  EXPECT_STREQ(Adler32Engines().front().name, "portable");
#if defined(__x86_64__)
  // The expected counts follow the processor features: one portable engine, one more with PCLMUL
  // (CRC) or AVX2 (Adler), and a third when all the 512-bit features are present.
  const bool wide = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  const bool wide_clmul =
      wide && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("vpclmulqdq");
  EXPECT_EQ(Crc32Engines().size(), __builtin_cpu_supports("pclmul") ? (wide_clmul ? 3u : 2u) : 1u);
  EXPECT_EQ(Adler32Engines().size(), __builtin_cpu_supports("avx2") ? (wide ? 3u : 2u) : 1u);
#endif
}

}  // namespace
