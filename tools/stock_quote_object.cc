/*
 * A stock quote offered through dispatch-style late binding. GetIDsOfNames maps member names,
 * compared case-insensitively in ASCII, to the fixed ids in kMembers. Invoke sends methods to
 * Call, property reads to Read and property writes to Write. The object counts its references and
 * deletes itself when the count reaches zero.
 */
#include "tools/stock_quote_object.h"

#include <iterator>
#include <string_view>

namespace devedu::tool {
namespace {

// The ids run from 1 upwards in this order, Name 1 to Order 8, so inserting a member renumbers
// those after it.
enum Member : DISPID {
  kName = 1,
  kPrice,
  kVolume,
  kChange,
  kRate,
  kHalted,
  kAmount,
  kOrder,
};

struct NamedMember {
  std::u16string_view name;
  Member id;
};

// Searched one entry at a time, and no two names differ only in case, so the order of the entries
// does not change a lookup.
constexpr NamedMember kMembers[] = {
    {u"Name", kName}, {u"Price", kPrice},   {u"Volume", kVolume}, {u"Change", kChange},
    {u"Rate", kRate}, {u"Halted", kHalted}, {u"Amount", kAmount}, {u"Order", kOrder},
};

// Only A to Z are folded, so any other unit must match exactly.
char16_t LowerAscii(char16_t unit) {
  return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

// Example: "price" matches "Price", while "Prices" fails at once on its length.
bool SameName(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// OLECHAR is a 16-bit unit of UTF-16 on every platform, though not always
// the type char16_t.
std::u16string TextOf(const OLECHAR* units, size_t count) {
  return std::u16string(units, units + count);
}

// `name` must end in a null unit. An unknown name gives DISPID_UNKNOWN.
DISPID IdOf(const OLECHAR* name) {
  const std::u16string text = TextOf(name, std::char_traits<OLECHAR>::length(name));
  for (const NamedMember& member : kMembers) {
    if (SameName(member.name, text)) return member.id;
  }
  return DISPID_UNKNOWN;
}

// Stores `value` as a result of `type` in its `field`; S_OK.
template <typename Field>
HRESULT Answer(VARIANT* result, VARTYPE type, Field VARIANT::*field, Field value) {
  // Field is deduced from both the member pointer and the value, so each call passes exactly the
  // field's type, for example double for dblVal.
  result->vt = type;
  result->*field = value;
  return S_OK;
}

// The one argument of Amount and Order, a quantity of shares.
bool QuantityOf(const DISPPARAMS& params, LONG* quantity) {
  // Only a single VT_I4 passes. Another count or type, even VT_I2, makes Call answer
  // DISP_E_BADPARAMCOUNT.
  if (params.cArgs != 1 || params.rgvarg[0].vt != VT_I4) return false;
  *quantity = params.rgvarg[0].lVal;
  return true;
}

}  // namespace

// The caller owns the returned string. It is null when SysAllocStringLen cannot allocate.
BSTR NewText(std::u16string_view text) {
  const std::basic_string<OLECHAR> units(text.begin(), text.end());
  return SysAllocStringLen(units.data(), static_cast<UINT>(units.size()));
}

ULONG DEVEDU_TOOL_INTERFACE_CALL StockQuoteObject::AddRef() { return ++references_; }

ULONG DEVEDU_TOOL_INTERFACE_CALL StockQuoteObject::Release() {
  // At zero the object deletes itself, and the caller must not touch it again.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT DEVEDU_TOOL_INTERFACE_CALL StockQuoteObject::GetIDsOfNames(REFIID, OLECHAR** names,
                                                                   UINT count, LCID, DISPID* ids) {
  HRESULT answer = S_OK;
  // Each name is resolved on its own. {"price", "Bid"} gives {2, DISPID_UNKNOWN} and, overall,
  // DISP_E_UNKNOWNNAME.
  for (UINT i = 0; i < count; ++i) {
    ids[i] = IdOf(names[i]);
    if (ids[i] == DISPID_UNKNOWN) answer = DISP_E_UNKNOWNNAME;
  }
  return answer;
}

HRESULT DEVEDU_TOOL_INTERFACE_CALL StockQuoteObject::Invoke(DISPID id, REFIID, LCID, WORD flags,
                                                            DISPPARAMS* params, VARIANT* result,
                                                            EXCEPINFO* error, UINT*) {
  if (!params) return E_POINTER;
  // Amount and Order are checked first, so property flags alone on them give
  // DISP_E_MEMBERNOTFOUND, while any flags that include DISPATCH_METHOD reach Call.
  if (id == kAmount || id == kOrder) {
    return (flags & DISPATCH_METHOD) ? Call(id, *params, result, error) : DISP_E_MEMBERNOTFOUND;
  }
  // Flags that carry both get and put go to Read.
  if (flags & DISPATCH_PROPERTYGET) return Read(id, result);
  if (flags & DISPATCH_PROPERTYPUT) return Write(id, *params);
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT StockQuoteObject::Read(DISPID id, VARIANT* result) const {
  // With no result to fill, a property read succeeds without doing anything.
  if (!result) return S_OK;
  // The caller's old value, such as a string, is released before it is overwritten.
  VariantClear(result);
  switch (id) {
    case kName: {
      BSTR name = NewText(quote_.name);
      return name ? Answer(result, VT_BSTR, &VARIANT::bstrVal, name) : E_OUTOFMEMORY;
    }
    case kPrice:
      return Answer(result, VT_R8, &VARIANT::dblVal, quote_.price);
    case kVolume:
      return Answer(result, VT_I4, &VARIANT::lVal, quote_.volume);
    case kChange:
      return Answer(result, VT_I2, &VARIANT::iVal, quote_.change);
    case kRate:
      return Answer(result, VT_R4, &VARIANT::fltVal, quote_.rate);
    case kHalted:
      return Answer(result, VT_BOOL, &VARIANT::boolVal,
                    quote_.halted ? VARIANT_TRUE : VARIANT_FALSE);
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

// Only Name can be written, and only with a string: the new value comes as
// the one argument, unnamed or named DISPID_PROPERTYPUT.
HRESULT StockQuoteObject::Write(DISPID id, const DISPPARAMS& params) {
  // A write to any other member, including a known read-only one, answers DISP_E_MEMBERNOTFOUND.
  if (id != kName) return DISP_E_MEMBERNOTFOUND;
  const bool named_put =
      params.cNamedArgs == 1 && params.rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
  // Accepted: one argument with no names, or one named DISPID_PROPERTYPUT. Any other naming gives
  // DISP_E_PARAMNOTFOUND.
  if (params.cArgs != 1 || (params.cNamedArgs != 0 && !named_put)) {
    return DISP_E_PARAMNOTFOUND;
  }
  const VARIANT& value = params.rgvarg[0];
  if (value.vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
  // A null string stores an empty name. SysStringLen keeps any embedded nulls.
  quote_.name = value.bstrVal ? TextOf(value.bstrVal, SysStringLen(value.bstrVal)) : u"";
  return S_OK;
}

HRESULT StockQuoteObject::Call(DISPID id, const DISPPARAMS& params, VARIANT* result,
                               EXCEPINFO* error) const {
  LONG quantity = 0;
  if (!QuantityOf(params, &quantity)) return DISP_E_BADPARAMCOUNT;
  if (id == kAmount) {
    if (!result) return S_OK;
    VariantClear(result);
    // Computed in double, so 10 shares at 71500.0 give 715000.0 without overflowing a LONG.
    return Answer(result, VT_R8, &VARIANT::dblVal, quote_.price * quantity);
  }
  // Order never succeeds. When there is a structure for the reason it is filled, and either way
  // the answer is DISP_E_EXCEPTION.
  if (!error) return DISP_E_EXCEPTION;
  *error = EXCEPINFO{};
  error->wCode = 1001;
  error->bstrSource = NewText(u"StockQuote");
  error->bstrDescription = NewText(u"주문 가능 시간이 아닙니다.");  // not an order session
  return DISP_E_EXCEPTION;
}

}  // namespace devedu::tool
