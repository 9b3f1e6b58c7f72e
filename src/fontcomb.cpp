// The font picker: its list, its fill from the font enumeration and its
// owner drawing.
#include "fontcomb.h"

#include <cstring>
#include <memory>

#include "../res/pictures.h"
#include "applicat.h"
#include "lstr.h"
#include "printer.h"

// ---------------------------------------------------------------- TFontInfo
TFontInfo::TFontInfo(const LOGFONT& logFont, int16_t fontType, const char* styleName)
    : LogFont(logFont), FontType(fontType)
{
    // A null style name is stored as an empty string. strncpy leaves no terminator when the source
    // fills the buffer, so the last byte is set by hand.
    std::strncpy(StyleName, styleName ? styleName : "", sizeof StyleName - 1);
    StyleName[sizeof StyleName - 1] = 0;
}

// Face, style name and type alone make two entries equal. Height, weight and character set are
// ignored, so AddFont keeps one row for a font enumerated several times.
bool TFontInfo::operator==(const TFontInfo& other) const
{
    return lstrcmp(LogFont.lfFaceName, other.LogFont.lfFaceName) == 0 &&
           lstrcmp(StyleName, other.StyleName) == 0 && FontType == other.FontType;
}

// ---------------------------------------------------------------- TFontCombo
namespace {

// Without a module the glyph bitmap comes from the application object's instance, or from a null
// instance when there is none.
HINSTANCE GlyphModule(TModule* module)
{
    if (!module) module = GetApplicationObject();
    return module ? module->GetInstance() : nullptr;
}

int ScreenPixelsY()
{
    TScreenDC screen;
    return screen.GetDeviceCaps(LOGPIXELSY);
}

}  // namespace

TFontCombo::TFontCombo(TWindow* parent, int resourceId, uint textLen, TModule* module)
    : TComboBox(parent, resourceId, textLen, module), Glyphs(GlyphModule(module), TResId(ID_FONTGLYPH))
{
    Init();
}

TFontCombo::TFontCombo(TWindow* parent, int id, int x, int y, int w, int h, uint32_t style, uint textLen,
                       TModule* module)
    : TComboBox(parent, id, x, y, w, h, style, textLen, module), Glyphs(GlyphModule(module), TResId(ID_FONTGLYPH))
{
    Init();
}

void TFontCombo::Init()
{
    FontList = new TFontList;
    // 14 points in pixels, rounded by MulDiv: at 96 pixels per inch, 14 * 96 / 72 = 18.67 gives
    // 19.
    ItemHeight = (int16_t)MulDiv(14, ScreenPixelsY(), 72);
}

TFontCombo::~TFontCombo()
{
    // The window goes first, because DrawItem reads FontList for as long as rows can still be
    // painted.
    Destroy();
    delete FontList;
    FontList = nullptr;
}

void TFontCombo::SetupWindow()
{
    TComboBox::SetupWindow();
    Fill();
    // Fill has just reselected the earlier text; at creation the first row is selected instead.
    SetSelIndex(0);
}

