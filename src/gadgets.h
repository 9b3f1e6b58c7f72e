// The main frame's bar parts: the flat tool button, the tool bar with its
// etched edges, the etched separator, and the status pane whose text comes
// from command enabling with its enabler.
#pragma once

#include <memory>

#include "controlb.h"
#include "gadget.h"

// A flat tool button: the grey glyph (resource id = command id + 1000) at
// rest, the colour glyph with a raised border under the mouse, sunken while
// pressed or down.
class TIEButtonGadget : public TButtonGadget {
public:
    TIEButtonGadget(TResId glyphResIdOrIndex, int id, TType type = Command, bool enabled = false,
                    TState state = Up, bool sharedGlyph = false);
    ~TIEButtonGadget() override;

    void Paint(TDC& dc) override;
    void PaintBorder(TDC& dc) override;
    void MouseEnter(uint modKeys, const TPoint& point) override;
    void MouseLeave(uint modKeys, const TPoint& point) override;

    bool IsHot() const { return Hot; }
    TBitmap* GetGreyGlyph() const { return GreyGlyph.get(); }

protected:
    bool Hot;
    std::unique_ptr<TBitmap> GreyGlyph;
};

// The tool bar: etched lines along its top and bottom edges.
class TFancyControlBar : public TControlBar {
public:
    TFancyControlBar(TWindow* parent = nullptr, TTileDirection direction = Horizontal, TFont* font = nullptr,
                     TModule* module = nullptr);
    ~TFancyControlBar() override;

    void Paint(TDC& dc, bool erase, TRect& rect) override;
};

// A separator of the tool bar: 27 pixels high with an etched vertical groove.
class TSeparatorBar : public TSeparatorGadget {
public:
    explicit TSeparatorBar(int size);
    ~TSeparatorBar() override;

    void GetDesiredSize(TSize& size) override;
    void Paint(TDC& dc) override;
};

// A status pane whose text the command route sets at idle time.
class TNTextGadget : public TTextGadget {
public:
    TNTextGadget(int id, TBorderStyle borderStyle, TAlign alignment, uint numChars, const char* text,
                 TFont* font = nullptr);
    ~TNTextGadget() override;

    void CommandEnable() override;
};

class TTextGadgetEnabler : public TCommandEnabler {
public:
    TTextGadgetEnabler(uint id, HWND receiver, TNTextGadget* gadget)
        : TCommandEnabler(id, receiver), Gadget(gadget)
    {
    }

    void SetText(const char* text) override;
    void SetCheck(int state) override;

protected:
    TNTextGadget* Gadget;
};
