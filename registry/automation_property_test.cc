/*
 * Tests the automation helpers against an in-process test object. Each case builds an object with
 * properties or methods, calls one helper, and checks four things: the answer, the text left
 * behind, what the object saw (lookup and call flags, locale, argument counts) and the captured
 * message boxes. The object's reference count must also end back at one. Failing members return a
 * failed HRESULT, throw a C++ or framework exception, or write through null. The text and method
 * helpers must absorb all of these; the Name helpers must let them through, which a death-test
 * child observes.
 */
#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "devedu/automation.h"
#include "devedu/exception.h"
#include "devedu/tq_ut.h"
#include "framework/automation/testing/test_object.h"
#include "framework/base/fault_injection.h"
#include "framework/debug/exception_code.h"
#include "framework/debug/test_faults.h"
#include "framework/testing/test_support.h"

namespace {

using namespace devedu::testing;
using devedu::framework::FaultPoint;
using devedu::framework::ScopedFault;
using Strings = std::vector<std::string>;

// Code page 949: "삼성전자", "현재가" (current price), "주문 오류" (order error).
constexpr char kSamsungAnsi[] = "\xBB\xEF\xBC\xBA\xC0\xFC\xC0\xDA";
constexpr char kCurrentPriceAnsi[] = "\xC7\xF6\xC0\xE7\xB0\xA1";
constexpr char kOrderErrorAnsi[] = "\xC1\xD6\xB9\xAE \xBF\xC0\xB7\xF9";

// A standard exception, not a CException pointer, so only the catch-all in CatchingEverything
// stops it.
HRESULT Throws(const DISPPARAMS&, VARIANT*, EXCEPINFO*) {
  throw std::runtime_error("thrown inside the object");
}
// FireReportingErrors reports this one in a box, "No error message is available."; GetProp deletes
// it without a box.
HRESULT ThrowsFrameworkException(const DISPPARAMS&, VARIANT*, EXCEPINFO*) {
  throw new CUserException;
}
// The guarded lookup and invoke turn this fault into an exception; the unguarded Name calls let it
// end the process.
HRESULT Faults(const DISPPARAMS&, VARIANT*, EXCEPINFO*) {
  WriteThroughNull();
  return S_OK;
}
// Fills EXCEPINFO, so FireMethod's report shows this description in the code page
// (kOrderErrorAnsi).
HRESULT Refuses(const DISPPARAMS&, VARIANT*, EXCEPINFO* error) {
  return RaiseAutomationError(error, u"주문 오류", 1001);
}
// A plain failed HRESULT: GetProp leaves the text as it was, and FireMethod reports "Type
// mismatch.".
HRESULT Fails(const DISPPARAMS&, VARIANT*, EXCEPINFO*) { return DISP_E_TYPEMISMATCH; }

// Every test leaves the object's reference count where it found it and
// shows no message box unless it says so.
class AutomationPropertyTest : public ::testing::Test {
 protected:
  // Checks only the fixture's object_; the objects made inside loops check their own count.
  void TearDown() override { EXPECT_EQ(object_.references(), 1u); }

