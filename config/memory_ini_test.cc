// The document model: name matching, building operations, copying, and the
// name indices agreeing with a plain first-match scan.
#include <gtest/gtest.h>

#include <latch>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "config/testing/describe_document.h"
#include "devedu/config.h"
#include "framework/base/ascii.h"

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

// Copies made after lookups keep name indices of their own: changing one
// document leaves the answers of the others right. The lists are long
// enough to be searched through the indices rather than scanned.
TEST(MemoryIni, CopiesLookUpNamesOnTheirOwnAfterEitherChanges) {
  constexpr int kNames = 40;
  CTQMemoryIni source;
  CTQMemoryIni assigned;
  for (int i = 0; i < kNames; ++i) {
    source.AddKeyName("K" + std::to_string(i));
    assigned.AddKeyName("K" + std::to_string(kNames - 1 - i));
  }
  for (int i = 0; i < kNames; ++i) source.SetValue("K1", "v" + std::to_string(i), "1");
  auto look_up = [](const CTQMemoryIni& doc) {
    return std::vector<int>{doc.FindKey("k5"), doc.FindKey("k39"), doc.FindValue(1, "v5"),
                            doc.FindValue(0, "v5")};
  };
  const std::vector<int> before{5, 39, 5, -1};
  ASSERT_EQ(look_up(source), before);
  ASSERT_EQ(look_up(assigned), (std::vector<int>{34, 0, -1, -1}));
  CTQMemoryIni copy(source);
  assigned = source;
  EXPECT_EQ(look_up(copy), before);
  EXPECT_EQ(look_up(assigned), before);

  copy.DeleteKey("K0");
  assigned.DeleteValue("K1", "v0");
  EXPECT_EQ(look_up(copy), (std::vector<int>{4, 38, -1, 5}));
  EXPECT_EQ(look_up(assigned), (std::vector<int>{5, 39, 4, -1}));
  EXPECT_EQ(look_up(source), before);
}

