// Menus: the layer's menu table, menu bars and popup menus on Qt, and
// accelerator tables.
#include "menu.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "internal/wnd_p.h"
#include "testseam.h"
#include "window.h"

QString PwToQString(const char* text, int len, int codePage);
// Declared ahead because MenuChanged calls it to rebuild a bar, while its body needs MakeAction.
void PwAttachMenuBar(QMenuBar* bar, HMENU menu, HWND owner);
QWidget* PwWidgetOf(HWND hwnd);
TWindow* PwWindowOf(HWND hwnd);

namespace {

// MF_POPUP in Flags decides which of Id and Popup holds a value: MakeItem fills one and leaves the
// other zero. Text keeps the raw code page 1252 bytes, with the mnemonic marks and the shortcut
// part still in it.
struct PwMenuItem {
  uint Flags = 0;  // MF_ state and kind bits
  uint Id = 0;
  HMENU Popup = nullptr;
  std::string Text;
};

// An item's index in Items is its position for MF_BYPOSITION. Pointers that FindItem returns point
// into this vector, so an insertion or removal can make them stale.
struct PwMenu {
  bool Popup = false;
  std::vector<PwMenuItem> Items;
};

// Owns the records: NewMenu adds them and DestroyMenu deletes them. Handles are keys here, not
// addresses, so a stale handle finds nothing instead of freed memory.
std::unordered_map<uintptr_t, PwMenu*> gMenus;
// Raised by 8 before each use, so the first menu gets 0x200008. Numbers are not handed out again,
// so the handle of a destroyed menu does not come to name a newer one.
uintptr_t gNextMenu = 0x200000;

PwMenu* MenuRec(HMENU h) {
  auto it = gMenus.find((uintptr_t)h);
  return it == gMenus.end() ? nullptr : it->second;
}

HMENU NewMenu(bool popup) {
  gNextMenu += 8;
  auto* m = new PwMenu();
  m->Popup = popup;
  gMenus[gNextMenu] = m;
  return (HMENU)gNextMenu;
}

// The item at position or with command id (searching popups recursively).
PwMenuItem* FindItem(HMENU h, uint item, uint flags, HMENU* owner = nullptr, int* index = nullptr) {
  PwMenu* m = MenuRec(h);
  if (!m) return nullptr;
  // A position counts within this menu only; popups are not searched.
  if (flags & MF_BYPOSITION) {
    if (item >= m->Items.size()) return nullptr;
    if (owner) *owner = h;
    if (index) *index = (int)item;
    return &m->Items[item];
  }
  // The menu's own commands go first, so an id here wins over the same id deeper down. Separators
  // and popup titles do not match by id: a separator's Id of 0 must not answer for command 0, and
  // popups can be reached by position only.
  for (size_t i = 0; i < m->Items.size(); ++i) {
    PwMenuItem& it = m->Items[i];
    if (!(it.Flags & MF_POPUP) && !(it.Flags & MF_SEPARATOR) && it.Id == item) {
      if (owner) *owner = h;
      if (index) *index = (int)i;
      return &it;
    }
  }
  // Depth first, in item order. The level that finds the item fills owner and index, so they
  // describe the popup that holds it, not the menu the search began in. A popup handle that is no
  // longer live gives null and the search goes on.
  for (PwMenuItem& it : m->Items)
    if (it.Flags & MF_POPUP)
      if (PwMenuItem* r = FindItem(it.Popup, item, flags, owner, index)) return r;
  return nullptr;
}

PwMenuItem MakeItem(uint flags, uintptr_t idOrPopup, const char* text) {
  PwMenuItem it;
  // These bits tell how the call addresses or changes an item; they are no part of the item's
  // state.
  it.Flags = flags & ~(MF_BYPOSITION | MF_APPEND | MF_CHANGE | MF_DELETE | MF_REMOVE);
  if (flags & MF_POPUP) it.Popup = (HMENU)idOrPopup;
  else it.Id = (uint)idOrPopup;
  if (!(flags & MF_SEPARATOR) && text) it.Text = text;
  return it;
}

// While set, TrackPopupMenu shows nothing and takes the handler's return value as the chosen
// command, 0 for none.
std::function<uint(const PwPopupMenuCall&)> gPopupHandler;
// Gets an entry for each TrackPopupMenu call on a live menu, and grows until
// PwClearPopupMenuCalls.
std::vector<PwPopupMenuCall> gPopupCalls;

// Bars built per window, rebuilt on change.
std::unordered_map<HWND, QPointer<QMenuBar>> gBars;
void MenuChanged(HMENU h);

QString ItemText(const PwMenuItem& it) {
  // "&File\tCtrl+O": mnemonic marks stay (Qt uses '&'); the part after a TAB
  // (or the resources' right-alignment byte 8) shows at the right edge.
  QString t = PwToQString(it.Text.c_str(), -1, 1252);
  t.replace(QChar(8), QChar('\t'));
  return t;
}

// Declared ahead because it and MakeAction need each other: filling makes actions, and a popup's
// action fills its own menu when shown.
void FillQMenu(QMenu* qm, HMENU h, HWND owner);

// While one of a window's menus is open: WM_ENTERIDLE with MSGF_MENU goes to
// the window through the message filter every 50 ms, and F1 keeps the key
// state (the open menu takes the keys, so no key message comes).
struct PwMenuMode {
  // The timer is a child of qApp; the QPointer turns null if it is deleted, and EnterMenuMode then
  // makes a new one.
  QPointer<QTimer> Timer;
  HWND Owner = nullptr;
};
PwMenuMode gMenuMode;

// A message of the menu to its window through the message filter, as the
// queue delivers input.
void DeliverThroughFilter(HWND owner, uint message, WPARAM wp, LPARAM lp) {
  MSG m{};
  m.hwnd = owner;
  m.message = message;
  m.wParam = wp;
  m.lParam = lp;
  m.time = pwwin::Now();
  PwDeliverInput(m);
}

void MenuIdle() {
  HWND owner = gMenuMode.Owner;
  // No close event stops the timer: the first tick that finds no popup open, or the owner gone,
  // does it.
  if (!QApplication::activePopupWidget() || !IsWindow(owner)) {
    if (gMenuMode.Timer) gMenuMode.Timer->stop();
    return;
  }
  DeliverThroughFilter(owner, WM_ENTERIDLE, MSGF_MENU, (LPARAM)owner);
}

// One instance serves all menus that pass through EnterMenuMode, so it keeps no state about a
// single menu.
class PwMenuKeys : public QObject {
 public:
  using QObject::QObject;

