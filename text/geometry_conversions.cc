// Points, sizes and rectangles to and from text.
#include "devedu/text_conversions.h"
#include "text/integer_scanner.h"
#include "text/printf_argument.h"

namespace {

// Formats two numbers with the separator right after the first and then a space, so (3, -4, ",")
// gives "3, -4". The separator goes through PrintfString before it reaches %s.
CString PairToString(LONG first, LONG second, const char* sep) {
  CString text;
  text.Format("%i%s %i", static_cast<int>(first), devedu::text::PrintfString(sep),
              static_cast<int>(second));
  return text;
}

}  // namespace

CString PointToString(CPoint point, const char* sep) { return PairToString(point.x, point.y, sep); }

CString SizeToString(CSize size, const char* sep) { return PairToString(size.cx, size.cy, sep); }

CString RectToString(CRect rect, const char* sep) {
  // The separator is run through PrintfString once and reused for all three gaps, so "," gives "1,
  // -2, 300, 4000".
  sep = devedu::text::PrintfString(sep);
  CString text;
  text.Format("%i%s %i%s %i%s %i", static_cast<int>(rect.left), sep, static_cast<int>(rect.top),
              sep, static_cast<int>(rect.right), sep, static_cast<int>(rect.bottom));
  return text;
}

CPoint StringToPoint(const char* text) {
  devedu::text::IntegerScanner scanner(text);
  // x and y are the first two numbers the scanner yields; the tests expect "42" to give a y of 0.
  LONG x = scanner.Next();
  LONG y = scanner.Next();
  return CPoint(x, y);
}

CSize StringToSize(const char* text) {
  devedu::text::IntegerScanner scanner(text);
  LONG cx = scanner.Next();
  LONG cy = scanner.Next();
  return CSize(cx, cy);
}

CRect StringToRect(const char* text) {
  devedu::text::IntegerScanner scanner(text);
  // Numbers fill left, top, right and bottom in the order they appear, so "1,2,3" leaves bottom at
  // 0 in the tests.
  LONG left = scanner.Next();
  LONG top = scanner.Next();
  LONG right = scanner.Next();
  LONG bottom = scanner.Next();
  return CRect(left, top, right, bottom);
}
