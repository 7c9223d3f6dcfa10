// The late-bound object interface through which the host's screens and
// script objects call each other: IDispatch (members looked up by name, then
// invoked as property read, property write or method), its variants and
// length-prefixed UTF-16 strings, the automation errors, and the dispatch
// driver that calls an object with arguments described by a type list.
//
// A host makes an object callable by deriving from IDispatch. Everything
// here runs on the caller's thread; an object follows its own threading
// rules. The free functions keep no state and are safe from any thread.
#ifndef DEVEDU_AUTOMATION_H_
#define DEVEDU_AUTOMATION_H_

#include <cstdarg>
#include <cstdint>

#include "devedu/cstring.h"
#include "devedu/exception.h"
#include "devedu/export.h"
#include "devedu/types.h"

#if defined(_WIN32)
// On Windows the interface is the system's own: BSTR, VARIANT, IDispatch,
// the results and their names, and the string and variant functions
// (oleaut32). An object a host makes callable is a COM object: IDispatch's
// methods use STDMETHODCALLTYPE and include QueryInterface, GetTypeInfoCount
// and GetTypeInfo.
#include <oaidl.h>
#include <oleauto.h>

// In a dispatch type list only: an 8-bit text in the ANSI code page,
// passed to the object as a VT_BSTR.
constexpr VARTYPE VT_BSTRA = 14;
#else
// ---- Results --------------------------------------------------------------

// A call's result: negative for failure.
using HRESULT = std::int32_t;
using SCODE = HRESULT;

constexpr bool SUCCEEDED(HRESULT result) { return result >= 0; }
constexpr bool FAILED(HRESULT result) { return result < 0; }

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004u);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008u);
// The object raised an automation error, described in the EXCEPINFO.
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);

// ---- Automation strings (BSTR) --------------------------------------------

// A literal of automation characters: OLESTR("Name").
#define OLESTR(text) u##text

// A BSTR points at UTF-16 units preceded by their length in bytes (32 bits)
// and followed by a zero unit; it may hold zero units of its own. A null
// BSTR is the empty string. Whoever allocates one releases it with
// SysFreeString unless it hands it on (a result the caller then owns).

// A new BSTR of `text` up to its zero unit; null for null `text` or when
// memory runs out.
DEVEDU_API BSTR SysAllocString(const OLECHAR* text);
// A new BSTR of `length` units from `text` (zeros when `text` is null);
// null when memory runs out.
DEVEDU_API BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
// Releases `text`; nothing for null.
DEVEDU_API void SysFreeString(BSTR text);
// The number of units in `text`, 0 for null.
DEVEDU_API UINT SysStringLen(BSTR text);

// ---- Variants -------------------------------------------------------------

using VARIANT_BOOL = std::int16_t;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,     // iVal, 16-bit integer
  VT_I4 = 3,     // lVal, 32-bit integer
  VT_R4 = 4,     // fltVal, single-precision real
  VT_R8 = 5,     // dblVal, double-precision real
  VT_BSTR = 8,   // bstrVal, owned by the variant
  VT_BOOL = 11,  // boolVal, VARIANT_TRUE or VARIANT_FALSE
  // In a dispatch type list only: an 8-bit text in the ANSI code page,
  // passed to the object as a VT_BSTR.
  VT_BSTRA = 14,
};

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    LONG lVal;
    std::int16_t iVal;
    float fltVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    BSTR bstrVal;
  };
};

// Makes `value` empty without looking at what it held.
DEVEDU_API void VariantInit(VARIANT* value);
// Releases what `value` holds (its BSTR) and makes it empty. S_OK.
DEVEDU_API HRESULT VariantClear(VARIANT* value);
// Clears `target`, then makes it a copy of `source` (a BSTR is copied).
// E_OUTOFMEMORY, with `target` empty, when the copy cannot be allocated.
DEVEDU_API HRESULT VariantCopy(VARIANT* target, const VARIANT* source);

// ---- The object interface -------------------------------------------------

// The calling convention of an object's methods: the platform's own here
// (on 32-bit Windows it is __stdcall), so an object is written the same way
// for both.
#define STDMETHODCALLTYPE

// A member's dispatch identifier, found by name.
using DISPID = LONG;
constexpr DISPID DISPID_UNKNOWN = -1;
// The name of the argument that carries a property write's new value.
constexpr DISPID DISPID_PROPERTYPUT = -3;

// Locale of every lookup and call: the system default.
using LCID = DWORD;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

// How a member is invoked.
constexpr WORD DISPATCH_METHOD = 1;
constexpr WORD DISPATCH_PROPERTYGET = 2;
constexpr WORD DISPATCH_PROPERTYPUT = 4;

// Interface identifiers. Lookups and calls pass IID_NULL.
struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
  friend constexpr bool operator==(const GUID&, const GUID&) = default;
};
using IID = GUID;
using REFIID = const IID&;
inline constexpr IID IID_NULL{};

// The arguments of one call, last argument first: rgvarg[0] is the last
// one. A property write passes its new value as the one argument; the
// dispatch driver names it DISPID_PROPERTYPUT (rgdispidNamedArgs[0]) and
// TQ_UT_Safe_SetName names nothing, so an object takes the value either way.
// No other call names arguments.
struct DISPPARAMS {
  VARIANT* rgvarg;
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

// An automation error raised by the object. The object allocates the texts;
// the caller releases them.
struct EXCEPINFO {
  WORD wCode;  // the error's own number, or 0 when scode says it
  WORD wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  DWORD dwHelpContext;
  SCODE scode;
};

using ULONG = std::uint32_t;

// Reference counting: AddRef and Release answer the new count; an object
// usually frees itself when the count falls to 0.
class DEVEDU_API IUnknown {
 public:
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;

