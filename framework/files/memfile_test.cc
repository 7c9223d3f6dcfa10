/*
 * Tests CMemFile, a file kept in memory. Over a caller's buffer with no grow size it reads and
 * writes in place and cuts writes at the buffer's end. With a grow size it grows in whole steps
 * into memory of its own. The tests cover the GetBufferPtr buffer interface, positions that stay
 * within a signed offset, growth refused with one request or none when no allocation could serve
 * it, and bytes never written reading as zeros. MeteredMemFile fills new memory with 0xAA, records
 * every size asked and refuses sizes above a limit.
 */
#include "devedu/memfile.h"

#if !defined(_WIN32)
#include <unistd.h>  // alarm
#endif

#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The position ends at the file's end after this.
std::string ReadAll(CMemFile& file) {
  file.Seek(0, CFile::begin);
  std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
  file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  return bytes;
}

TEST(MemFileTest, AFixedBufferIsReadAndWrittenInPlaceAndWritesAreCutAtItsEnd) {
  BYTE buffer[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  // With no grow size the whole buffer counts as the file, so the length is 8 at once.
  CMemFile file(buffer, sizeof buffer);
  EXPECT_EQ(file.GetLength(), 8u);
  EXPECT_EQ(file.Seek(6, CFile::begin), 6u);
  // The buffer cannot grow, so only "XY" fits from position 6, and the length stays 8.
  file.Write("XYZ", 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 8), "abcdefXY");
  EXPECT_EQ(file.GetLength(), 8u);
  char out[4] = {};
  // 3 back from the end at 8 gives 5.
  EXPECT_EQ(file.Seek(-3, CFile::end), 5u);
  EXPECT_EQ(file.Read(out, 4), 3u);
  EXPECT_STREQ(out, "fXY");
  EXPECT_EQ(file.Read(out, 4), 0u);
  // 8 minus 100 is negative, so the position stays at 8.
  EXPECT_EQ(file.Seek(-100, CFile::current), 8u) << "a position before the start is refused";
  EXPECT_EQ(file.Detach(), buffer);
  EXPECT_EQ(file.GetLength(), 0u);
}

TEST(MemFileTest, AGrowingFileMovesToABufferOfItsOwn) {
  BYTE buffer[4];
  // With a grow size the caller's buffer starts as an empty file of length 0.
  CMemFile file(buffer, sizeof buffer, 16);
  EXPECT_EQ(file.GetLength(), 0u);
  const std::string text = "more than four bytes";
  // 20 bytes exceed the 4-byte buffer: one 16-byte step gives 20 bytes, in a new allocation, since
  // the caller's buffer is never reallocated.
  file.Write(text.data(), static_cast<UINT>(text.size()));
  EXPECT_EQ(ReadAll(file), text);
  file.SetLength(4);
  EXPECT_EQ(ReadAll(file), "more");
}

TEST(MemFileTest, TheBufferInterfaceHandsOutTheBytesAtThePosition) {
  CMemFile file;
  EXPECT_EQ(file.GetBufferPtr(CFile::bufferCheck), static_cast<UINT>(CFile::bufferDirect));
  void* start = nullptr;
  void* max = nullptr;
  // bufferWrite grows the buffer to fit 5 bytes, hands out all 5 and moves the position to 5.
  EXPECT_EQ(file.GetBufferPtr(CFile::bufferWrite, 5, &start, &max), 5u);
  std::memcpy(start, "hello", 5);
  // The commit moves the end to the position, so the 5 bytes become the file.
  file.GetBufferPtr(CFile::bufferCommit);
  EXPECT_EQ(ReadAll(file), "hello");
  file.Seek(1, CFile::begin);
  // From position 1 only the 4 remaining bytes are handed out, not the 10 asked.
  EXPECT_EQ(file.GetBufferPtr(CFile::bufferRead, 10, &start, &max), 4u);
  EXPECT_EQ(std::string(static_cast<char*>(start), static_cast<char*>(max)), "ello");
}

