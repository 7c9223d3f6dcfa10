// The dispatch driver against a real COM object: the system's standard
// IDispatch (oleaut32's CreateStdDispatch over type information made with
// CreateDispTypeInfo), which looks members up by name and converts the
// arguments to the types the methods declare with the system's variant
// conversion before it calls them.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>

#include "devedu/automation.h"
#include "framework/automation/testing/test_object.h"

namespace {

// "삼성" in code page 949.
constexpr char kSamsungAnsi[] = "\xBB\xEF\xBC\xBA";

// The object's own methods, called by the standard IDispatch through their
// places in the table of virtual functions (kMethods says which is where).
class Quote {
 public:
  // Each slot number in kMethods, from 0 for GetPrice to 3 for Amount, must match the order of
  // these virtual functions.
  virtual double STDMETHODCALLTYPE GetPrice() { return price; }
  virtual void STDMETHODCALLTYPE PutPrice(double value) { price = value; }
  // The caller takes ownership of the returned text, as COM expects of a BSTR result.
  virtual BSTR STDMETHODCALLTYPE GetName() { return devedu::testing::SysText(u"삼성"); }
  // 71500 times 3 gives the 214500 the method test expects.
  virtual LONG STDMETHODCALLTYPE Amount(LONG quantity, short lots) { return quantity * lots; }
  virtual ~Quote() = default;  // last, so the methods keep their places

  double price = 2.5;
};

// Ids start at 1, and Price's get and put share kPrice; the entries are told apart by their invoke
// flags.
enum QuoteMember : DISPID { kPrice = 1, kName, kAmount };

// These are the types the standard IDispatch converts incoming arguments to before calling.
PARAMDATA kPutParameters[] = {{const_cast<OLECHAR*>(OLESTR("value")), VT_R8}};
PARAMDATA kAmountParameters[] = {{const_cast<OLECHAR*>(OLESTR("quantity")), VT_I4},
                                 {const_cast<OLECHAR*>(OLESTR("lots")), VT_I2}};
// Each entry gives name, parameters, dispatch id, virtual slot, calling convention, parameter
// count, invoke kind and return type.
METHODDATA kMethods[] = {
    {const_cast<OLECHAR*>(OLESTR("Price")), nullptr, kPrice, 0, CC_STDCALL, 0, DISPATCH_PROPERTYGET,
     VT_R8},
    {const_cast<OLECHAR*>(OLESTR("Price")), kPutParameters, kPrice, 1, CC_STDCALL, 1,
     DISPATCH_PROPERTYPUT, VT_EMPTY},
    {const_cast<OLECHAR*>(OLESTR("Name")), nullptr, kName, 2, CC_STDCALL, 0, DISPATCH_PROPERTYGET,
     VT_BSTR},
    {const_cast<OLECHAR*>(OLESTR("Amount")), kAmountParameters, kAmount, 3, CC_STDCALL, 2,
     DISPATCH_METHOD, VT_I4},
};
INTERFACEDATA kInterface = {kMethods, static_cast<UINT>(std::size(kMethods))};

// Lets unique_ptr drop a COM reference with Release instead of delete.
struct Releaser {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <typename Interface>
using ComPointer = std::unique_ptr<Interface, Releaser>;

// The type information of the object's interface. CreateDispTypeInfo may
// answer with a class that implements it; the standard IDispatch needs the
// interface itself to find the methods.
ComPointer<ITypeInfo> InterfaceTypeInfo() {
  ITypeInfo* made = nullptr;
  // Returns null on failure, which SetUp asserts against.
  if (FAILED(CreateDispTypeInfo(&kInterface, LOCALE_SYSTEM_DEFAULT, &made))) return nullptr;
  ComPointer<ITypeInfo> info(made);
  HREFTYPE implemented = 0;
  ITypeInfo* interface_info = nullptr;
  // When the made type implements another, the first implemented type is the interface; otherwise
  // the made info is kept.
  if (SUCCEEDED(info->GetRefTypeOfImplType(0, &implemented)) &&
      SUCCEEDED(info->GetRefTypeInfo(implemented, &interface_info))) {
    // reset releases the class info and keeps the interface info in its place.
    info.reset(interface_info);
  }
  return info;
}

class StandardDispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    type_info_ = InterfaceTypeInfo();
    ASSERT_NE(type_info_, nullptr);
    IUnknown* made = nullptr;
    // With no outer object, CreateStdDispatch wraps quote_ and calls its methods by slot through
    // type_info_, answering with its IUnknown.
    ASSERT_EQ(CreateStdDispatch(nullptr, &quote_, type_info_.get(), &made), S_OK);
    // This reference is released at the end of SetUp, which leaves the driver only the one that
    // QueryInterface added.
    ComPointer<IUnknown> unknown(made);
    IDispatch* dispatch = nullptr;
    ASSERT_EQ(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)), S_OK);
    driver_.AttachDispatch(dispatch);  // the driver releases this reference
  }

  DISPID IdOf(const OLECHAR* name) {
    OLECHAR* names[] = {const_cast<OLECHAR*>(name)};
    DISPID id = DISPID_UNKNOWN;
    // EXPECT rather than ASSERT, so that a failed lookup is reported but the id is still returned.
    EXPECT_EQ(driver_.m_lpDispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id),
              S_OK);
    return id;
  }

  // The code of the COleException `call` throws; S_OK when it throws none.
  template <typename Call>
  SCODE FailureOf(Call&& call) {
    try {
      call();
    } catch (COleException* e) {
      // The code is read before Delete frees the exception.
      const SCODE code = e->m_sc;
      e->Delete();
      return code;
    }
    return S_OK;
  }

  Quote quote_;
  // Declared before driver_, which is therefore destroyed first and releases the dispatch object
  // while the type information and quote_ still exist.
  ComPointer<ITypeInfo> type_info_;
  COleDispatchDriver driver_;
};

