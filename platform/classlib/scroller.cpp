// The scroller of a window.
#include "scroller.h"

#include <algorithm>
#include <cstdlib>

#include "dc.h"
#include "window.h"

namespace {
const long kBarMax = 32767;  // what a scroll bar holds
}

TScroller::TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange)
    : Window(window), XPos(0), YPos(0), XRange(std::max(0L, xRange)), YRange(std::max(0L, yRange)), XUnit(xUnit),
      YUnit(yUnit), XLine(1), YLine(1), XPage(1), YPage(1), AutoMode(true), TrackMode(true), AutoOrg(true),
      HasHSBar(window && (window->Attr.Style & WS_HSCROLL)), HasVSBar(window && (window->Attr.Style & WS_VSCROLL)) {
  if (Window && Window->HWindow) SetPageSize();
}

TScroller::~TScroller() {
  // Keeps the window from using a deleted scroller, but leaves it alone if it has been given
  // another one.
  if (Window && Window->Scroller == this) Window->Scroller = nullptr;
}

void TScroller::SetUnits(int xUnit, int yUnit) {
  XUnit = xUnit;
  YUnit = yUnit;
  // Positions are kept in units, so they stay as they are when the pixel size of a unit changes.
  SetPageSize();
}

void TScroller::SetPageSize() {
  if (!Window || !Window->HWindow) return;
  TRect r = Window->GetClientRect();
  int w = r.Width(), h = r.Height();
  // A client width of 640 with 8-pixel units gives 641 / 8 - 1 = 79, one unit less than fits, so a
  // page step keeps some context. The result is at least 1, and a unit of 0 is never divided by.
  XPage = XUnit > 0 ? std::max(1, (w + 1) / XUnit - 1) : 1;
  YPage = YUnit > 0 ? std::max(1, (h + 1) / YUnit - 1) : 1;
}

void TScroller::SetRange(long xRange, long yRange) {
  XRange = std::max(0L, xRange);
  YRange = std::max(0L, yRange);
  // ScrollTo returns early when the positions still fit, so the bars have to be updated here. With
  // position 50 and a new range of 20, ScrollTo then moves to 20.
  SetSBarRange();
  ScrollTo(XPos, YPos);
}

void TScroller::SetSBarRange() {
  if (!Window || !Window->HWindow) return;
  HasHSBar = (Window->Attr.Style & WS_HSCROLL) != 0;
  HasVSBar = (Window->Attr.Style & WS_VSCROLL) != 0;
  if (HasHSBar) {
    // Not redrawn here; setting the position next redraws the bar once.
    Window->SetScrollRange(SB_HORZ, 0, (int)std::min(XRange, kBarMax), false);
    Window->SetScrollPos(SB_HORZ, XScrollValue(XPos), true);
  }
  if (HasVSBar) {
    Window->SetScrollRange(SB_VERT, 0, (int)std::min(YRange, kBarMax), false);
    Window->SetScrollPos(SB_VERT, YScrollValue(YPos), true);
  }
}

int TScroller::XScrollValue(long rangeUnit) {
  // Position 50000 in a range of 100000 gives 16383. The product is formed in long long because it
  // can exceed a 32-bit long.
  if (XRange > kBarMax) return (int)((long long)rangeUnit * kBarMax / XRange);
  return (int)rangeUnit;
}

int TScroller::YScrollValue(long rangeUnit) {
  if (YRange > kBarMax) return (int)((long long)rangeUnit * kBarMax / YRange);
  return (int)rangeUnit;
}

long TScroller::XRangeValue(int scrollUnit) {
  // The way back is coarser: 16383 in a range of 100000 gives 49998. The bar's end, 32767, still
  // gives the full range.
  if (XRange > kBarMax) return (long)((long long)scrollUnit * XRange / kBarMax);
  return scrollUnit;
}

long TScroller::YRangeValue(int scrollUnit) {
  if (YRange > kBarMax) return (long)((long long)scrollUnit * YRange / kBarMax);
  return scrollUnit;
}

