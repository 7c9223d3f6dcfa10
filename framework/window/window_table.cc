/*
 * Looks up window records by handle, hands out new handles, and holds the one process-wide table
 * and its lock.
 */
#include "framework/window/window_table.h"

namespace devedu::framework {

WindowRecord* WindowTable::Find(HWND window) {
  auto it = windows.find(window);
  return it == windows.end() ? nullptr : &it->second;
}

HWND WindowTable::NewHandle() {
  HWND window = reinterpret_cast<HWND>(next_handle);
  next_handle += 0x10;  // handles stay distinct and never null
  return window;
}

bool WindowTable::IsSibling(HWND window, HWND parent) const {
  auto it = windows.find(window);
  return it != windows.end() && it->second.parent == parent;
}

WindowTable& TheWindowTable() {
  // The table is made once and never deleted, so it stays valid until the process ends.
  static WindowTable* table = new WindowTable;
  return *table;
}

std::unique_lock<std::mutex> Lock() { return std::unique_lock(TheWindowTable().mutex); }

}  // namespace devedu::framework
