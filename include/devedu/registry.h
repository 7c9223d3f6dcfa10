// The global-data record that the host's modules register under a name so
// that one module can find another's window and values. The functions that
// keep the records (TQ_UT_SetGD, TQ_UT_GetGD, ...) and the ID map are in
// devedu/tq_ut.h.
#ifndef DEVEDU_REGISTRY_H_
#define DEVEDU_REGISTRY_H_

#include "devedu/cstring.h"
#include "devedu/tq_ut.h"
#include "devedu/types.h"

struct tagTQUTGD {
  HWND hWnd = nullptr;  // the window registered under the name
  UINT nData = 0;       // the registering module's value; stored and returned only
  CString strData;      // the registering module's text; stored as a copy
};

#endif  // DEVEDU_REGISTRY_H_
