// Scalar, handle, colour and geometry types shared across the interface.
//
// On Windows these are the system's own (<windows.h>). Elsewhere the library
// declares them under the same names and with the same values, so a program
// written with the Windows names compiles on both: widths follow the
// client's 32-bit Windows ABI where stored data or callers depend on them
// (DWORD, LONG and COLORREF are 32 bits); pointer-sized message parameters
// follow the platform.
#ifndef DEVEDU_TYPES_H_
#define DEVEDU_TYPES_H_

#include <cstdint>

#if defined(_WIN32)
// On Windows the interface uses the system's own declarations.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR
using LONGLONG = std::int64_t;
using ULONG_PTR = std::uintptr_t;
// Opaque kernel-object handle (file mapping, file); null when none.
using HANDLE = void*;
// A loaded module: the address its image (its ELF header) is mapped at.
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
// The address of a function, called through a cast to its real type. A
// function of no arguments returning nothing converts to and from any other
// function pointer without a warning about the cast.
using PROC = void (*)();

// Automation text (devedu/automation.h): UTF-16 units, and the
// length-prefixed string the automation interface passes; a variant's type.
using OLECHAR = char16_t;
using BSTR = OLECHAR*;
using VARTYPE = std::uint16_t;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Opaque window handle of the library's window layer.
struct HWND__;
using HWND = HWND__*;

// The copy-data message and its record: `lpData` points at `cbData` bytes
// that the receiver may read only while it handles the message.
constexpr UINT WM_COPYDATA = 74;
struct COPYDATASTRUCT {
  ULONG_PTR dwData;
  DWORD cbData;
  void* lpData;
};

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
         (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
#endif  // _WIN32

struct CPoint {
  LONG x = 0;
  LONG y = 0;
  constexpr CPoint() = default;
  constexpr CPoint(LONG px, LONG py) : x(px), y(py) {}
  friend constexpr bool operator==(const CPoint&, const CPoint&) = default;
};

struct CSize {
  LONG cx = 0;
  LONG cy = 0;
  constexpr CSize() = default;
  constexpr CSize(LONG w, LONG h) : cx(w), cy(h) {}
  friend constexpr bool operator==(const CSize&, const CSize&) = default;
};

// Half-open rectangle: right and bottom are one past the last pixel.
struct CRect {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
  constexpr CRect() = default;
  constexpr CRect(LONG l, LONG t, LONG r, LONG b) : left(l), top(t), right(r), bottom(b) {}
  // Wraps round, as on the platform, when the edges lie more than the
  // range of LONG apart; code that must judge such rectangles computes in
  // 64 bits.
  constexpr LONG Width() const { return Difference(right, left); }
  constexpr LONG Height() const { return Difference(bottom, top); }
  constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
  constexpr CPoint TopLeft() const { return CPoint(left, top); }
  constexpr void OffsetRect(LONG dx, LONG dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
  constexpr void DeflateRect(LONG dx, LONG dy) {
    left += dx;
    right -= dx;
    top += dy;
    bottom -= dy;
  }
  // Becomes the intersection of `a` and `b`, or empty (all zero) when they
  // do not overlap; nonzero when the result is not empty.
  constexpr BOOL IntersectRect(const CRect& a, const CRect& b) {
    const CRect both(a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                     a.right < b.right ? a.right : b.right,
                     a.bottom < b.bottom ? a.bottom : b.bottom);
    *this = both.IsRectEmpty() ? CRect() : both;
    return !IsRectEmpty();
  }
  friend constexpr bool operator==(const CRect&, const CRect&) = default;

 private:
  static constexpr LONG Difference(LONG a, LONG b) {
    return static_cast<LONG>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
  }
};

#endif  // DEVEDU_TYPES_H_