  // A letter that several items of the menu mark: the next enabled one
  // after the highlighted item is highlighted (Return then chooses it), as
  // the old menus did; Qt's own handling stops at a grey first item.
  static bool Mnemonic(QMenu* menu, QKeyEvent* k) {
    // Key presses with Ctrl or Meta, and keys that give no single character, stay with Qt.
    if (!menu || k->text().size() != 1 || (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) return false;
    const QChar c = k->text().at(0).toUpper();
    std::vector<QAction*> marked;
    for (QAction* a : menu->actions()) {
      if (a->isSeparator() || !a->isVisible()) continue;
      const QKeySequence m = QKeySequence::mnemonic(a->text());
      // The mask drops the modifier bits of the mnemonic: "&File" gives Alt+F, 0x08000046, and the
      // low 16 bits leave 0x46, 'F'. Both sides are upper case, so the letter matches with or
      // without Shift.
      if (!m.isEmpty() && QChar(m[0].toCombined() & 0xffff).toUpper() == c) marked.push_back(a);
    }
    // With a single item for the letter Qt's own handling is right, as it chooses the item at
    // once.
    if (marked.size() < 2) return false;
    const auto at = std::find(marked.begin(), marked.end(), menu->activeAction());
    // When the highlighted item is not among the marked ones, starting from the last makes the
    // first step wrap to index 0. With three marked items and the last one highlighted, (2 + 1) %
    // 3 gives 0 as well. The loop runs a full round, so a sole enabled item stays highlighted.
    const size_t from = at == marked.end() ? marked.size() - 1 : size_t(at - marked.begin());
    for (size_t i = 1; i <= marked.size(); ++i) {
      QAction* a = marked[(from + i) % marked.size()];
      if (a->isEnabled()) {
        menu->setActiveAction(a);
        break;
      }
    }
    // The key is used up even when all the marked items are grey and the highlight did not move.
    return true;
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    // The cast to QMenu holds because EnterMenuMode installs this filter on menus only.
    if (e->type() == QEvent::KeyPress && Mnemonic(static_cast<QMenu*>(o), static_cast<QKeyEvent*>(e))) return true;
    if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_F1) {
        // Repeats of a held F1 are swallowed without touching the key state again.
        if (!k->isAutoRepeat()) {
          // The state changes before MenuIdle sends WM_ENTERIDLE, so the window's handler runs
          // with F1 already recorded as down or up.
          if (e->type() == QEvent::KeyPress) pwwin::KeyDownState(VK_F1);
          else pwwin::KeyUpState(VK_F1);
          MenuIdle();  // at once, not only at the next tick
        }
        return true;  // the menu's key: it must not reach the window as help
      }
    }
    return false;
  }
};

