// Test fixture for starting enciphered programs: a scratch folder with a
// container holding a program that writes its arguments beside itself, the
// name of its plain copy, and the message boxes shown meanwhile.
#ifndef DEVEDU_SECUREFILE_TESTING_EXECUTE_FILE_FIXTURE_H_
#define DEVEDU_SECUREFILE_TESTING_EXECUTE_FILE_FIXTURE_H_

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "framework/testing/test_support.h"
#include "securefile/testing/container_reference.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace devedu::testing {

class ExecuteFileTest : public ::testing::Test {
 protected:
  ExecuteFileTest()
      : program_(folder_ / "prog.exe"), copy_(folder_ / "prog.com"), out_(folder_ / "out") {
    WriteBytes(program_, ReferenceContainer(Program()));
  }

  // A program that writes its arguments, each followed by '|', to `out_`,
  // whole or not at all: a shell script, or on Windows the program built
  // for this beside the tests (argument_writer.exe).
  std::string Program() const {
#if defined(_WIN32)
    std::wstring self(MAX_PATH, L'\0');
    self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
    return ReadBytes((std::filesystem::path(self).parent_path() / "argument_writer.exe").string());
#else
    return "#!/bin/sh\nprintf '%s|' \"$@\" > '" + out_ + ".new' && mv '" + out_ + ".new' '" + out_ +
           "'\n";
#endif
  }

  // What the started program wrote, once it has; the program is not a
  // child of this process, so it is waited for by its output, which is
  // never empty (a moment after the rename it may not be readable yet).
  std::string WaitForOutput() const {
    std::string output = ReadBytes(out_);
    for (int tries = 0; tries < 1000 && output.empty(); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      output = ReadBytes(out_);
    }
    return output;
  }

  std::vector<std::string> FolderNames() const { return EntriesOf(folder_.path()); }

  ScratchFolder folder_;
  std::string program_;
  std::string copy_;
  std::string out_;
  MessageBoxCapture boxes_;
};

}  // namespace devedu::testing

#endif  // DEVEDU_SECUREFILE_TESTING_EXECUTE_FILE_FIXTURE_H_
