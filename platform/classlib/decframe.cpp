// The decorated frame: bars around the client and menu-selection hints.
#include "decframe.h"

#include <algorithm>
#include <cstring>

#include "applicat.h"
#include "gadgetwi.h"
#include "statusba.h"

// Stacks bars along the top and bottom of a frame, gives the client window the space between them,
// and shows hints for the highlighted menu item. Insert files a child window in one of two lists,
// and Layout turns those lists into positions whenever the frame is set up, resized or given
// another client. Menu messages enter at EvMenuSelect, which records the item and calls ShowHint
// to pass its text to the message bar. EvEnterIdle reads the same MenuItemId and HintShown fields
// to show a hint that is still outstanding.
DEFINE_RESPONSE_TABLE1(TDecoratedFrame, TFrameWindow)
  EV_WM_SIZE,
  EV_WM_MENUSELECT,
  EV_WM_ENTERIDLE,
END_RESPONSE_TABLE;

TDecoratedFrame::TDecoratedFrame(TWindow* parent, const char* title, TWindow* clientWnd, bool trackMenuSelection,
                                 TModule* module)
    : TFrameWindow(parent, title, clientWnd, false, module), TrackMenuSelection(trackMenuSelection),
      MenuItemId(0), HintShown(false) {}

bool TDecoratedFrame::Insert(TWindow& decoration, TLocation location) {
  if (decoration.Parent != this || &decoration == ClientWnd) return false;
  // Taking the bar out of both lists first means that a second Insert moves it to the new edge
  // instead of listing it twice.
  for (auto* list : {&TopBars, &BottomBars}) list->erase(std::remove(list->begin(), list->end(), &decoration), list->end());
  (location == Top ? TopBars : BottomBars).push_back(&decoration);
  // Before the frame has a window only the list entry is made; SetupWindow does the first layout.
  if (HWindow) {
    if (!decoration.HWindow) decoration.Create();
    Layout();
  }
  return true;
}

namespace {

int BarHeight(TWindow* bar) {
  if (auto* g = dynamic_cast<TGadgetWindow*>(bar)) {
    TSize s;
    g->GetDesiredSize(s);
    return s.cy;
  }
  return bar->GetWindowRect().Height();
}

}  // namespace

// Works inwards from both edges. With a client area 400 high, a top bar of 30 and a bottom bar of
// 20, the bars go to y 0 and y 380 and the client gets y 30 with height 350.
void TDecoratedFrame::Layout() {
  // A bar deleted meanwhile is no longer a child: forget it.
  for (auto* list : {&TopBars, &BottomBars})
    list->erase(std::remove_if(list->begin(), list->end(),
                               [this](TWindow* bar) {
                                 // Only the pointer value is compared; the bar itself must not be
                                 // touched here, because it may already be deleted.
                                 for (TWindow* w = GetFirstChild(); w; w = w->Next())
                                   if (w == bar) return false;
                                 return true;
                               }),
                list->end());
  if (!HWindow) return;
  const TRect c = GetClientRect();
  int top = c.top, bottom = c.bottom;
  for (TWindow* bar : TopBars) {
    if (!bar->HWindow) continue;
    const int h = BarHeight(bar);
    bar->MoveWindow(c.left, top, c.Width(), h, true);
    top += h;
  }
  for (TWindow* bar : BottomBars) {
    if (!bar->HWindow) continue;
    const int h = BarHeight(bar);
    bottom -= h;
    bar->MoveWindow(c.left, bottom, c.Width(), h, true);
  }
  // Bars taller than the frame would give a negative height, hence the lower limit of 0.
  if (ClientWnd && ClientWnd->HWindow) ClientWnd->MoveWindow(c.left, top, c.Width(), std::max(0, bottom - top), true);
}

void TDecoratedFrame::SetupWindow() {
  TFrameWindow::SetupWindow();
  Layout();
}

TWindow* TDecoratedFrame::SetClientWindow(TWindow* clientWnd) {
  TWindow* old = TFrameWindow::SetClientWindow(clientWnd);
  Layout();
  return old;
}