void TFontCombo::Fill()
{
    // Before the window exists only the flags and face are kept; SetupWindow fills the list later.
    if (!HWindow) return;
    if (Flags & FC_STYLES) {
        if (!StyleFace[0]) std::strcpy(StyleFace, "System");
        // Listing the styles of one face admits all three font types, so the type filter in
        // FontEnumProc cannot hide any of them.
        Flags |= FC_TRUETYPE | FC_RASTER | FC_DEVICE;
    }
    char remembered[256] = {};
    GetText(remembered, sizeof remembered);
    // Rows and FontList are emptied together, since each row's item data is an index into
    // FontList.
    ClearList();
    FontList->Flush();

    // The printer's fonts when its DC can be made, else the screen's.
    std::unique_ptr<TDC> dc;
    if (Printer) {
        TPrintDialog::TData& setup = Printer->GetSetup();
        if (setup.HasDevNames()) {
            try {
                dc = std::make_unique<TPrintDC>(setup.GetDriverName(), setup.GetDeviceName(), setup.GetOutputName(),
                                                setup.GetDevMode());
            } catch (...) {
                // A printer DC that cannot be made is not an error: the null pointer leads to the
                // screen DC below.
                dc.reset();
            }
        }
    }
    if (!dc) dc = std::make_unique<TScreenDC>();
    // A null face enumerates the families, a named face its styles. The callback gets this object
    // through the LPARAM and adds rows before the call returns.
    EnumFontFamilies(*dc, (Flags & FC_STYLES) ? StyleFace : nullptr, &TFontCombo::FontEnumProc, (LPARAM)this);
    dc.reset();

    if ((Flags & FC_STYLES) && !FontList->IsEmpty()) {
        // A copy, not a reference: AddFont appends to the same list inside the loop. Styles
        // already enumerated with the same name and type are dropped there as duplicates.
        const TFontInfo first = (*FontList)[0];
        struct { int32_t Weight; uint8_t Italic; const char* Name; } const more[] = {
            {FW_BOLD, 0, "Bold"}, {FW_NORMAL, 1, "Italic"}, {FW_BOLD, 1, "Bold Italic"}};
        for (const auto& m : more) {
            LOGFONT lf = first.LogFont;
            lf.lfWeight = m.Weight;
            lf.lfItalic = m.Italic;
            AddFont(&lf, first.FontType, m.Name);
        }
    }
    SetSelString(remembered, 0);
}

// Returning 1 continues the enumeration, also for a font that is filtered out; 0 stops it.
int TFontCombo::FontEnumProc(const ENUMLOGFONT* elf, const TEXTMETRIC*, int fontType, LPARAM data)
{
    auto* combo = reinterpret_cast<TFontCombo*>(data);
    if (!combo || !elf) return 0;
    int16_t kind;
    // The first enabled type that matches wins, so a font reported as both TrueType and device is
    // stored as a device font when only FC_DEVICE is set.
    if ((combo->Flags & FC_TRUETYPE) && (fontType & TRUETYPE_FONTTYPE)) kind = TRUETYPE_FONTTYPE;
    else if ((combo->Flags & FC_DEVICE) && (fontType & DEVICE_FONTTYPE)) kind = DEVICE_FONTTYPE;
    else if ((combo->Flags & FC_RASTER) && (fontType & RASTER_FONTTYPE)) kind = RASTER_FONTTYPE;
    else return 1;
    const LOGFONT& lf = elf->elfLogFont;
    if ((combo->Flags & FC_FIXEDPITCH) && (lf.lfPitchAndFamily & 3) != FIXED_PITCH) return 1;
    const char* style;
    // TrueType fonts bring their own style name. For others it is derived: weight 700 with italic
    // set gives "Bold Italic".
    if (fontType & TRUETYPE_FONTTYPE) style = elf->elfStyle;
    else if (lf.lfWeight > FW_NORMAL) style = lf.lfItalic ? "Bold Italic" : "Bold";
    else style = lf.lfItalic ? "Italic" : "Regular";
    combo->AddFont(&lf, kind, style);
    return 1;
}

void TFontCombo::AddFont(const LOGFONT* logFont, int16_t fontType, const char* styleName)
{
    if (!logFont) return;
    TFontInfo info(*logFont, fontType, styleName);
    if (FontList->Find(info) >= 0) return;
    int item = AddString((Flags & FC_STYLES) ? info.StyleName : info.LogFont.lfFaceName);
    if (item < 0) return;
    // Taken before Add, so it is the new entry's position: with 3 entries stored, index 3. Row
    // numbers may differ from list positions if the combo sorts, hence the index in the item data.
    // A failed AddString has already returned, leaving the list unchanged.
    int index = FontList->GetItemsInContainer();
    FontList->Add(info);
    SetItemData(item, (uintptr_t)index);
}

void TFontCombo::MeasureItem(MEASUREITEMSTRUCT& mis) { mis.itemHeight = (uint)(ItemHeight + 2); }

