// The cipher keys as settings: they start as the built-in keys that every
// existing file and text was made with, and the host may replace them.
#include <mutex>

#include "devedu/securefile.h"
#include "securefile/cipher_key.h"

namespace devedu::securefile {
namespace {

// Container and text cipher: the 36 characters, no terminating zero.
constexpr char kDefaultContainerKey[] = "!Q@a#r$T%u^s&m*o(n)X_e+b[l:2013-2016";
// These bytes are used as they stand, with no terminator; their count is checked just below.
constexpr std::uint8_t kDefaultShortDataKey[] = {0x3B, 0x05, 0x71, 0x0C, 0x2F, 0x12, 0x5D,
                                                 0x1A, 0x48, 0x09, 0x26, 0x5A, 0x3E, 0x41,
                                                 0x2C, 0x57, 0x33, 0xFE, 0x7C};
// A string literal's size counts its terminating zero, hence the minus one.
static_assert(sizeof kDefaultContainerKey - 1 == 36 && sizeof kDefaultShortDataKey == 19);

std::shared_ptr<const CipherKey> DefaultContainerKey() {
  return std::make_shared<const CipherKey>(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(kDefaultContainerKey),
                                    sizeof kDefaultContainerKey - 1));
}

std::shared_ptr<const CipherKey> DefaultShortDataKey() {
  return std::make_shared<const CipherKey>(std::span<const std::uint8_t>(kDefaultShortDataKey));
}

// The mutex guards both slots. Readers copy out a shared_ptr, so a key that has been swapped out
// stays alive for any operation still holding it.
struct KeySettings {
  std::mutex mutex;
  std::shared_ptr<const CipherKey> container = DefaultContainerKey();
  std::shared_ptr<const CipherKey> short_data = DefaultShortDataKey();
};

KeySettings& Settings() {
  // The settings are allocated once and never deleted, so they are not destroyed at exit and stay
  // usable from code that runs then.
  static KeySettings* settings = new KeySettings;
  return *settings;
}

// The slot is picked by pointer to member. A null key or a length outside 1 to 256 is refused and
// leaves the current key in place. The bytes are copied and the pads built before the lock is
// taken, so the lock covers only the pointer swap.
bool Replace(std::shared_ptr<const CipherKey> KeySettings::*slot, const void* key, int length) {
  if (!key || length < 1 || static_cast<size_t>(length) > CipherKey::kMaxLength) return false;
  auto replacement = std::make_shared<const CipherKey>(std::span<const std::uint8_t>(
      static_cast<const std::uint8_t*>(key), static_cast<size_t>(length)));
  KeySettings& settings = Settings();
  std::lock_guard lock(settings.mutex);
  settings.*slot = std::move(replacement);
  return true;
}

// Returns a copy of the slot made under the lock.
std::shared_ptr<const CipherKey> Current(std::shared_ptr<const CipherKey> KeySettings::*slot) {
  KeySettings& settings = Settings();
  std::lock_guard lock(settings.mutex);
  return settings.*slot;
}

}  // namespace

std::shared_ptr<const CipherKey> ContainerKey() { return Current(&KeySettings::container); }
std::shared_ptr<const CipherKey> ShortDataKey() { return Current(&KeySettings::short_data); }

}  // namespace devedu::securefile

namespace devedu {

bool SetContainerCipherKey(const void* key, int length) {
  return securefile::Replace(&securefile::KeySettings::container, key, length);
}

bool SetShortDataCipherKey(const void* key, int length) {
  return securefile::Replace(&securefile::KeySettings::short_data, key, length);
}

// Both default keys are built before locking and then installed under one lock; keys already
// handed out stay as they were for their holders.
void ResetCipherKeys() {
  auto container = securefile::DefaultContainerKey();
  auto short_data = securefile::DefaultShortDataKey();
  securefile::KeySettings& settings = securefile::Settings();
  std::lock_guard lock(settings.mutex);
  settings.container = std::move(container);
  settings.short_data = std::move(short_data);
}

}  // namespace devedu
