// The class library's scroller: a window's scroll positions in units (for a
// text view: columns and lines), its ranges and page sizes, the scroll-bar
// requests, scrolling with pixel shifts, and automatic scrolling toward the
// pointer while the mouse is captured.
#pragma once

#include "windows.h"

class TWindow;
class TDC;

class TScroller {
 public:
  TScroller(TWindow* window, int xUnit, int yUnit, long xRange, long yRange);
  virtual ~TScroller();

  // Units in pixels; recomputes the page sizes.
  virtual void SetUnits(int xUnit, int yUnit);
  // Page sizes from the client area: max(1, (client + 1) / unit - 1).
  virtual void SetPageSize();
  // Stores the ranges, updates the scroll bars and scrolls to the current
  // positions (clamped to the new ranges).
  virtual void SetRange(long xRange, long yRange);
  // Scroll-bar ranges and thumbs from the ranges and positions (scaled when
  // a range exceeds what a scroll bar holds, 32767).
  virtual void SetSBarRange();
  void SetWindow(TWindow* window) { Window = window; }

  // Clamps to [0, range]; nothing when neither changes; shifts the client
  // pixels when both changes are below a page, else invalidates all; then
  // stores the positions and repaints at once.
  virtual void ScrollTo(long x, long y);
  void ScrollBy(long dx, long dy) { ScrollTo(XPos + dx, YPos + dy); }
  // Scroll-bar requests (SB_ codes; thumb tracking only in TrackMode;
  // SB_ENDSCROLL does nothing).
  virtual void HScroll(uint scrollEvent, int thumbPos);
  virtual void VScroll(uint scrollEvent, int thumbPos);
  // While AutoMode and the window has the capture: scrolls toward the
  // pointer when it is outside the client area, by distance / 10 units,
  // at least 1 and at most a page.
  virtual void AutoScroll();
  // Painting hooks: with AutoOrg the DC's origin follows the positions.
  virtual void BeginView(TDC& dc, TRect& rect);
  virtual void EndView();
  virtual bool IsVisibleRect(long x, long y, long xExt, long yExt);

  // Scroll-bar values <-> positions.
  int XScrollValue(long rangeUnit);
  int YScrollValue(long rangeUnit);
  long XRangeValue(int scrollUnit);
  long YRangeValue(int scrollUnit);

  TWindow* Window;
  long XPos, YPos;      // current position in units
  long XRange, YRange;  // maximum positions
  int XUnit, YUnit;     // pixels per unit
  int XLine, YLine;     // units per line request
  int XPage, YPage;     // units per page request
  bool AutoMode;        // auto-scroll while the mouse is captured
  bool TrackMode;       // follow the thumb while it is dragged
  bool AutoOrg;         // shift the drawing origin when painting
  bool HasHSBar;
  bool HasVSBar;
};
