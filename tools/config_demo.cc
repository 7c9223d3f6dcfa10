// Demo section: an enciphered configuration shared through the named
// registry and read with typed queries.
#include <string>

#include "devedu/config.h"
#include "devedu/tq_ut.h"
#include "tools/command.h"
#include "tools/file_system.h"

namespace devedu::tool {
namespace {

// CR LF line ends, comment and blank lines, and an Account value padded with blanks that the
// output later labels as trimmed.
constexpr char kSample[] =
    "; trading screen settings\r\n"
    "\r\n"
    "[Window]\r\n"
    "Rect=10,20,800,600 main\r\n"
    "Topmost=1\r\n"
    "[Order]\r\n"
    "; defaults for new orders\r\n"
    "Quantity=5\r\n"
    "Price=12.35\r\n"
    "Account=  A-1001  \r\n";

void ShowConfig(const std::string& folder, std::ostream& out) {
  const std::string shown = folder + "/Screen.ini";
  const std::string path = LibraryFileName(shown);
  std::string payload = kSample;
  // The sample is written as an enciphered container through the library; any result but 1 counts
  // as failure and the section stops after one line.
  if (TQ_UT_CC_WriteFile(path.c_str(), payload.data(), static_cast<int>(payload.size())) != 1) {
    out << "could not write " << shown << "\n";
    return;
  }
  // ReadIniFile loads the file into the shared registry by name; GetMemIni then fetches it by the
  // same path.
  out << "enciphered file:      " << shown << "\n"
      << "registry load:        "
      << (TQ_UT_ENV_ReadIniFile(path.c_str()) ? "loaded, shared by file name" : "failed") << "\n";
  CTQMemIni* ini = TQ_UT_ENV_GetMemIni(path.c_str());
  // Null when the registry holds nothing for this path; the load line above has already said so.
  if (ini == nullptr) return;

  int left = 0, top = 0, right = 0, bottom = 0;
  char name[16] = "";
  // The names are written in other cases than the sample to show matching without case. The size
  // of `name` follows its pointer as a pointer-sized argument.
  unsigned fields = ini->GetValueV("window", "RECT", "%d,%d,%d,%d %s", &left, &top, &right, &bottom,
                                   name, reinterpret_cast<void*>(sizeof name));
  // Width and height are derived from Rect: 10,20,800,600 gives 790x580. The Missing entry is
  // absent, so the -1 default comes back.
  out << "sections (keys):      " << ini->NumKeys() << "; entries: Window "
      << ini->NumValues("Window") << ", Order " << ini->NumValues("Order") << "\n"
      << "typed reads, names matched without case (B bool, I integer, F floating):\n"
      << "Window/Rect scanned:  " << fields << " fields: " << left << "," << top << " "
      << right - left << "x" << bottom - top << " '" << name << "'\n"
      << "Window/Topmost (B):   " << ini->GetValueB("Window", "Topmost") << "\n"
      << "Order/Quantity (I):   " << ini->GetValueI("Order", "Quantity", 1) << "\n"
      << "Order/Price (F):      " << ini->GetValueF("Order", "Price", 0.0) << "\n"
      << "Order/Account:        '" << ini->GetValue("Order", "Account") << "' (trimmed)\n"
      << "Order/Missing (I,-1): " << ini->GetValueI("Order", "Missing", -1) << "\n";

  // Changes Price in the registry's document; IniText shows the change.
  ini->SetValueF("Order", "Price", 12.4);
  std::string text = ini->IniText();
  // Carriage returns are removed so the printed text has plain LF line ends.
  std::erase(text, '\r');
  out << "written back after SetValueF(Order, Price, 12.4):\n" << text;
  // The registry is emptied; `ini` is not used after this, and a lookup by the same path is
  // expected to find nothing.
  TQ_UT_ENV_Clear();
  out << "after TQ_UT_ENV_Clear: " << (TQ_UT_ENV_GetMemIni(path.c_str()) ? "found" : "null")
      << "\n";
}

}  // namespace
}  // namespace devedu::tool

// Order 30 sets this section's place in the demo and names its work folder "30".
DEVEDU_TOOL_REGISTER(DemoSection, (devedu::tool::DemoSection{30, "Configuration documents",
                                                             devedu::tool::ShowConfig}))
