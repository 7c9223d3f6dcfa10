// The library's message boxes as the tool's error messages, in the tool's
// text. Texts that name a staged copy of the user's file name the user's
// file instead.
#include <map>
#include <string>

#include "devedu/host.h"
#include "tools/command.h"
#include "tools/file_system.h"

namespace devedu::tool {
namespace {

std::string last_message;
std::map<std::string, std::string> shown_names;  // library name -> user name

}  // namespace

void CaptureLibraryMessages() {
  devedu::SetMessageBoxHandler([](std::string_view text) {
    last_message = std::string(text);
    return IDOK;
  });
}

std::string StoredLibraryMessage() { return last_message; }

std::string LastLibraryMessage() {
  std::string text = TextFromLibrary(last_message);
  for (const auto& [library_name, user_name] : shown_names) {
    for (size_t at = text.find(library_name); at != std::string::npos;
         at = text.find(library_name, at + user_name.size())) {
      text.replace(at, library_name.size(), user_name);
    }
  }
  return text;
}

void ForgetLibraryMessage() { last_message.clear(); }

void ShowNameAs(const std::string& library_name, const std::string& user_name) {
  shown_names[library_name] = user_name;
}

void StopShowingNameAs(const std::string& library_name) { shown_names.erase(library_name); }

void FailWithLibraryMessage(const std::string& fallback) {
  const std::string message = LastLibraryMessage();
  throw Failure(message.empty() ? fallback : message);
}

}  // namespace devedu::tool
