// devedu skin show: a nine-patch skin as the background of a layered window
// owned by a frame window. On a display the window can be dragged with the
// left button, snaps to the frame's client area and follows the frame;
// without one the picture is composed off-screen and written out.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "devedu/cwnd.h"
#include "devedu/layered_window.h"
#include "devedu/present.h"
#include "tools/command.h"
#include "tools/library_file.h"
#include "tools/skin_file.h"

namespace devedu::tool {
namespace {

volatile std::sig_atomic_t interrupted = 0;

void Interrupt(int) { interrupted = 1; }

// Where the frame and the skinned window go: the window inside the frame's
// client area with room around it to drag.
constexpr LONG kFrameLeft = 100;
constexpr LONG kFrameTop = 100;
constexpr LONG kMargin = 80;

CTQLayeredWindow::LayeredWindowMode ParseMode(const std::optional<std::string>& text) {
  if (!text) return CTQLayeredWindow::kDragSnapFollow;
  const long long mode = ParseInteger(*text, "--mode");
  if (mode < 1 || mode > 4) throw UsageError("--mode must be 1, 2, 3 or 4, not " + *text);
  return static_cast<CTQLayeredWindow::LayeredWindowMode>(mode);
}

bool WantsDisplay(bool headless) {
  const char* display = std::getenv("DISPLAY");
  return !headless && display && *display;
}

// Pumps the display's events until `seconds` pass (0: until interrupted);
// false when the display went away first (its connection broke or closed).
bool RunOnDisplay(long long seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  auto previous = std::signal(SIGINT, Interrupt);
  bool connected = true;
  while (connected && !interrupted && (seconds == 0 || std::chrono::steady_clock::now() < end))
    connected = PumpDisplayEvents(100);
  std::signal(SIGINT, previous);
  return connected;
}

int Show(Arguments& args, std::ostream& out) {
  const CSize size = ParseSize(args.TakeOption("--size").value_or("320x200"), "--size");
  const CTQLayeredWindow::LayeredWindowMode mode = ParseMode(args.TakeOption("--mode"));
  const std::optional<std::string> out_path = args.TakeOption("--out");
  const std::optional<std::string> seconds_text = args.TakeOption("--seconds");
  const long long seconds = seconds_text ? ParseInteger(*seconds_text, "--seconds") : 0;
  if (seconds < 0) throw UsageError("--seconds must not be negative");
  const bool headless = args.TakeFlag("--headless");
  const LibraryFile file(args.Positionals(1, 1)[0], LibraryFile::Use::kRead);
  LoadSkin(file.library_path(), file.user_name());  // says why a file is no skin

  const bool on_display = WantsDisplay(headless);
  if (!on_display && !out_path)
    throw UsageError("without a display, skin show needs --out OUT.png");
  std::string why;
  if (on_display && !StartDisplayPresenter("", &why))
    throw Failure("cannot show on the display: " + why);

  CFrameWnd frame;
  const RECT frame_rect(kFrameLeft, kFrameTop, kFrameLeft + size.cx + 2 * kMargin,
                        kFrameTop + size.cy + 2 * kMargin);
  CTQLayeredWindow window;
  window.SetLayerWindowMode(mode);
  const RECT window_rect(frame_rect.left + kMargin, frame_rect.top + kMargin,
                         frame_rect.left + kMargin + size.cx, frame_rect.top + kMargin + size.cy);
  if (!frame.Create(nullptr, "devedu skin show", WS_VISIBLE, frame_rect) ||
      !window.CreateEx(0, nullptr, "skin", WS_VISIBLE, window_rect, &frame, 0))
    throw Failure("cannot create the windows");
  window.SetBackgroundImage(file.library_path().c_str());

  if (on_display) {
    out << file.user_name() << ": shown " << size.cx << " x " << size.cy << " in mode " << mode
        << (seconds ? " for " + std::to_string(seconds) + " s" : "; Ctrl-C ends") << "\n";
    out.flush();
    if (!RunOnDisplay(seconds)) {
      StopDisplayPresenter();
      throw Failure(file.user_name() + ": the display went away while the skin was shown");
    }
  }
  if (out_path) {
    LayeredPicture picture;
    if (!GetLayeredWindowPicture(window.m_hWnd, &picture))
      throw Failure(file.user_name() + ": the window has no picture");
    ATL::CImage image;
    StraightAlphaImage(picture, &image);
    if (!WriteImage(image, *out_path, out))
      out << *out_path << ": " << picture.width << " x " << picture.height << "\n";
  }
  StopDisplayPresenter();
  return 0;
}

constexpr Verb kSkinVerbs[] = {
    {"show", "FILE [--size WxH] [--mode 1..4] [--out OUT.png] [--seconds N] [--headless]",
     "show the skin as a layered window (on $DISPLAY; else --out writes it)", Show},
};

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(Command, (devedu::tool::Command{"skin", "",
                                                     "skinned layered windows: shown on a display",
                                                     nullptr, devedu::tool::kSkinVerbs}))
