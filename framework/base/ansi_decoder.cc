#include "framework/base/ansi_decoder.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "devedu/host.h"
#include "framework/base/code_page.h"

namespace devedu::framework {
namespace {

// The one UTF-16 unit `bytes` stand for, or '?' when the code page does not
// define them as a single character.
char16_t DecodeThroughConverter(const std::string& bytes) {
  std::u16string units = AnsiToUtf16(bytes);
  return units.size() == 1 ? units[0] : u'?';
}

}  // namespace

const AnsiDecoder& AnsiDecoder::Current() {
  thread_local const AnsiDecoder* cached = nullptr;
  unsigned code_page = GetAnsiCodePage();
  if (cached != nullptr && cached->code_page_ == code_page) return *cached;

  // Decoders are kept for the life of the process: another thread may still
  // be reading one built for a code page that has since been replaced.
  static std::mutex mutex;
  static auto* decoders = new std::map<unsigned, std::unique_ptr<AnsiDecoder>>;
  std::lock_guard lock(mutex);
  std::unique_ptr<AnsiDecoder>& slot = (*decoders)[code_page];
  if (!slot) slot.reset(new AnsiDecoder(code_page));
  cached = slot.get();
  return *cached;
}

AnsiDecoder::AnsiDecoder(unsigned code_page)
    : code_page_(code_page), pairs_(0x10000, u'?'), encoded_bytes_(0x10000, 1) {
  for (int byte = 0; byte < 256; ++byte) {
    lead_[static_cast<size_t>(byte)] = IsLeadByte(static_cast<unsigned char>(byte));
  }
  FindLeadRange();
  for (int lead = 0; lead < 256; ++lead) {
    if (!lead_[static_cast<size_t>(lead)]) continue;
    for (int trail = 0; trail < 256; ++trail) {
      char16_t unit = DecodeThroughConverter({static_cast<char>(lead), static_cast<char>(trail)});
      pairs_[static_cast<size_t>(lead << 8 | trail)] = unit;
      if (unit != u'?') encoded_bytes_[unit] = 2;
    }
  }
  // Single bytes last: a unit stored both ways is written in one byte.
  for (int byte = 0; byte < 256; ++byte) {
    char16_t unit = lead_[static_cast<size_t>(byte)]
                        ? u'?'
                        : DecodeThroughConverter(std::string(1, static_cast<char>(byte)));
    singles_[static_cast<size_t>(byte)] = unit;
    if (unit != u'?' || byte == '?') encoded_bytes_[unit] = 1;
  }
}

void AnsiDecoder::FindLeadRange() {
  int first = 0;
  while (first < 256 && !lead_[static_cast<size_t>(first)]) ++first;
  int last = first;
  while (last + 1 < 256 && lead_[static_cast<size_t>(last + 1)]) ++last;
  int after = last + 1;
  while (after < 256 && !lead_[static_cast<size_t>(after)]) ++after;
  lead_range_ = first < 256 && after == 256;
  lead_first_ = static_cast<unsigned char>(first & 0xFF);
  lead_last_ = static_cast<unsigned char>(last & 0xFF);
}

}  // namespace devedu::framework