void TFontCombo::DrawItem(DRAWITEMSTRUCT& dis)
{
    // An empty combo box sends item ID -1, which has no entry to draw.
    if ((int)dis.itemID < 0) return;
    uintptr_t index = GetItemData((int)dis.itemID);
    if ((intptr_t)index < 0 || (int)index >= FontList->GetItemsInContainer()) return;
    TFontInfo& entry = (*FontList)[(int)index];
    const bool selected = dis.itemState & ODS_SELECTED;
    const TColor bk = TColor(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const TColor text = TColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));

    // A positive height asks for the character cell height, so the text fits the row; width 0 lets
    // the font mapper choose. The stored entry itself is changed, so GetSelLogFont returns these
    // values once the row has been drawn.
    entry.LogFont.lfHeight = ItemHeight;
    entry.LogFont.lfWidth = 0;
    TFont font(&entry.LogFont);
    TBrush brush(bk);
    TItemDC dc(dis.hDC);
    const TRect rect(dis.rcItem.left, dis.rcItem.top, dis.rcItem.right, dis.rcItem.bottom);
    dc.FillRect(rect, brush);
    dc.SelectObject(font);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SetBkColor(bk);
    dc.SetTextColor(text);
    const bool styles = Flags & FC_STYLES;
    // Font names start at 20 to clear the 16-pixel glyph drawn at 2; style rows have no glyph and
    // start at 2.
    dc.TextOut(rect.left + (styles ? 2 : 20), rect.top + 1, styles ? entry.StyleName : entry.LogFont.lfFaceName);

    if (!styles && Glyphs.IsGdiObject()) {
        TMemoryDC glyphs(dc);
        glyphs.SelectObject(Glyphs);
        switch (entry.FontType) {
            case TRUETYPE_FONTTYPE:
                dc.SetTextColor(TColor(192, 192, 192));
                dc.BitBlt(2, rect.top, 16, 16, glyphs, 0, 0, SRCCOPY);
                dc.SetTextColor(text);
                // The TrueType glyph takes two cells: the first is copied in grey, then the second
                // is combined over it, with OR on a selected row and AND on a normal one.
                dc.BitBlt(2, rect.top, 16, 16, glyphs, 16, 0, selected ? SRCPAINT : SRCAND);
                break;
            case RASTER_FONTTYPE:
                dc.SetTextColor(TColor(255, 0, 0));
                dc.BitBlt(2, rect.top, 16, 16, glyphs, 32, 0, SRCCOPY);
                break;
            case DEVICE_FONTTYPE:
                dc.BitBlt(2, rect.top, 16, 16, glyphs, 48, 0, SRCCOPY);
                break;
            default:
                break;
        }
        glyphs.RestoreBitmap();
    }
    // The item's DC belongs to the system, so its own font is selected back before the local font
    // object is destroyed.
    dc.RestoreFont();
}

void TFontCombo::SetItemHeightPoints(int points)
{
    ItemHeight = (int16_t)MulDiv(points, ScreenPixelsY(), 72);
    if (HWindow) ::InvalidateRect(HWindow, nullptr, TRUE);
}

// Returns false and leaves logFont untouched when nothing is selected or the row's index lies
// outside FontList.
bool TFontCombo::GetSelLogFont(LOGFONT* logFont)
{
    int sel = GetSelIndex();
    if (sel < 0 || !logFont) return false;
    uintptr_t index = GetItemData(sel);
    if ((int)index < 0 || (int)index >= FontList->GetItemsInContainer()) return false;
    *logFont = (*FontList)[(int)index].LogFont;
    return true;
}

// Switches the combo to listing one face's styles and refills it. A null face is stored as empty,
// which Fill replaces by "System".
void TFontCombo::SetStyleFace(const char* face)
{
    std::strncpy(StyleFace, face ? face : "", sizeof StyleFace - 1);
    StyleFace[sizeof StyleFace - 1] = 0;
    Flags |= FC_STYLES;
    Fill();
}
