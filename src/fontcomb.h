// The font picker: TFontCombo, an owner-drawn combo box listing the fonts
// of a printer or of the screen, each entry drawn in its own face with a
// glyph of its kind (TrueType, raster, device), or the styles of one face;
// its entries in TFontList, an array of TFontInfo records.
#pragma once

#include <cstdint>

#include "arrays.h"
#include "dc.h"
#include "dialog.h"

class TPrinter;

struct TFontInfo {
    TFontInfo() {}
    TFontInfo(const LOGFONT& logFont, int16_t fontType, const char* styleName);
    // Same face, same style name, same kind; size, weight and character
    // set do not count.
    bool operator==(const TFontInfo& other) const;

    LOGFONT LogFont;
    int16_t FontType;
    char StyleName[60];
};

class TFontList : public TArrayAsVector<TFontInfo> {
public:
    TFontList() : TArrayAsVector<TFontInfo>(10, 0, 10) {}
};

enum : uint16_t {
    FC_TRUETYPE = 0x01,
    FC_RASTER = 0x02,
    FC_DEVICE = 0x04,
    FC_FIXEDPITCH = 0x10,
    FC_STYLES = 0x20,
};

class TFontCombo : public TComboBox {
public:
    TFontCombo(TWindow* parent, int resourceId, uint textLen = 0, TModule* module = nullptr);
    TFontCombo(TWindow* parent, int id, int x, int y, int w, int h, uint32_t style, uint textLen = 0,
               TModule* module = nullptr);
    ~TFontCombo() override;

    void MeasureItem(MEASUREITEMSTRUCT& measureInfo) override;
    void DrawItem(DRAWITEMSTRUCT& drawInfo) override;
    void SetupWindow() override;

    // (Re)builds the list; nothing while the control has no window.
    void Fill();
    // Adds one entry unless an equal one is present.
    void AddFont(const LOGFONT* logFont, int16_t fontType, const char* styleName);
    static int FontEnumProc(const ENUMLOGFONT* logFont, const TEXTMETRIC* metrics, int fontType, LPARAM data);
    void SetItemHeightPoints(int points);
    // False when nothing is selected (logFont untouched).
    bool GetSelLogFont(LOGFONT* logFont);
    void SetStyleFace(const char* face);

    uint16_t Flags = FC_TRUETYPE;
    TPrinter* Printer = nullptr;
    TFontList* FontList = nullptr;
    int16_t ItemHeight = 0;
    TBitmap Glyphs;
    char StyleFace[128] = {};

private:
    void Init();
};
