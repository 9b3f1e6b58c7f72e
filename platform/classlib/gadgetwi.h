// Gadget windows: a window that tiles gadgets in a row (or a column), paints
// them through TDC, hands mouse input to the gadget under the pointer (or to
// the one holding the capture), runs every gadget's command enabling at idle
// time and shows command hints in its frame's message area.
#pragma once

#include "gadget.h"
#include "window.h"

// Bars' window ids: a frame finds its tool bar and status bar by them.
const int IDW_TOOLBAR = 0xFFF0;
const int IDW_STATUSBAR = 0xFFF1;

// The gadget windows' font: a sans-serif face of the given point size.
class TGadgetWindowFont : public TFont {
 public:
  explicit TGadgetWindowFont(int pointSize = 10, bool bold = false, bool italic = false);
};

class TGadgetWindow : public TWindow {
 public:
  enum TTileDirection { Horizontal, Vertical };
  enum TPlacement { Before, After };
  // When hints show: never, while a button is pressed, when the pointer
  // enters a gadget.
  enum THintMode { NoHints, PressHints, EnterHints };

  // font: owned; none gives the 10-point TGadgetWindowFont.
  TGadgetWindow(TWindow* parent = nullptr, TTileDirection direction = Horizontal, TFont* font = nullptr,
                TModule* module = nullptr);
  ~TGadgetWindow() override;

  // Inserts before or after sibling; without a sibling, Before puts the
  // gadget first and After last. The window owns its gadgets.
  virtual void Insert(TGadget& gadget, TPlacement placement = After, TGadget* sibling = nullptr);
  // Takes a gadget out (not deleted: the caller owns it again).
  virtual TGadget* Remove(TGadget& gadget);
  TGadget* FirstGadget() const { return Gadgets; }
  TGadget* NextGadget(TGadget& gadget) const { return gadget.Next; }
  TGadget* GadgetWithId(int id) const;
  TGadget* GadgetFromPoint(const TPoint& point) const;
  int GadgetCount() const;

  TTileDirection GetDirection() const { return Direction; }
  virtual void SetDirection(TTileDirection direction);
  TFont& GetFont() const { return *Font; }
  int GetFontHeight() const;
  void SetHintMode(THintMode mode) { HintMode = mode; }
  THintMode GetHintMode() const { return HintMode; }
  // Shows the hint of a command in the frame's message area; -1 clears it.
  virtual void SetHintCommand(int id);
  void SetMargins(const TGadget::TMargins& margins);
  const TGadget::TMargins& GetMargins() const { return Margins; }
  void SetSpacing(int pixels) { Spacing = pixels; }

  // The size the window needs for its gadgets: in a horizontal window the
  // height of the highest gadget with the margins (the width of the client
  // it has, or the gadgets' sum before creation).
  virtual void GetDesiredSize(TSize& size);
  // Tells the window that a gadget's size changed: lays the gadgets out
  // again and asks the parent to place the window anew.
  virtual void GadgetChangedSize(TGadget& gadget);
  // Places every gadget and repaints.
  virtual void LayoutSession();

  // The gadget that holds the mouse capture.
  bool GadgetSetCapture(TGadget& gadget);
  void GadgetReleaseCapture(TGadget& gadget);
  TGadget* GetCapturedGadget() const { return Capture; }
  TGadget* GetGadgetAtMouse() const { return AtMouse; }

  void GetWindowClass(WNDCLASS& wndClass) override;
  const char* GetClassName() override;
  void SetupWindow() override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;
  bool IdleAction(long idleCount) override;
  // Commands and their enabling that the window's own tables do not answer
  // go to the parent, which routes them from its focus window.
  LRESULT EvCommand(uint id, HWND hWndCtl, uint notifyCode) override;
  void EvCommandEnable(TCommandEnabler& commandEnabler) override;

  void EvSize(uint sizeType, const TSize& size);
  void EvMouseMove(uint modKeys, const TPoint& point);
  void EvLButtonDown(uint modKeys, const TPoint& point);
  void EvLButtonUp(uint modKeys, const TPoint& point);
  void EvLButtonDblClk(uint modKeys, const TPoint& point);
  // A click must not take the focus from the window commands are meant for.
  void EvSetFocus(HWND hWndLostFocus);

  DECLARE_RESPONSE_TABLE(TGadgetWindow);

 protected:
  // Paints the gadgets that meet rect, each with the DC's origin at its
  // top left corner and the window's font selected.
  virtual void PaintGadgets(TDC& dc, bool erase, TRect& rect);
  // The client rectangle inside the margins.
  TRect GetInnerRect() const;
  virtual void TileGadgets();
  // Gadget coordinates of a client point.
  static TPoint ToGadget(const TGadget& gadget, const TPoint& point);
  // Mouse moved to point: the gadget under it gets enter/leave.
  void TrackAtMouse(uint modKeys, const TPoint& point);

  TGadget* Gadgets;
  TFont* Font;
  TTileDirection Direction;
  THintMode HintMode;
  TGadget::TMargins Margins;
  int Spacing;
  TGadget* Capture;
  TGadget* AtMouse;
};
