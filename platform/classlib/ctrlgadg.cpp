// The control gadget.
#include "ctrlgadg.h"

#include "gadgetwi.h"

// Ownership is settled here, by the parent at this moment; the parent set later by Inserted does
// not change it.
TControlGadget::TControlGadget(TWindow& control, TBorderStyle borderStyle)
    : TGadget(control.GetId(), borderStyle), Control(&control), Owned(control.Parent == nullptr),
      Adopted(false) {}

TControlGadget::~TControlGadget() {
  if (Window) Window->Remove(*this);
  if (Owned) delete Control;
}

void TControlGadget::CreateControl() {
  // Does nothing until the gadget window has its own window, and nothing once the control has one,
  // so Inserted and SetBounds can both call it.
  if (!Window || !Window->HWindow || Control->HWindow || Control->Parent != Window) return;
  Control->Create();
}

void TControlGadget::Inserted() {
  // A control without a parent is made in the gadget window; the window's
  // list of children does not hold it, so the gadget stays its owner.
  if (!Control->Parent) {
    Control->Parent = Window;
    if (!Control->GetModule()) Control->SetModule(Window->GetModule());
    Adopted = true;
  }
  CreateControl();
}

void TControlGadget::Removed() {
  if (Adopted) {
    // The window is destroyed while Parent is still set. Without a parent again, the control can
    // be adopted by another gadget window; one that was not adopted is only hidden.
    if (Control->HWindow) Control->Destroy(0);
    Control->Parent = nullptr;
    Adopted = false;
  } else if (Control->HWindow) {
    Control->ShowWindow(SW_HIDE);
  }
}

void TControlGadget::GetDesiredSize(TSize& size) {
  TGadget::GetDesiredSize(size);
  if (Control->HWindow) {
    const TRect r = Control->GetWindowRect();
    size.cx += r.Width();
    size.cy += r.Height();
  } else {
    // Before the window exists the requested size counts, with CW_USEDEFAULT taken as 0.
    size.cx += Control->Attr.W == CW_USEDEFAULT ? 0 : Control->Attr.W;
    size.cy += Control->Attr.H == CW_USEDEFAULT ? 0 : Control->Attr.H;
  }
}

void TControlGadget::SetBounds(const TRect& rect) {
  TGadget::SetBounds(rect);
  CreateControl();
  if (!Control->HWindow) return;
  TRect inner;
  GetInnerRect(inner);
  // The inner rectangle is relative to the gadget, so the corner of Bounds is added.
  Control->MoveWindow(Bounds.left + inner.left, Bounds.top + inner.top, inner.Width(), inner.Height(), true);
  if (!Control->IsWindowVisible()) Control->ShowWindow(SW_SHOWNA);
}

void TControlGadget::Paint(TDC& dc) { PaintBorder(dc); }
