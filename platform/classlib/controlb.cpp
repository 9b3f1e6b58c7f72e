// The control bar.
#include "controlb.h"

TControlBar::TControlBar(TWindow* parent, TTileDirection direction, TFont* font, TModule* module)
    : TGadgetWindow(parent, direction, font, module) {
  Attr.Id = IDW_TOOLBAR;
  // Room for edge lines above and below the gadgets.
  Margins = TGadget::TMargins{2, 2, 2, 2};
}

const char* TControlBar::GetClassName() { return "TControlBar"; }
