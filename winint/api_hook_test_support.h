// For the hook tests: a CTQAPIHook whose records the test can read.
#ifndef DEVEDU_WININT_API_HOOK_TEST_SUPPORT_H_
#define DEVEDU_WININT_API_HOOK_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "devedu/winint.h"

namespace devedu::testing {

using ModuleNames = std::set<std::string>;

class RecordingHook : public CTQAPIHook {
 public:
  using CTQAPIHook::m_mapHookedModules;
  using CTQAPIHook::m_mapNewProcs;

  // The modules recorded as patched for `key`; each must be marked 1.
  ModuleNames ModulesOf(const std::string& key) const {
    ModuleNames names;
    auto record = m_mapHookedModules.find(key);
    if (record == m_mapHookedModules.end()) return names;
    for (const auto& [name, flag] : record->second) {
      EXPECT_EQ(flag, 1) << name;
      names.insert(name);
    }
    return names;
  }
};

}  // namespace devedu::testing

#endif  // DEVEDU_WININT_API_HOOK_TEST_SUPPORT_H_
