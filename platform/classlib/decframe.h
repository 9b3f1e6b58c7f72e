// The decorated frame: a frame window with bars around its client, at the
// top and at the bottom, and menu-selection tracking, which shows the hint
// of the highlighted menu item (or the tool button under the pointer) in the
// message area of its status bar.
#pragma once

#include <vector>

#include "window.h"

class TMessageBar;

class TDecoratedFrame : public TFrameWindow {
 public:
  enum TLocation { Top, Bottom };

  TDecoratedFrame(TWindow* parent, const char* title, TWindow* clientWnd, bool trackMenuSelection = false,
                  TModule* module = nullptr);

  // Places a child window of this frame as a bar along the given edge: the
  // first one inserted at an edge lies next to it, the next ones inside it.
  // False when the window is not this frame's child.
  virtual bool Insert(TWindow& decoration, TLocation location = Top);
  // Places the bars and the client in the client area again.
  virtual void Layout();
  // The bar whose message area shows hints, or nullptr.
  TMessageBar* GetMessageBar() const;

  // The hint of a command: its string resource up to the first line break.
  // Empty when there is none.
  virtual void GetHintText(uint id, char* buffer, int size);
  bool GetTrackMenuSelection() const { return TrackMenuSelection; }

  void SetupWindow() override;
  TWindow* SetClientWindow(TWindow* clientWnd) override;
  void EvSize(uint sizeType, const TSize& size);
  // A menu item highlighted (its hint), or the menu closed (flags 0xFFFF
  // and no menu: the hint goes). Gadget windows send it for their buttons.
  void EvMenuSelect(uint menuItemId, uint flags, HMENU hMenu);
  // While a menu waits for input: the highlighted item's hint, if not shown.
  void EvEnterIdle(uint source, HWND hWndDlg);

  DECLARE_RESPONSE_TABLE(TDecoratedFrame);

 protected:
  void ShowHint(uint id);
  bool IsCommand(uint id);
  bool TrackMenuSelection;
  uint MenuItemId;   // the item the menu highlights, 0 for none
  bool HintShown;    // its hint is in the message area
  std::vector<TWindow*> TopBars, BottomBars;
};
