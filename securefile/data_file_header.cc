// The data-file headers: the process-wide map-file and binary-file versions
// and the reference binary-file header that TQ_UT_IsBinFileHeader compares
// with.
#include <cstring>
#include <mutex>
#include <string>

#include "devedu/tq_ut.h"
#include "framework/base/signal_stack.h"
#include "securefile/file_header.h"

namespace devedu::securefile {
namespace {

// One mutex guards all three strings. Both versions start as "1.0", and the reference holds no
// header until TQ_UT_MakeInternalBinFileHeader is called.
struct HeaderSettings {
  std::mutex mutex;
  std::string map_version = "1.0";
  std::string bin_version = "1.0";
  std::string reference;  // empty until made
};

HeaderSettings& Settings() {
  // The settings are allocated once and never deleted, so they are never destroyed at exit.
  // Initialising a function-local static is thread-safe, so concurrent first calls share one
  // object.
  static HeaderSettings* settings = new HeaderSettings;
  return *settings;
}

// Takes a pointer to a member, so one function serves both versions. A null text stores an empty
// version. Length is not checked here: FormatFileHeader later cuts the header at 30 bytes.
void SetVersion(std::string HeaderSettings::*version, const char* text) {
  HeaderSettings& settings = Settings();
  std::lock_guard lock(settings.mutex);
  settings.*version = text ? text : "";
}

// Returns a copy made while the lock is held, so later setters cannot change the caller's string.
std::string Version(std::string HeaderSettings::*version) {
  HeaderSettings& settings = Settings();
  std::lock_guard lock(settings.mutex);
  return settings.*version;
}

// Version takes and releases the lock before formatting starts. The result is always 30 bytes: for
// "1.0" in the binary format, 18 prefix characters, 3 version characters and 0x1A make 22 bytes,
// followed by 8 zero bytes.
std::string HeaderText(std::string_view format, std::string HeaderSettings::*version) {
  FileHeader header = FormatFileHeader(format, Version(version));
  return std::string(reinterpret_cast<const char*>(header.data()), header.size());
}

}  // namespace
}  // namespace devedu::securefile

using devedu::securefile::HeaderSettings;
using devedu::securefile::HeaderText;

void TQ_UT_SetMapFileVersion(const char* version) {
  devedu::framework::EnsureSignalStack();
  devedu::securefile::SetVersion(&HeaderSettings::map_version, version);
}

void TQ_UT_GetMapFileVersion(CString& version) {
  devedu::framework::EnsureSignalStack();
  version = devedu::securefile::Version(&HeaderSettings::map_version);
}

// Returns the header's length, which the tests expect to be 30 even though the trailing bytes are
// zeros.
int TQ_UT_GetMapHeader(CString& header) {
  devedu::framework::EnsureSignalStack();
  header = HeaderText(devedu::securefile::kMapFileHeaderFormat, &HeaderSettings::map_version);
  return header.GetLength();
}

void TQ_UT_SetBinFileVersion(const char* version) {
  devedu::framework::EnsureSignalStack();
  devedu::securefile::SetVersion(&HeaderSettings::bin_version, version);
}

void TQ_UT_GetBinFileVersion(CString& version) {
  devedu::framework::EnsureSignalStack();
  version = devedu::securefile::Version(&HeaderSettings::bin_version);
}

int TQ_UT_GetBinFileHeader(CString& header) {
  devedu::framework::EnsureSignalStack();
  header = HeaderText(devedu::securefile::kBinFileHeaderFormat, &HeaderSettings::bin_version);
  return header.GetLength();
}

// The header is formatted before the lock is taken, because HeaderText locks the same
// non-recursive mutex through Version. The stored reference is a snapshot: later version changes
// do not affect it until this is called again.
void TQ_UT_MakeInternalBinFileHeader() {
  devedu::framework::EnsureSignalStack();
  std::string header =
      HeaderText(devedu::securefile::kBinFileHeaderFormat, &HeaderSettings::bin_version);
  HeaderSettings& settings = devedu::securefile::Settings();
  std::lock_guard lock(settings.mutex);
  settings.reference = std::move(header);
}

// Only the first 30 bytes are compared, so a header followed by payload still matches. Null data,
// or fewer than 30 bytes, gives 0.
int TQ_UT_IsBinFileHeader(const BYTE* data, int length) {
  devedu::framework::EnsureSignalStack();
  constexpr int kSize = static_cast<int>(devedu::securefile::kFileHeaderSize);
  if (!data || length < kSize) return 0;
  HeaderSettings& settings = devedu::securefile::Settings();
  std::lock_guard lock(settings.mutex);
  // Until the reference is made its size is not 30, so every header is rejected.
  if (settings.reference.size() != devedu::securefile::kFileHeaderSize) return 0;
  return std::memcmp(data, settings.reference.data(), kSize) == 0 ? kSize : 0;
}
