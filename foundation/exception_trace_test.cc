/*
 * Tests the frame description fallbacks, the parsing of the machine-type environment variable, the
 * report text format, and a walk for a foreign machine type. FakeSymbolizer answers only at
 * addresses put into its maps, so each test controls exactly which lookup succeeds. That lets the
 * tests show which address DescribeFrame actually queries, such as pc, pc-1 or the return address
 * minus one.
 */
#include "foundation/exception_trace.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "framework/debug/exception_code.h"
#include "framework/debug/machine_type.h"

namespace {

using devedu::foundation::DescribeFrame;
using devedu::foundation::StackFrameEntry;
using devedu::framework::SourceLine;

// The same bytes as the suffix the production code appends after a caller's name, so the expected
// texts can be built from it.
constexpr char kSuffix[] = " \xC0\xB8\xB7\xCE \xB9\xDD\xC8\xAF\xB5\xC9 \xB0\xCD\xC0\xCC\xB4\xD9.";

// Symbols known at exact addresses only.
class FakeSymbolizer : public devedu::framework::Symbolizer {
 public:
  std::map<ULONG_PTR, std::string> functions;
  std::map<ULONG_PTR, SourceLine> lines;
  std::map<ULONG_PTR, std::string> modules;

  std::optional<std::string> FunctionAt(ULONG_PTR address) override {
    return Find(functions, address);
  }
  std::optional<SourceLine> SourceLineAt(ULONG_PTR address) override {
    return Find(lines, address);
  }
  std::optional<std::string> ModuleAt(ULONG_PTR address) override { return Find(modules, address); }