void EnterMenuMode(QMenu* menu, HWND owner) {
  static PwMenuKeys* keys = new PwMenuKeys(qApp);
  // Runs at each showing of a menu. Qt moves a filter that is already installed instead of adding
  // it twice, so a key press is still seen once.
  menu->installEventFilter(keys);
  gMenuMode.Owner = owner;
  if (!gMenuMode.Timer) {
    gMenuMode.Timer = new QTimer(qApp);
    QObject::connect(gMenuMode.Timer.data(), &QTimer::timeout, [] { MenuIdle(); });
  }
  gMenuMode.Timer->start(50);
}

// The position of a popup in its menu.
int PopupPosition(HMENU h, HMENU popup) {
  PwMenu* m = MenuRec(h);
  if (!m) return -1;
  for (size_t i = 0; i < m->Items.size(); ++i)
    if ((m->Items[i].Flags & MF_POPUP) && m->Items[i].Popup == popup) return (int)i;
  return -1;
}

// `into` is null for the top level of a menu bar: the caller then adds the returned action itself,
// and a separator gives null. `h` is the menu that holds the item. A popup starts empty and gets
// its items only when it is about to show.
QAction* MakeAction(QObject* parent, QMenu* into, const PwMenuItem& it, HMENU h, HWND owner) {
  if (it.Flags & MF_SEPARATOR) {
    return into ? into->addSeparator() : nullptr;
  }
  QString text = ItemText(it);
  QAction* a;
  if (it.Flags & MF_POPUP) {
    auto* sub = new QMenu(text, into ? static_cast<QWidget*>(into) : nullptr);
    // The handlers below outlive this call, and the item can move or vanish when its menu changes,
    // so they capture copied values and not the item.
    HMENU ph = it.Popup;
    const bool top = into == nullptr;  // a popup of the menu bar
    // The order matters: the owner hears that the menu opens, then the command enablers run, and
    // the actions are built last, so that they show what both changed.
    QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, ph, owner, top, h] {
      if (top && IsWindow(owner)) {
        // Entering the bar's menu: WM_INITMENU through the message filter.
        DeliverThroughFilter(owner, WM_INITMENU, (WPARAM)h, 0);
      }
      EnterMenuMode(sub, owner);
      if (TWindow* w = PwWindowOf(owner)) {
        SendMessage(owner, WM_INITMENUPOPUP, (WPARAM)ph, 0);
        // Looked up again because the window may have been destroyed while it handled
        // WM_INITMENUPOPUP.
        if ((w = PwWindowOf(owner))) PwEnableMenuItems(ph, w);
      }
      // The popup is rebuilt at each showing. That is why changes to the items of a popup need no
      // notice to Qt.
      FillQMenu(sub, ph, owner);
    });
    QObject::connect(sub, &QMenu::aboutToHide, sub, [owner] {
      // Flags of 0xFFFF with no menu handle are the Windows sign that the menu closed; the window
      // can drop its hint.
      if (IsWindow(owner)) SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    });
    a = sub->menuAction();
    // A highlighted popup title: its position in its menu, MF_POPUP.
    QObject::connect(a, &QAction::hovered, a, [owner, h, ph] {
      // Looked up at the time of the highlight, as insertions and removals shift positions. A
      // popup no longer in the menu gives -1 and no message.
      const int pos = PopupPosition(h, ph);
      if (IsWindow(owner) && pos >= 0) SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(pos, MF_POPUP | MF_HILITE), (LPARAM)h);
    });
    (void)parent;
  } else {
    a = new QAction(text, parent);
    uint id = it.Id;
    // Posted, not sent: the command then runs from the message queue and not inside Qt's signal,
    // where it could change the menu whose action is still at work.
    QObject::connect(a, &QAction::triggered, a, [owner, id] { PostMessage(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0); });
    QObject::connect(a, &QAction::hovered, a, [owner, id, h] {
      if (IsWindow(owner)) SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(id, 0), (LPARAM)h);
    });
    // Only a checked item is made checkable, so Qt does not tick an unchecked one by itself when
    // it is clicked.
    if (it.Flags & MF_CHECKED) {
      a->setCheckable(true);
      a->setChecked(true);
    }
  }
  a->setEnabled(!(it.Flags & (MF_GRAYED | MF_DISABLED)));
  if (into) into->addAction(a);
  return a;
}