 protected:
  IUnknown() = default;
  IUnknown(const IUnknown&) = default;
  IUnknown& operator=(const IUnknown&) = default;
  virtual ~IUnknown() = default;
};

class DEVEDU_API IDispatch : public IUnknown {
 public:
  // Stores in ids[0..count) the identifiers of names[0..count). An unknown
  // name gives DISPID_UNKNOWN and DISP_E_UNKNOWNNAME.
  virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, OLECHAR** names, UINT count,
                                                  LCID lcid, DISPID* ids) = 0;
  // Invokes member `id` as `flags` says with `params`. A result goes into
  // `result` when it is not null (the caller has made it empty and releases
  // it). DISP_E_EXCEPTION when the object fills `error` with an automation
  // error (then `error` is not null); DISP_E_MEMBERNOTFOUND for a member
  // that cannot be invoked so; `argument_error` (when not null) gets the
  // index of an argument that does not fit.
  virtual HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                           DISPPARAMS* params, VARIANT* result, EXCEPINFO* error,
                                           UINT* argument_error) = 0;
};

#endif  // _WIN32

// ---- Automation errors ----------------------------------------------------

// A failed call, by its result code. The message names the code; codes
// this library does not know have none.
class DEVEDU_API COleException : public CException {
 public:
  explicit COleException(SCODE code) : m_sc(code) {}
  ~COleException() override;

  using CException::GetErrorMessage;
  BOOL GetErrorMessage(char* buffer, UINT max_error, UINT* help_context = nullptr) const override;

  SCODE m_sc;
};

// Throws a new COleException for `code` by pointer.
[[noreturn]] DEVEDU_API void AfxThrowOleException(SCODE code);

// An automation error the object raised (DISP_E_EXCEPTION). Its message is
// the object's description (code page text); none when it gave none.
class DEVEDU_API COleDispatchException : public CException {
 public:
  COleDispatchException(const char* description, UINT help_context, WORD code);
  ~COleDispatchException() override;

  using CException::GetErrorMessage;
  BOOL GetErrorMessage(char* buffer, UINT max_error, UINT* help_context = nullptr) const override;

  WORD m_wCode;
  CString m_strDescription;
  DWORD m_dwHelpContext;
  CString m_strHelpFile;
  CString m_strSource;
  SCODE m_scError;
};

// ---- The dispatch driver --------------------------------------------------

// Type lists: one code per argument, concatenated into a zero-terminated
// byte string, e.g. static const BYTE kTypes[] = VTS_I4 VTS_BSTR; Each code
// says what the next variadic argument is.
#define VTS_NONE ""
#define VTS_I2 "\x02"     // short (passed as int)
#define VTS_I4 "\x03"     // LONG
#define VTS_R4 "\x04"     // float (passed as double)
#define VTS_R8 "\x05"     // double
#define VTS_WBSTR "\x08"  // const OLECHAR*, zero-terminated (null: empty)
#define VTS_BOOL "\x0B"   // BOOL, passed as VARIANT_TRUE or VARIANT_FALSE
#define VTS_BSTR "\x0E"   // const char*, ANSI code page (null: empty)

// Calls an object with C++ values: builds the variants from a type list,
// invokes, turns failures into framework exceptions and the result into the
// requested type. Not copyable; one thread at a time.
class DEVEDU_API COleDispatchDriver {
 public:
  COleDispatchDriver();
  // Attaches `dispatch`; with `auto_release` the driver releases it when it
  // lets it go.
  explicit COleDispatchDriver(IDispatch* dispatch, BOOL auto_release = TRUE);
  virtual ~COleDispatchDriver();
  COleDispatchDriver(const COleDispatchDriver&) = delete;
  COleDispatchDriver& operator=(const COleDispatchDriver&) = delete;

  // Lets the current object go (see ReleaseDispatch), then attaches
  // `dispatch` without adding a reference.
  void AttachDispatch(IDispatch* dispatch, BOOL auto_release = TRUE);
  // Returns the object and forgets it without releasing it.
  IDispatch* DetachDispatch();
  // Forgets the object, releasing it when attached with auto-release.
  void ReleaseDispatch();

  // Invokes member `id` as `flags` says with the arguments after
  // `parameter_types` (see the VTS_ codes; null: none). The result is
  // converted to `return_type` and stored through `return_value`:
  //   VT_EMPTY  no result asked for      VT_R4    float*
  //   VT_I2     short*                   VT_R8    double*
  //   VT_I4     LONG*                    VT_BOOL  BOOL*
  //   VT_BSTR   CString* (ANSI code page)
  // Numbers and booleans convert among themselves (reals rounded half to
  // even); any other difference is a type mismatch. A null `return_value`
  // discards the result. Does nothing when no object is attached.
  // Throws, by pointer: COleDispatchException for an automation error the
  // object raised; COleException for any other failed call, a result that
  // does not convert, or a type code or return type not listed here (then
  // the object is not called); CMemoryException when a text cannot be
  // allocated.
  void InvokeHelper(DISPID id, WORD flags, VARTYPE return_type, void* return_value,
                    const BYTE* parameter_types, ...);
  void InvokeHelperV(DISPID id, WORD flags, VARTYPE return_type, void* return_value,
                     const BYTE* parameter_types, va_list arguments);

  IDispatch* m_lpDispatch;
  BOOL m_bAutoRelease;

 protected:
  // The one call into the object (IID_NULL, LOCALE_SYSTEM_DEFAULT). A
  // driver that must run the object's code in a particular way (under a
  // guard) overrides it.
  virtual HRESULT InvokeDispatch(DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                                 EXCEPINFO* error, UINT* argument_error);
};

#endif  // DEVEDU_AUTOMATION_H_
