// The floating frame.
#include "floatfra.h"

#include "gadgetwi.h"

// A popup frame that floats above its parent and can shrink to fit its client. SetupWindow lets
// the base class set up first, then ShrinkToClientSize measures the client, sizes the frame around
// it and makes the client fill the result.
DEFINE_RESPONSE_TABLE1(TFloatingFrame, TFrameWindow)
  EV_WM_SYSCOMMAND,
END_RESPONSE_TABLE;

TFloatingFrame::TFloatingFrame(TWindow* parent, const char* title, TWindow* clientWnd, bool shrinkToClient,
                               int captionHeight, bool popupPalette, TModule* module)
    : TFrameWindow(parent, title, clientWnd, shrinkToClient, module),
      CaptionHeight(captionHeight > 0 ? captionHeight : DefaultCaptionHeight), PopupPalette(popupPalette) {
  // Owned by the parent, never its child: it floats above it.
  Attr.Style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_BORDER | WS_CLIPCHILDREN | WS_VISIBLE;
  // Only a frame that is not a palette gets the sizing border.
  if (!popupPalette) Attr.Style |= WS_THICKFRAME;
  Attr.X = Attr.Y = CW_USEDEFAULT;
  Attr.W = Attr.H = CW_USEDEFAULT;
}

void TFloatingFrame::SetupWindow() {
  TFrameWindow::SetupWindow();
  if (ShrinkToClient) ShrinkToClientSize();
}

void TFloatingFrame::ShrinkToClientSize() {
  TWindow* client = GetClientWindow();
  if (!client || !HWindow) return;
  TSize want;
  // A gadget window reports the size it wants, even before it has a window; other clients are
  // measured by their present window.
  if (auto* gadgets = dynamic_cast<TGadgetWindow*>(client)) {
    gadgets->GetDesiredSize(want);
  } else if (client->HWindow) {
    const TRect r = client->GetWindowRect();
    want = TSize(r.Width(), r.Height());
  } else {
    return;
  }
  PwSetClientSize(HWindow, want.cx, want.cy);
  if (client->HWindow) client->MoveWindow(GetClientRect(), true);
}

void TFloatingFrame::EvSysCommand(uint, const TPoint&) { DefaultProcessing(); }