// The named registry hands one document to every module, so many threads
// read it at once. Const calls only read: each thread gets the answers one
// reader would get. The document has lists long enough to be searched
// through the name indices and short ones that are scanned, and has just
// been changed in each way that moves or refolds names; its copy is read the
// same way.
TEST(MemoryIni, ManyThreadsReadOneDocumentAtOnce) {
  constexpr int kKeys = 60;
  constexpr int kLongValues = 50;
  auto values_of = [](int k) { return k % 10 == 0 ? kLongValues : 3; };
  CTQMemoryIni doc;
  for (int k = 0; k < kKeys; ++k) {
    for (int v = 0; v < values_of(k); ++v) {
      doc.SetValueI("Window" + std::to_string(k), "Option" + std::to_string(v), k * 1000 + v);
    }
  }
  ASSERT_TRUE(doc.DeleteKey("WINDOW1"));                // later keys move down
  ASSERT_TRUE(doc.DeleteValue("window20", "OPTION0"));  // later values move down
  doc.CaseSensitive();
  doc.CaseInsensitive();
  const CTQMemoryIni copy(doc);

  constexpr int kThreads = 6;
  std::latch start(kThreads);
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> readers;
  for (int t = 0; t < kThreads; ++t) {
    readers.emplace_back([&, t] {
      const CTQMemoryIni& read = t % 2 == 0 ? doc : copy;
      start.arrive_and_wait();
      for (int pass = 0; pass < 3; ++pass) {
        for (int i = 0; i < kKeys; ++i) {
          const int k = (i + t * 7) % kKeys;  // each thread starts elsewhere
          const std::string key = (t % 3 == 0 ? "WINDOW" : "window") + std::to_string(k);
          const int keyID = k == 1 ? -1 : k > 1 ? k - 1 : k;
          wrong[t] += read.FindKey(key) != keyID;
          for (int v = 0; v < values_of(k) + 1; ++v) {
            const std::string name = "option" + std::to_string(v);
            const bool missing = k == 1 || (k == 20 && v == 0) || v == values_of(k);
            wrong[t] += read.GetValueI(key, name, -1) != (missing ? -1 : k * 1000 + v);
            if (keyID != -1) {
              const int valueID = missing ? -1 : k == 20 ? v - 1 : v;
              wrong[t] += read.FindValue(static_cast<unsigned>(keyID), name) != valueID;
            }
          }
        }
      }
    });
  }
  for (std::thread& reader : readers) reader.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

TEST(MemoryIni, VirtualGetStringDoesNothing) {
  CTQMemoryIni doc;
  doc.SetValue("A", "x", "1");
  CTQMemoryIni* base = &doc;
  base->GetString("anything");
  EXPECT_EQ(Describe(doc), "[A] (x)=(1)");
}

// The plain model the document must agree with: lists of strings, names
// folded by copy, scanned from the first, first match wins.
struct ReferenceDocument {
  struct Key {
    std::string name;
    std::vector<std::string> valueNames, values, comments;
  };
  bool fold = true;
  std::vector<Key> keys;
  std::vector<std::string> headerComments;

  std::string Folded(std::string s) const {
    if (fold) {
      for (char& ch : s) ch = devedu::framework::ToLowerAscii(ch);
    }
    return s;
  }
  int FindKey(const std::string& name) const {
    for (size_t i = 0; i < keys.size(); ++i) {
      if (Folded(keys[i].name) == Folded(name)) return static_cast<int>(i);
    }
    return -1;
  }
  int FindValue(int key, const std::string& name) const {
    const auto& names = keys[static_cast<size_t>(key)].valueNames;
    for (size_t i = 0; i < names.size(); ++i) {
      if (Folded(names[i]) == Folded(name)) return static_cast<int>(i);
    }
    return -1;
  }
  std::string Describe() const {
    CTQMemoryIni plain;  // only appends by index: no lookups involved
    for (const std::string& c : headerComments) plain.HeaderComment(c);
    for (const Key& key : keys) {
      unsigned id = plain.AddKeyName(key.name);
      for (const std::string& c : key.comments) plain.KeyComment(id, c);
    }
    std::string text = devedu::config::testing::Describe(plain);
    for (size_t k = 0; k < keys.size(); ++k) {
      for (size_t v = 0; v < keys[k].values.size(); ++v) {
        text +=
            " " + std::to_string(k) + "(" + keys[k].valueNames[v] + ")=(" + keys[k].values[v] + ")";
      }
    }
    return text;
  }
};

std::string DescribeWithValuesLast(const CTQMemoryIni& doc) {
  CTQMemoryIni plain;
  for (unsigned i = 0; i < doc.NumHeaderComments(); ++i) plain.HeaderComment(doc.HeaderComment(i));
  for (unsigned k = 0; k < doc.NumKeys(); ++k) {
    unsigned id = plain.AddKeyName(doc.KeyName(k));
    for (unsigned i = 0; i < doc.NumKeyComments(k); ++i) plain.KeyComment(id, doc.KeyComment(k, i));
  }
  std::string text = Describe(plain);
  for (unsigned k = 0; k < doc.NumKeys(); ++k) {
    for (unsigned v = 0; v < doc.NumValues(k); ++v) {
      text +=
          " " + std::to_string(k) + "(" + doc.ValueName(k, v) + ")=(" + doc.GetValue(k, v) + ")";
    }
  }
  return text;
}

// Random changes of every kind, long enough for the name indices to be
// built, reset and rebuilt and for the text buffer to be compacted many
// times; after each one the document must equal the plain model.
TEST(MemoryIni, AgreesWithAPlainModelThroughEveryChange) {
  const std::vector<std::string> names = {
      "",   "a",   "A",   "b",           "B",           "ab",         "Ab",
      "aB", "x y", "X Y", "long name 1", "LONG NAME 1", "long name 2"};
  std::mt19937 random(20240607);
  auto pick = [&] { return names[random() % names.size()]; };
  auto text = [&] { return std::string(random() % 300, static_cast<char>('a' + random() % 26)); };
  CTQMemoryIni doc;
  ReferenceDocument ref;

  for (int step = 0; step < 4000; ++step) {
    const std::string key = pick();
    const std::string value = pick();
    const int k = ref.FindKey(key);
    const int v = k == -1 ? -1 : ref.FindValue(k, value);
    switch (random() % 12) {
      case 0:
        doc.AddKeyName(key);
        ref.keys.push_back({key, {}, {}, {}});
        break;
      case 1:
      case 2:
      case 3:
      case 4: {
        const std::string t = text();
        const bool create = random() % 4 != 0;
        EXPECT_EQ(doc.SetValue(key, value, t, create), create || v != -1);
        if (!create && v == -1) break;
        int kk = k;
        if (kk == -1) {
          kk = static_cast<int>(ref.keys.size());
          ref.keys.push_back({key, {}, {}, {}});
        }
        auto& target = ref.keys[static_cast<size_t>(kk)];
        int vv = ref.FindValue(kk, value);
        if (vv == -1) {
          target.valueNames.push_back(value);
          target.values.push_back(t);
        } else {
          target.values[static_cast<size_t>(vv)] = t;
        }
        break;
      }
      case 5:
        EXPECT_EQ(doc.DeleteKey(key), k != -1);
        if (k != -1) ref.keys.erase(ref.keys.begin() + k);
        break;
      case 6:
        EXPECT_EQ(doc.DeleteValue(key, value), v != -1);
        if (v != -1) {
          auto& target = ref.keys[static_cast<size_t>(k)];
          target.valueNames.erase(target.valueNames.begin() + v);
          target.values.erase(target.values.begin() + v);
        }
        break;
      case 7: {
        const std::string t = text();
        EXPECT_EQ(doc.KeyComment(key, t), k != -1);
        if (k != -1) ref.keys[static_cast<size_t>(k)].comments.push_back(t);
        if (random() % 3 == 0 && k != -1) {
          EXPECT_TRUE(doc.DeleteKeyComment(key, 0));
          auto& comments = ref.keys[static_cast<size_t>(k)].comments;
          comments.erase(comments.begin());
        }
        break;
      }
      case 8:
        if (random() % 2 == 0) {
          const std::string t = text();
          doc.HeaderComment(t);
          ref.headerComments.push_back(t);
        } else if (!ref.headerComments.empty()) {
          EXPECT_TRUE(doc.DeleteHeaderComment(0));
          ref.headerComments.erase(ref.headerComments.begin());
        }
        break;
      case 9:
        if (random() % 4 == 0) {
          ref.fold = !ref.fold;
          ref.fold ? doc.CaseInsensitive() : doc.CaseSensitive();
        }
        break;
      case 10:
        if (random() % 60 == 0) {
          doc.Clear();
          ref.keys.clear();
          ref.headerComments.clear();
        }
        break;
      default: {
        CTQMemoryIni copy(doc);
        doc = copy;
        break;
      }
    }
    ASSERT_EQ(DescribeWithValuesLast(doc), ref.Describe()) << "step " << step;
    for (const std::string& name : names) {
      const int found = ref.FindKey(name);
      ASSERT_EQ(doc.FindKey(name), found) << "step " << step;
      for (unsigned id = 0; id < ref.keys.size(); ++id) {
        ASSERT_EQ(doc.FindValue(id, name), ref.FindValue(static_cast<int>(id), name))
            << "step " << step;
      }
    }
  }
}

}  // namespace