void FillQMenu(QMenu* qm, HMENU h, HWND owner) {
  // Cleared first, since the same QMenu is filled again at each showing. If the menu is gone by
  // now, it stays empty.
  qm->clear();
  PwMenu* m = MenuRec(h);
  if (!m) return;
  for (const PwMenuItem& it : m->Items) MakeAction(qm, qm, it, h, owner);
}

// Only bars need this, because their top level is built ahead of time. A change in a popup matches
// no bar and rebuilds nothing. Entries whose bar was deleted are dropped on the way.
void MenuChanged(HMENU h) {
  for (auto it = gBars.begin(); it != gBars.end();) {
    if (!it->second) {
      it = gBars.erase(it);
      continue;
    }
    // PwAttachMenuBar writes gBars under the key it is called with. That key is already present,
    // so nothing is inserted and the iterator stays valid.
    if (GetMenu(it->first) == h) PwAttachMenuBar(it->second, h, it->first);
    ++it;
  }
}

}  // namespace

namespace {
// A popup title highlighted by the keyboard shows its hint; when the bar
// gives up the keyboard or the pointer leaves it with no menu open, the hint
// goes, as when a menu closes.
class PwBarHints : public QObject {
 public:
  PwBarHints(HWND owner, QObject* parent) : QObject(parent), Owner(owner) {}
  HWND Owner;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    // Opening a menu can also take the focus or the pointer from the bar; the hint must then stay,
    // hence the test for an open popup.
    if ((e->type() == QEvent::FocusOut || e->type() == QEvent::Leave) && !QApplication::activePopupWidget() &&
        IsWindow(Owner))
      SendMessage(Owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    return false;
  }
};
}  // namespace

// Builds the top level of a window's menu bar; popups fill when shown.
void PwAttachMenuBar(QMenuBar* bar, HMENU menu, HWND owner) {
  // The property marks a bar that already has its filter. Without it each rebuild would add
  // another, and each would send its own WM_MENUSELECT.
  if (!bar->property("pwBarHints").toBool()) {
    bar->installEventFilter(new PwBarHints(owner, bar));
    bar->setProperty("pwBarHints", true);
  }
  bar->clear();
  // Registered even when the menu handle is not live, which leaves the bar empty.
  gBars[owner] = bar;
  PwMenu* m = MenuRec(menu);
  if (!m) return;
  for (const PwMenuItem& it : m->Items) {
    if (it.Flags & MF_SEPARATOR) continue;
    QAction* a = MakeAction(bar, nullptr, it, menu, owner);
    if (!a) continue;
    bar->addAction(a);
  }
}

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL DestroyMenu(HMENU menu) {
  PwMenu* m = MenuRec(menu);
  if (!m) return FALSE;
  // Destroys the whole tree below, so popup handles kept elsewhere stop working too. A popup
  // already destroyed just returns FALSE, which is ignored.
  for (PwMenuItem& it : m->Items)
    if (it.Flags & MF_POPUP) DestroyMenu(it.Popup);
  gMenus.erase((uintptr_t)menu);
  delete m;
  return TRUE;
}