 private:
  // An exact map lookup, so an address one byte off finds nothing.
  template <typename T>
  static std::optional<T> Find(const std::map<ULONG_PTR, T>& map, ULONG_PTR address) {
    auto found = map.find(address);
    if (found == map.end()) return std::nullopt;
    return found->second;
  }
};

class DescribeFrameTest : public ::testing::Test {
 protected:
  static constexpr ULONG_PTR kPc = 0x401000;
  // kReturn's names sit at kReturn - 1 because DescribeFrame looks up the call before a return
  // address.
  static constexpr ULONG_PTR kReturn = 0x402000;  // looked up at kReturn - 1
  FakeSymbolizer symbols;
};

// The pc has a source line, so the module entry at the same address is never used for the file.
TEST_F(DescribeFrameTest, SymbolAndLineOfTheProgramCounter) {
  symbols.functions[kPc] = "Draw";
  symbols.lines[kPc] = {"/src/draw.cc", 42};
  symbols.modules[kPc] = "/app/main";
  StackFrameEntry entry = DescribeFrame(symbols, kPc, kReturn, false);
  EXPECT_EQ(entry.function, "Draw");
  EXPECT_EQ(entry.file, "/src/draw.cc");
  EXPECT_EQ(entry.line, 42);
}

// With pc_is_return_address set, only the entries at kPc - 1 can match. The caller is 0, so no
// fallback is tried.
TEST_F(DescribeFrameTest, AReturnAddressIsLookedUpAtItsCall) {
  symbols.functions[kPc - 1] = "Caller";
  symbols.lines[kPc - 1] = {"/src/caller.cc", 7};
  StackFrameEntry entry = DescribeFrame(symbols, kPc, 0, true);
  EXPECT_EQ(entry.function, "Caller");
  EXPECT_EQ(entry.line, 7);
}

// The function falls back to the caller's name, but the file comes from the pc's own module, which
// is checked before the caller's. With no source line, the line stays 0.
TEST_F(DescribeFrameTest, WithoutSymbolTheCallersNameAndTheModuleWithLineZero) {
  symbols.functions[kReturn - 1] = "Caller";
  symbols.modules[kPc] = "/usr/lib/libplain.so";
  StackFrameEntry entry = DescribeFrame(symbols, kPc, kReturn, false);
  EXPECT_EQ(entry.function, std::string("Unknown, Caller") + kSuffix);
  EXPECT_EQ(entry.file, "/usr/lib/libplain.so");
  EXPECT_EQ(entry.line, 0);
}

// Nothing at pc, so the function is the hex of pc itself. The file falls back to the caller's
// module.
TEST_F(DescribeFrameTest, OutsideEveryModuleTheAddressAndTheCallersModule) {
  symbols.modules[kReturn - 1] = "/app/main";
  StackFrameEntry entry = DescribeFrame(symbols, kPc, kReturn, false);
  EXPECT_EQ(entry.function, "0x401000");
  EXPECT_EQ(entry.file, std::string("Unknown, /app/main") + kSuffix);
  EXPECT_EQ(entry.line, 0);
}

// Lookup happens one byte below the given address, but the printed text is the unadjusted address.
// With no caller, the file stays empty.
TEST_F(DescribeFrameTest, NothingKnownGivesTheAddressAndEmptyFile) {
  StackFrameEntry entry = DescribeFrame(symbols, 0xdeadbeef0, 0, true);
  EXPECT_EQ(entry.function, "0xdeadbeef0");
  EXPECT_EQ(entry.file, "");
  EXPECT_EQ(entry.line, 0);
}

TEST_F(DescribeFrameTest, NamesAreCutAt2000Characters) {
  symbols.functions[kPc] = std::string(2500, 'f');
  EXPECT_EQ(DescribeFrame(symbols, kPc, 0, false).function, std::string(2000, 'f'));
}

// Only the exact spellings "EM64T", "AMD64" and "x86" are recognized. Other spellings, other
// cases, empty strings and null all give the running type.
TEST(MachineTypeTest, EnvironmentNamesTheMachineElseTheRunningOne) {
  const struct {
    const char* value;
    DWORD expected;
  } cases[] = {
      {"EM64T", 0x8664},
      {"AMD64", 0x8664},
      {"x86", 0x014C},
      {"X86", devedu::framework::RunningMachineType()},
      {"amd64", devedu::framework::RunningMachineType()},
      {"IA64", devedu::framework::RunningMachineType()},
      {"", devedu::framework::RunningMachineType()},
      {nullptr, devedu::framework::RunningMachineType()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(devedu::foundation::MachineTypeFromEnvironment(c.value), c.expected)
        << (c.value ? c.value : "(unset)");
  }
}

// The second half uses a code absent from the names table and no frames, so only the fixed header
// and the separator remain.
TEST(ReportTextTest, HeaderSeparatorAndThreeLinesPerFrameWithPlaceholders) {
  devedu::foundation::CExceptionTrace trace(devedu::framework::RunningMachineType());
  devedu::foundation::Trace walked;
  walked.exception_code = devedu::framework::kExceptionIntDivideByZero;
  walked.frames = {{"Divide", "/src/a.cc", 12}, {"", "", 0}};
  EXPECT_EQ(trace.ReportText(walked),
            "Exception: EXCEPTION_INT_DIVIDE_BY_ZERO\r\n"
            "------------------------------------------------------------------\r\n"
            "Function : Divide\r\n"
            "    [Source File : /src/a.cc]\r\n"
            "    [Source Line : 12]\r\n"
            "Function : UnkownFunction\r\n"
            "    [Source File : UnkownFile]\r\n"
            "    [Source Line : 0]\r\n");
  walked.exception_code = 0x12345678;
  walked.frames.clear();
  EXPECT_EQ(trace.ReportText(walked),
            "Unknown Exception...\r\n"
            "------------------------------------------------------------------\r\n");
}

// Chooses whichever of x86 and x64 is not running, which makes the trace foreign on either host.
TEST(ExceptionTraceTest, ForeignMachineTypeWalksNoFramesButKeepsTheCode) {
  const DWORD foreign = devedu::framework::RunningMachineType() == devedu::framework::kMachineX86
                            ? devedu::framework::kMachineX64
                            : devedu::framework::kMachineX86;
  devedu::foundation::CExceptionTrace trace(foreign);
  EXCEPTION_RECORD record{};
  record.ExceptionCode = devedu::framework::kExceptionAccessViolation;
  CONTEXT context{};
  // Points the context at a real function, so the walk would have a frame to symbolize had it run.
  const auto code = reinterpret_cast<ULONG_PTR>(&devedu::foundation::MachineTypeFromEnvironment);
#if defined(_WIN32)
  context.Rip = code;
#else
  context.FrameCount = 2;
  context.Frames[0] = code;
  context.Frames[1] = code + 8;
#endif
  EXCEPTION_POINTERS pointers{&record, &context};
  // Uses the Walk overload that opens symbols itself, which it skips for a foreign type. The code
  // is still kept and recorded as the last trace.
  devedu::foundation::Trace walked = trace.Walk(&pointers);
  EXPECT_EQ(walked.exception_code, devedu::framework::kExceptionAccessViolation);
  EXPECT_TRUE(walked.frames.empty());
  EXPECT_EQ(trace.LastTrace().exception_code, devedu::framework::kExceptionAccessViolation);
}

}  // namespace
