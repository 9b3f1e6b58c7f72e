// Menus of the class library: TMenu and TPopupMenu over menu handles, the
// menu item enabler, and running the enablers of a menu's commands.
#include "menu.h"

#include "applicat.h"

#include <cstddef>
#include <string>

// Defined in the window system's menus.
void PwSetMenuItemText(HMENU menu, uint id, const char* text);
// Returns false once index is past the last item, which is what ends the loop in
// PwEnableMenuItems.
bool PwMenuItemAt(HMENU menu, size_t index, uint* flags, uint* id, HMENU* popup);

// ---------------------------------------------------------------- TMenu
TMenu::TMenu() : Handle(CreateMenu()), ShouldDelete(true) {}
// By default the handle is borrowed: the destructor destroys it only when autoDelete is true.
TMenu::TMenu(HMENU handle, bool autoDelete) : Handle(handle), ShouldDelete(autoDelete) {}
TMenu::TMenu(HINSTANCE instance, TResId id) : Handle(LoadMenu(instance, id)), ShouldDelete(true) {}
TMenu::~TMenu() {
  if (Handle && ShouldDelete) DestroyMenu(Handle);
}
// Handle stays set, so the object can still be used after this; only the duty to destroy the menu
// passes to the caller.
HMENU TMenu::Release() {
  ShouldDelete = false;
  return Handle;
}
bool TMenu::AppendMenu(uint flags, uintptr_t idOrPopup, const char* text) { return ::AppendMenu(Handle, flags, idOrPopup, text); }
bool TMenu::InsertMenu(uint position, uint flags, uintptr_t idOrPopup, const char* text) {
  return ::InsertMenu(Handle, position, flags, idOrPopup, text);
}
bool TMenu::ModifyMenu(uint position, uint flags, uintptr_t idOrPopup, const char* text) {
  return ::ModifyMenu(Handle, position, flags, idOrPopup, text);
}
bool TMenu::DeleteMenu(uint position, uint flags) { return ::DeleteMenu(Handle, position, flags); }
// Unlike DeleteMenu, this leaves a removed item's popup alive, and the caller then has to destroy
// or reuse it.
bool TMenu::RemoveMenu(uint position, uint flags) { return ::RemoveMenu(Handle, position, flags); }
uint TMenu::EnableMenuItem(uint item, uint flags) { return (uint)::EnableMenuItem(Handle, item, flags); }
uint TMenu::CheckMenuItem(uint item, uint flags) { return (uint)::CheckMenuItem(Handle, item, flags); }
int TMenu::GetMenuItemCount() const { return ::GetMenuItemCount(Handle); }
uint TMenu::GetMenuItemID(int pos) const { return ::GetMenuItemID(Handle, pos); }
uint TMenu::GetMenuState(uint item, uint flags) const { return ::GetMenuState(Handle, item, flags); }
int TMenu::GetMenuString(uint item, char* buffer, int size, uint flags) const {
  return ::GetMenuString(Handle, item, buffer, size, flags);
}
// The first call, without a buffer, only asks for the length. For "Open" it gives 4; five bytes
// are then reserved for the text and its terminator, and the string is cut back to 4.
std::string TMenu::GetMenuString(uint item, uint flags) const {
  int n = ::GetMenuString(Handle, item, nullptr, 0, flags);
  std::string s((size_t)n + 1, '\0');
  ::GetMenuString(Handle, item, s.data(), n + 1, flags);
  s.resize((size_t)n);
  return s;
}
HMENU TMenu::GetSubMenu(int pos) const { return ::GetSubMenu(Handle, pos); }

TPopupMenu::TPopupMenu() : TMenu(CreatePopupMenu(), true) {}

bool TPopupMenu::TrackPopupMenu(uint flags, int x, int y, int reserved, HWND owner, const TRect* rect) {
  return ::TrackPopupMenu(Handle, flags, x, y, reserved, owner, rect);
}

