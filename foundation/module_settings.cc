#include "foundation/module_settings.h"

#include <cstdio>
#include <mutex>

#include "devedu/tq_ut.h"
#include "framework/base/shell_path.h"
#include "framework/base/signal_stack.h"
#include "framework/files/profile.h"
#include "framework/process/module_path.h"
#include "framework/process/system_info.h"

namespace devedu::foundation {
namespace {

// Written once before any export can run, read-only afterwards.
int log_level = 0;
const bool is_32_bit_on_64_bit = framework::Is32BitProcessOn64BitSystem();

// Loading the library reads the log level before the host can call anything.
__attribute__((constructor)) void LoadModuleSettings() {
  log_level = ReadLogLevel(SettingsFilePath(framework::ExecutablePath()));
}

struct SharedSlots {
  int builder_mode = 0;
  std::mutex script_path_mutex;
  std::string script_path;
};

SharedSlots& Slots() {
  static SharedSlots* slots = new SharedSlots;
  return *slots;
}

// The executable's folder with a separator at its end; a path without a
// folder (or none at all) counts as the root.
std::string ExecutableFolder(const std::string& executable_path) {
  const std::string folder = framework::PathRemoveFileSpec(executable_path);
  return folder.empty() ? std::string(1, framework::kPathSeparator)
                        : framework::PathAddSeparator(folder);
}

}  // namespace

int ModuleLogLevel() { return log_level; }

std::string SettingsFilePath(const std::string& executable_path) {
  return ExecutableFolder(executable_path) + "_system.dat";
}

int ReadLogLevel(const std::string& path) {
  return framework::ReadProfileInt("System", "LogLevel", 0, path);
}

}  // namespace devedu::foundation

using devedu::foundation::Slots;

int TQ_UT_Is64BitOS() {
  devedu::framework::EnsureSignalStack();
  return devedu::foundation::is_32_bit_on_64_bit ? 1 : 0;
}

void TQ_UT_GetModulePath(char* buffer) {
  devedu::framework::EnsureSignalStack();
  if (!buffer) return;
  std::string folder = devedu::foundation::ExecutableFolder(devedu::framework::ExecutablePath());
  std::snprintf(buffer, 260, "%s", folder.c_str());
}

void TQ_UT_SetBuilderMode(int mode) {
  devedu::framework::EnsureSignalStack();
  Slots().builder_mode = mode;
}
int TQ_UT_GetBuilderMode() {
  devedu::framework::EnsureSignalStack();
  return Slots().builder_mode;
}

void TQ_UT_SetRunTimeCommonScriptPath(const char* path) {
  devedu::framework::EnsureSignalStack();
  std::lock_guard lock(Slots().script_path_mutex);
  Slots().script_path = path ? path : "";
}

void TQ_UT_GetRunTimeCommonScriptPath(CString& path) {
  devedu::framework::EnsureSignalStack();
  std::lock_guard lock(Slots().script_path_mutex);
  path = Slots().script_path;
}
