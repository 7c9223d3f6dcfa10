// devedu automation demo: a stock quote object called by name through the
// library's automation property access, as a trading client's screens call
// each other's objects: its name read and written, every property read as
// text, and methods fired, one of which raises an automation error.
#include <algorithm>
#include <string>

#include "devedu/automation.h"
#include "devedu/tq_ut.h"
#include "tools/command.h"
#include "tools/stock_quote_object.h"
#include "tools/terminal_text.h"

namespace devedu::tool {
namespace {

// Releases the object at the end of the demo, whatever happens.
class ObjectReference {
 public:
  explicit ObjectReference(IDispatch* object) : object_(object) {}
  ~ObjectReference() { object_->Release(); }
  ObjectReference(const ObjectReference&) = delete;
  ObjectReference& operator=(const ObjectReference&) = delete;

  IDispatch* get() const { return object_; }

 private:
  IDispatch* object_;
};

std::string Quoted(const CString& text) {
  return "\"" + ToTerminalText(text.view(), "the object's text") + "\"";
}

void ShowName(IDispatch* object, std::ostream& out) {
  CString name;
  const BOOL found = TQ_UT_Safe_GetName(object, name);
  out << "  TQ_UT_Safe_GetName -> " << found << "  " << Quoted(name) << "\n";
}

void RenameTo(IDispatch* object, const std::string& utf8, std::ostream& out) {
  BSTR name = NewText(Utf16Of(utf8));
  const BOOL written = TQ_UT_Safe_SetName(object, name);
  SysFreeString(name);
  out << "  TQ_UT_Safe_SetName \"" << utf8 << "\" -> " << written << "\n";
}

void ShowProperties(IDispatch* object, std::ostream& out) {
  const struct {
    const char* name;
    const char* note;
  } properties[] = {
      {"Name", ""},
      {"Price", "   (double)"},
      {"Volume", "   (32-bit integer)"},
      {"Change", "   (16-bit integer)"},
      {"Rate", "   (single, widened to double)"},
      {"Halted", "   (boolean: no text form, the text stays as it was)"},
      {"Dividend", "   (no such property)"},
  };
  for (const auto& property : properties) {
    CString text;
    const BOOL found = TQ_UT_Safe_GetProp(object, property.name, text);
    out << "  " << property.name << std::string(10 - std::string(property.name).size(), ' ')
        << found << "  " << Quoted(text) << property.note << "\n";
  }
}

// Fires `method`(quantity) for a double result; a message box the library
// shows on the way is printed after it.
void Fire(IDispatch* object, const char* method, LONG quantity, std::ostream& out) {
  static const BYTE kQuantity[] = VTS_I4;
  double amount = 0;
  ForgetLibraryMessage();
  const BOOL fired = TQ_UT_Safe_FireMethod(object, method, VT_R8, &amount, kQuantity, quantity);
  out << "  " << method << "(" << quantity << ") -> " << fired;
  const std::string message = StoredLibraryMessage();
  if (!message.empty()) {
    out << "  message box: " << ToTerminalText(message, "the message box");
  } else if (fired) {
    out << "  result " << std::to_string(amount);
  } else {
    out << "  (no such method)";
  }
  out << "\n";
}

int RunDemo(Arguments& args, std::ostream& out) {
  args.Positionals(0, 0);
  ObjectReference quote(
      new StockQuoteObject(StockQuote{u"삼성전자", 71500.0, 1234567, -500, -0.69f, false}));
  IDispatch* object = quote.get();
  out << "Name (TQ_UT_Safe_GetName, TQ_UT_Safe_SetName)\n";
  ShowName(object, out);
  RenameTo(object, "삼성전자우", out);
  ShowName(object, out);
  out << "\nProperties as text (TQ_UT_Safe_GetProp)\n";
  ShowProperties(object, out);
  out << "\nMethods (TQ_UT_Safe_FireMethod)\n";
  Fire(object, "Amount", 10, out);
  Fire(object, "Order", 10, out);
  Fire(object, "Cancel", 10, out);
  return 0;
}

constexpr Verb kAutomationVerbs[] = {
    {"demo", "", "a stock quote object read, renamed and called by name", RunDemo},
};

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(Command,
                     (devedu::tool::Command{"automation", "",
                                            "objects' properties read and methods fired by name",
                                            nullptr, devedu::tool::kAutomationVerbs}))