// The item is looked up by command id, not by Position, so it is still found if items were
// inserted before it.
void TMenuItemEnabler::Enable(bool enable) {
  TCommandEnabler::Enable(enable);
  ::EnableMenuItem(Menu, Id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void TMenuItemEnabler::SetText(const char* text) {
  PwSetMenuItemText(Menu, Id, text);
}

// Only Checked sets the mark; every other state removes it.
void TMenuItemEnabler::SetCheck(int state) {
  ::CheckMenuItem(Menu, Id, MF_BYCOMMAND | (state == Checked ? MF_CHECKED : MF_UNCHECKED));
}

// Walks the menu by position and sends one enabler per command item to the window, which answers
// by calling Enable, SetText or SetCheck on it.
void PwEnableMenuItems(HMENU menu, TWindow* window) {
  if (!window) return;
  // An enabler may change or destroy the menu: each item is read afresh.
  uint flags, id;
  HMENU popup;
  for (size_t i = 0; PwMenuItemAt(menu, i, &flags, &id, &popup); ++i) {
    if (flags & MF_SEPARATOR) continue;
    // A popup has no command of its own, so its items are visited instead, with positions counted
    // from 0 again.
    if (flags & MF_POPUP) {
      PwEnableMenuItems(popup, window);
      continue;
    }
    // An id of 0 names no command, so nobody could answer for it.
    if (!id) continue;
    TMenuItemEnabler ce(menu, id, window->HWindow, (int)i);
    window->EvCommandEnable(ce);
  }
}

// ---------------------------------------------------------------- TMenuDescr
TMenuDescr::TMenuDescr(TResId id, TModule* module)
    : TMenu(module ? module->GetInstance() : nullptr, id), GroupCount{} {
  // Each top-level separator moves on to the next group. Popup, separator, popup, popup gives
  // counts 1, 2, 0, 0, 0, 0, and two separators in a row leave an empty group. Once the last group
  // is reached, further separators are ignored and the items stay in it.
  int group = 0;
  for (int i = 0; Handle && i < ::GetMenuItemCount(Handle); ++i) {
    if (::GetMenuState(Handle, (uint)i, MF_BYPOSITION) & MF_SEPARATOR) {
      if (group < NumGroups - 1) ++group;
    } else {
      ++GroupCount[group];
    }
  }
}

namespace {
// A copy of a popup (items, states, nested popups).
HMENU CopyPopup(HMENU from) {
  // Nested popups are copied too, so the copy shares no handle with the source and either can be
  // destroyed without harming the other.
  HMENU to = ::CreatePopupMenu();
  for (int i = 0; i < ::GetMenuItemCount(from); ++i) {
    const uint state = ::GetMenuState(from, (uint)i, MF_BYPOSITION);
    char text[256];
    ::GetMenuString(from, (uint)i, text, sizeof text, MF_BYPOSITION);
    if (HMENU sub = ::GetSubMenu(from, i)) {
      ::AppendMenu(to, MF_POPUP | (state & (MF_GRAYED | MF_DISABLED)), (uintptr_t)CopyPopup(sub), text);
    } else if (state & MF_SEPARATOR) {
      ::AppendMenu(to, MF_SEPARATOR, 0, nullptr);
    } else {
      ::AppendMenu(to, MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)), ::GetMenuItemID(from, i), text);
    }
  }
  return to;
}
}  // namespace

// The bar gets copies because this object still owns the originals. Top-level entries without a
// popup, separators among them, are left out. If the menu failed to load, the result is an empty
// bar.
HMENU TMenuDescr::MakeMenuBar() const {
  HMENU bar = ::CreateMenu();
  for (int i = 0; Handle && i < ::GetMenuItemCount(Handle); ++i) {
    HMENU sub = ::GetSubMenu(Handle, i);
    if (!sub) continue;
    char text[256];
    ::GetMenuString(Handle, (uint)i, text, sizeof text, MF_BYPOSITION);
    ::AppendMenu(bar, MF_POPUP, (uintptr_t)CopyPopup(sub), text);
  }
  return bar;
}
