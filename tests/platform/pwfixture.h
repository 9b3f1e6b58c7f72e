// Shared helpers of the platform tests: a window that records its messages.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "applicat.h"
#include "dc.h"
#include "menu.h"
#include "scroller.h"
#include "testseam.h"
#include "window.h"
#include "windows.h"

// Lets a test see which messages reached a window and with what arguments. TRecWindow's handlers
// append a RecordedMsg to Log in order of arrival, with the arguments packed back into WPARAM and
// LPARAM form, while Paint keeps a counter and the last rectangle instead. MakeRecWindow builds
// such a window at a wanted client size and serves the queue once before it returns. Log is not
// cleared there, so a test that counts messages from a certain point has to clear it first.
struct RecordedMsg {
  uint Msg;
  WPARAM W;
  LPARAM L;
};

// Records what reaches its handlers; paints a fixed background colour.
class TRecWindow : public TWindow {
 public:
  explicit TRecWindow(TWindow* parent = nullptr, uint classStyle = CS_DBLCLKS)
      : TWindow(parent, "rec"), ClassStyle(classStyle) {}

  // The base fills in the class first and the two fields are then replaced. With a null brush the
  // class brings no background of its own, so the colour comes from Paint.
  void GetWindowClass(WNDCLASS& wc) override {
    TWindow::GetWindowClass(wc);
    wc.style = ClassStyle;
    wc.hbrBackground = nullptr;
  }
  const char* GetClassName() override { return "TRecWindow"; }
  void Paint(TDC& dc, bool erase, TRect& rect) override {
    Paints++;
    LastPaint = rect;
    LastErase = erase;
    TBrush b(Background);
    dc.FillRect(rect, b);
  }

  // The repeat count goes in the low word and the flags in the high one: rep 1 with flags 0x20 is
  // logged as 0x00200001.
  void EvChar(uint key, uint rep, uint flags) { Log.push_back({WM_CHAR, key, MAKELPARAM(rep, flags)}); }
  void EvSysChar(uint key, uint rep, uint flags) { Log.push_back({WM_SYSCHAR, key, MAKELPARAM(rep, flags)}); }
  void EvKeyDown(uint key, uint rep, uint flags) { Log.push_back({WM_KEYDOWN, key, MAKELPARAM(rep, flags)}); }
  void EvKeyUp(uint key, uint rep, uint flags) { Log.push_back({WM_KEYUP, key, MAKELPARAM(rep, flags)}); }
  void EvSysKeyDown(uint key, uint rep, uint flags) { Log.push_back({WM_SYSKEYDOWN, key, MAKELPARAM(rep, flags)}); }
  void EvLButtonDown(uint mk, const TPoint& p) {
    Log.push_back({WM_LBUTTONDOWN, mk, MAKELPARAM(p.x, p.y)});
    // Off by default, so a test sees the press without what the base handler does with it.
    if (CallBaseDown) TWindow::EvLButtonDown(mk, p);
  }
  void EvLButtonUp(uint mk, const TPoint& p) { Log.push_back({WM_LBUTTONUP, mk, MAKELPARAM(p.x, p.y)}); }
  void EvLButtonDblClk(uint mk, const TPoint& p) { Log.push_back({WM_LBUTTONDBLCLK, mk, MAKELPARAM(p.x, p.y)}); }
  void EvMouseMove(uint mk, const TPoint& p) { Log.push_back({WM_MOUSEMOVE, mk, MAKELPARAM(p.x, p.y)}); }
  void EvRButtonDown(uint mk, const TPoint& p) { Log.push_back({WM_RBUTTONDOWN, mk, MAKELPARAM(p.x, p.y)}); }
  void EvSize(uint type, const TSize& s) {
    Log.push_back({WM_SIZE, type, MAKELPARAM(s.cx, s.cy)});
    TWindow::EvSize(type, s);
  }
  void EvHScroll(uint code, uint pos, HWND ctl) {
    Log.push_back({WM_HSCROLL, MAKEWPARAM(code, pos), 0});
    TWindow::EvHScroll(code, pos, ctl);
  }
  void EvVScroll(uint code, uint pos, HWND ctl) {
    Log.push_back({WM_VSCROLL, MAKEWPARAM(code, pos), 0});
    TWindow::EvVScroll(code, pos, ctl);
  }
  void EvSetFocus(HWND other) { Log.push_back({WM_SETFOCUS, (WPARAM)other, 0}); }
  void EvKillFocus(HWND other) { Log.push_back({WM_KILLFOCUS, (WPARAM)other, 0}); }
  void EvTimer(uint id) {
    Log.push_back({WM_TIMER, id, 0});
    // Posted, not sent, so the release arrives through the queue after this handler has returned.
    if (id == ReleaseOnTimer) PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
  }
  LRESULT EvWheel(WPARAM w, LPARAM l) {
    Log.push_back({WM_MOUSEWHEEL, w, l});
    return 1;
  }

  int Count(uint msg) const {
    int n = 0;
    // Each comparison adds 0 or 1.
    for (auto& m : Log) n += m.Msg == msg;
    return n;
  }

  uint ClassStyle;
  bool CallBaseDown = false;
  uint ReleaseOnTimer = 0;
  TColor Background = TColor(255, 255, 255);
  int Paints = 0;
  TRect LastPaint;
  bool LastErase = false;
  std::vector<RecordedMsg> Log;

  DECLARE_RESPONSE_TABLE(TRecWindow);
};

// A top-level TRecWindow of the given client size, created.
inline TRecWindow* MakeRecWindow(int w, int h, uint32 extraStyle = 0, uint classStyle = CS_DBLCLKS) {
  PwTestApp();
  // The caller owns the window and has to delete it.
  auto* win = new TRecWindow(nullptr, classStyle);
  win->Attr.Style = WS_POPUP | WS_VISIBLE | extraStyle;
  int sb = GetSystemMetrics(SM_CXVSCROLL);
  win->Attr.X = 0;
  win->Attr.Y = 0;
  // The scroll bar takes its room from the window's width, so it is added here: w = 200 with a bar
  // 16 wide asks for 216. The same metric serves for the horizontal bar's height.
  win->Attr.W = w + ((extraStyle & WS_VSCROLL) ? sb : 0);
  win->Attr.H = h + ((extraStyle & WS_HSCROLL) ? sb : 0);
  win->Create();
  PwProcessEvents();
  return win;
}