  TestObject object_;
  // Captures the host's message boxes as text, so no dialog waits and each report can be compared.
  MessageBoxCapture boxes_;
};

struct PropertyRead {
  const char* what;
  std::u16string name;
  const char* ansi_name;
  VARIANT value;
  const char* before;
  const char* after;
  BOOL result;
};

// The answer is whether the text is non-empty afterwards, not whether the read worked. A boolean
// keeps "keep" and answers TRUE but answers FALSE from "". An empty string empties the text and
// answers FALSE.
TEST_F(AutomationPropertyTest, GetPropFormatsEachTypeOrLeavesTheTextAlone) {
  const PropertyRead reads[] = {
      {"string", u"Name", "Name", TextVariant(u"삼성전자"), "", kSamsungAnsi, TRUE},
      {"16-bit integer", u"Change", "Change", I2Variant(-5), "", "-5", TRUE},
      {"32-bit integer", u"Volume", "Volume", I4Variant(-2147483647 - 1), "", "-2147483648", TRUE},
      {"single real, widened", u"Rate", "Rate", R4Variant(0.1f), "", "0.100000", TRUE},
      {"double real", u"Price", "Price", R8Variant(1.5), "x", "1.500000", TRUE},
      {"name in the code page", u"현재가", kCurrentPriceAnsi, R8Variant(71500), "", "71500.000000",
       TRUE},
      {"boolean keeps the text", u"Halted", "Halted", BoolVariant(true), "keep", "keep", TRUE},
      {"boolean, nothing before", u"Halted", "Halted", BoolVariant(true), "", "", FALSE},
      {"empty keeps the text", u"Memo", "Memo", VARIANT{}, "keep", "keep", TRUE},
      {"empty string empties", u"Memo", "Memo", TextVariant(u""), "keep", "", FALSE},
  };
  for (const PropertyRead& read : reads) {
    SCOPED_TRACE(read.what);
    // A fresh object per case, so last_lookup and last_call belong to this read alone.
    TestObject object;
    object.AddProperty(read.name, read.value);
    CString text = read.before;
    EXPECT_EQ(TQ_UT_Safe_GetProp(&object, read.ansi_name, text), read.result);
    EXPECT_EQ(text, read.after);
    EXPECT_TRUE(object.last_lookup().null_iid);
    EXPECT_EQ(object.last_lookup().lcid, LOCALE_SYSTEM_DEFAULT);
    EXPECT_EQ(object.last_lookup().names, 1u);
    EXPECT_TRUE(object.last_call().null_iid);
    EXPECT_EQ(object.last_call().lcid, LOCALE_SYSTEM_DEFAULT);
    EXPECT_EQ(object.last_call().flags, DISPATCH_PROPERTYGET);
    EXPECT_EQ(object.last_call().arguments, 0u);
  }
}

struct Failure {
  const char* what;
  TestObject::Method member;  // null: no such member
  const char* before;
  BOOL result;
};

TEST_F(AutomationPropertyTest, GetPropAnswersFalseForEveryExceptionAndFault) {
  const Failure failures[] = {
      {"unknown name", nullptr, "keep", FALSE},
      {"failed read, text before", Fails, "keep", TRUE},
      {"failed read, no text before", Fails, "", FALSE},
      {"C++ exception", Throws, "keep", FALSE},
      {"framework exception", ThrowsFrameworkException, "keep", FALSE},
      {"null write inside the object", Faults, "keep", FALSE},
      {"null write again: the process went on", Faults, "keep", FALSE},
  };
  // "failed read, text before" answers TRUE only because the kept "keep" is non-empty.
  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.what);
    TestObject object;
    if (failure.member) object.AddMethod(u"Price", failure.member);
    CString text = failure.before;
    EXPECT_EQ(TQ_UT_Safe_GetProp(&object, "Price", text), failure.result);
    // No failure path reaches FormatProperty, so the text is always the text before.
    EXPECT_EQ(text, failure.before);
    EXPECT_EQ(object.references(), 1u);
  }
  // GetProp shows nothing, even for a framework exception.
  EXPECT_EQ(boxes_.texts(), Strings{});
}

TEST_F(AutomationPropertyTest, GetPropWithoutMemoryForTheNameAnswersFalse) {
  object_.AddProperty(u"Price", R8Variant(1.5));
  CString text;
  {
    // The name's conversion cannot allocate, so the call ends before asking the object anything
    // (calls() stays 0).
    ScopedFault out_of_memory(FaultPoint::kAllocate, ENOMEM);
    EXPECT_FALSE(TQ_UT_Safe_GetProp(&object_, "Price", text));
  }
  EXPECT_EQ(object_.calls(), 0);
  EXPECT_FALSE(TQ_UT_Safe_GetProp(nullptr, "Price", text));
  EXPECT_FALSE(TQ_UT_Safe_GetProp(&object_, nullptr, text));
  // Once the fault's scope ends the same call works, so the failure left nothing behind.
  EXPECT_TRUE(TQ_UT_Safe_GetProp(&object_, "Price", text));
}

struct NameRead {
  const char* what;
  VARIANT name;  // VT_NULL: no "Name" at all
  const char* before;
  const char* after;
  BOOL result;
};

