#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include <unistd.h>

#include "devedu/host.h"
#include "framework/base/signal_safe_message_box.h"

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

void PrepareMessageBoxForSignalHandler() { TheSink(); }

int ShowMessageBoxFromSignalHandler(std::string_view title, std::string_view text) {
  // The process ends right after: a handler being replaced on another
  // thread at this moment is a race it can afford, a lock held by the
  // faulting thread is not.
  Sink& sink = TheSink();
  if (sink.titled_handler) return sink.titled_handler(title, text);
  if (sink.handler) return sink.handler(text);
  if (write(STDERR_FILENO, text.data(), text.size()) >= 0) {
    [[maybe_unused]] ssize_t ignored = write(STDERR_FILENO, "\n", 1);
  }
  return IDOK;
}

}  // namespace devedu
