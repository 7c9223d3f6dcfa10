// The document model: name matching, building operations, copying, and the
// name indices agreeing with a plain first-match scan.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "config/testing/describe_document.h"
#include "devedu/config.h"

namespace {

using devedu::config::testing::Describe;

TEST(MemoryIni, SetValueCreatesOrReplacesFirstMatch) {
  CTQMemoryIni doc;
  EXPECT_FALSE(doc.SetValue("A", "x", "1", false));
  EXPECT_EQ(doc.NumKeys(), 0u);
  EXPECT_TRUE(doc.SetValue("A", "x", "1", true));
  EXPECT_TRUE(doc.SetValue("a", "X", "2", false));  // replaces; stored name kept
  EXPECT_FALSE(doc.SetValue("B", "y", "3", false));
  EXPECT_FALSE(doc.SetValue("a", "y", "3", false));
  EXPECT_EQ(Describe(doc), "[A] (x)=(2)");

  // Adding never checks for an existing key; lookups keep finding the first.
  EXPECT_EQ(doc.AddKeyName("A"), 1u);
  EXPECT_TRUE(doc.SetValue("A", "z", "4"));
  EXPECT_EQ(Describe(doc), "[A] (x)=(2) (z)=(4) [A]");
}

TEST(MemoryIni, NameMatchingFoldsAsciiLettersOnly) {
  CTQMemoryIni doc;
  doc.AddKeyName("Key\xC7\xD1");
  doc.AddKeyName("key ");
  doc.SetValue("Key\xC7\xD1", "Name", "v");
  EXPECT_EQ(doc.FindKey("KEY\xC7\xD1"), 0);
  EXPECT_EQ(doc.FindKey("key\xE7\xF1"), -1);  // 0xC7 is not folded to 0xE7
  EXPECT_EQ(doc.FindKey("key"), -1);          // no trimming, no prefix match
  EXPECT_EQ(doc.FindKey("KEY "), 1);
  EXPECT_EQ(doc.FindValue(0, "nAME"), 0);
  EXPECT_EQ(doc.FindValue(2, "Name"), -1);  // keyID out of range
  doc.CaseSensitive();
  EXPECT_EQ(doc.FindKey("KEY\xC7\xD1"), -1);
  EXPECT_EQ(doc.FindValue(0, "nAME"), -1);
  EXPECT_EQ(doc.FindValue(0, "Name"), 0);
}

TEST(MemoryIni, KeyCommentsByIdAndName) {
  CTQMemoryIni doc;
  doc.HeaderComment("h");
  EXPECT_FALSE(doc.KeyComment(0u, std::string("c")));
  EXPECT_FALSE(doc.KeyComment(std::string("A"), std::string("c")));
  doc.AddKeyName("A");
  EXPECT_TRUE(doc.KeyComment(0u, std::string("c1")));
  EXPECT_TRUE(doc.KeyComment(std::string("a"), std::string("c2")));
  EXPECT_EQ(Describe(doc), ";(h) [A] #(c1) #(c2)");
}

TEST(MemoryIni, CopiesAreDeepAndKeepTheCaseSwitch) {
  CTQMemoryIni source;
  source.CaseSensitive();
  source.Path("a.ini");
  source.HeaderComment("h");
  source.SetValue("A", "x", "1");
  source.KeyComment(std::string("A"), std::string("k"));

  CTQMemoryIni copy(source);
  CTQMemoryIni assigned;
  assigned.SetValue("Z", "z", "z");
  assigned = source;
  source.SetValue("A", "x", "changed");
  source.SetValue("B", "y", "2");
  source.Path("b.ini");

  for (CTQMemoryIni* doc : {&copy, &assigned}) {
    EXPECT_EQ(Describe(*doc), ";(h) [A] #(k) (x)=(1)");
    EXPECT_EQ(doc->Path(), "a.ini");
    EXPECT_EQ(doc->FindKey("a"), -1);  // case-sensitive like its source
    EXPECT_EQ(doc->FindKey("A"), 0);
  }
}

TEST(MemoryIni, VirtualGetStringDoesNothing) {
  CTQMemoryIni doc;
  doc.SetValue("A", "x", "1");
  CTQMemoryIni* base = &doc;
  base->GetString("anything");
  EXPECT_EQ(Describe(doc), "[A] (x)=(1)");
}

// The plain rule the indices must agree with: fold copies, scan from the
// first, first match wins.
struct ReferenceDocument {
  bool fold = true;
  std::vector<std::string> keyNames;
  std::vector<std::vector<std::string>> valueNames;

  std::string Folded(std::string s) const {
    if (fold) {
      for (char& ch : s) ch = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch + 32) : ch;
    }
    return s;
  }
  int Find(const std::vector<std::string>& names, const std::string& name) const {
    for (size_t i = 0; i < names.size(); ++i) {
      if (Folded(names[i]) == Folded(name)) return static_cast<int>(i);
    }
    return -1;
  }
};

TEST(MemoryIni, IndexedLookupsAgreeWithAPlainScanThroughEveryChange) {
  const std::vector<std::string> names = {"", "a", "A", "b", "B", "ab", "Ab", "aB", "x y", "X Y"};
  std::mt19937 random(20240607);
  auto pick = [&] { return names[random() % names.size()]; };
  CTQMemoryIni doc;
  ReferenceDocument ref;

  for (int step = 0; step < 4000; ++step) {
    const std::string key = pick();
    const std::string value = pick();
    switch (random() % 10) {
      case 0: case 1:
        doc.AddKeyName(key);
        ref.keyNames.push_back(key);
        ref.valueNames.emplace_back();
        break;
      case 2: case 3: case 4: {
        doc.SetValue(key, value, "v", true);
        int k = ref.Find(ref.keyNames, key);
        if (k == -1) {
          k = static_cast<int>(ref.keyNames.size());
          ref.keyNames.push_back(key);
          ref.valueNames.emplace_back();
        }
        if (ref.Find(ref.valueNames[k], value) == -1) ref.valueNames[k].push_back(value);
        break;
      }
      case 5: {
        int k = ref.Find(ref.keyNames, key);
        EXPECT_EQ(doc.DeleteKey(key), k != -1);
        if (k != -1) {
          ref.keyNames.erase(ref.keyNames.begin() + k);
          ref.valueNames.erase(ref.valueNames.begin() + k);
        }
        break;
      }
      case 6: {
        int k = ref.Find(ref.keyNames, key);
        int v = k == -1 ? -1 : ref.Find(ref.valueNames[k], value);
        EXPECT_EQ(doc.DeleteValue(key, value), v != -1);
        if (v != -1) ref.valueNames[k].erase(ref.valueNames[k].begin() + v);
        break;
      }
      case 7:
        if (random() % 4 == 0) {
          ref.fold = !ref.fold;
          ref.fold ? doc.CaseInsensitive() : doc.CaseSensitive();
        }
        break;
      case 8:
        if (random() % 50 == 0) {
          doc.Clear();
          ref.keyNames.clear();
          ref.valueNames.clear();
        }
        break;
      default: {
        CTQMemoryIni copy(doc);
        doc = copy;
        break;
      }
    }
    ASSERT_EQ(doc.NumKeys(), ref.keyNames.size());
    for (const std::string& name : names) {
      ASSERT_EQ(doc.FindKey(name), ref.Find(ref.keyNames, name)) << "step " << step;
      for (unsigned k = 0; k < ref.keyNames.size(); ++k) {
        ASSERT_EQ(doc.FindValue(k, name), ref.Find(ref.valueNames[k], name)) << "step " << step;
      }
    }
  }
}

}  // namespace