// A memory file whose allocations hand out memory full of 0xAA (as reused
// heap memory may be), record every size asked, and refuse sizes above a
// limit, as a system out of memory does.
class MeteredMemFile : public CMemFile {
 public:
  explicit MeteredMemFile(UINT grow_bytes, SIZE_T limit = SIZE_MAX)
      : CMemFile(grow_bytes), limit_(limit) {}
  MeteredMemFile(BYTE* buffer, UINT buffer_size, UINT grow_bytes)
      : CMemFile(buffer, buffer_size, grow_bytes), limit_(SIZE_MAX) {}
  // Closing here frees through this class's Free, which the base destructor can no longer reach.
  ~MeteredMemFile() override { Close(); }
  // Every size passed to Alloc, including those asked through Realloc.
  std::vector<SIZE_T> asked;

 protected:
  BYTE* Alloc(SIZE_T bytes) override {
    asked.push_back(bytes);
    if (bytes > limit_) return nullptr;
    auto* memory = static_cast<BYTE*>(std::malloc(bytes));
    // The 0xAA fill makes any byte the file forgets to zero show up in a read.
    std::memset(memory, 0xAA, bytes);
    // Each block's size is kept so that Realloc knows how many bytes to copy.
    sizes_[memory] = bytes;
    return memory;
  }
  BYTE* Realloc(BYTE* memory, SIZE_T bytes) override {
    // Realloc always moves to a new, filled block, so only the copied bytes carry over.
    BYTE* moved = Alloc(bytes);
    if (moved && memory) {
      std::memcpy(moved, memory, std::min(bytes, sizes_[memory]));
      Free(memory);
    }
    return moved;
  }
  void Free(BYTE* memory) override {
    sizes_.erase(memory);
    std::free(memory);
  }

 private:
  SIZE_T limit_;
  std::map<BYTE*, SIZE_T> sizes_;
};

// Ends a runaway child of a death test; on Windows the test's own timeout
// does.
void StopAfterSeconds([[maybe_unused]] unsigned seconds) {
#if !defined(_WIN32)
  // SIGALRM ends the child, which then fails the exit-code check.
  alarm(seconds);
#endif
}

