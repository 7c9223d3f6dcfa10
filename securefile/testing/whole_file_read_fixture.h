// Test fixture for reading whole files: a scratch file, and one read
// through the export with the number of opens it made.
#ifndef DEVEDU_SECUREFILE_TESTING_WHOLE_FILE_READ_FIXTURE_H_
#define DEVEDU_SECUREFILE_TESTING_WHOLE_FILE_READ_FIXTURE_H_

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devedu/tq_ut.h"
#include "framework/base/fault_injection.h"
#include "framework/testing/test_support.h"

namespace devedu::testing {

using framework::FaultPoint;
using framework::ScopedFault;

constexpr DWORD kReadSharingAll = 0x80000003;                // GENERIC_READ, share r/w
constexpr DWORD kReadWriteMapping = (0x04u << 16) | 0x02u;   // PAGE_READWRITE, FILE_MAP_WRITE
constexpr DWORD kReadOnlyWriteView = (0x02u << 16) | 0x02u;  // PAGE_READONLY, FILE_MAP_WRITE

// Counts the opens the file services make while alive, failing none: a
// fault of error 0 is used up without failing anything.
class OpenCounter {
 public:
  int opens() const { return kMany - counter_.remaining(); }

 private:
  static constexpr int kMany = 1000;
  ScopedFault counter_{FaultPoint::kOpen, 0, kMany};
};

struct Result {
  std::unique_ptr<BYTE[]> buffer;
  int status = 12345;
  CString error = "stale";
  int attempts = 0;
  std::string bytes() const {
    return buffer ? std::string(reinterpret_cast<const char*>(buffer.get()),
                                static_cast<size_t>(status))
                  : std::string();
  }
};

class WholeFileReadTest : public ::testing::Test {
 protected:
  Result Read(const std::string& path, int tries, DWORD access = 0, DWORD mapping = 0,
              int mode = 0) {
    Result result;
    OpenCounter counter;
    result.buffer.reset(TQ_UT_OpeReadFile(path.c_str(), tries, 0, &result.status, result.error,
                                          access, mapping, mode));
    result.attempts = counter.opens();
    return result;
  }
  devedu::testing::ScratchFolder folder_;
  std::string path_ = folder_ / "quotes.dat";
};

}  // namespace devedu::testing

#endif  // DEVEDU_SECUREFILE_TESTING_WHOLE_FILE_READ_FIXTURE_H_
