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
#include <utility>

#include "devedu/automation.h"

namespace devedu::tool {

struct StockQuote {
  std::u16string name;
  double price;
  LONG volume;
  std::int16_t change;
  float rate;
  bool halted;
};

// Created with one reference; frees itself when the last one is released.
class StockQuoteObject final : public IDispatch {
 public:
  explicit StockQuoteObject(StockQuote quote) : quote_(std::move(quote)) {}

  ULONG AddRef() override;
  ULONG Release() override;
  // Names match without regard to ASCII case, as the platform's do.
  HRESULT GetIDsOfNames(REFIID riid, OLECHAR** names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* error, UINT* argument_error) override;

 private:
  ~StockQuoteObject() override = default;

  HRESULT Read(DISPID id, VARIANT* result) const;
  HRESULT Write(DISPID id, const DISPPARAMS& params);
  HRESULT Call(DISPID id, const DISPPARAMS& params, VARIANT* result, EXCEPINFO* error) const;

  StockQuote quote_;
  ULONG references_ = 1;
};

}  // namespace devedu::tool

#endif  // DEVEDU_TOOLS_STOCK_QUOTE_OBJECT_H_