TEST(MemFileTest, AWriteFarPastTheEndFailsAtOnce) {
  // Growing one step at a time to such a position would take days; the
  // child is stopped long before.
  EXPECT_EXIT(
      {
        StopAfterSeconds(20);
        MeteredMemFile file(1024);
        file.Write("kept", 4);
        file.Seek(LLONG_MAX - 2, CFile::begin);
        file.Write("lost", 4);
        const bool refused = file.asked.size() == 1 && file.GetLength() == 4 &&
                             file.GetPosition() == static_cast<ULONGLONG>(LLONG_MAX - 2);
        std::_Exit(refused ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(MemFileTest, GrowthIsBoundedByWhatCanBeAllocated) {
  const struct {
    LONGLONG position;
    UINT count;
    SIZE_T asked;  // 0: nothing asked
  } cases[] = {
      {LONGLONG{1} << 40, 1, (SIZE_T{1} << 40) + 1024},  // one request of whole steps
      {(LONGLONG{1} << 40) - 1, 1, SIZE_T{1} << 40},
      {LLONG_MAX - 100, 200, 0},  // beyond any allocation: nothing asked
  };
  for (const auto& c : cases) {
    MeteredMemFile file(1024, 1 << 20);
    file.Write("kept", 4);
    file.Seek(c.position, CFile::begin);
    std::string bytes(c.count, 'x');
    file.Write(bytes.data(), c.count);
    std::vector<SIZE_T> expected{1024};
    if (c.asked) expected.push_back(c.asked);
    EXPECT_EQ(file.asked, expected) << c.position;
    EXPECT_EQ(file.GetLength(), 4u);
    EXPECT_EQ(file.GetPosition(), static_cast<ULONGLONG>(c.position));
    file.SetLength(static_cast<ULONGLONG>(c.position));
    // The growth is refused, so the length stops at min(position, 1024) with bytes 4 onward
    // zeroed.
    EXPECT_EQ(file.GetLength(), 1024u) << "the length stops at the buffer";
  }
  CMemFile file;
  EXPECT_EQ(file.Seek(LLONG_MAX, CFile::begin), static_cast<ULONGLONG>(LLONG_MAX));
  // LLONG_MAX + 1 overflows the signed sum, so the position stays at LLONG_MAX.
  EXPECT_EQ(file.Seek(1, CFile::current), static_cast<ULONGLONG>(LLONG_MAX))
      << "a position past the largest offset is refused";
}

TEST(MemFileTest, ACommittedPositionPastTheBufferNeverReachesBeyondIt) {
  // The file's buffer is the first 8 bytes; what follows is not the file's.
  char memory[] = "the filesecrets beyond";
  auto* buffer = reinterpret_cast<BYTE*>(memory);
  {
    CMemFile file(buffer, 8);
    file.Seek(20, CFile::begin);
    // The end moves to min(20, 8), so the length stays at the buffer's 8 bytes.
    file.GetBufferPtr(CFile::bufferCommit);
    EXPECT_EQ(file.GetLength(), 8u);
    EXPECT_EQ(ReadAll(file), "the file");
    void* start = nullptr;
    void* max = nullptr;
    file.Seek(20, CFile::begin);
    // From position 20 nothing is given, and start and max both point at the buffer's end, min(20,
    // 8) = 8.
    EXPECT_EQ(file.GetBufferPtr(CFile::bufferRead, 10, &start, &max), 0u);
    EXPECT_EQ(start, buffer + 8);
    EXPECT_EQ(max, buffer + 8);
    file.Seek(2, CFile::begin);
    // From position 2, the 6 bytes left of the 8 are handed out.
    EXPECT_EQ(file.GetBufferPtr(CFile::bufferRead, 30, &start, &max), 6u);
  }
  {
    MeteredMemFile file(buffer, 8, 16);  // grows into a buffer of its own
    // 8 bytes fit the caller's 8-byte buffer exactly, so this write stays in place.
    file.Write("the file", 8);
    file.Seek(20, CFile::begin);
    file.GetBufferPtr(CFile::bufferCommit);
    file.Seek(24, CFile::begin);
    // Position 24 plus 1 needs 25 bytes: (25 - 8 - 1) / 16 + 1 = 2 steps gives 40. The 8 file
    // bytes are copied, and the rest is zeroed over the 0xAA fill.
    file.Write("!", 1);
    EXPECT_EQ(ReadAll(file), std::string("the file") + std::string(16, '\0') + "!");
  }
}

TEST(MemFileTest, BytesTheFileNeverWroteReadAsZeros) {
  MeteredMemFile file(16);
  file.Write("secret!", 7);
  file.SetLength(0);
  file.Seek(7, CFile::begin);
  // Writing at 7 after SetLength(0) zeros bytes 0 to 6, which still held "secret!".
  file.Write("x", 1);
  EXPECT_EQ(ReadAll(file), std::string(7, '\0') + "x") << "a gap left by a write";
  file.SetLength(2);
  // Growing the length from 2 to 6 zeros bytes 2 to 5.
  file.SetLength(6);
  EXPECT_EQ(ReadAll(file), std::string(6, '\0')) << "a length set longer";
  file.Seek(40, CFile::begin);
  // Position 40 needs 41 bytes: 2 steps from 16 give 48, moved by Realloc into a new block. Bytes
  // 16 onward are zeroed and bytes 6 to 39 are zeroed before the write.
  file.Write("y", 1);
  EXPECT_EQ(ReadAll(file), std::string(40, '\0') + "y") << "a gap across new memory";

  MeteredMemFile direct(16);
  void* start = nullptr;
  ASSERT_EQ(direct.GetBufferPtr(CFile::bufferWrite, 10, &start), 10u);
  std::memcpy(start, "abc", 3);  // only part of what was handed out
  direct.GetBufferPtr(CFile::bufferCommit);
  // The commit sets the length to the position 10, so the 7 bytes never written count and read as
  // zeros, not 0xAA.
  EXPECT_EQ(ReadAll(direct), "abc" + std::string(7, '\0'));
}

}  // namespace
