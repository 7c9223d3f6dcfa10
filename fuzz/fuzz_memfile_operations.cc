// Sequences of memory-file operations, checked against a model of the file.
// The first byte picks the grow size (and so whether the file starts over a
// fixed buffer of the caller's or grows), the second the size of the
// caller's buffer; the rest is decoded into operations: Write, Read, Seek,
// SetLength, the buffer interface (read, write, commit), GrowFile, Detach
// and Close, each followed by checks of the length, the position and the
// bytes. Allocations above 1 MiB are refused, as a system out of memory
// does, so that growth failures are part of what is tried.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "devedu/memfile.h"

namespace {

constexpr SIZE_T kAllocationLimit = 1 << 20;

#define CHECK(condition)                \
  do {                                  \
    if (!(condition)) __builtin_trap(); \
  } while (0)

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint64_t Bytes(int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | Byte();
    return value;
  }
  // A count: small, a few thousand, or up to 64 KiB.
  UINT Count() {
    const uint8_t kind = Byte();
    if (kind < 160) return kind % 40;
    if (kind < 240) return static_cast<UINT>(Bytes(1) * 16);
    return static_cast<UINT>(Bytes(2));
  }
  // An offset or length: small, large, any 64 bits, or an extreme one.
  int64_t Offset() {
    static const int64_t kExtremes[] = {INT64_MAX,        INT64_MIN,           INT64_MAX - 1,
                                        int64_t{1} << 40, -(int64_t{1} << 40), int64_t{1} << 32,
                                        kAllocationLimit, kAllocationLimit + 1};
    switch (Byte() % 4) {
      case 0:
        return static_cast<int8_t>(Byte());
      case 1:
        return static_cast<int16_t>(Bytes(2)) * 64;
      case 2:
        return static_cast<int64_t>(Bytes(8));
      default:
        return kExtremes[Byte() % (sizeof kExtremes / sizeof kExtremes[0])];
    }
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The memory file with its allocations bounded and its buffer in view.
class ObservedMemFile : public CMemFile {
 public:
  using CMemFile::CMemFile;
  ~ObservedMemFile() override { Close(); }
  const BYTE* buffer() const { return m_lpBuffer; }
  SIZE_T buffer_size() const { return m_nBufferSize; }
  bool owns_buffer() const { return m_bAutoDelete; }
  void Grow(SIZE_T length) { GrowFile(length); }
  void Release(BYTE* buffer) { Free(buffer); }

 protected:
  BYTE* Alloc(SIZE_T bytes) override {
    return bytes > kAllocationLimit ? nullptr : CMemFile::Alloc(bytes);
  }
  BYTE* Realloc(BYTE* memory, SIZE_T bytes) override {
    return bytes > kAllocationLimit ? nullptr : CMemFile::Realloc(memory, bytes);
  }
};

// What the file must hold: its bytes and its position.
struct Model {
  std::string bytes;
  uint64_t position = 0;
};

void CheckAgainst(const ObservedMemFile& file, const Model& model) {
  CHECK(file.GetLength() == model.bytes.size());
  CHECK(file.GetPosition() == model.position);
  CHECK(file.GetLength() <= file.buffer_size());
  CHECK(model.bytes.empty() ||
        std::memcmp(file.buffer(), model.bytes.data(), model.bytes.size()) == 0);
}

void DoWrite(ObservedMemFile& file, Model& model, Input& input) {
  const UINT count = input.Count();
  std::string data(count, '\0');
  for (UINT i = 0; i < count; ++i) data[i] = static_cast<char>('a' + (model.position + i) % 26);
  const uint64_t at = model.position;
  file.Write(data.data(), count);
  // What fits in the buffer (grown as far as it could) is written.
  const SIZE_T room = at < file.buffer_size() ? file.buffer_size() - at : 0;
  const SIZE_T written = count < room ? count : room;
  if (written == 0) return;
  if (model.bytes.size() < at) model.bytes.resize(at, '\0');  // the gap reads as zeros
  model.bytes.replace(at, written, data, 0, written);
  model.position = at + written;
}

void DoRead(ObservedMemFile& file, Model& model, Input& input) {
  const UINT count = input.Count();
  std::string out(count, '\0');
  const UINT read = file.Read(out.data(), count);
  const uint64_t left =
      model.position < model.bytes.size() ? model.bytes.size() - model.position : 0;
  CHECK(read == (count < left ? count : left));
  CHECK(read == 0 || out.compare(0, read, model.bytes, model.position, read) == 0);
  model.position += read;
}

void DoSeek(ObservedMemFile& file, Model& model, Input& input) {
  const UINT from = input.Byte() % 4;
  const int64_t offset = input.Offset();
  const ULONGLONG result = file.Seek(offset, from);
  int64_t target = 0;
  const int64_t base = from == CFile::begin     ? 0
                       : from == CFile::current ? static_cast<int64_t>(model.position)
                                                : static_cast<int64_t>(model.bytes.size());
  if (from <= CFile::end && !__builtin_add_overflow(base, offset, &target) && target >= 0) {
    model.position = static_cast<uint64_t>(target);
  }
  CHECK(result == model.position);
}

void DoSetLength(ObservedMemFile& file, Model& model, Input& input) {
  const auto length = static_cast<ULONGLONG>(input.Offset());
  file.SetLength(length);
  const SIZE_T kept = length < file.buffer_size() ? length : file.buffer_size();
  model.bytes.resize(kept, '\0');
  if (model.position > kept) model.position = kept;
}

void DoBufferRead(ObservedMemFile& file, Model& model, Input& input) {
  const UINT count = input.Count();
  void* start = nullptr;
  void* max = nullptr;
  const UINT given = file.GetBufferPtr(CFile::bufferRead, count, &start, &max);
  const uint64_t at = model.position < model.bytes.size() ? model.position : model.bytes.size();
  const uint64_t left = model.bytes.size() - at;
  CHECK(given == (count < left ? count : left));
  CHECK(start == file.buffer() + at && max == file.buffer() + at + given);
  CHECK(given == 0 || std::memcmp(start, model.bytes.data() + at, given) == 0);
  model.position += given;
}

void DoBufferWrite(ObservedMemFile& file, Model& model, Input& input) {
  const UINT count = input.Count();
  const uint8_t fill = input.Byte();
  void* start = nullptr;
  void* max = nullptr;
  const UINT given = file.GetBufferPtr(CFile::bufferWrite, count, &start, &max);
  const SIZE_T size = file.buffer_size();
  const uint64_t at = model.position < size ? model.position : size;
  CHECK(given == (count < size - at ? count : size - at));
  CHECK(start == file.buffer() + at && max == file.buffer() + at + given);
  if (given > 0) std::memset(start, fill, given);
  // Bytes inside the file change at once; those past its end count once
  // committed.
  for (uint64_t i = at; i < at + given && i < model.bytes.size(); ++i) {
    model.bytes[i] = static_cast<char>(fill);
  }
  model.position += given;
}

void DoCommit(ObservedMemFile& file, Model& model) {
  const SIZE_T before = model.bytes.size();
  file.GetBufferPtr(CFile::bufferCommit);
  const SIZE_T end = model.position < file.buffer_size() ? model.position : file.buffer_size();
  if (end > before) {
    model.bytes.append(reinterpret_cast<const char*>(file.buffer()) + before, end - before);
  }
}

void DoGrow(ObservedMemFile& file, Input& input) {
  const SIZE_T before = file.buffer_size();
  const auto length = static_cast<SIZE_T>(input.Offset());
  file.Grow(length);
  CHECK(file.buffer_size() >= before);
}

void Reset(Model& model) { model = Model{}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input input(data, size);
  static const UINT kGrowSizes[] = {0, 1, 7, 16, 1024, 65536};
  const UINT grow = kGrowSizes[input.Byte() % 6];
  // The caller's buffer comes from the heap, so reads past it are caught.
  std::vector<BYTE> caller(input.Byte() % 64);
  for (size_t i = 0; i < caller.size(); ++i) caller[i] = static_cast<BYTE>('A' + i % 26);
  ObservedMemFile file(caller.empty() ? nullptr : caller.data(), static_cast<UINT>(caller.size()),
                       grow);
  Model model;
  if (grow == 0) model.bytes.assign(caller.begin(), caller.end());
  CheckAgainst(file, model);
  for (int step = 0; step < 256 && !input.empty(); ++step) {
    switch (input.Byte() % 10) {
      case 0:
        DoWrite(file, model, input);
        break;
      case 1:
        DoRead(file, model, input);
        break;
      case 2:
        DoSeek(file, model, input);
        break;
      case 3:
        DoSetLength(file, model, input);
        break;
      case 4:
        DoBufferRead(file, model, input);
        break;
      case 5:
        DoBufferWrite(file, model, input);
        break;
      case 6:
        DoCommit(file, model);
        break;
      case 7:
        DoGrow(file, input);
        break;
      case 8: {
        const bool owned = file.owns_buffer();
        BYTE* buffer = file.Detach();
        if (owned) file.Release(buffer);
        Reset(model);
        break;
      }
      default:
        file.Close();
        Reset(model);
        break;
    }
    CheckAgainst(file, model);
  }
  return 0;
}