void TScroller::ScrollTo(long x, long y) {
  if (!Window) return;
  long nx = std::clamp(x, 0L, XRange);
  long ny = std::clamp(y, 0L, YRange);
  if (nx == XPos && ny == YPos) return;
  long dx = nx - XPos, dy = ny - YPos;
  if (Window->HWindow) {
    // The content moves against the position: 3 units down at 16 pixels each shift it by -48. From
    // a page on, little or nothing could be reused, so the whole client is repainted.
    if (std::labs(dx) < XPage && std::labs(dy) < YPage)
      Window->ScrollWindow((int)(-dx * XUnit), (int)(-dy * YUnit));
    else
      Window->Invalidate(true);
  }
  // Stored before UpdateWindow, because painting takes its origin from these positions.
  XPos = nx;
  YPos = ny;
  if (Window->HWindow) {
    if (HasHSBar) Window->SetScrollPos(SB_HORZ, XScrollValue(XPos), true);
    if (HasVSBar) Window->SetScrollPos(SB_VERT, YScrollValue(YPos), true);
    Window->UpdateWindow();
  }
}

void TScroller::HScroll(uint code, int thumbPos) {
  switch (code) {
    // Windows uses the same codes for both directions, so "down" means right here.
    case SB_LINEDOWN: ScrollBy(XLine, 0); break;
    case SB_LINEUP: ScrollBy(-XLine, 0); break;
    case SB_PAGEDOWN: ScrollBy(XPage, 0); break;
    case SB_PAGEUP: ScrollBy(-XPage, 0); break;
    case SB_TOP: ScrollTo(0, YPos); break;
    case SB_BOTTOM: ScrollTo(XRange, YPos); break;
    // The thumb reports bar values, which are turned into positions first, since a long range is
    // scaled.
    case SB_THUMBPOSITION: ScrollTo(XRangeValue(thumbPos), YPos); break;
    case SB_THUMBTRACK:
      if (TrackMode) ScrollTo(XRangeValue(thumbPos), YPos);
      break;
    default: break;
  }
}

void TScroller::VScroll(uint code, int thumbPos) {
  switch (code) {
    case SB_LINEDOWN: ScrollBy(0, YLine); break;
    case SB_LINEUP: ScrollBy(0, -YLine); break;
    case SB_PAGEDOWN: ScrollBy(0, YPage); break;
    case SB_PAGEUP: ScrollBy(0, -YPage); break;
    case SB_TOP: ScrollTo(XPos, 0); break;
    case SB_BOTTOM: ScrollTo(XPos, YRange); break;
    case SB_THUMBPOSITION: ScrollTo(XPos, YRangeValue(thumbPos)); break;
    case SB_THUMBTRACK:
      if (TrackMode) ScrollTo(XPos, YRangeValue(thumbPos));
      break;
    default: break;
  }
}

void TScroller::AutoScroll() {
  // The capture test limits this to a drag that began in this window.
  if (!AutoMode || !Window || !Window->HWindow || ::GetCapture() != Window->HWindow) return;
  POINT p;
  ::GetCursorPos(&p);
  ::ScreenToClient(Window->HWindow, &p);
  TRect r = Window->GetClientRect();
  long dx = 0, dy = 0;
  // 35 pixels above the client scroll 3 units up, and 5 pixels still scroll 1. The limits are
  // valid because a page is at least 1.
  if (p.y < r.top) dy = -std::clamp((long)(r.top - p.y) / 10, 1L, (long)YPage);
  else if (p.y >= r.bottom) dy = std::clamp((long)(p.y - r.bottom) / 10, 1L, (long)YPage);
  if (p.x < r.left) dx = -std::clamp((long)(r.left - p.x) / 10, 1L, (long)XPage);
  else if (p.x >= r.right) dx = std::clamp((long)(p.x - r.right) / 10, 1L, (long)XPage);
  if (dx || dy) ScrollBy(dx, dy);
}

void TScroller::BeginView(TDC& dc, TRect& rect) {
  if (!AutoOrg) return;
  int ox = (int)(XPos * XUnit), oy = (int)(YPos * YUnit);
  // Paint can then draw in whole-view coordinates: with YPos 10 and 16-pixel units, the client's
  // top row is y 160. The paint rectangle is moved by the same amount to match.
  dc.SetWindowOrg(TPoint(ox, oy));
  rect.Offset(ox, oy);
}

void TScroller::EndView() {
  if (!Window || !Window->HWindow) return;
  if (HasHSBar) Window->SetScrollPos(SB_HORZ, XScrollValue(XPos), true);
  if (HasVSBar) Window->SetScrollPos(SB_VERT, YScrollValue(YPos), true);
}

bool TScroller::IsVisibleRect(long x, long y, long xExt, long yExt) {
  // Everything here is in units, not pixels. A rectangle that ends exactly at XPos counts as
  // visible; one that starts at XPos + XPage does not.
  return x + xExt >= XPos && y + yExt >= YPos && x < XPos + XPage && y < YPos + YPage;
}
