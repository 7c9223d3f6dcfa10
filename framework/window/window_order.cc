// How windows stand to each other: owner and parent, the z-order, the
// active window and the last active popup; moving and stacking.
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "devedu/window.h"
#include "framework/base/saturating.h"
#include "framework/window/window_events.h"
#include "framework/window/window_table.h"

namespace devedu {
namespace {

namespace fw = devedu::framework;

// The stacked windows that share `parent` (null: top-level), topmost first.
std::vector<HWND> Siblings(const fw::WindowTable& table, HWND parent) {
  // Keeps z_order's order, whose front is the top: Restack puts HWND_TOP at the front and
  // HWND_BOTTOM at the end.
  std::vector<HWND> siblings;
  std::copy_if(table.z_order.begin(), table.z_order.end(), std::back_inserter(siblings),
               [&](HWND window) { return table.IsSibling(window, parent); });
  return siblings;
}

// step 1 gives the sibling just below and -1 the one just above. The result is null when the
// window is not among them or the step leaves the list. With {a, b, c}: b and 1 give c, while c
// and 1 give null.
HWND Neighbour(const std::vector<HWND>& siblings, HWND window, int step) {
  auto it = std::find(siblings.begin(), siblings.end(), window);
  if (it == siblings.end()) return nullptr;
  const auto index = std::distance(siblings.begin(), it) + step;
  if (index < 0 || index >= static_cast<long>(siblings.size())) return nullptr;
  return siblings[static_cast<size_t>(index)];
}

HWND Related(fw::WindowTable& table, const fw::WindowRecord& record, HWND window, UINT relation) {
  // The owner comes straight from the record. GW_CHILD takes the topmost window whose parent is
  // `window`, and the remaining relations look among the window's own siblings.
  if (relation == GW_OWNER) return record.owner;
  if (relation == GW_CHILD) {
    std::vector<HWND> children = Siblings(table, window);
    return children.empty() ? nullptr : children.front();
  }
  std::vector<HWND> siblings = Siblings(table, record.parent);
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      return Neighbour(siblings, window, 1);
    case GW_HWNDPREV:
      return Neighbour(siblings, window, -1);
    default:
      return nullptr;
  }
}

// Climbs parent links until Find fails; true when some ancestor above `window` is `ancestor`,
// never for the window itself.
bool Descends(fw::WindowTable& table, HWND window, HWND ancestor) {
  for (fw::WindowRecord* record = table.Find(window); record; record = table.Find(record->parent)) {
    if (record->parent == ancestor) return true;
  }
  return false;
}

// Edges moved past the ends of LONG stop there.
void MoveBy(fw::WindowTable& table, HWND window, std::int64_t dx, std::int64_t dy) {
  // Shifts the window and all its descendants by one delta, summed in 64 bits before clamping. A
  // child at left 10, moved with its parent by INT32_MAX - 5, reaches INT32_MAX + 5 and stops at
  // INT32_MAX.
  for (auto& [handle, record] : table.windows) {
    if (handle != window && !Descends(table, handle, window)) continue;
    const RECT& r = record.rect;
    record.rect = RECT(fw::SaturatedLong(r.left + dx), fw::SaturatedLong(r.top + dy),
                       fw::SaturatedLong(r.right + dx), fw::SaturatedLong(r.bottom + dy));
  }
}

// False when `insert_after` is neither a position nor a window.
bool Restack(fw::WindowTable& table, HWND window, HWND insert_after) {
  // insert_after is checked before z_order changes, so a failure leaves the stack as it was. The
  // insertion point is found after the window is taken out, and the window lands just below
  // insert_after.
  if (insert_after != HWND_TOP && insert_after != HWND_BOTTOM && !table.Find(insert_after)) {
    return false;
  }
  std::erase(table.z_order, window);
  auto position = table.z_order.begin();
  if (insert_after == HWND_BOTTOM) position = table.z_order.end();
  if (insert_after != HWND_TOP && insert_after != HWND_BOTTOM) {
    position = std::next(std::find(table.z_order.begin(), table.z_order.end(), insert_after));
  }
  table.z_order.insert(position, window);
  return true;
}

void ResizeAndShow(fw::WindowRecord& record, int cx, int cy, UINT flags) {
  RECT& rect = record.rect;
  // cx and cy are width and height from the current left and top, taken after any move. At (110,
  // -30), 50 by 60 gives (110, -30, 160, 30); a negative size puts the far edge before the near
  // one, clamped like any edge.
  if (!(flags & SWP_NOSIZE)) {
    rect = RECT(rect.left, rect.top, fw::SaturatedLong(std::int64_t{rect.left} + cx),
                fw::SaturatedLong(std::int64_t{rect.top} + cy));
  }
  // With both flags set the window ends hidden, since hiding is applied last.
  if (flags & SWP_SHOWWINDOW) record.style |= WS_VISIBLE;
  if (flags & SWP_HIDEWINDOW) record.style &= ~WS_VISIBLE;
}

// WM_MOVE and WM_SIZE for what SetWindowPos changed.
void ReportChanges(HWND window, const RECT& before, const RECT& after) {
  // WM_MOVE carries the client origin, in the parent's client coordinates for a child; only the
  // window passed is told, not the descendants MoveBy moved with it.
  if (before.left != after.left || before.top != after.top) {
    const POINT origin = fw::ClientOrigin(window);
    SendMessage(window, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  }
  if (before.Width() != after.Width() || before.Height() != after.Height())
    SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(after.Width(), after.Height()));
}

}  // namespace

