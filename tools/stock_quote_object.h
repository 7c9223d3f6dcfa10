// A stock quote as an automation object: how a host makes one of its
// objects callable by name through IDispatch. Properties Name (text, read
// and write), Price (double), Volume (32-bit), Change (16-bit), Rate
// (single, per cent) and Halted (boolean), read-only but Name; methods
// Amount(quantity), the price of that many shares, and Order(quantity),
// which always raises an automation error because the market is closed.
#ifndef DEVEDU_TOOLS_STOCK_QUOTE_OBJECT_H_
#define DEVEDU_TOOLS_STOCK_QUOTE_OBJECT_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "devedu/automation.h"

// Interface methods are called the platform's way: on Windows IDispatch is
// the system's COM interface, whose methods are __stdcall on 32-bit x86.
#ifdef _WIN32
#define DEVEDU_TOOL_INTERFACE_CALL STDMETHODCALLTYPE
#else
#define DEVEDU_TOOL_INTERFACE_CALL
#endif

namespace devedu::tool {

// A new BSTR of `text`; null when memory runs out.
BSTR NewText(std::u16string_view text);

struct StockQuote {
  std::u16string name;
  double price;
  LONG volume;
  std::int16_t change;
  float rate;
  bool halted;
};

// Created with one reference; frees itself when the last one is released
// (a COM interface has no virtual destructor: Release deletes the object
// by its own type).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class StockQuoteObject final : public IDispatch {
 public:
  explicit StockQuoteObject(StockQuote quote) : quote_(std::move(quote)) {}

#ifdef _WIN32
  // The members COM adds (stock_quote_object_win32.cc): the object answers
  // for IUnknown and IDispatch, and has no type information.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
#endif
  ULONG DEVEDU_TOOL_INTERFACE_CALL AddRef() override;
  ULONG DEVEDU_TOOL_INTERFACE_CALL Release() override;
  // Names match without regard to ASCII case, as the platform's do.
  HRESULT DEVEDU_TOOL_INTERFACE_CALL GetIDsOfNames(REFIID riid, OLECHAR** names, UINT count,
                                                   LCID lcid, DISPID* ids) override;
  HRESULT DEVEDU_TOOL_INTERFACE_CALL Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                            DISPPARAMS* params, VARIANT* result, EXCEPINFO* error,
                                            UINT* argument_error) override;

 private:
  ~StockQuoteObject() = default;

  HRESULT Read(DISPID id, VARIANT* result) const;
  HRESULT Write(DISPID id, const DISPPARAMS& params);
  HRESULT Call(DISPID id, const DISPPARAMS& params, VARIANT* result, EXCEPINFO* error) const;

  StockQuote quote_;
  ULONG references_ = 1;
};
#pragma GCC diagnostic pop

}  // namespace devedu::tool

#endif  // DEVEDU_TOOLS_STOCK_QUOTE_OBJECT_H_
