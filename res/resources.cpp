// The program's resource table: every dialog, menu, accelerator table,
// string table, bitmap, icon, cursor and the version block, by type and id.
#include "pictures.h"
#include "resdata.h"
#include "version.h"

// Defined in res/version.cpp. A const object at namespace scope is local to its file by default,
// so it needs extern both there and here before the table can take its address. The same holds for
// the declarations below: the table needs just their addresses and sizes.
extern const PwVersionBlock PwProgramVersion;

extern const PwDlgTemplate PwDlgSortOptions;
extern const PwDlgTemplate PwDlgPick;
// Its table row has id 22000, the default resId of TVelmoAboutDlg's constructor, so the two
// numbers have to change together.
extern const PwDlgTemplate PwDlgAbout;
extern const PwDlgTemplate PwDlgGeneralInfo;
extern const PwDlgTemplate PwDlgStyleInfo;
extern const PwDlgTemplate PwDlgSearch;
// Menu and accelerators both sit under id 1000; the type column is what keeps the two rows apart.
extern const PwMenuTemplate PwMenuMain;
extern const PwAccelData PwAccelMain;
// The strings share a single table row with id 0, and a string's own id is found inside the
// entries this object points to. Its sizeof covers the pointer and count, not the text.
extern const PwStringTable PwStrings;

// A row is keyed by its type and either a number or a name: the three named dialogs have id 0, the
// numbered rows a null name. The two icon rows share id 1001, so type and id alone do not single
// out a size. A picture row's size is that of PwImageData whatever the picture's dimensions. A
// tool button takes two rows, such as 24331 and 25331, while 206 and the search bar's 700 to 702
// have no grey partner. The all-zero row closes the table, so new rows go above it.
const PwResource PwResourceTable[] = {
    {PW_RT_DIALOG, 485, nullptr, &PwDlgSortOptions, sizeof PwDlgSortOptions},
    {PW_RT_DIALOG, 0, "PICK_DIALOG", &PwDlgPick, sizeof PwDlgPick},
    {PW_RT_DIALOG, 22000, nullptr, &PwDlgAbout, sizeof PwDlgAbout},
    {PW_RT_DIALOG, 0, "IDD_GENERAL_INFO", &PwDlgGeneralInfo, sizeof PwDlgGeneralInfo},
    {PW_RT_DIALOG, 0, "IDD_STYLEINFO", &PwDlgStyleInfo, sizeof PwDlgStyleInfo},
    {PW_RT_DIALOG, 706, nullptr, &PwDlgSearch, sizeof PwDlgSearch},  // ID_SEARCHDLG
    {PW_RT_MENU, 1000, nullptr, &PwMenuMain, sizeof PwMenuMain},
    {PW_RT_ACCELERATOR, 1000, nullptr, &PwAccelMain, sizeof PwAccelMain},
    {PW_RT_STRING, 0, nullptr, &PwStrings, sizeof PwStrings},
    {PW_RT_VERSION, 1, nullptr, &PwProgramVersion, sizeof PwProgramVersion},

    // Tool-button glyphs: the command id in colour, id + 1000 in greys.
    {PW_RT_BITMAP, 24331, nullptr, &PwGlyph24331, sizeof(PwImageData)},
    {PW_RT_BITMAP, 25331, nullptr, &PwGlyph25331, sizeof(PwImageData)},
    {PW_RT_BITMAP, 24332, nullptr, &PwGlyph24332, sizeof(PwImageData)},
    {PW_RT_BITMAP, 25332, nullptr, &PwGlyph25332, sizeof(PwImageData)},
    {PW_RT_BITMAP, 24333, nullptr, &PwGlyph24333, sizeof(PwImageData)},
    {PW_RT_BITMAP, 25333, nullptr, &PwGlyph25333, sizeof(PwImageData)},
    {PW_RT_BITMAP, 3231, nullptr, &PwGlyph3231, sizeof(PwImageData)},
    {PW_RT_BITMAP, 4231, nullptr, &PwGlyph4231, sizeof(PwImageData)},
    {PW_RT_BITMAP, 24322, nullptr, &PwGlyph24322, sizeof(PwImageData)},
    {PW_RT_BITMAP, 25322, nullptr, &PwGlyph25322, sizeof(PwImageData)},
    {PW_RT_BITMAP, 24323, nullptr, &PwGlyph24323, sizeof(PwImageData)},
    {PW_RT_BITMAP, 25323, nullptr, &PwGlyph25323, sizeof(PwImageData)},
    {PW_RT_BITMAP, 24324, nullptr, &PwGlyph24324, sizeof(PwImageData)},
    {PW_RT_BITMAP, 25324, nullptr, &PwGlyph25324, sizeof(PwImageData)},
    {PW_RT_BITMAP, 24321, nullptr, &PwGlyph24321, sizeof(PwImageData)},
    {PW_RT_BITMAP, 25321, nullptr, &PwGlyph25321, sizeof(PwImageData)},
    {PW_RT_BITMAP, 24351, nullptr, &PwGlyph24351, sizeof(PwImageData)},
    {PW_RT_BITMAP, 25351, nullptr, &PwGlyph25351, sizeof(PwImageData)},
    {PW_RT_BITMAP, 24352, nullptr, &PwGlyph24352, sizeof(PwImageData)},
    {PW_RT_BITMAP, 25352, nullptr, &PwGlyph25352, sizeof(PwImageData)},
    {PW_RT_BITMAP, 3233, nullptr, &PwGlyph3233, sizeof(PwImageData)},
    {PW_RT_BITMAP, 4233, nullptr, &PwGlyph4233, sizeof(PwImageData)},
    {PW_RT_BITMAP, 3234, nullptr, &PwGlyph3234, sizeof(PwImageData)},
    {PW_RT_BITMAP, 4234, nullptr, &PwGlyph4234, sizeof(PwImageData)},
    {PW_RT_BITMAP, 2001, nullptr, &PwGlyph2001, sizeof(PwImageData)},
    {PW_RT_BITMAP, 3001, nullptr, &PwGlyph3001, sizeof(PwImageData)},
    {PW_RT_BITMAP, 206, nullptr, &PwLogo206, sizeof(PwImageData)},
    // The search bar's buttons and the font kinds.
    {PW_RT_BITMAP, 700, nullptr, &PwSearch700, sizeof(PwImageData)},
    {PW_RT_BITMAP, 701, nullptr, &PwSearch701, sizeof(PwImageData)},
    {PW_RT_BITMAP, 702, nullptr, &PwSearch702, sizeof(PwImageData)},
    {PW_RT_BITMAP, ID_FONTGLYPH, nullptr, &PwFontGlyphs, sizeof(PwImageData)},
    // The program's icon in two sizes and the context-help cursor.
    {PW_RT_ICON, 1001, nullptr, &PwIcon32, sizeof(PwImageData)},
    {PW_RT_ICON, 1001, nullptr, &PwIcon16, sizeof(PwImageData)},
    {PW_RT_CURSOR, 24000, nullptr, &PwHelpCursor, sizeof(PwImageData)},
    {0, 0, nullptr, nullptr, 0},
};
