#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include "devedu/host.h"

namespace devedu {
namespace {

// Default: the text on standard error, answered OK at once, never blocking.
int WriteToStandardError(std::string_view text) {
  std::string line(text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  return IDOK;
}

struct Sink {
  std::mutex mutex;
  MessageBoxHandler handler;
  TitledMessageBoxHandler titled_handler;
};

Sink& TheSink() {
  static Sink* sink = new Sink;
  return *sink;
}

}  // namespace

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  return std::exchange(sink.handler, std::move(handler));
}

TitledMessageBoxHandler SetTitledMessageBoxHandler(TitledMessageBoxHandler handler) {
  Sink& sink = TheSink();
  std::lock_guard lock(sink.mutex);
  return std::exchange(sink.titled_handler, std::move(handler));
}

int ShowMessageBox(std::string_view text) {
  MessageBoxHandler handler;
  {
    Sink& sink = TheSink();
    std::lock_guard lock(sink.mutex);
    handler = sink.handler;
  }
  return handler ? handler(text) : WriteToStandardError(text);
}

int ShowMessageBox(std::string_view title, std::string_view text) {
  TitledMessageBoxHandler handler;
  {
    Sink& sink = TheSink();
    std::lock_guard lock(sink.mutex);
    handler = sink.titled_handler;
  }
  return handler ? handler(title, text) : ShowMessageBox(text);
}

}  // namespace devedu
