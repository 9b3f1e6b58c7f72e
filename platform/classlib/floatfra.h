// The floating frame: a small top-level frame owned by its parent window,
// floating above it, that hosts one client window (a palette, a tool box).
#pragma once

#include "window.h"

class TFloatingFrame : public TFrameWindow {
 public:
  // The caption height asked for when none is given, in pixels.
  static const int DefaultCaptionHeight = 12;

  // shrinkToClient: the frame takes the size its client wants (a gadget
  // window's desired size, else the client's own size) when it is made.
  // captionHeight: the caption's height in pixels; the desktop's window
  // manager draws the caption and may keep its own. popupPalette: a palette
  // that pops up over its owner without a sizing border.
  TFloatingFrame(TWindow* parent, const char* title = nullptr, TWindow* clientWnd = nullptr,
                 bool shrinkToClient = false, int captionHeight = DefaultCaptionHeight, bool popupPalette = false,
                 TModule* module = nullptr);

  int GetCaptionHeight() const { return CaptionHeight; }
  bool IsPopupPalette() const { return PopupPalette; }
  bool GetShrinkToClient() const { return ShrinkToClient; }

  void SetupWindow() override;
  // The frame's handling of system commands: the platform's (SC_CLOSE
  // closes the frame).
  void EvSysCommand(uint cmdType, const TPoint& point);

  DECLARE_RESPONSE_TABLE(TFloatingFrame);

 protected:
  // Sizes the frame so that its client area fits the client window.
  void ShrinkToClientSize();

  int CaptionHeight;
  bool PopupPalette;
};