// Only a VT_BSTR result is copied, and the answer again follows the text's emptiness.
TEST_F(AutomationPropertyTest, GetNameTakesOnlyAStringAndAnswersWhetherTheTextIsSet) {
  VARIANT absent{};
  absent.vt = VT_NULL;
  const NameRead reads[] = {
      {"string", TextVariant(u"삼성전자"), "old", kSamsungAnsi, TRUE},
      {"no Name property", absent, "keep", "keep", FALSE},
      {"number keeps the text", I4Variant(5930), "keep", "keep", TRUE},
      {"number, nothing before", I4Variant(5930), "", "", FALSE},
  };
  for (const NameRead& read : reads) {
    SCOPED_TRACE(read.what);
    TestObject object;
    if (read.name.vt != VT_NULL) object.AddProperty(u"Name", read.name);
    CString name = read.before;
    EXPECT_EQ(TQ_UT_Safe_GetName(&object, name), read.result);
    EXPECT_EQ(name, read.after);
  }
  TestObject failing;
  failing.AddMethod(u"Name", Fails);
  CString name = "keep";
  // Invoke fails with DISP_E_TYPEMISMATCH, the name stays "keep", and so the answer is TRUE.
  EXPECT_TRUE(TQ_UT_Safe_GetName(&failing, name));
  EXPECT_EQ(name, "keep");
  EXPECT_TRUE(failing.last_call().null_iid);
  EXPECT_EQ(failing.last_call().lcid, LOCALE_SYSTEM_DEFAULT);
}

// SetName puts the caller's BSTR in the VARIANT without copying or clearing it, so it still reads
// afterwards and the test frees it.
TEST_F(AutomationPropertyTest, SetNameWritesTheCallersStringAndLeavesItTheCallers) {
  object_.AddProperty(u"Name", TextVariant(u"old"));
  BSTR name = SysText(u"삼성전자우");
  EXPECT_TRUE(TQ_UT_Safe_SetName(&object_, name));
  EXPECT_EQ(TextOf(name), u"삼성전자우");  // still the caller's, still alive
  SysFreeString(name);
  EXPECT_EQ(TextOf(object_.Property(u"Name").bstrVal), u"삼성전자우");
  EXPECT_EQ(object_.last_call().flags, DISPATCH_PROPERTYPUT);
  EXPECT_EQ(object_.last_call().arguments, 1u);
  EXPECT_EQ(object_.last_call().named_arguments, 0u);
}

// First the lookup of "Name" fails; then Invoke of the method returns a failed HRESULT; both give
// FALSE.
TEST_F(AutomationPropertyTest, SetNameAnswersFalseWhenNameIsUnknownOrRefused) {
  BSTR name = SysText(u"KOSPI");
  EXPECT_FALSE(TQ_UT_Safe_SetName(&object_, name));
  object_.AddMethod(u"Name", Fails);
  EXPECT_FALSE(TQ_UT_Safe_SetName(&object_, name));
  EXPECT_FALSE(TQ_UT_Safe_SetName(nullptr, name));
  SysFreeString(name);
}

// LookUpName and Invoke run without CatchingEverything, so the exception reaches the test.
TEST_F(AutomationPropertyTest, NameCallsLetExceptionsThrough) {
  object_.AddMethod(u"Name", Throws);
  CString name;
  EXPECT_THROW(TQ_UT_Safe_GetName(&object_, name), std::runtime_error);
  EXPECT_THROW(TQ_UT_Safe_SetName(&object_, nullptr), std::runtime_error);
}

// Runs `call` in a death-test child, which then leaves with code 0 unless
// the call ended it. On Windows the process ends by the object's access
// violation with its code as the exit code: the filter ends it at once,
// where the system would start the crash debugger, which may wait for
// someone to answer it.
#if defined(_WIN32)
DWORD EndTheProcess(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }
const auto kEndedByTheFault =
    ::testing::ExitedWithCode(static_cast<int>(devedu::framework::kExceptionAccessViolation));
#else
// A child killed by a signal, or exiting non-zero, counts as ended by the fault.
const auto kEndedByTheFault = [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status); };
#endif

// The exit(0) after call marks a normal return, which kEndedByTheFault rejects.
template <typename Call>
[[noreturn]] void RunToTheEnd(Call call) {
#if defined(_WIN32)
  devedu::SetUnhandledExceptionFilter(EndTheProcess);
#endif
  call();
  std::exit(0);
}

TEST_F(AutomationPropertyTest, NameCallsLetFaultsThrough) {
  object_.AddMethod(u"Name", Faults);
  CString name;
  EXPECT_EXIT(RunToTheEnd([&] { TQ_UT_Safe_GetName(&object_, name); }), kEndedByTheFault, "");
  EXPECT_EXIT(RunToTheEnd([&] { TQ_UT_Safe_SetName(&object_, nullptr); }), kEndedByTheFault, "");
}

