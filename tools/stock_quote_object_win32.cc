// The members COM adds to an object on Windows.
#include "tools/stock_quote_object.h"

namespace devedu::tool {

// QueryInterface returns the same IDispatch pointer for both IUnknown and IDispatch. The AddRef
// gives the caller its own reference to release.
HRESULT STDMETHODCALLTYPE StockQuoteObject::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDispatch) {
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE StockQuoteObject::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

// Without type information, the out pointer is still cleared when one is given, so the caller
// never reads an unset value.
HRESULT STDMETHODCALLTYPE StockQuoteObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

}  // namespace devedu::tool