BOOL AppendMenu(HMENU menu, uint flags, uintptr_t idOrPopup, const char* text) {
  PwMenu* m = MenuRec(menu);
  if (!m) return FALSE;
  m->Items.push_back(MakeItem(flags, idOrPopup, text));
  MenuChanged(menu);
  return TRUE;
}

BOOL InsertMenu(HMENU menu, uint position, uint flags, uintptr_t idOrPopup, const char* text) {
  PwMenu* m = MenuRec(menu);
  if (!m) return FALSE;
  // The end is the default place: in a menu of three items position 1 inserts before the second,
  // while position 7 appends.
  size_t at = m->Items.size();
  if (flags & MF_BYPOSITION) {
    if (position < m->Items.size()) at = position;
  } else {
    HMENU owner = nullptr;
    int index = -1;
    // By command, the new item goes before the one found, in whichever popup holds it. An unknown
    // id falls through and appends to `menu` itself.
    if (FindItem(menu, position, 0, &owner, &index)) {
      if (PwMenu* om = MenuRec(owner)) {
        om->Items.insert(om->Items.begin() + index, MakeItem(flags, idOrPopup, text));
        MenuChanged(owner);
        return TRUE;
      }
    }
  }
  m->Items.insert(m->Items.begin() + (long)at, MakeItem(flags, idOrPopup, text));
  MenuChanged(menu);
  return TRUE;
}

BOOL ModifyMenu(HMENU menu, uint position, uint flags, uintptr_t idOrPopup, const char* text) {
  HMENU owner = nullptr;
  // The flags serve twice, to find the item and as its new state. The item is replaced whole, so a
  // check mark or grey state is lost unless the flags give it again. A popup it held is not
  // destroyed.
  PwMenuItem* it = FindItem(menu, position, flags, &owner);
  if (!it) return FALSE;
  *it = MakeItem(flags, idOrPopup, text);
  MenuChanged(owner);
  return TRUE;
}

BOOL RemoveMenu(HMENU menu, uint position, uint flags) {
  HMENU owner = nullptr;
  int index = -1;
  // Only detaches: the popup of a removed item stays alive and its handle can be used again.
  // DeleteMenu is the call that destroys it.
  if (!FindItem(menu, position, flags, &owner, &index)) return FALSE;
  PwMenu* m = MenuRec(owner);
  m->Items.erase(m->Items.begin() + index);
  MenuChanged(owner);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, uint position, uint flags) {
  HMENU owner = nullptr;
  int index = -1;
  PwMenuItem* it = FindItem(menu, position, flags, &owner, &index);
  if (!it) return FALSE;
  if (it->Flags & MF_POPUP) DestroyMenu(it->Popup);
  // Owner and index are those already found. DestroyMenu leaves the owner's item list alone, so
  // the index still fits.
  return RemoveMenu(owner, (uint)index, MF_BYPOSITION);
}

