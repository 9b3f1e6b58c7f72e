// The main frame's bar parts.
#include "gadgets.h"

#include "applicat.h"
#include "dib.h"
#include "gadgetwi.h"

namespace {

const int kGreyGlyphOffset = 1000;
const int kSeparatorHeight = 27;

} // namespace

// ---------------------------------------------------------------- TIEButtonGadget
TIEButtonGadget::TIEButtonGadget(TResId glyphResIdOrIndex, int id, TType type, bool enabled, TState state,
                                 bool sharedGlyph)
    : TButtonGadget(glyphResIdOrIndex, id, type, enabled, state, sharedGlyph), Hot(false)
{
    // A missing grey glyph leaves the button with its colour glyph only.
    auto grey = std::make_unique<TDib>(::Module ? ::Module->GetInstance() : nullptr,
                                       TResId(GetId() + kGreyGlyphOffset));
    // PaintFace is given GreyGlyph only when it is set, so when the load fails the pointer stays
    // null and Paint falls through to the colour glyph.
    if (grey->IsGdiObject()) {
        // The system colours are mapped into the bitmap once, at construction; nothing in this
        // class repeats it after a change of the colour scheme.
        grey->MapUIColors(TDib::MapText | TDib::MapFace | TDib::MapShadow | TDib::MapHighlight);
        GreyGlyph = std::move(grey);
    }
}

TIEButtonGadget::~TIEButtonGadget() = default;

// Chooses the border first, then one glyph and face. An enabled button that is up and not hot gets
// no border and the grey glyph; once the mouse enters, it gets ButtonUp and the colour glyph.
void TIEButtonGadget::Paint(TDC& dc)
{
    // Pressed or Down is tested before Hot, so a latched button stays sunken while the mouse
    // passes over it. A disabled button does not rise even when hot.
    if (Pressed || State == Down)
        BorderStyle = ButtonDn;
    else if (Hot && Enabled)
        BorderStyle = ButtonUp;
    else
        BorderStyle = None;
    // PaintBorder reads BorderStyle, so the choice above has to come first.
    PaintBorder(dc);

    TBitmap* colour = GetGlyph();
    // The order of these tests decides which face wins: disabled beats every state, and the grey
    // glyph is reached only when neither Indeterminate nor an unpressed Down applies.
    if (!Enabled)
        PaintFace(dc, colour, FaceDisabled, false);
    else if (State == Indeterminate)
        PaintFace(dc, colour, FaceIndeterminate, Pressed);
    else if (State == Down && !Pressed)
        PaintFace(dc, colour, FaceDown, false);
    else if (!Hot && GreyGlyph)
        PaintFace(dc, GreyGlyph.get(), FaceNormal, Pressed);
    else
        PaintFace(dc, colour, FaceNormal, Pressed);
}

void TIEButtonGadget::PaintBorder(TDC& dc)
{
    if (BorderStyle != None) {
        TButtonGadget::PaintBorder(dc);
        return;
    }
    // No border: the two outer rings in the face colour.
    TPen pen(TColor(GetSysColor(COLOR_BTNFACE)), 1, PS_SOLID);
    dc.SelectObject(pen);
    dc.SelectStockObject(NULL_BRUSH);
    // GDI leaves out the right and bottom edge of a rectangle. At 24 by 22 pixels the first call
    // draws columns 0 and 23 and rows 0 and 21, the second columns 1 and 22 and rows 1 and 20; the
    // null brush leaves the inside alone.
    dc.Rectangle(0, 0, Width(), Height());
    dc.Rectangle(1, 1, Width() - 1, Height() - 1);
    // The pen must be out of the DC before its destructor deletes it.
    dc.RestorePen();
    dc.RestoreBrush();
}

void TIEButtonGadget::MouseEnter(uint modKeys, const TPoint& point)
{
    TButtonGadget::MouseEnter(modKeys, point);
    Hot = true;
    // No erase is asked for, because Paint redraws the outer rings itself, with or without a
    // border.
    Invalidate(false);
}

void TIEButtonGadget::MouseLeave(uint modKeys, const TPoint& point)
{
    TButtonGadget::MouseLeave(modKeys, point);
    Hot = false;
    Invalidate(false);
}

