/*
 * Tests packet writes for field widths, growth steps, refusal of oversized growth and buffer
 * hand-over. TearDown frees whatever buffer the packet still holds, since the packet's destructor
 * does not free it; a test that detaches the buffer deletes it itself.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "devedu/packet.h"

namespace {

// Owns the packet's buffer for the test, as a holder would.
class PacketTest : public ::testing::Test {
 protected:
  void TearDown() override { packet_.ReleaseBuffer(); }

  std::string Written() const {
    return std::string(reinterpret_cast<const char*>(packet_.GetBuffer()),
                       static_cast<size_t>(packet_.GetDataSize()));
  }

  CTQPacket packet_;
};

struct FieldCase {
  const char* text;
  WORD width;
  int pad;
  std::string field;
};

TEST_F(PacketTest, WriteStringWritesExactlyTheWidth) {
  const FieldCase cases[] = {
      {"AB", 5, 1, "AB   "},      {"AB", 5, 0, std::string("AB\0\0\0", 5)},
      {"ABCDEFG", 5, 1, "ABCDE"}, {"ABCDE", 5, 0, "ABCDE"},
      {"", 3, 1, "   "},          {nullptr, 2, 0, std::string(2, '\0')},
  };
  for (const FieldCase& c : cases) {
    // Each case starts from an empty packet so Written shows only this field.
    packet_.ReleaseBuffer();
    EXPECT_EQ(packet_.WriteString(c.text, c.width, c.pad), 1);
    EXPECT_EQ(Written(), c.field) << (c.text ? c.text : "(null)");
    EXPECT_EQ(packet_.GetCurPos(), packet_.GetDataSize());
  }
}

TEST_F(PacketTest, EmptyWritesAllocateNothing) {
  EXPECT_EQ(packet_.WriteString("abc", 0, 1), 1);
  EXPECT_EQ(packet_.WriteRepeatChars('x', 0), 1);
  EXPECT_EQ(packet_.WriteBytes("abc", 0), 1);
  EXPECT_EQ(packet_.WriteFmtStr("%s", ""), 1);
  EXPECT_EQ(packet_.GetBuffer(), nullptr);
  // Zero-length writes return before Reserve, so no 256-byte block is allocated.
  EXPECT_EQ(packet_.capacity, 0);
}

TEST_F(PacketTest, GrowsByAtLeast256Bytes) {
  EXPECT_EQ(packet_.WriteChar('a'), 1);
  EXPECT_EQ(packet_.capacity, 256);
  for (int i = 1; i < 256; ++i) packet_.WriteChar(static_cast<char>(i));
  EXPECT_EQ(packet_.capacity, 256);
  packet_.WriteChar('z');  // the 257th
  EXPECT_EQ(packet_.capacity, 512);
  EXPECT_EQ(packet_.GetDataSize(), 257);
  EXPECT_EQ(packet_.GetBuffer()[0], 'a');
  // The loop wrote static_cast<char>(255) here, which reads back as 255 through BYTE.
  EXPECT_EQ(packet_.GetBuffer()[255], 255);
  EXPECT_EQ(packet_.GetBuffer()[256], 'z');
}

TEST_F(PacketTest, LargeWriteGrowsByItsOwnSize) {
  const std::string bytes(1000, '\x5A');
  EXPECT_EQ(packet_.WriteBytes(bytes.data(), 1000), 1);
  // A request above 256 grows by exactly its size, so 1000 bytes give capacity 1000; the next
  // single byte then adds the 256-byte minimum.
  EXPECT_EQ(packet_.capacity, 1000);
  EXPECT_EQ(Written(), bytes);
  packet_.WriteChar('!');
  EXPECT_EQ(packet_.capacity, 1256);
  packet_.WriteRepeatChars('-', 300);  // 1001 + 300 > 1256: grows by 300
  EXPECT_EQ(packet_.capacity, 1556);
  EXPECT_EQ(Written(), bytes + "!" + std::string(300, '-'));
}

TEST_F(PacketTest, ExpandBufferSteps) {
  EXPECT_EQ(packet_.ExpandBuffer(), 1);
  EXPECT_EQ(packet_.capacity, 256);
  EXPECT_EQ(packet_.ExpandBuffer(10), 1);
  EXPECT_EQ(packet_.capacity, 512);
  // A negative request, like a small one, is raised to 256.
  EXPECT_EQ(packet_.ExpandBuffer(-5), 1);
  EXPECT_EQ(packet_.capacity, 768);
  EXPECT_EQ(packet_.ExpandBuffer(1000), 1);
  EXPECT_EQ(packet_.capacity, 1768);
  EXPECT_EQ(packet_.GetDataSize(), 0);
}

TEST_F(PacketTest, GrowthPastThe32BitCapacityFails) {
  packet_.WriteString("keep", 4, 1);
  BYTE* before = packet_.GetBuffer();
  const int real_capacity = packet_.capacity;
  // Only the capacity field is faked: adding 256 to it would pass INT_MAX, so ExpandBuffer returns
  // 0 before allocating.
  packet_.capacity = INT_MAX - 100;  // as if nearly 2 GiB were allocated
  EXPECT_EQ(packet_.ExpandBuffer(), 0);
  EXPECT_EQ(packet_.buffer, before);
  EXPECT_EQ(packet_.capacity, INT_MAX - 100);
  // Restores the real capacity so the packet's fields again describe its actual buffer.
  packet_.capacity = real_capacity;
  EXPECT_EQ(Written(), "keep");
}

TEST_F(PacketTest, WriteFmtStrWritesTheTextOnly) {
  EXPECT_EQ(packet_.WriteFmtStr("%d", 42), 1);
  EXPECT_EQ(Written(), "42");
  EXPECT_EQ(packet_.WriteFmtStr("[%-4s|%03d]", "ab", 7), 1);
  EXPECT_EQ(Written(), "42[ab  |007]");
}

TEST_F(PacketTest, WriteRepeatCharsRefusesANegativeCount) {
  EXPECT_EQ(packet_.WriteRepeatChars('x', -1), 0);
  EXPECT_EQ(packet_.GetBuffer(), nullptr);
  EXPECT_EQ(packet_.GetDataSize(), 0);
  // A refused write leaves the packet usable for the next one.
  EXPECT_EQ(packet_.WriteRepeatChars('x', 3), 1);
  EXPECT_EQ(Written(), "xxx");
}

TEST_F(PacketTest, DetachHandsTheBufferOver) {
  packet_.WriteString("msg", 3, 1);
  BYTE* buffer = packet_.GetBuffer();
  BYTE* detached = packet_.Detach();
  EXPECT_EQ(detached, buffer);
  EXPECT_EQ(packet_.GetBuffer(), nullptr);
  EXPECT_EQ(packet_.GetDataSize(), 0);
  EXPECT_EQ(packet_.GetCurPos(), 0);
  EXPECT_EQ(packet_.capacity, 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(detached), 3), "msg");
  // After Detach the caller owns the bytes and frees them with delete[], matching the new[] used
  // to grow.
  delete[] detached;

  packet_.ReleaseBuffer();  // nothing to free
  EXPECT_EQ(packet_.GetBuffer(), nullptr);
}

TEST_F(PacketTest, CopiesShareAndInitializeDropsTheBuffer) {
  packet_.WriteChar('a');
  // The copy shares the pointer rather than the bytes, so only one of the two may free it;
  // TearDown frees it through packet_.
  CTQPacket copy(packet_);
  EXPECT_EQ(copy.GetBuffer(), packet_.GetBuffer());
  EXPECT_EQ(copy.GetDataSize(), 1);

  BYTE* buffer = copy.GetBuffer();
  copy.Initialize();
  EXPECT_EQ(copy.GetBuffer(), nullptr);
  EXPECT_EQ(copy.capacity, 0);
  EXPECT_EQ(packet_.GetBuffer(), buffer);  // still owned by the original
}

}  // namespace