TEST_F(AutomationPropertyTest, FireMethodPassesTheArgumentsAndStoresTheResult) {
  std::vector<std::u16string> seen;
  // Arguments arrive in reverse order: rgvarg[2] is the LONG 10, rgvarg[1] the string, rgvarg[0]
  // the double, so 10 * 71500.0 = 715000.0.
  object_.AddMethod(u"Quote", [&seen](const DISPPARAMS& params, VARIANT* result, EXCEPINFO*) {
    if (params.cArgs != 3 || !result) return DISP_E_BADPARAMCOUNT;
    seen.push_back(TextOf(params.rgvarg[1].bstrVal));
    *result = R8Variant(params.rgvarg[2].lVal * params.rgvarg[0].dblVal);
    return S_OK;
  });
  static const BYTE kTypes[] = VTS_I4 VTS_BSTR VTS_R8;
  double amount = 0;
  // The string goes in as code-page text and the object sees it as UTF-16.
  EXPECT_TRUE(TQ_UT_Safe_FireMethod(&object_, "Quote", VT_R8, &amount, kTypes, LONG{10},
                                    kSamsungAnsi, 71500.0));
  EXPECT_EQ(amount, 715000.0);
  EXPECT_EQ(seen, std::vector<std::u16string>{u"삼성전자"});
  EXPECT_EQ(object_.last_call().flags, DISPATCH_METHOD);
  EXPECT_TRUE(object_.last_call().null_iid);
  EXPECT_EQ(object_.last_call().lcid, LOCALE_SYSTEM_DEFAULT);
  EXPECT_EQ(boxes_.texts(), Strings{});
}

struct Firing {
  const char* what;
  TestObject::Method method;  // null: no such method
  const BYTE* types;
  BOOL result;
  Strings boxes;
};

// Once the lookup succeeds, FireReportingErrors reports every framework error in a box and the
// answer stays TRUE. FALSE comes only from a failed lookup, or from a C++ exception or fault,
// which escape that catch into CatchingEverything.
TEST_F(AutomationPropertyTest, FireMethodShowsFrameworkErrorsAndStillAnswersTrue) {
  static const BYTE kUnknownType[] = "\x09";
  const Firing firings[] = {
      {"automation error", Refuses, nullptr, TRUE, {kOrderErrorAnsi}},
      {"failed call", Fails, nullptr, TRUE, {"Type mismatch."}},
      {"type list it cannot pass", Fails, kUnknownType, TRUE, {"Bad variable type."}},
      {"framework exception",
       ThrowsFrameworkException,
       nullptr,
       TRUE,
       {"No error message is available."}},
      {"unknown method", nullptr, nullptr, FALSE, {}},
      {"C++ exception", Throws, nullptr, FALSE, {}},
      {"null write inside the object", Faults, nullptr, FALSE, {}},
      {"null write again: the process went on", Faults, nullptr, FALSE, {}},
  };
  for (const Firing& firing : firings) {
    SCOPED_TRACE(firing.what);
    TestObject object;
    if (firing.method) object.AddMethod(u"Order", firing.method);
    // Cleared per case, so each compares only the boxes of its own call.
    boxes_.clear();
    EXPECT_EQ(TQ_UT_Safe_FireMethod(&object, "Order", VT_EMPTY, nullptr, firing.types),
              firing.result);
    EXPECT_EQ(boxes_.texts(), firing.boxes);
    EXPECT_EQ(object.references(), 1u);
  }
}

TEST_F(AutomationPropertyTest, FireMethodWithoutMemoryForTheNameAnswersFalse) {
  object_.AddMethod(u"Order", Fails);
  {
    ScopedFault out_of_memory(FaultPoint::kAllocate, ENOMEM);
    EXPECT_FALSE(TQ_UT_Safe_FireMethod(&object_, "Order", VT_EMPTY, nullptr, nullptr));
  }
  // As with GetProp, the failed name conversion stops before the object is called and shows no
  // box.
  EXPECT_EQ(object_.calls(), 0);
  EXPECT_FALSE(TQ_UT_Safe_FireMethod(nullptr, "Order", VT_EMPTY, nullptr, nullptr));
  EXPECT_EQ(boxes_.texts(), Strings{});
}

}  // namespace
