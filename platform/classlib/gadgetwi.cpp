// The gadget window: tiling, painting, mouse input, idle enabling and hints.
#include "gadgetwi.h"

#include <algorithm>
#include <vector>

#include "decframe.h"

// ---------------------------------------------------------------- TGadgetWindowFont
TGadgetWindowFont::TGadgetWindowFont(int pointSize, bool bold, bool italic)
    : TFont("MS Sans Serif", -MulDiv(pointSize, 96, 72), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL,
            VARIABLE_PITCH | FF_SWISS, (uint8)italic) {}

// ---------------------------------------------------------------- TGadgetWindow
DEFINE_RESPONSE_TABLE1(TGadgetWindow, TWindow)
  EV_WM_SIZE,
  EV_WM_MOUSEMOVE,
  EV_WM_LBUTTONDOWN,
  EV_WM_LBUTTONUP,
  EV_WM_LBUTTONDBLCLK,
  EV_WM_SETFOCUS,
END_RESPONSE_TABLE;

TGadgetWindow::TGadgetWindow(TWindow* parent, TTileDirection direction, TFont* font, TModule* module)
    : TWindow(parent, nullptr, module), Gadgets(nullptr), Font(font ? font : new TGadgetWindowFont()),
      Direction(direction), HintMode(PressHints), Margins{2, 2, 2, 2}, Spacing(0), Capture(nullptr),
      AtMouse(nullptr) {}

TGadgetWindow::~TGadgetWindow() {
  // The window goes first, while the gadgets and the font still exist, because destroying it can
  // send messages back to this object.
  if (HWindow) Destroy(0);
  while (TGadget* g = Gadgets) {
    // The gadget is unlinked and its Window cleared before the delete, so ~TGadget() does not call
    // back into Remove(). Removed() is not called on this path.
    Gadgets = g->Next;
    g->Window = nullptr;
    g->Next = nullptr;
    delete g;
  }
  delete Font;
}

void TGadgetWindow::GetWindowClass(WNDCLASS& wc) {
  TWindow::GetWindowClass(wc);
  // A class background may be a system colour index plus one in place of a brush handle.
  wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_BTNFACE + 1);
}

const char* TGadgetWindow::GetClassName() { return "TGadgetWindow"; }

void TGadgetWindow::SetupWindow() {
  TWindow::SetupWindow();
  // Gadgets inserted before the window was created could not be tiled, as LayoutSession() does
  // nothing without a handle. This is their first layout.
  LayoutSession();
}

int TGadgetWindow::GetFontHeight() const { return Font->GetHeight(); }

void TGadgetWindow::Insert(TGadget& gadget, TPlacement placement, TGadget* sibling) {
  if (gadget.Window) gadget.Window->Remove(gadget);
  // link points at the pointer that will hold the new gadget, so the head of the list needs no
  // special case. In A B C, After B gives A B X C. Without a sibling in this window, After appends
  // and Before puts the gadget at the front.
  TGadget** link = &Gadgets;
  if (sibling && sibling->Window == this) {
    while (*link != sibling) link = &(*link)->Next;
    if (placement == After) link = &sibling->Next;
  } else if (placement == After) {
    while (*link) link = &(*link)->Next;
  }
  gadget.Next = *link;
  *link = &gadget;
  // Window is set before Inserted(), which loads bitmaps through it, and the layout follows
  // because the desired size depends on what was loaded.
  gadget.Window = this;
  gadget.Inserted();
  GadgetChangedSize(gadget);
}

// The gadget is not deleted: whoever removes it owns it afterwards. A gadget of another window is
// left alone and gives nullptr.
TGadget* TGadgetWindow::Remove(TGadget& gadget) {
  if (gadget.Window != this) return nullptr;
  for (TGadget** link = &Gadgets; *link; link = &(*link)->Next)
    if (*link == &gadget) {
      *link = gadget.Next;
      break;
    }
  if (AtMouse == &gadget) AtMouse = nullptr;
  if (Capture == &gadget) {
    Capture = nullptr;
    if (HWindow && ::GetCapture() == HWindow) ::ReleaseCapture();
  }
  // Both calls need Window still set: Invalidate() reaches the screen through it, and Removed()
  // can still ask for it.
  gadget.Invalidate(true);
  gadget.Removed();
  gadget.Window = nullptr;
  gadget.Next = nullptr;
  GadgetChangedSize(gadget);
  return &gadget;
}

