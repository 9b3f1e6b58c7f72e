// The control bar: a horizontal gadget window for tool buttons, along the
// top of a decorated frame.
#pragma once

#include "gadgetwi.h"

class TControlBar : public TGadgetWindow {
 public:
  TControlBar(TWindow* parent = nullptr, TTileDirection direction = Horizontal, TFont* font = nullptr,
              TModule* module = nullptr);
  const char* GetClassName() override;
};