// ---------------------------------------------------------------- TFancyControlBar
TFancyControlBar::TFancyControlBar(TWindow* parent, TTileDirection direction, TFont* font, TModule* module)
    : TControlBar(parent, direction, font, module)
{
}

TFancyControlBar::~TFancyControlBar() = default;

void TFancyControlBar::Paint(TDC& dc, bool erase, TRect& rect)
{
    TPen hilite(TColor(GetSysColor(COLOR_BTNHIGHLIGHT)), 1, PS_SOLID);
    TPen shadow(TColor(GetSysColor(COLOR_BTNSHADOW)), 1, PS_SOLID);
    const TRect client = GetClientRect();
    // The new 3-D look from version 4 on.
    if (LOBYTE(LOWORD(GetVersion())) >= 4) {
        const int w = client.Width(), h = client.Height();
        dc.SelectObject(hilite);
        dc.MoveTo(0, 1);
        dc.LineTo(w, 1);
        dc.SelectObject(shadow);
        dc.MoveTo(0, h - 2);
        dc.LineTo(w, h - 2);
        dc.MoveTo(0, 0);
        dc.LineTo(w, 0);
        dc.RestorePen();
        // This last row is drawn after RestorePen, so it takes the DC's earlier pen and not the
        // shadow pen.
        dc.MoveTo(0, h - 1);
        dc.LineTo(w, h - 1);
    } else {
        dc.SelectObject(hilite);
        dc.MoveTo(0, 0);
        dc.LineTo(client.Width(), 0);
        dc.SelectObject(shadow);
        dc.MoveTo(0, client.bottom - 1);
        dc.LineTo(client.Width(), client.bottom - 1);
        dc.RestorePen();
    }
    // The gadgets are painted by the base class after the edge lines.
    TControlBar::Paint(dc, erase, rect);
}

// ---------------------------------------------------------------- TSeparatorBar
TSeparatorBar::TSeparatorBar(int size) : TSeparatorGadget(size) {}

TSeparatorBar::~TSeparatorBar() = default;

void TSeparatorBar::GetDesiredSize(TSize& size)
{
    TSeparatorGadget::GetDesiredSize(size);
    // The base class still decides the width; only its height is replaced.
    size.cy = kSeparatorHeight;
}

void TSeparatorBar::Paint(TDC& dc)
{
    TSeparatorGadget::Paint(dc);
    TRect r;
    GetInnerRect(r);
    // With r.left 0 and r.right 8 the shadow line falls on column 4 and the highlight on column 5,
    // which together look like a groove.
    const int x = (r.left + r.right) / 2;
    TPen shadow(TColor(GetSysColor(COLOR_BTNSHADOW)), 1, PS_SOLID);
    TPen hilite(TColor(GetSysColor(COLOR_BTNHIGHLIGHT)), 1, PS_SOLID);
    dc.SelectObject(shadow);
    dc.MoveTo(x, r.top);
    dc.LineTo(x, r.bottom);
    dc.SelectObject(hilite);
    dc.MoveTo(x + 1, r.bottom);
    dc.LineTo(x + 1, r.top);
    dc.RestorePen();
}

// ---------------------------------------------------------------- TNTextGadget
TNTextGadget::TNTextGadget(int id, TBorderStyle borderStyle, TAlign alignment, uint numChars, const char* text,
                           TFont* font)
    : TTextGadget(id, borderStyle, alignment, numChars, text, font)
{
}

TNTextGadget::~TNTextGadget() = default;

void TNTextGadget::CommandEnable()
{
    TGadgetWindow* bar = GetGadgetWindow();
    if (!bar || !bar->HWindow)
        return;
    TTextGadgetEnabler enabler(GetId(), bar->HWindow, this);
    // The enabler lives on the stack and its address travels in lParam. HandleMessage is a direct
    // call, so a handler can set the text through the enabler before it goes out of scope.
    bar->HandleMessage(WM_COMMAND_ENABLE, 0, (LPARAM)&enabler);
}

void TTextGadgetEnabler::SetText(const char* text) { Gadget->SetText(text); }

// A text pane has no check mark, so the request is dropped.
void TTextGadgetEnabler::SetCheck(int) {}