// The first match in list order is returned. Separators carry id 0, so 0 can find one of them.
TGadget* TGadgetWindow::GadgetWithId(int id) const {
  for (TGadget* g = Gadgets; g; g = g->Next)
    if (g->Id == id) return g;
  return nullptr;
}

TGadget* TGadgetWindow::GadgetFromPoint(const TPoint& point) const {
  for (TGadget* g = Gadgets; g; g = g->Next)
    if (g->Bounds.Contains(point)) return g;
  return nullptr;
}

int TGadgetWindow::GadgetCount() const {
  int n = 0;
  for (TGadget* g = Gadgets; g; g = g->Next) ++n;
  return n;
}

void TGadgetWindow::SetDirection(TTileDirection direction) {
  if (direction == Direction) return;
  Direction = direction;
  LayoutSession();
}

void TGadgetWindow::SetMargins(const TGadget::TMargins& margins) {
  Margins = margins;
  LayoutSession();
}

void TGadgetWindow::SetHintCommand(int id) {
  // The hint goes to the nearest decorated frame above, as if a menu item had been selected. A
  // negative id sends the flags 0xFFFF with no menu, which is how a closed menu is reported, so
  // the hint goes away.
  for (TWindow* w = Parent; w; w = w->Parent)
    if (dynamic_cast<TDecoratedFrame*>(w)) {
      if (w->HWindow)
        w->HandleMessage(WM_MENUSELECT, id >= 0 ? MAKEWPARAM(id, 0) : MAKEWPARAM(0, 0xFFFF), 0);
      return;
    }
}

void TGadgetWindow::GetDesiredSize(TSize& size) {
  const bool horz = Direction == Horizontal;
  int along = 0, across = 0, n = 0;
  for (TGadget* g = Gadgets; g; g = g->Next) {
    TSize s;
    g->GetDesiredSize(s);
    along += horz ? s.cx : s.cy;
    across = std::max(across, horz ? s.cy : s.cx);
    ++n;
  }
  // Spacing lies only between gadgets. Three gadgets of 24 by 24 with spacing 0 and margins of 2
  // make a horizontal bar of 76 by 28.
  if (n > 1) along += Spacing * (n - 1);
  if (horz) {
    size.cx = along + Margins.Left + Margins.Right;
    size.cy = across + Margins.Top + Margins.Bottom;
  } else {
    size.cx = across + Margins.Left + Margins.Right;
    size.cy = along + Margins.Top + Margins.Bottom;
  }
  if (HWindow) {
    // Along the bar it takes what its parent gives it.
    TRect c = GetClientRect();
    if (horz) size.cx = std::max(size.cx, c.Width());
    else size.cy = std::max(size.cy, c.Height());
  }
}

void TGadgetWindow::GadgetChangedSize(TGadget&) {
  if (!HWindow) return;
  LayoutSession();
  // The bar's thickness may have changed, so a decorated frame directly above has to place its
  // parts again.
  if (auto* frame = dynamic_cast<TDecoratedFrame*>(Parent)) frame->Layout();
}

TRect TGadgetWindow::GetInnerRect() const {
  TRect c = GetClientRect();
  return TRect(c.left + Margins.Left, c.top + Margins.Top, c.right - Margins.Right, c.bottom - Margins.Bottom);
}