int EnableMenuItem(HMENU menu, uint item, uint flags) {
  HMENU owner = nullptr;
  PwMenuItem* it = FindItem(menu, item, flags, &owner);
  if (!it) return -1;
  int old = (int)(it->Flags & (MF_GRAYED | MF_DISABLED));
  uint nf = (it->Flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  // Command enablers may set the same state again and again; an unchanged item must not cost a
  // rebuild of the bar.
  if (nf != it->Flags) {
    it->Flags = nf;
    // An item found by id inside a nested popup needs no rebuild, as that popup is filled afresh
    // when shown.
    if (owner == menu || (flags & MF_BYPOSITION)) MenuChanged(owner);
  }
  return old;
}

int CheckMenuItem(HMENU menu, uint item, uint flags) {
  PwMenuItem* it = FindItem(menu, item, flags);
  if (!it) return -1;
  int old = (int)(it->Flags & MF_CHECKED);
  // Takes only the MF_CHECKED bit from the flags. No rebuild is asked for: a popup reads the bit
  // the next time it is filled.
  it->Flags = (it->Flags & ~MF_CHECKED) | (flags & MF_CHECKED);
  return old;
}

int GetMenuItemCount(HMENU menu) {
  PwMenu* m = MenuRec(menu);
  return m ? (int)m->Items.size() : -1;
}

uint GetMenuItemID(HMENU menu, int pos) {
  PwMenu* m = MenuRec(menu);
  if (!m || pos < 0 || pos >= (int)m->Items.size()) return (uint)-1;
  const PwMenuItem& it = m->Items[(size_t)pos];
  // A popup has no command id and gives -1, like a bad position; a separator gives 0.
  if (it.Flags & MF_POPUP) return (uint)-1;
  if (it.Flags & MF_SEPARATOR) return 0;
  return it.Id;
}

uint GetMenuState(HMENU menu, uint item, uint flags) {
  PwMenuItem* it = FindItem(menu, item, flags);
  if (!it) return (uint)-1;
  uint f = it->Flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP | MF_MENUBARBREAK |
                        MF_MENUBREAK | MF_BITMAP | MF_OWNERDRAW | MF_HELP);
  if (it->Flags & MF_POPUP) {
    int n = GetMenuItemCount(it->Popup);
    // For a popup the low byte keeps the flags and the next bits hold its item count: three items
    // under an enabled title give 0x310. Flags above 0xFF are cut off so that they do not mix with
    // the count. A popup that is gone counts as 0.
    f = (f & 0xFF) | ((uint)std::max(0, n) << 8);
  }
  return f;
}

int GetMenuString(HMENU menu, uint item, char* buffer, int size, uint flags) {
  PwMenuItem* it = FindItem(menu, item, flags);
  if (!it) return 0;
  int n = (int)it->Text.size();
  // Without a buffer the full length is returned. With one the text is cut to fit its NUL: "&Open"
  // into 4 bytes stores "&Op" and returns 3.
  if (buffer && size > 0) {
    n = std::min(n, size - 1);
    std::memcpy(buffer, it->Text.data(), (size_t)n);
    buffer[n] = 0;
  }
  return n;
}

HMENU GetSubMenu(HMENU menu, int pos) {
  PwMenu* m = MenuRec(menu);
  if (!m || pos < 0 || pos >= (int)m->Items.size()) return nullptr;
  const PwMenuItem& it = m->Items[(size_t)pos];
  return (it.Flags & MF_POPUP) ? it.Popup : nullptr;
}