namespace framework {

// Screen top-left of the window rect, converted into the parent's client area for a WS_CHILD
// window only. A child at screen (45, 70) in a parent at (50, 60) gets (-5, 10), as the tests
// expect.
POINT ClientOrigin(HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  POINT origin(rect.left, rect.top);
  HWND parent = (GetWindowLong(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
  if (parent) ScreenToClient(parent, &origin);
  return origin;
}

}  // namespace framework

HWND GetWindow(HWND window, UINT relation) {
  auto lock = fw::Lock();
  fw::WindowTable& table = fw::TheWindowTable();
  fw::WindowRecord* record = table.Find(window);
  // Message-only windows stand in no relation, so every query on them gives null.
  return record && !record->message_only ? Related(table, *record, window, relation) : nullptr;
}

HWND GetParent(HWND window) {
  auto lock = fw::Lock();
  fw::WindowRecord* record = fw::TheWindowTable().Find(window);
  if (!record) return nullptr;
  // A child reports its parent and a popup its owner; any other window gets null whatever its
  // owner.
  if (record->style & WS_CHILD) return record->parent;
  return (record->style & WS_POPUP) ? record->owner : nullptr;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lparam) {
  if (!callback) return FALSE;
  std::vector<HWND> top_level;
  {
    // Copied under the lock and walked without it, so callbacks can create or destroy windows;
    // IsWindow skips those destroyed meanwhile.
    auto lock = fw::Lock();
    top_level = Siblings(fw::TheWindowTable(), nullptr);
  }
  for (HWND window : top_level) {
    if (IsWindow(window) && !callback(window, lparam)) return FALSE;
  }
  return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int cx, int cy, UINT flags) {
  bool activate;
  RECT before;
  RECT after;
  DWORD style_before;
  DWORD style_after;
  {
    auto lock = fw::Lock();
    fw::WindowTable& table = fw::TheWindowTable();
    fw::WindowRecord* record = table.Find(window);
    if (!record || record->message_only) return FALSE;
    before = record->rect;
    style_before = record->style;
    // Restacking comes first and checks insert_after before changing anything, so a bad one fails
    // with the window unmoved.
    if (!(flags & SWP_NOZORDER) && !Restack(table, window, insert_after)) return FALSE;
    // x and y are absolute targets. The delta from the current left and top is taken in 64 bits,
    // since INT32_MIN - (INT32_MAX - 5) does not fit in int.
    if (!(flags & SWP_NOMOVE))
      MoveBy(table, window, std::int64_t{x} - record->rect.left,
             std::int64_t{y} - record->rect.top);
    ResizeAndShow(*record, cx, cy, flags);
    after = record->rect;
    style_after = record->style;
    // The mask equals WS_VISIBLE only for a visible window that is not a child.
    activate = !(flags & SWP_NOACTIVATE) && (record->style & (WS_VISIBLE | WS_CHILD)) == WS_VISIBLE;
  }
  // Activation and the messages below come after the lock scope has ended, so the procedures that
  // SendMessage runs do not run inside it.
  if (activate) SetActiveWindow(window);
  ReportChanges(window, before, after);
  // A pure restack changes neither rect nor style, so the sink hears nothing of it.
  if (before != after || style_before != style_after) fw::NotifyPlaced(window);
  return TRUE;
}

HWND SetActiveWindow(HWND window) {
  auto lock = fw::Lock();
  fw::WindowTable& table = fw::TheWindowTable();
  fw::WindowRecord* record = table.Find(window);
  if (!record || record->message_only || (record->style & WS_CHILD)) return nullptr;
  // Keyed by the window's thread, not the caller's. operator[] adds a null entry for a thread's
  // first activation, so that call returns null.
  HWND& active = table.active_by_thread[record->thread_id];
  HWND previous = active;
  active = window;
  // The window and each owner above it record it as last active popup: activating a popup owned by
  // a dialog owned by a frame sets all three to that popup.
  for (fw::WindowRecord* owner = record; owner; owner = table.Find(owner->owner)) {
    owner->last_active_popup = window;
  }
  return previous;
}

HWND GetActiveWindow() {
  auto lock = fw::Lock();
  fw::WindowTable& table = fw::TheWindowTable();
  auto it = table.active_by_thread.find(fw::CurrentThreadId());
  return it == table.active_by_thread.end() ? nullptr : it->second;
}

HWND GetLastActivePopup(HWND window) {
  auto lock = fw::Lock();
  fw::WindowTable& table = fw::TheWindowTable();
  fw::WindowRecord* record = table.Find(window);
  if (!record) return nullptr;
  // Falls back to the window itself when the recorded popup no longer names a window, as after
  // that popup is destroyed.
  return table.Find(record->last_active_popup) ? record->last_active_popup : window;
}

}  // namespace devedu