void TGadgetWindow::TileGadgets() {
  const bool horz = Direction == Horizontal;
  const TRect inner = GetInnerRect();
  const int room = horz ? inner.Width() : inner.Height();
  const int depth = horz ? inner.Height() : inner.Width();
  std::vector<TSize> sizes;
  int used = 0, wide = 0;
  // The first pass only measures, because the share of a wide gadget is known only when all the
  // sizes have been added up.
  for (TGadget* g = Gadgets; g; g = g->Next) {
    TSize s;
    g->GetDesiredSize(s);
    sizes.push_back(s);
    used += horz ? s.cx : s.cy;
    if (g->WideAsPossible) ++wide;
  }
  if (sizes.size() > 1) used += Spacing * ((int)sizes.size() - 1);
  // What is left goes to the wide gadgets, the remainder to the last one.
  const int spare = std::max(0, room - used);
  int wideSeen = 0;
  int pos = horz ? inner.left : inner.top;
  size_t i = 0;
  for (TGadget* g = Gadgets; g; g = g->Next, ++i) {
    int along = horz ? sizes[i].cx : sizes[i].cy;
    const int across = horz ? sizes[i].cy : sizes[i].cx;
    // wide is at least 1 here, since the first pass counted this gadget. With 100 pixels to spare
    // and three wide gadgets the shares are 33, 33 and 34.
    if (g->WideAsPossible) {
      ++wideSeen;
      along += spare / wide + (wideSeen == wide ? spare % wide : 0);
    }
    // The gadget is centred across the bar. One deeper than the bar starts at the inner edge and
    // runs over on the far side only.
    const int off = std::max(0, (depth - across) / 2);
    TRect b = horz ? TRect(pos, inner.top + off, pos + along, inner.top + off + across)
                   : TRect(inner.left + off, pos, inner.left + off + across, pos + along);
    g->SetBounds(b);
    pos += along + Spacing;
  }
}

void TGadgetWindow::LayoutSession() {
  if (!HWindow) return;
  TileGadgets();
  Invalidate(true);
}

void TGadgetWindow::Paint(TDC& dc, bool erase, TRect& rect) { PaintGadgets(dc, erase, rect); }

void TGadgetWindow::PaintGadgets(TDC& dc, bool, TRect& rect) {
  dc.SelectObject(*Font);
  for (TGadget* g = Gadgets; g; g = g->Next) {
    // Gadgets not yet tiled or outside the invalid rectangle are passed over.
    const TRect b = g->Bounds;
    if (b.Width() <= 0 || b.Height() <= 0 || !b.Touches(rect)) continue;
    const int saved = dc.SaveDC();
    // A window origin of (-30, -2) puts the gadget's (0, 0) at client point (30, 2). The clip is
    // set afterwards because it is given in these shifted coordinates.
    dc.SetWindowOrg(TPoint(-b.left, -b.top));
    dc.IntersectClipRect(TRect(0, 0, b.Width(), b.Height()));
    g->Paint(dc);
    dc.RestoreDC(saved);
  }
  dc.RestoreFont();
}

bool TGadgetWindow::IdleAction(long idleCount) {
  if (idleCount == 0) {
    // The enabling handlers may change the list, so the loop runs over a copy, and a gadget that
    // has meanwhile left the window is skipped.
    std::vector<TGadget*> all;
    for (TGadget* g = Gadgets; g; g = g->Next) all.push_back(g);
    for (TGadget* g : all)
      if (g->Window == this) g->CommandEnable();
  }
  return TWindow::IdleAction(idleCount);
}

LRESULT TGadgetWindow::EvCommand(uint id, HWND hWndCtl, uint notifyCode) {
  // A command without a control handle, such as one posted by a button, goes to the parent unless
  // this window's own response table handles it.
  if (!hWndCtl && Parent && Parent->HWindow) {
    TEventInfo info(WM_COMMAND, id);
    if (!Find(info)) return Parent->HandleMessage(WM_COMMAND, MAKEWPARAM(id, notifyCode), 0);
  }
  return TWindow::EvCommand(id, hWndCtl, notifyCode);
}

void TGadgetWindow::EvCommandEnable(TCommandEnabler& ce) {
  TEventInfo enabler(WM_COMMAND_ENABLE, ce.Id), command(WM_COMMAND, ce.Id);
  // Enabling takes the same route as the command. A window that handles the command itself but has
  // no enabler for it keeps the request, so that its own default applies.
  if (Parent && Parent->HWindow && !Find(enabler) && !Find(command)) {
    Parent->HandleMessage(WM_COMMAND_ENABLE, 0, (LPARAM)&ce);
    return;
  }
  TWindow::EvCommandEnable(ce);
}

void TGadgetWindow::EvSize(uint sizeType, const TSize& size) {
  TWindow::EvSize(sizeType, size);
  if (sizeType != SIZE_MINIMIZED) LayoutSession();
}

TPoint TGadgetWindow::ToGadget(const TGadget& g, const TPoint& p) {
  return TPoint(p.x - g.Bounds.left, p.y - g.Bounds.top);
}

