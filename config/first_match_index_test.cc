// The name index against a plain first-match scan on lists long enough to
// be hashed, while the list grows, and after a rebuild.
#include "config/first_match_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framework/base/ascii.h"

namespace {

using devedu::config::FirstMatchIndex;
using devedu::config::NamesMatch;

// A minimal list view with exactly what FirstMatchIndex needs; capacity is exposed because Update
// sizes the first table from it when the list reaches the short-list limit.
struct NameList {
  std::vector<std::string> names;
  size_t size() const { return names.size(); }
  size_t capacity() const { return names.capacity(); }
  std::string_view operator[](size_t i) const { return names[i]; }
};

// The reference answer is the first position whose name matches under the same rule, or -1, found
// by checking every name in order.
int PlainFirstMatch(const NameList& list, const std::string& name, bool fold) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (NamesMatch(list.names[i], name, fold)) return static_cast<int>(i);
  }
  return -1;
}

TEST(FirstMatchIndex, AgreesWithAPlainScanOnLongLists) {
  // A fixed seed makes a failing case repeat on every run.
  std::mt19937 random(99);
  auto random_name = [&] {
    std::string name(random() % 20, ' ');
    // Names are 0 to 19 bytes, so the empty name occurs; the bytes mix both cases of letters with
    // '[', ']' and '_', whose codes sit just above 'Z'.
    for (char& ch : name) ch = "aAbBzZ[]_ \xC7\xE7"[random() % 12];
    return name;
  };
  NameList list;
  std::vector<std::string> probes;
  for (int i = 0; i < 300; ++i) probes.push_back(random_name());

  for (bool fold : {true, false}) {
    FirstMatchIndex index;
    list.names.clear();
    for (int round = 0; round < 6; ++round) {
      // Appended names are taken in by Update, repeats included.
      for (int i = 0; i < 150; ++i) {
        // About one name in three is a copy of a probe, so equal names recur and Insert must keep
        // the earliest position.
        list.names.push_back(random() % 3 ? random_name() : probes[random() % probes.size()]);
        // Calling Update after each push keeps covered_ equal to the size, so Find uses the table
        // rather than falling back to a scan.
        index.Update(list, fold);
      }
      for (const std::string& probe : probes) {
        ASSERT_EQ(index.Find(list, probe, fold), PlainFirstMatch(list, probe, fold))
            << "fold " << fold << " round " << round;
      }
    }
    // Removing names shifts positions; after a rebuild the index follows.
    list.names.erase(list.names.begin(), list.names.begin() + 100);
    // Rebuild runs after the erase: 900 names become 800, each 100 positions earlier.
    index.Rebuild(list, fold);
    for (const std::string& probe : probes) {
      ASSERT_EQ(index.Find(list, probe, fold), PlainFirstMatch(list, probe, fold));
    }
  }
}

TEST(NameFolding, FoldsExactlyTheLettersAToZInEveryByteOfAWord) {
  for (int byte = 0; byte < 256; ++byte) {
    for (size_t position = 0; position < 8; ++position) {
      std::string a(8, 'q');
      a[position] = static_cast<char>(byte);
      std::string b = a;
      b[position] = devedu::framework::ToLowerAscii(static_cast<char>(byte));
      EXPECT_TRUE(NamesMatch(a, b, true)) << byte;
      EXPECT_EQ(NamesMatch(a, b, false), a == b) << byte;
      // Equal folded hashes are needed, or Find would probe the wrong chain and miss a match.
      EXPECT_EQ(devedu::config::HashName(a, true), devedu::config::HashName(b, true)) << byte;
      const bool unchanged_by_folding =
          devedu::framework::ToLowerAscii(static_cast<char>(byte)) == static_cast<char>(byte);
      // Only bytes that folding leaves as they are (lowercase letters and non-letters other than
      // NUL) are checked here.
      if (byte != 0 && unchanged_by_folding) {
        std::string c = a;
        c[position] = static_cast<char>(byte ^ 0x20);  // the other case, or another byte
        // Only letters may match their flipped byte; '[' (0x5B) flips to '{', which is not a
        // letter, so these two must not match.
        bool letter = (byte | 0x20) >= 'a' && (byte | 0x20) <= 'z';
        EXPECT_EQ(NamesMatch(a, c, true), letter) << byte;
      }
    }
  }
}

}  // namespace
