// Whole-file reading: a file read once into a new buffer, one attempt or
// several with a pause, the later ones optionally on a worker thread.
// Failures are reported through a status number and an error text, never
// shown.
//
// The mapping and its view are made as the caller asks, so a protection or
// view access that does not suit the file's access fails with the mapping's
// texts; but the bytes are copied with pread, not from the view. A page of
// a view whose file another process shortens faults (SIGBUS) when touched,
// which would bring down the host; a read only comes back short.
#include <algorithm>
#include <atomic>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

#include "devedu/tq_ut.h"
#include "framework/base/signal_stack.h"
#include "framework/base/tick_count.h"
#include "framework/files/file_mapping.h"
#include "framework/files/shared_file.h"

namespace {

namespace fw = devedu::framework;

constexpr int kFailed = -1;
constexpr int kEmpty = 0;
constexpr int kTooBig = -999;

// The status is a signed 32-bit byte count, so it can only tell sizes below
// 2 GiB; larger files are refused as too big.
constexpr std::uint64_t kLargestSize = 0x7FFFFFFF;

// `before` and `after` around the last system error's "%d:%s" text.
CString WithLastError(const char* before, const char* after) {
  DWORD code = 0;
  CString error;
  TQ_UT_GetLastError(&code, error);
  return before + error + after;
}

struct Decoded {
  std::uint32_t desired_access;
  std::uint32_t share_mode;
  std::uint32_t protection;
  std::uint32_t view_access;
};

Decoded Decode(DWORD access, DWORD mapping) {
  Decoded decoded{fw::kGenericRead, fw::kFileShareRead, fw::kPageReadOnly, fw::kFileMapRead};
  if (access != 0) {
    decoded.desired_access = access & 0xFFFF0000u;
    decoded.share_mode = access & 0xFFFFu;
  }
  if (mapping != 0) {
    decoded.protection = mapping >> 16;
    decoded.view_access = mapping & 0xFFFFu;
  }
  return decoded;
}

// A view of the first page at most: enough to check the view access, and
// never touched.
size_t CheckedViewLength(std::uint64_t size) {
  return static_cast<size_t>(std::min<std::uint64_t>(size, fw::PageSize()));
}

// The steps after the view is mapped: read the file into a new buffer and
// unmap. A file shortened since its size was taken fails as the view would.
BYTE* CopyFile(const fw::SharedFile& file, const fw::MappedView& view, std::uint64_t size,
               int* status, CString& error) {
  BYTE* buffer = new (std::nothrow) BYTE[size + 1];
  if (!buffer) {
    error = "memory alloc error";
    if (!fw::UnmapView(view)) error += WithLastError("UnmapViewOfFile(", ") error");
    return nullptr;
  }
  if (!file.ReadAt(0, buffer, size)) {
    error = WithLastError("MapViewOfFile(", ") error");
    fw::UnmapView(view);
    delete[] buffer;
    return nullptr;
  }
  if (!fw::UnmapView(view)) {
    error = WithLastError("UnmapViewOfFile(", ") error");
    delete[] buffer;
    return nullptr;
  }
  *status = static_cast<int>(size);
  error.Empty();
  return buffer;
}

BYTE* ReadAttempt(const char* path, int* status, CString& error, DWORD access, DWORD mapping) {
  *status = kFailed;
  const Decoded decoded = Decode(access, mapping);
  std::unique_ptr<fw::SharedFile> file =
      fw::SharedFile::OpenExisting(path ? path : "", decoded.desired_access, decoded.share_mode);
  if (!file) {
    error = WithLastError("open error(", ")");
    return nullptr;
  }
  std::uint64_t size = 0;
  if (!file->GetSize(&size)) {
    error = WithLastError("GetFileSizeEx(", ") error");
    return nullptr;
  }
  if (size == 0) {
    error = "data empty";
    *status = kEmpty;
    return nullptr;
  }
  if (size > kLargestSize) {
    error = "too big data ";
    *status = kTooBig;
    return nullptr;
  }
  std::unique_ptr<fw::FileMapping> file_mapping =
      fw::FileMapping::ForFile(file->descriptor(), file->access(), decoded.protection, 0);
  if (!file_mapping) {
    error = WithLastError("CreateFileMapping(", ") error");
    return nullptr;
  }
  const fw::MappedView view =
      file_mapping->MapView(decoded.view_access, 0, CheckedViewLength(size));
  if (!view) {
    error = WithLastError("MapViewOfFile(", ") error");
    return nullptr;
  }
  return CopyFile(*file, view, size, status, error);
}

// One attempt on a worker thread; the caller sleeps `pause` between looks at
// the completion flag and reads the results only once it is set.
BYTE* ReadOnWorker(const char* path, int pause, int* status, CString& error, DWORD access,
                   DWORD mapping, int mode) {
  struct Record {
    int status = kFailed;
    CString error;
    BYTE* buffer = nullptr;
    std::atomic<bool> done{false};
  } record;
  auto attempt = [&record, path, access, mapping, mode] {
    record.buffer =
        TQ_UT_RawOpenReadFile(path, &record.status, record.error, access, mapping, mode);
    record.done.store(true, std::memory_order_release);
  };
  std::thread worker;
  try {
    worker = std::thread(attempt);
  } catch (const std::system_error&) {
    attempt();  // no thread to be had: the attempt runs here instead
  }
  while (!record.done.load(std::memory_order_acquire)) {
    fw::SleepMilliseconds(static_cast<unsigned>(pause));
  }
  if (worker.joinable()) worker.join();
  *status = record.status;
  error = record.error;
  return record.buffer;
}

}  // namespace

BYTE* TQ_UT_RawOpenReadFile(const char* path, int* status, CString& error, DWORD access,
                            DWORD mapping, int /*mode*/) {
  devedu::framework::EnsureSignalStack();
  int ignored = 0;
  return ReadAttempt(path, status ? status : &ignored, error, access, mapping);
}

BYTE* TQ_UT_OpeReadFile(const char* path, int tries, int pause, int* status, CString& error,
                        DWORD access, DWORD mapping, int mode) {
  devedu::framework::EnsureSignalStack();
  int ignored = 0;
  if (!status) status = &ignored;
  tries = std::max(tries, 1);
  pause = std::max(pause, 0);
  for (int attempt = 0; attempt < tries; ++attempt) {
    BYTE* buffer = attempt > 0 && mode < 0
                       ? ReadOnWorker(path, pause, status, error, access, mapping, mode)
                       : TQ_UT_RawOpenReadFile(path, status, error, access, mapping, mode);
    if (buffer || *status == kEmpty || *status == kTooBig) return buffer;
    if (attempt + 1 < tries && mode >= 0) fw::SleepMilliseconds(static_cast<unsigned>(pause));
  }
  return nullptr;
}
