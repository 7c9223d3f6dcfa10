// CTQPacket driven by a script of writes: every byte written must be what
// the script asked for, at the place it asked.
#include <cstdint>
#include <cstring>
#include <string>

#include "devedu/packet.h"

namespace {

// Reads the script; out of input reads as zeros.
class Script {
 public:
  Script(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool done() const { return pos_ >= size_; }
  std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  // The mod keeps widths and lengths in 0..2047, so packets stay small.
  WORD Word() { return static_cast<WORD>(Byte() | (Byte() << 8)) % 2048; }
  // Stops when the script runs out, so the text can be shorter than asked.
  std::string Text(std::size_t length) {
    std::string text;
    while (text.size() < length && !done()) text += static_cast<char>(Byte());
    return text;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Script script(data, size);
  CTQPacket packet;
  std::string expected;
  while (!script.done()) {
    switch (script.Byte() % 6) {
      case 0: {
        char ch = static_cast<char>(script.Byte());
        Check(packet.WriteChar(ch) == 1);
        expected += ch;
        break;
      }
      case 1: {
        WORD width = script.Word();
        int pad = script.Byte() & 1;
        std::string text = script.Text(script.Byte());
        Check(packet.WriteString(text.c_str(), width, pad) == 1);
        // The expected field is the text up to its first NUL, cut to width, then padded with
        // spaces or NULs to exactly width: "ab", width 4, pad 1 gives "ab" and two spaces.
        std::string field = text.substr(0, std::strlen(text.c_str())).substr(0, width);
        field.resize(width, pad ? ' ' : '\0');
        expected += field;
        break;
      }
      case 2: {
        char ch = static_cast<char>(script.Byte());
        // Counts run from -64 to 1983; a negative count must fail and add nothing, and zero
        // succeeds and adds nothing.
        int count = static_cast<int>(script.Word()) - 64;
        Check(packet.WriteRepeatChars(ch, count) == (count >= 0 ? 1 : 0));
        if (count > 0) expected.append(static_cast<std::size_t>(count), ch);
        break;
      }
      case 3: {
        std::string bytes = script.Text(script.Word());
        // WriteBytes takes the bytes as they are, NULs included, unlike WriteString.
        Check(packet.WriteBytes(bytes.data(), static_cast<WORD>(bytes.size())) == 1);
        expected += bytes;
        break;
      }
      case 4: {
        int value = static_cast<int>(script.Byte()) - 128;
        Check(packet.WriteFmtStr("%d;", value) == 1);
        expected += std::to_string(value) + ";";
        break;
      }
      default:
        // Any expansion, negative ones included, must succeed and leave the data untouched, as the
        // checks below require.
        Check(packet.ExpandBuffer(static_cast<int>(script.Word()) - 1024) == 1);
        break;
    }
    // After every step the size matches the model, the cursor sits at the end and the capacity
    // holds the data.
    Check(packet.GetDataSize() == static_cast<int>(expected.size()));
    Check(packet.GetCurPos() == packet.GetDataSize());
    Check(packet.capacity >= packet.GetDataSize());
  }
  // The bytes themselves are compared once, after the whole script.
  Check(expected.empty() || std::memcmp(packet.GetBuffer(), expected.data(), expected.size()) == 0);
  packet.ReleaseBuffer();
  return 0;
}
