// String lists to and from delimited text.
#include "devedu/text_conversions.h"

int StringToArray(const CString& text, CStringArray& out, const char* sep) {
  CString rest(text);
  rest.Trim();
  out.RemoveAll();
  // Without a separator the search would find "" at the same place forever.
  if (sep != nullptr && *sep != '\0') {
    const CString separator(sep);
    for (int found = rest.Find(separator); found >= 0; found = rest.Find(separator)) {
      out.Add(rest.Left(found));
      rest = rest.Mid(found + separator.GetLength());
    }
  }
  if (!rest.IsEmpty()) out.Add(rest);
  return out.GetSize();
}

CString ArrayToString(const CStringArray& array, const char* sep) {
  CString joined;
  for (int i = 0; i < array.GetSize(); ++i) {
    if (i > 0) joined += sep;
    joined += array[i];
  }
  return joined;
}
