// A rectangle as the tool prints it: "left,top - right,bottom (W x H)".
#ifndef DEVEDU_TOOLS_RECT_TEXT_H_
#define DEVEDU_TOOLS_RECT_TEXT_H_

#include <string>

#include "devedu/types.h"

namespace devedu::tool {

inline std::string DescribeRect(const CRect& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + " - " +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom) + " (" +
         std::to_string(rect.Width()) + " x " + std::to_string(rect.Height()) + ")";
}

}  // namespace devedu::tool

#endif  // DEVEDU_TOOLS_RECT_TEXT_H_
