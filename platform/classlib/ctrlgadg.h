// The control gadget: a gadget that hosts a control window (an edit, a check
// box) inside a gadget window, placed at the gadget's bounds.
#pragma once

#include "gadget.h"

class TControlGadget : public TGadget {
 public:
  // A control made with the gadget window as its parent belongs to that
  // window; one made without a parent is adopted by the window it joins and
  // belongs to the gadget, which deletes it.
  explicit TControlGadget(TWindow& control, TBorderStyle borderStyle = None);
  ~TControlGadget() override;

  TWindow* GetControl() const { return Control; }

  // The control's own size, with the borders and margins.
  void GetDesiredSize(TSize& size) override;
  // Moves the control to the rectangle inside the borders and margins,
  // creating its window first when the gadget window has one.
  void SetBounds(const TRect& rect) override;
  void Paint(TDC& dc) override;
  void Inserted() override;
  void Removed() override;

 protected:
  // Makes the control's window once the gadget window has its own.
  void CreateControl();

  TWindow* Control;
  bool Owned;    // made without a parent: deleted with the gadget
  bool Adopted;  // its parent set to the gadget window by the gadget
};