void TDecoratedFrame::EvSize(uint sizeType, const TSize& size) {
  TWindow::EvSize(sizeType, size);
  if (sizeType != SIZE_MINIMIZED) Layout();
}

TMessageBar* TDecoratedFrame::GetMessageBar() const {
  // The child with the status bar's id wins; otherwise the first message bar among the children
  // serves.
  if (auto* bar = dynamic_cast<TMessageBar*>(ChildWithId(IDW_STATUSBAR))) return bar;
  for (TWindow* w = GetFirstChild(); w; w = w->Next())
    if (auto* bar = dynamic_cast<TMessageBar*>(w)) return bar;
  return nullptr;
}

void TDecoratedFrame::GetHintText(uint id, char* buffer, int size) {
  if (!buffer || size <= 0) return;
  // Emptied beforehand, so a load that writes nothing still leaves a valid empty string.
  buffer[0] = 0;
  if (Module) Module->LoadString(id, buffer, size);
  else ::LoadString(nullptr, id, buffer, size);
  if (char* nl = std::strchr(buffer, '\n')) *nl = 0;
}

void TDecoratedFrame::ShowHint(uint id) {
  TMessageBar* bar = GetMessageBar();
  if (!bar) return;
  char hint[256];
  GetHintText(id, hint, sizeof hint);
  bar->SetHintText(hint);
  HintShown = true;
}

void TDecoratedFrame::EvMenuSelect(uint menuItemId, uint flags, HMENU hMenu) {
  if (!TrackMenuSelection) {
    DefaultProcessing();
    return;
  }
  if (flags == 0xFFFF && !hMenu) {
    // The menu closed (or the pointer left a tool button): the message
    // area's own text comes back.
    MenuItemId = 0;
    HintShown = false;
    if (TMessageBar* bar = GetMessageBar()) bar->SetHintText(nullptr);
    return;
  }
  if (flags & MF_POPUP) {
    // A popup's title: its group's hint, the string just below its first
    // command's id ("Edit operations" above Undo), unless that id is a
    // command of its own; the first popup of the bar is the File group
    // (hint -1).
    MenuItemId = 0;
    HintShown = false;
    uint hint = 0;
    // For a popup, menuItemId is a position in hMenu, not a command id.
    const HMENU popup = ::GetSubMenu(hMenu, (int)menuItemId);
    const uint first = popup ? ::GetMenuItemID(popup, 0) : 0xFFFFFFFFu;
    char text[256];
    // If the popup's first command is 101, string 100 is tried. An id of 1 is left out because it
    // would give 0, which stands for no hint, and GetMenuItemID gives 0xFFFFFFFF when the first
    // entry is itself a submenu.
    if (first != 0xFFFFFFFFu && first > 1 && !IsCommand(first - 1)) {
      GetHintText(first - 1, text, sizeof text);
      if (text[0]) hint = first - 1;
    }
    if (!hint && hMenu == GetMenu() && menuItemId == 0) hint = 0xFFFF;
    if (hint) {
      MenuItemId = hint;
      ShowHint(hint);
    } else if (TMessageBar* bar = GetMessageBar()) {
      bar->SetHintText("");
    }
    return;
  }
  if (flags & MF_SEPARATOR) {
    MenuItemId = 0;
    HintShown = false;
    if (TMessageBar* bar = GetMessageBar()) bar->SetHintText("");
    return;
  }
  MenuItemId = menuItemId;
  ShowHint(menuItemId);
}

void TDecoratedFrame::EvEnterIdle(uint source, HWND) {
  // ShowHint leaves HintShown alone when it finds no message bar, so an outstanding hint is tried
  // again here while the menu waits.
  if (TrackMenuSelection && source == MSGF_MENU && MenuItemId && !HintShown) ShowHint(MenuItemId);
  DefaultProcessing();
}

// Whether something on the command route (focus window, frame, application)
// handles the id.
bool TDecoratedFrame::IsCommand(uint id) {
  TEventInfo info(WM_COMMAND, id, PW_ANY_CODE);
  for (TWindow* w = TWindow::GetWindowPtr(GetCommandTarget()); w; w = w->Parent)
    if (w->Find(info)) return true;
  TApplication* app = GetApplicationObject();
  return app && app->Find(info);
}