BOOL TrackPopupMenu(HMENU menu, uint flags, int x, int y, int, HWND owner, const RECT*) {
  if (!MenuRec(menu)) return FALSE;
  PwPopupMenuCall call{menu, x, y, owner, flags};
  // Recorded before anything is shown, so a handler already finds its own call at the end of the
  // list.
  gPopupCalls.push_back(call);
  uint chosen = 0;
  if (gPopupHandler) {
    chosen = gPopupHandler(call);
  } else if (QGuiApplication::platformName() == "offscreen") {
    // There is nobody to close a menu on the offscreen platform, so exec would not return.
    chosen = 0;
  } else {
    if (TWindow* w = PwWindowOf(owner)) {
      SendMessage(owner, WM_INITMENUPOPUP, (WPARAM)menu, 0);
      PwEnableMenuItems(menu, w);
    }
    QMenu qm(PwWidgetOf(owner));
    PwMenu* m = MenuRec(menu);
    std::vector<std::pair<QAction*, uint>> ids;
    for (const PwMenuItem& it : m->Items) {
      if (it.Flags & MF_SEPARATOR) {
        qm.addSeparator();
        continue;
      }
      if (it.Flags & MF_POPUP) {
        QMenu* sub = qm.addMenu(ItemText(it));
        // Filled at once, without WM_INITMENUPOPUP for this level; popups nested below it are
        // filled by their own aboutToShow.
        FillQMenu(sub, it.Popup, owner);
        sub->setEnabled(!(it.Flags & (MF_GRAYED | MF_DISABLED)));
        continue;
      }
      QAction* a = qm.addAction(ItemText(it));
      a->setEnabled(!(it.Flags & (MF_GRAYED | MF_DISABLED)));
      if (it.Flags & MF_CHECKED) {
        a->setCheckable(true);
        a->setChecked(true);
      }
      ids.push_back({a, it.Id});
    }
    // Blocks until the menu closes, and gives null when nothing was chosen. An action from a
    // submenu is not in ids, so chosen stays 0 and its command is not posted twice.
    QAction* r = qm.exec(QPoint(x, y));
    for (auto& [a, id] : ids)
      if (a == r) chosen = id;
    // Items of submenus post their own commands.
  }
  // Command 0 stands for no choice, so nothing is posted for it; the call still returns TRUE.
  if (chosen) PostMessage(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return TRUE;
}

void PwSetPopupMenuHandler(std::function<uint(const PwPopupMenuCall&)> handler) { gPopupHandler = std::move(handler); }
void PwClearPopupMenuHandler() { gPopupHandler = nullptr; }
const std::vector<PwPopupMenuCall>& PwPopupMenuCalls() { return gPopupCalls; }
void PwClearPopupMenuCalls() { gPopupCalls.clear(); }

// ---------------------------------------------------------------- items for the class library
// A menu item's text changed by a command enabler: the text shows the next
// time the menu is shown.
void PwSetMenuItemText(HMENU menu, uint id, const char* text) {
  PwMenuItem* it = FindItem(menu, id, MF_BYCOMMAND);
  if (it && text && it->Text != text) it->Text = text;
}

// The item at index of a live menu; false when the menu is gone or has no
// item there.
bool PwMenuItemAt(HMENU menu, size_t index, uint* flags, uint* id, HMENU* popup) {
  PwMenu* m = MenuRec(menu);
  // The three outputs are written only when the result is true, and they must not be null.
  if (!m || index >= m->Items.size()) return false;
  const PwMenuItem& it = m->Items[index];
  *flags = it.Flags;
  *id = it.Id;
  *popup = it.Popup;
  return true;
}

// ---------------------------------------------------------------- accelerators
namespace {
// Owns the tables. Their handles begin in a range of their own, at 0x300008, and are keys as with
// the menus.
std::unordered_map<uintptr_t, std::vector<ACCEL>*> gAccels;
uintptr_t gNextAccel = 0x300000;
}  // namespace

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count) {
  // The entries are copied, so the caller may free its array. A negative count gives an empty
  // table.
  auto* v = new std::vector<ACCEL>(entries, entries + std::max(0, count));
  gNextAccel += 8;
  gAccels[gNextAccel] = v;
  return (HACCEL)gNextAccel;
}

BOOL DestroyAcceleratorTable(HACCEL accel) {
  auto it = gAccels.find((uintptr_t)accel);
  if (it == gAccels.end()) return FALSE;
  delete it->second;
  gAccels.erase(it);
  return TRUE;
}

int TranslateAccelerator(HWND hwnd, HACCEL accel, MSG* msg) {
  auto it = gAccels.find((uintptr_t)accel);
  if (it == gAccels.end() || !msg) return 0;
  // Virtual-key entries match key-down messages and the others match characters, so one key press
  // that yields both is compared once with each kind.
  bool keyMsg = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  bool charMsg = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
  if (!keyMsg && !charMsg) return 0;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  bool alt = msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSCHAR || GetKeyState(VK_MENU) < 0;
  for (const ACCEL& a : *it->second) {
    if (a.fVirt & FVIRTKEY) {
      if (!keyMsg || a.key != msg->wParam) continue;
      // Each modifier must agree both ways: an entry for Ctrl+S does not fire while Shift is down
      // as well.
      if (((a.fVirt & FSHIFT) != 0) != shift) continue;
      if (((a.fVirt & FCONTROL) != 0) != ctrl) continue;
      if (((a.fVirt & FALT) != 0) != alt) continue;
    } else {
      if (!charMsg || a.key != msg->wParam) continue;
      // Shift and Ctrl are not compared here, since the character itself already reflects them.
      if (((a.fVirt & FALT) != 0) != alt) continue;
    }
    // The 1 in the high word marks a command from an accelerator; menu items send 0. The first
    // match ends the search at once, which also matters because the handler may destroy this table
    // while the command runs.
    SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
    return 1;
  }
  return 0;
}
