/*
 * Tests the dispatch driver against TestObject, an in-process object whose properties and methods
 * the fixture sets up; the driver borrows it with auto-release off. Record copies every argument
 * it receives into arguments_ and notes whether a result was asked for, which lets tests check
 * order, types and promotions, while Refuse raises an automation error. Helpers look up ids by
 * name, read a property as a chosen type, and catch framework exceptions by class, deleting them
 * afterwards. Failures are checked to leave result places unchanged and, for bad types or no
 * memory, to stop before the object is called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devedu/automation.h"
#include "framework/automation/testing/test_object.h"
#include "framework/base/fault_injection.h"

namespace {

using namespace devedu::testing;

// "삼성" in code page 949.
constexpr char kSamsungAnsi[] = "\xBB\xEF\xBC\xBA";

class DispatchDriverTest : public ::testing::Test {
 protected:
  DispatchDriverTest() {
    object_.AddProperty(u"Volume", I4Variant(71500));
    object_.AddProperty(u"Price", R8Variant(2.5));
    object_.AddProperty(u"Name", TextVariant(u"삼성"));
    object_.AddProperty(u"Halted", BoolVariant(true));
    object_.AddMethod(u"Record", [this](const DISPPARAMS& params, VARIANT* result, EXCEPINFO*) {
      for (UINT i = 0; i < params.cArgs; ++i) {
        arguments_.emplace_back();
        // The arguments are copied, not kept, because the driver clears its variants once Invoke
        // returns; the fixture's destructor clears these copies.
        VariantCopy(&arguments_.back(), &params.rgvarg[i]);
      }
      // result_asked_ starts true, so a test can see that the driver passed no result pointer for
      // VT_EMPTY.
      result_asked_ = result != nullptr;
      return S_OK;
    });
    object_.AddMethod(u"Refuse", [](const DISPPARAMS&, VARIANT*, EXCEPINFO* error) {
      return RaiseAutomationError(error, u"주문 오류", 1001);
    });
  }
  ~DispatchDriverTest() override {
    for (VARIANT& argument : arguments_) VariantClear(&argument);
  }

  DISPID IdOf(std::u16string_view name) {
    std::basic_string<OLECHAR> text = OleText(name);
    OLECHAR* names[] = {text.data()};
    DISPID id = DISPID_UNKNOWN;
    // The HRESULT is ignored; tests look up only names the fixture added, apart from the literal
    // id 99.
    object_.GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id);
    return id;
  }

  // Property `name` read as `type` into a T.
  template <typename T>
  T Read(std::u16string_view name, VARTYPE type) {
    T value{};
    // No parameter types are given, so no arguments follow.
    driver_.InvokeHelper(IdOf(name), DISPATCH_PROPERTYGET, type, &value, nullptr);
    return value;
  }

  // The framework exception `call` throws, as the given class; null when
  // it throws none or another.
  template <typename Exception, typename Call>
  std::unique_ptr<Exception, void (*)(Exception*)> Caught(Call&& call) {
    Exception* caught = nullptr;
    try {
      call();
    } catch (CException* e) {
      // An exception of another class is deleted at once, so it does not leak, and the result is
      // null.
      caught = dynamic_cast<Exception*>(e);
      if (!caught) e->Delete();
    }
    // The deleter calls Delete, because framework exceptions are released that way rather than
    // with delete.
    return {caught, [](Exception* e) {
              if (e) e->Delete();
            }};
  }

  TestObject object_;
  // FALSE makes the driver borrow the member object and never call Release on it.
  COleDispatchDriver driver_{&object_, FALSE};
  std::vector<VARIANT> arguments_;
  bool result_asked_ = true;
};

TEST_F(DispatchDriverTest, ArgumentsArriveLastFirstAsTheTypeListSays) {
  // Eight codes, read in this order from the variadic arguments; per the values below, VTS_BSTR
  // takes narrow text and VTS_WBSTR takes wide text.
  static const BYTE kTypes[] = VTS_I2 VTS_I4 VTS_R4 VTS_R8 VTS_BOOL VTS_BSTR VTS_WBSTR VTS_BSTR;
  // The short and the float arrive promoted to int and double, which ReadArgument reads back; the
  // last narrow text is null and arrives as an empty text.
  driver_.InvokeHelper(IdOf(u"Record"), DISPATCH_METHOD, VT_EMPTY, nullptr, kTypes,
                       static_cast<short>(-5), LONG{71500}, 1.5f, 2.25, TRUE, kSamsungAnsi,
                       OLESTR("wide"), static_cast<const char*>(nullptr));
  EXPECT_FALSE(result_asked_);
  ASSERT_EQ(arguments_.size(), 8u);
  EXPECT_EQ(object_.last_call().flags, DISPATCH_METHOD);
  EXPECT_EQ(object_.last_call().named_arguments, 0u);
  EXPECT_TRUE(object_.last_call().null_iid);
  EXPECT_EQ(object_.last_call().lcid, LOCALE_SYSTEM_DEFAULT);
  // rgvarg holds the arguments last first, so the first one in the type list sits at index 7.
  EXPECT_EQ(arguments_[7].vt, VT_I2);
  EXPECT_EQ(arguments_[7].iVal, -5);
  EXPECT_EQ(arguments_[6].vt, VT_I4);
  EXPECT_EQ(arguments_[6].lVal, 71500);
  EXPECT_EQ(arguments_[5].vt, VT_R4);
  EXPECT_EQ(arguments_[5].fltVal, 1.5f);
  EXPECT_EQ(arguments_[4].vt, VT_R8);
  EXPECT_EQ(arguments_[4].dblVal, 2.25);
  EXPECT_EQ(arguments_[3].vt, VT_BOOL);
  EXPECT_EQ(arguments_[3].boolVal, VARIANT_TRUE);
  ASSERT_EQ(arguments_[2].vt, VT_BSTR);
  EXPECT_EQ(TextOf(arguments_[2].bstrVal), u"삼성");
  ASSERT_EQ(arguments_[1].vt, VT_BSTR);
  EXPECT_EQ(TextOf(arguments_[1].bstrVal), u"wide");
  ASSERT_EQ(arguments_[0].vt, VT_BSTR);
  EXPECT_EQ(TextOf(arguments_[0].bstrVal), u"");
}

TEST_F(DispatchDriverTest, ResultsAreConvertedToTheTypeAskedFor) {
  EXPECT_EQ(Read<double>(u"Volume", VT_R8), 71500.0);
  EXPECT_EQ(Read<std::int16_t>(u"Price", VT_I2), 2);  // 2.5 rounds half to even
  EXPECT_EQ(Read<float>(u"Price", VT_R4), 2.5f);
  EXPECT_EQ(Read<LONG>(u"Volume", VT_I4), 71500);
  EXPECT_EQ(Read<BOOL>(u"Halted", VT_BOOL), TRUE);
  // The Name text comes back as code page bytes.
  EXPECT_EQ(Read<CString>(u"Name", VT_BSTR), kSamsungAnsi);
  // A null place for a text result is allowed: the result is converted, then dropped.
  driver_.InvokeHelper(IdOf(u"Name"), DISPATCH_PROPERTYGET, VT_BSTR, nullptr, nullptr);
}

TEST_F(DispatchDriverTest, PropertyWriteNamesItsValue) {
  static const BYTE kTypes[] = VTS_BSTR;
  // A narrow literal, read as VTS_BSTR.
  driver_.InvokeHelper(IdOf(u"Name"), DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kTypes, "KOSPI");
  EXPECT_EQ(object_.last_call().named_arguments, 1u);
  EXPECT_EQ(object_.last_call().first_name, DISPID_PROPERTYPUT);
  EXPECT_EQ(TextOf(object_.Property(u"Name").bstrVal), u"KOSPI");
}

TEST_F(DispatchDriverTest, AutomationErrorBecomesADispatchExceptionWithTheObjectsTexts) {
  auto caught = Caught<COleDispatchException>([this] {
    driver_.InvokeHelper(IdOf(u"Refuse"), DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  });
  ASSERT_NE(caught, nullptr);
  EXPECT_EQ(caught->m_strDescription, "\xC1\xD6\xB9\xAE \xBF\xC0\xB7\xF9");  // "주문 오류"
  EXPECT_EQ(caught->m_strSource, "TestObject");
  EXPECT_EQ(caught->m_strHelpFile, "test.hlp");
  EXPECT_EQ(caught->m_dwHelpContext, 42u);
  EXPECT_EQ(caught->m_wCode, 1001);
}

TEST_F(DispatchDriverTest, OtherFailuresBecomeOleExceptionsWithTheirCode) {
  const struct {
    const char* what;
    DISPID id;
    VARTYPE return_type;
    SCODE code;
  } cases[] = {
      {"no such member", 99, VT_EMPTY, DISP_E_MEMBERNOTFOUND},
      {"text asked for as a number", IdOf(u"Name"), VT_I4, DISP_E_TYPEMISMATCH},
      {"number out of range", IdOf(u"Volume"), VT_I2, DISP_E_OVERFLOW},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LONG place = 0;
    auto caught = Caught<COleException>(
        [&] { driver_.InvokeHelper(c.id, DISPATCH_PROPERTYGET, c.return_type, &place, nullptr); });
    ASSERT_NE(caught, nullptr);
    EXPECT_EQ(caught->m_sc, c.code);
    // The conversion fails before anything is stored, so place keeps 0.
    EXPECT_EQ(place, 0);
  }
}

TEST_F(DispatchDriverTest, TypesItCannotPassStopTheCallBeforeTheObjectIsCalled) {
  // The second code is not one ReadArgument handles; the narrow text before it is already built
  // and is cleared as the constructor unwinds.
  static const BYTE kUnknownArgument[] = VTS_BSTR "\x09";
  auto bad_argument = Caught<COleException>([&] {
    driver_.InvokeHelper(IdOf(u"Record"), DISPATCH_METHOD, VT_EMPTY, nullptr, kUnknownArgument,
                         "built, then released", nullptr);
  });
  ASSERT_NE(bad_argument, nullptr);
  EXPECT_EQ(bad_argument->m_sc, DISP_E_BADVARTYPE);
  // VT_BSTRA is an argument code, not a result type, so IsReturnType refuses it.
  auto bad_return = Caught<COleException>(
      [&] { driver_.InvokeHelper(IdOf(u"Record"), DISPATCH_METHOD, VT_BSTRA, nullptr, nullptr); });
  ASSERT_NE(bad_return, nullptr);
  EXPECT_EQ(bad_return->m_sc, DISP_E_BADVARTYPE);
  // From here on, allocation fails, so copying the narrow text throws a memory exception.
  devedu::framework::ScopedFault out_of_memory(devedu::framework::FaultPoint::kAllocate, ENOMEM);
  static const BYTE kText[] = VTS_BSTR;
  auto no_memory = Caught<CMemoryException>([&] {
    driver_.InvokeHelper(IdOf(u"Record"), DISPATCH_METHOD, VT_EMPTY, nullptr, kText, "text");
  });
  EXPECT_NE(no_memory, nullptr);
  // None of the three failed calls reached the object.
  EXPECT_EQ(object_.calls(), 0);
}

TEST_F(DispatchDriverTest, WithoutAnObjectNothingHappens) {
  COleDispatchDriver empty;
  LONG place = 5;
  // A default driver has no object, so the call returns without touching place.
  empty.InvokeHelper(1, DISPATCH_PROPERTYGET, VT_I4, &place, nullptr);
  EXPECT_EQ(place, 5);
}

TEST(DispatchDriverReferencesTest, OnlyAnAutoReleasedObjectIsReleased) {
  TestObject object;
  { COleDispatchDriver borrowed(&object, FALSE); }
  // The borrowing driver released nothing, so the count is still 1.
  EXPECT_EQ(object.references(), 1u);
  object.AddRef();
  { COleDispatchDriver owning(&object); }
  // The owning driver released the extra reference when it went out of scope.
  EXPECT_EQ(object.references(), 1u);
  object.AddRef();
  COleDispatchDriver detached(&object);
  EXPECT_EQ(detached.DetachDispatch(), &object);
  // After DetachDispatch the driver holds nothing, so nothing is released and the count stays at
  // 2.
  detached.ReleaseDispatch();
  EXPECT_EQ(object.references(), 2u);
  detached.AttachDispatch(&object);
  detached.AttachDispatch(nullptr);  // lets the first one go
  // Attaching null released the auto-released object attached before it, bringing the count back
  // to 1.
  EXPECT_EQ(object.references(), 1u);
}

}  // namespace
