// Runs a step of loading or cutting a nine-patch image so that a framework
// exception it raises is shown to the user and turns into the failure result.
#ifndef DEVEDU_SKIN_FRAMEWORK_EXCEPTION_REPORT_H_
#define DEVEDU_SKIN_FRAMEWORK_EXCEPTION_REPORT_H_

#include "devedu/exception.h"

namespace devedu::skin {

template <typename Result, typename Body>
Result ReportingFrameworkExceptions(Body&& body, Result failure) {
  try {
    return body();
  } catch (CException* exception) {
    exception->ReportError();
    exception->Delete();
    return failure;
  }
}

}  // namespace devedu::skin

#endif  // DEVEDU_SKIN_FRAMEWORK_EXCEPTION_REPORT_H_
