// Demo section: timing with the performance counter, the performance log's
// collected lines written to the day's file, and the registries through
// which the client's modules find each other.
#include <fstream>
#include <sstream>
#include <string>

#include "devedu/registry.h"
#include "devedu/tq_ut.h"
#include "tools/command.h"
#include "tools/demo_window.h"
#include "tools/file_system.h"

namespace devedu::tool {
namespace {

// Something worth timing: the value of a few thousand quotes.
double SumOfQuotes() {
  double sum = 0;
  for (int i = 1; i <= 200000; ++i) sum += 100.0 + (i % 97) * 0.05;
  return sum;
}

void ShowTiming(const std::string& folder, std::ostream& out) {
  TQ_UT_PSM_Init(LibraryFileName(folder).c_str());
  tagTQUTPSM timing{};
  TQ_UT_PSM_Start(&timing);
  const double sum = SumOfQuotes();
  const LONGLONG microseconds = TQ_UT_PSM_End(&timing);
  out << "timed 200000 quote additions: " << microseconds << " us (counter at "
      << timing.llFrequency << " ticks/s)\n";
  TQ_UT_PSM_Log("quotes summed in %lld us, total %.2f", static_cast<long long>(microseconds), sum);
  TQ_UT_PSM_LogS("order sent: KR4101 buy 2 @ 352.15");
  TQ_UT_PSM_LogS("order confirmed");
  TQ_UT_PSM_Write();  // the only call that touches the file

  std::vector<std::string> files;
  TQ_UT_SearchFile(files, LibraryFileName(folder), "log", false);
  for (const std::string& found : files) {
    const std::string path = TextFromLibrary(found);
    out << "performance log:      " << path << "\n";
    std::stringstream text;
    text << std::ifstream(PathOf(path), std::ios::binary).rdbuf();
    std::string shown = text.str();
    std::erase(shown, '\r');
    out << shown;
  }
}

// The global data of a window: its record found by name.
void ShowGlobalData(std::ostream& out) {
  HWND order_window = CreateDemoWindow();
  if (!order_window) {
    out << "global data \"OrderScreen\": " << kNoWindowLayer << "\n";
    return;
  }
  tagTQUTGD order;
  order.hWnd = order_window;
  order.nData = 3;
  order.strData = "order entry, account 1234-56";
  TQ_UT_SetGD("OrderScreen", &order);

  tagTQUTGD found;
  if (TQ_UT_GetGD("OrderScreen", &found)) {
    out << "global data \"OrderScreen\": window "
        << (found.hWnd == order_window ? "found" : "wrong") << ", number " << found.nData
        << ", text \"" << found.strData << "\"\n";
  }
  out << "global data \"orderscreen\" (names keep their case): "
      << (TQ_UT_GetHwndGD("orderscreen") ? "found" : "not registered") << "\n";
  TQ_UT_RemoveGD(nullptr, order_window, 0);
  DestroyDemoWindow(order_window);
}

void ShowRegistries(std::ostream& out) {
  ShowGlobalData(out);
  TQ_UT_SetIDtoKey(1001, "KR4101V60002");
  TQ_UT_SetIDtoKey(1002, "KR4201V52475");
  CString key;
  TQ_UT_LookupIDtoKey(1002, key);
  out << "ID map: " << TQ_UT_GetCountIDtoKey() << " IDs, 1002 -> " << key << "\n";
  TQ_UT_RemoveID(1001);
  TQ_UT_RemoveID(1002);
}

void ShowPerformanceLog(const std::string& folder, std::ostream& out) {
  ShowTiming(folder, out);
  ShowRegistries(out);
}

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(DemoSection,
                     (devedu::tool::DemoSection{15, "Performance log and shared registries",
                                                devedu::tool::ShowPerformanceLog}))