bool TGadgetWindow::GadgetSetCapture(TGadget& gadget) {
  // One gadget at a time can hold the capture. Capture marks a press; the window may already hold
  // the system's capture only to follow the pointer.
  if (Capture || !HWindow) return false;
  Capture = &gadget;
  ::SetCapture(HWindow);
  return true;
}

void TGadgetWindow::GadgetReleaseCapture(TGadget& gadget) {
  if (Capture != &gadget) return;
  // Capture is cleared first because ReleaseCapture() sends a message at once, and its handling
  // should find no gadget still capturing.
  Capture = nullptr;
  if (HWindow && ::GetCapture() == HWindow) ::ReleaseCapture();
}

void TGadgetWindow::TrackAtMouse(uint modKeys, const TPoint& point) {
  TGadget* g = GetClientRect().Contains(point) ? GadgetFromPoint(point) : nullptr;
  if (g != AtMouse) {
    TGadget* old = AtMouse;
    // AtMouse changes before the calls, and it is compared again before MouseEnter() because
    // MouseLeave() may have removed g, which clears AtMouse.
    AtMouse = g;
    if (old) old->MouseLeave(modKeys, ToGadget(*old, point));
    if (g && AtMouse == g) g->MouseEnter(modKeys, ToGadget(*g, point));
  }
  // While the pointer is on a gadget the window holds the capture, so that
  // it sees the pointer leave (the window system reports no leaving).
  if (!HWindow || Capture) return;
  // A capture held by another window of the thread is not taken over.
  if (AtMouse && !::GetCapture()) ::SetCapture(HWindow);
  else if (!AtMouse && ::GetCapture() == HWindow) ::ReleaseCapture();
}

void TGadgetWindow::EvMouseMove(uint modKeys, const TPoint& point) {
  if (Capture) {
    Capture->MouseMove(modKeys, ToGadget(*Capture, point));
    return;
  }
  TrackAtMouse(modKeys, point);
  // AtMouse is read again, as entering may have removed the gadget.
  if (AtMouse) AtMouse->MouseMove(modKeys, ToGadget(*AtMouse, point));
}

void TGadgetWindow::EvLButtonDown(uint modKeys, const TPoint& point) {
  if (Capture) {
    Capture->LButtonDown(modKeys, ToGadget(*Capture, point));
    return;
  }
  TrackAtMouse(modKeys, point);
  // A disabled gadget gets no button messages, but it still gets enter, move and leave, so a
  // greyed button can show its hint.
  if (AtMouse && AtMouse->GetEnabled()) AtMouse->LButtonDown(modKeys, ToGadget(*AtMouse, point));
}

void TGadgetWindow::EvLButtonUp(uint modKeys, const TPoint& point) {
  if (Capture) Capture->LButtonUp(modKeys, ToGadget(*Capture, point));
  else if (AtMouse && AtMouse->GetEnabled()) AtMouse->LButtonUp(modKeys, ToGadget(*AtMouse, point));
  // During a press the pointer may have moved to another gadget without enter or leave calls. Once
  // the capture is free this catches up, and it takes the window's capture again if the pointer is
  // on a gadget.
  if (HWindow && !Capture) TrackAtMouse(modKeys, point);
}

void TGadgetWindow::EvLButtonDblClk(uint modKeys, const TPoint& point) {
  if (Capture) {
    Capture->LButtonDblClk(modKeys, ToGadget(*Capture, point));
    return;
  }
  TrackAtMouse(modKeys, point);
  if (AtMouse && AtMouse->GetEnabled()) AtMouse->LButtonDblClk(modKeys, ToGadget(*AtMouse, point));
}

void TGadgetWindow::EvSetFocus(HWND hWndLostFocus) {
  // An ancestor handing its focus down (a frame to its client) keeps none:
  // giving it back would start the exchange over.
  bool fromAncestor = false;
  for (HWND h = GetParent(); h && !fromAncestor; h = ::GetParent(h)) fromAncestor = h == hWndLostFocus;
  // The focus goes back to the window that had it, so using the bar does not take the keyboard
  // away from, say, an edit window.
  if (hWndLostFocus && hWndLostFocus != HWindow && !fromAncestor && ::IsWindow(hWndLostFocus))
    ::SetFocus(hWndLostFocus);
  else
    DefaultProcessing();
}
