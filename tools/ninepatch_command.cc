// devedu ninepatch: what a nine-patch skin file says about itself, and the
// picture it draws into a rectangle of a given size.
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "devedu/gdi.h"
#include "devedu/image.h"
#include "devedu/skin.h"
#include "tools/command.h"
#include "tools/library_file.h"
#include "tools/rect_text.h"
#include "tools/skin_file.h"

namespace devedu::tool {
namespace {

// A null image stands for a piece the skin does not have and prints "none"; any other piece prints
// as "W x H".
std::string SizeOf(const ATL::CImage& piece) {
  return piece.IsNull()
             ? "none"
             : std::to_string(piece.GetWidth()) + " x " + std::to_string(piece.GetHeight());
}

// The centre is printed for every skin. The other pieces depend on which subclass the loader
// built, found by dynamic_cast, and a skin of none of the three subclasses lists the centre alone.
void PrintPieces(const CTQNinePatch& skin, std::ostream& out) {
  out << "  centre: " << SizeOf(skin.m_imgCenter) << "\n";
  if (const auto* full = dynamic_cast<const CTQFulllNinePatch*>(&skin)) {
    const std::pair<const char*, const ATL::CImage*> pieces[] = {
        {"top", &full->m_imgTop},
        {"bottom", &full->m_imgBottom},
        {"left", &full->m_imgLeft},
        {"right", &full->m_imgRight},
        {"top-left", &full->m_imgTopLeft},
        {"bottom-left", &full->m_imgBottomLeft},
        {"top-right", &full->m_imgTopRight},
        {"bottom-right", &full->m_imgBottomRight}};
    for (const auto& [name, piece] : pieces) out << "  " << name << ": " << SizeOf(*piece) << "\n";
  } else if (const auto* across = dynamic_cast<const CTQHorizontalNinePatch*>(&skin)) {
    out << "  left: " << SizeOf(across->m_imgLeft) << "\n  right: " << SizeOf(across->m_imgRight)
        << "\n";
  } else if (const auto* down = dynamic_cast<const CTQVerticalNinePatch*>(&skin)) {
    out << "  top: " << SizeOf(down->m_imgTop) << "\n  bottom: " << SizeOf(down->m_imgBottom)
        << "\n";
  }
}

// The casts are tried in the same order as in PrintPieces, so the kind line and the piece list
// describe the same subclass.
const char* KindOf(const CTQNinePatch& skin) {
  if (dynamic_cast<const CTQFulllNinePatch*>(&skin)) return "nine pieces";
  if (dynamic_cast<const CTQHorizontalNinePatch*>(&skin)) return "horizontal (left, centre, right)";
  if (dynamic_cast<const CTQVerticalNinePatch*>(&skin)) return "vertical (top, centre, bottom)";
  return "centre only";
}

int Info(Arguments& args, std::ostream& out) {
  // Exactly one FILE is accepted. The LibraryFile lives to the end of the function because a
  // staged copy's folder goes when it is destroyed, and both loads below read library_path().
  const LibraryFile file(args.Positionals(1, 1)[0], LibraryFile::Use::kRead);
  std::unique_ptr<CTQNinePatch> skin = LoadSkin(file.library_path(), file.user_name());
  // The regions are read from the file as the loader reads them.
  ATL::CImage image;
  image.Load(file.library_path().c_str());
  image.SetHasAlphaChannel(true);
  // Alpha is switched on and the white-to-black conversion is applied before any region or tile
  // test, because those tests read this converted image.
  CTQNinePatch::SetBlackAlphaFromWhite(image);
  out << "kind: " << KindOf(*skin) << "\n"
      << "image: " << image.GetWidth() << " x " << image.GetHeight() << ", " << image.GetBPP()
      << " bits per pixel\n"
      << "stretch: " << DescribeRect(CTQNinePatch::GetStretchableRegion(image)) << "\n"
      << "content: " << DescribeRect(CTQNinePatch::GetContentRegion(image)) << "\n"
      << "tile horizontally: " << (CTQNinePatch::IsTileCenterHorizontally(image) ? "yes" : "no")
      << "\n"
      << "tile vertically: " << (CTQNinePatch::IsTileCenterVertically(image) ? "yes" : "no") << "\n"
      << "pieces:\n";
  PrintPieces(*skin, out);
  return 0;
}

// --size is taken before the positionals, so the flag may stand anywhere; two positionals are
// required, FILE and OUT.
int Render(Arguments& args, std::ostream& out) {
  const std::optional<std::string> size_text = args.TakeOption("--size");
  if (!size_text) throw UsageError("render needs --size WIDTHxHEIGHT");
  const CSize size = ParseSize(*size_text, "--size");
  const std::vector<std::string> files = args.Positionals(2, 2);
  const LibraryFile file(files[0], LibraryFile::Use::kRead);
  // An image without markers loads too, and a layered window shows it as
  // loaded: the preview draws it and says what it is.
  std::unique_ptr<CTQNinePatch> skin = LoadAnySkin(file.library_path(), file.user_name());
  // A failed marker test only warns: LoadAnySkin has already loaded the image, and the drawing
  // goes on.
  if (!CTQNinePatch::IsNinePatchImage(file.library_path().c_str()))
    Warn(file.user_name() + ": not a nine-patch image by the library's test (" + kNoStretchMarkers +
         "); drawn as the library loads it");
  ATL::CImage canvas;
  // A 32-bit canvas holds the alpha the skin draws. When Create fails, nothing is drawn or
  // written.
  if (!canvas.Create(size.cx, size.cy, 32)) throw Failure("cannot make a canvas of " + *size_text);
  CDC dc;
  dc.Attach(canvas.GetDC());
  skin->Draw(&dc, CRect(0, 0, size.cx, size.cy));
  // The CDC gives up the handle before the image releases it, so the CDC object no longer holds a
  // device context that is already released.
  dc.Detach();
  canvas.ReleaseDC();
  // The size line is printed only when WriteImage returns false.
  if (!WriteImage(canvas, files[1], out))
    out << files[1] << ": " << size.cx << " x " << size.cy << "\n";
  return 0;
}

// Each verb's usage, help text and handler. Both verbs read FILE through LibraryFile, so pipes and
// standard input work too.
constexpr Verb kNinePatchVerbs[] = {
    {"info", "FILE", "kind, stretch and content regions, tile flags and piece sizes", Info},
    {"render", "FILE OUT.png --size WxH",
     "draw the skin as the library draws it into a transparent WxH canvas and write it as a "
     "PNG (an image without stretch markers too, with a warning)",
     Render},
};

}  // namespace
}  // namespace devedu::tool

// The runner is nullptr and the verb table is given, so "ninepatch" itself takes only a verb.
DEVEDU_TOOL_REGISTER(Command, (devedu::tool::Command{"ninepatch", "",
                                                     "nine-patch skin images: read and drawn",
                                                     nullptr, devedu::tool::kNinePatchVerbs}))