TEST_F(StandardDispatchTest, NamesAreFoundWithoutRegardToCase) {
  EXPECT_EQ(IdOf(OLESTR("Price")), kPrice);
  // Upper case finds Amount as well.
  EXPECT_EQ(IdOf(OLESTR("AMOUNT")), kAmount);
  OLECHAR* unknown[] = {const_cast<OLECHAR*>(OLESTR("Dividend"))};
  DISPID id = 0;
  EXPECT_EQ(driver_.m_lpDispatch->GetIDsOfNames(IID_NULL, unknown, 1, LOCALE_SYSTEM_DEFAULT, &id),
            DISP_E_UNKNOWNNAME);
}

TEST_F(StandardDispatchTest, PropertiesAreReadAsTheTypeAskedFor) {
  double price = 0;
  driver_.InvokeHelper(IdOf(OLESTR("Price")), DISPATCH_PROPERTYGET, VT_R8, &price, nullptr);
  EXPECT_EQ(price, 2.5);
  short rounded = 0;
  driver_.InvokeHelper(kPrice, DISPATCH_PROPERTYGET, VT_I2, &rounded, nullptr);
  EXPECT_EQ(rounded, 2);  // half to even
  CString name;
  driver_.InvokeHelper(IdOf(OLESTR("Name")), DISPATCH_PROPERTYGET, VT_BSTR, &name, nullptr);
  EXPECT_EQ(name, kSamsungAnsi);
}

TEST_F(StandardDispatchTest, PropertyWriteReachesTheObjectConvertedToItsType) {
  static const BYTE kReal[] = VTS_R8;
  driver_.InvokeHelper(kPrice, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kReal, 1.25);
  EXPECT_EQ(quote_.price, 1.25);
  static const BYTE kInteger[] = VTS_I4;
  // The LONG argument is converted to the declared double before PutPrice runs.
  driver_.InvokeHelper(kPrice, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kInteger, LONG{71500});
  EXPECT_EQ(quote_.price, 71500.0);
}

