// Menus: TMenu over a menu handle (frame menu bars), TPopupMenu (context
// menus), and the command enabler of a menu item.
#pragma once

#include <string>

#include "window.h"
#include "windows.h"

class TMenu {
 public:
  TMenu();                                   // an empty menu bar
  TMenu(HMENU handle, bool autoDelete = false);
  TMenu(HINSTANCE instance, TResId id);      // through the menu loader
  virtual ~TMenu();
  TMenu(const TMenu&) = delete;
  TMenu& operator=(const TMenu&) = delete;

  HMENU GetHandle() const { return Handle; }
  operator HMENU() const { return Handle; }
  bool IsOK() const { return Handle != nullptr; }
  // The menu handle is no longer deleted by this object.
  HMENU Release();

  bool AppendMenu(uint flags, uintptr_t idOrPopup = 0, const char* text = nullptr);
  bool InsertMenu(uint position, uint flags, uintptr_t idOrPopup = 0, const char* text = nullptr);
  bool ModifyMenu(uint position, uint flags, uintptr_t idOrPopup = 0, const char* text = nullptr);
  bool DeleteMenu(uint position, uint flags);
  bool RemoveMenu(uint position, uint flags);
  uint EnableMenuItem(uint item, uint flags);
  uint CheckMenuItem(uint item, uint flags);
  int GetMenuItemCount() const;
  uint GetMenuItemID(int pos) const;
  uint GetMenuState(uint item, uint flags) const;
  int GetMenuString(uint item, char* buffer, int size, uint flags) const;
  std::string GetMenuString(uint item, uint flags) const;
  HMENU GetSubMenu(int pos) const;

 protected:
  HMENU Handle;
  bool ShouldDelete;
};

// A menu descriptor: a menu bar whose top-level separators divide it into
// the six groups File, Edit, Container, Object, Window and Help (a group may
// be empty). The bar it gives holds the popups without the separators.
class TMenuDescr : public TMenu {
 public:
  enum TGroup { FileGroup, EditGroup, ContainerGroup, ObjectGroup, WindowGroup, HelpGroup, NumGroups };
  TMenuDescr(TResId id, TModule* module = nullptr);
  int GetGroupCount(int group) const { return group >= 0 && group < NumGroups ? GroupCount[group] : 0; }
  // A new menu bar of the popups in group order, without separators; the
  // caller owns it.
  HMENU MakeMenuBar() const;

 protected:
  int GroupCount[NumGroups];
};

class TPopupMenu : public TMenu {
 public:
  TPopupMenu();
  TPopupMenu(HMENU handle, bool autoDelete = false) : TMenu(handle, autoDelete) {}
  // Shows the menu at the screen point; the chosen command is posted to the
  // owner as WM_COMMAND. Returns true unless the menu could not be shown.
  bool TrackPopupMenu(uint flags, int x, int y, int reserved, HWND owner, const TRect* rect = nullptr);
  bool TrackPopupMenu(uint flags, const TPoint& point, int reserved, HWND owner,
                      const TRect* rect = nullptr) {
    return TrackPopupMenu(flags, point.x, point.y, reserved, owner, rect);
  }
};

// Enabler of one menu item (by command id).
class TMenuItemEnabler : public TCommandEnabler {
 public:
  TMenuItemEnabler(HMENU menu, uint id, HWND receiver, int position)
      : TCommandEnabler(id, receiver), Menu(menu), Position(position) {}
  void Enable(bool enable = true) override;
  void SetText(const char* text) override;
  void SetCheck(int state) override;
  HMENU GetMenu() const { return Menu; }
  int GetPosition() const { return Position; }

 protected:
  HMENU Menu;
  int Position;
};

// Runs the enablers of every command item of a menu (popups recursively)
// along the command route of window.
void PwEnableMenuItems(HMENU menu, TWindow* window);