TEST_F(StandardDispatchTest, MethodTakesItsArgumentsInOrder) {
  static const BYTE kTypes[] = VTS_I4 VTS_I2;
  LONG amount = 0;
  driver_.InvokeHelper(kAmount, DISPATCH_METHOD, VT_I4, &amount, kTypes, LONG{71500}, short{3});
  // 71500 times 3.
  EXPECT_EQ(amount, 214500);
  static const BYTE kText[] = VTS_BSTR VTS_R8;  // converted by the system to LONG and short
  // "10" becomes LONG 10 and 2.0 becomes short 2, so the result is 10 times 2 = 20.
  driver_.InvokeHelper(kAmount, DISPATCH_METHOD, VT_I4, &amount, kText, "10", 2.0);
  EXPECT_EQ(amount, 20);
}

TEST_F(StandardDispatchTest, ValuesThatDoNotConvertFailWithTheSystemsCode) {
  static const BYTE kText[] = VTS_BSTR VTS_I2;
  static const BYTE kNumbers[] = VTS_I4 VTS_I4;
  LONG amount = -1;
  short lots = -1;
  const struct {
    const char* what;
    SCODE code;
    std::function<void()> call;
  } cases[] = {
      {"argument text that is no number", DISP_E_TYPEMISMATCH,
       [&] {
         // "abc" cannot convert to the declared LONG.
         driver_.InvokeHelper(kAmount, DISPATCH_METHOD, VT_I4, &amount, kText, "abc", short{1});
       }},
      {"argument out of its type's range", DISP_E_OVERFLOW,
       [&] {
         // 40000 exceeds short's 32767, so the lots argument overflows.
         driver_.InvokeHelper(kAmount, DISPATCH_METHOD, VT_I4, &amount, kNumbers, LONG{1},
                              LONG{40000});
       }},
      {"result out of the asked type's range", DISP_E_OVERFLOW,
       [&] {
         // The method returns 71500, which does not fit the VT_I2 asked for.
         driver_.InvokeHelper(kAmount, DISPATCH_METHOD, VT_I2, &lots, kNumbers, LONG{71500},
                              LONG{1});
       }},
      {"text result asked for as a number", DISP_E_TYPEMISMATCH,
       [&] { driver_.InvokeHelper(kName, DISPATCH_PROPERTYGET, VT_I4, &amount, nullptr); }},
      {"read-only property written", DISP_E_MEMBERNOTFOUND,
       [&] {
         // Name has only a get entry in kMethods, so no put is found.
         driver_.InvokeHelper(kName, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, kText, "x", 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FailureOf(c.call), c.code);
  }
  // None of the failures wrote to either place.
  EXPECT_EQ(amount, -1);
  EXPECT_EQ(lots, -1);
}

// "주문 오류" (order error) in code page 949.
constexpr char kOrderErrorAnsi[] = "\xC1\xD6\xB9\xAE \xBF\xC0\xB7\xF9";

// Runs only when the driver calls it through pfnDeferredFillIn, before it builds the exception.
HRESULT STDMETHODCALLTYPE FillInLater(EXCEPINFO* error) {
  error->bstrDescription = devedu::testing::SysText(u"주문 오류");
  error->wCode = 1001;
  return S_OK;
}

TEST(DeferredErrorTest, TextsAnObjectFillsInLaterReachTheException) {
  devedu::testing::TestObject object;
  // The method leaves the texts unset and names FillInLater instead; DISP_E_EXCEPTION makes the
  // driver run it.
  object.AddMethod(u"Order", [](const DISPPARAMS&, VARIANT*, EXCEPINFO* error) {
    error->pfnDeferredFillIn = FillInLater;
    return DISP_E_EXCEPTION;
  });
  COleDispatchDriver driver(&object, FALSE);
  COleDispatchException* caught = nullptr;
  try {
    driver.InvokeHelper(0, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr);
  } catch (COleDispatchException* e) {
    caught = e;
  }
  ASSERT_NE(caught, nullptr);
  EXPECT_EQ(caught->m_strDescription, kOrderErrorAnsi);
  EXPECT_EQ(caught->m_wCode, 1001);
  // The caught exception is freed with Delete.
  caught->Delete();
}

}  // namespace
