// The main menu 1000 and its accelerator table. Byte 8 in a text begins the
// label shown at the menu's right edge; top-level separators mark the menu
// descriptor's groups (File, Edit, Container, Object, Window, Help).
#include "resdata.h"

namespace {

// Commands carrying this flag start out greyed; rows with 0 start enabled.
const uint G = MF_GRAYED;
// Separators are ordinary rows with id 0 and no text, so they count towards a menu's length.
const PwMenuData kSep = {MF_SEPARATOR, 0, nullptr, nullptr, 0};

const PwMenuData kFile[] = {
    {0, 24331, "&New\bCtrl+N", nullptr, 0},
    {0, 24332, "&Open...\bCtrl+O", nullptr, 0},
    kSep,
    {G, 24333, "&Save\bCtrl+S", nullptr, 0},
    {G, 24334, "Save &As...", nullptr, 0},
    {0, 24400, "Kill File...", nullptr, 0},
    kSep,
    {0, 3231, "&Print\bCtrl+P", nullptr, 0},
    {0, 3232, "Print Set&up", nullptr, 0},
    kSep,
    {0, 24310, "E&xit\b       Alt+F4", nullptr, 0},
};

// The text after \b is only the visible label. The key itself comes from a row in kKeys with the
// same id, so a changed shortcut has to be edited in both places.
const PwMenuData kEdit[] = {
    {G, 24321, "&Undo\bAlt+BkSp", nullptr, 0},
    {0, 1682, "&Redo\bCtrl+R", nullptr, 0},
    kSep,
    {G, 24322, "Cu&t\bCtrl+X", nullptr, 0},
    {G, 24323, "&Copy\bCtrl+C", nullptr, 0},
    {G, 24324, "&Paste\bCtrl+V", nullptr, 0},
    kSep,
    {0, 11842, "Select All \bCtrl+A", nullptr, 0},
    {G, 24326, "Clear &All        \bCtrl+Del", nullptr, 0},
    {G, 24325, "&Delete\bDel", nullptr, 0},
    kSep,
    {G, 24351, "&Find...   \bCtrl+F", nullptr, 0},
    {G, 24352, "&Replace...", nullptr, 0},
    {G, 24353, "&Next\b    F3", nullptr, 0},
    kSep,
    {0, 3233, "&Word Wrap\b   Ctrl+W", nullptr, 0},
};

// Must stand before kTools, which takes its address and its size.
const PwMenuData kConvert[] = {
    {0, 9095, "&To Windows (ANSI) Text", nullptr, 0},
    {0, 9096, "To &Dos (ASCII) Text", nullptr, 0},
};

// The Convert row opens a submenu: it has id 0 and carries a child array with its length in place
// of a command.
const PwMenuData kTools[] = {
    {0, 9072, "&Word Count", nullptr, 0},
    kSep,
    {0, 9075, "&Lower Case\bCtrl+L", nullptr, 0},
    {0, 9074, "&Upper Case\bCtrl+U", nullptr, 0},
    {0, 9073, "&Capitalise", nullptr, 0},
    {0, 0, "Con&vert", kConvert, int(sizeof kConvert / sizeof kConvert[0])},
    {0, 9087, "&Sort", nullptr, 0},
    kSep,
    {0, 9076, "&Choose Character", nullptr, 0},
    kSep,
    {0, 9077, "&Acute\bCtrl+Shift+E", nullptr, 0},
    {0, 9078, "&Grave\bCtrl+Shift+A", nullptr, 0},
    {0, 9079, "&Circumflex     \bCtrl+Shift+I", nullptr, 0},
    {0, 9080, "&Tilde\bCtrl+Shift+N", nullptr, 0},
    {0, 9081, "&Umlaut\bCtrl+Shift+U", nullptr, 0},
    {0, 9082, "&Ring\bCtrl+Shift+O", nullptr, 0},
    {0, 9083, "C&edilla\bCtrl+Shift+C", nullptr, 0},
    {0, 9084, "&Remove Accent\bCtrl+Shift+R", nullptr, 0},
    kSep,
    {0, 683, "&Options", nullptr, 0},
};

const PwMenuData kHelp[] = {
    {0, 2001, "&Contents", nullptr, 0},
    {0, 2002, "&Using help", nullptr, 0},
    kSep,
    {0, 2009, "&About...", nullptr, 0},
};

// Counts the rows at compile time, giving 11 for kFile with its separators. The argument must be a
// real array, since sizeof on a pointer would yield a wrong count.
#define PW_POPUP(text, items) {0, 0, text, items, int(sizeof items / sizeof items[0])}

// Five separators delimit the six groups. Tools falls in the third, and the three separators in a
// row leave the fourth and fifth empty, so dropping one would move Help into another group.
const PwMenuData kMain[] = {
    PW_POPUP("&File", kFile), kSep,
    PW_POPUP("&Edit", kEdit), kSep,
    PW_POPUP("Tools", kTools), kSep, kSep, kSep,
    PW_POPUP("&Help", kHelp),
};

const uint8 V = FVIRTKEY;
const uint8 C = FVIRTKEY | FCONTROL;
const uint8 CS = FVIRTKEY | FCONTROL | FSHIFT;

// With FVIRTKEY the letters are virtual-key codes, which equal the uppercase ASCII codes; a
// lowercase 'p' (0x70) would mean F1. Several rows may share an id, as Ctrl+Z and Alt+Backspace
// both send 24321. The modifiers tell equal keys apart: Ctrl+U sends 9074, Ctrl+Shift+U 9081.
const ACCEL kKeys[] = {
    {C, 'N', 24331}, {C, 'O', 24332}, {C, 'S', 24333}, {C, 'K', 24400}, {C, 'P', 3231},
    {C, 'Z', 24321}, {V | FALT, VK_BACK, 24321}, {C, 'R', 1682},
    {C, 'X', 24322}, {V | FSHIFT, VK_DELETE, 24322},
    {C, 'C', 24323}, {C, VK_INSERT, 24323},
    {C, 'V', 24324}, {V | FSHIFT, VK_INSERT, 24324},
    {C, 'A', 11842}, {C, VK_DELETE, 24326}, {C, 'F', 24351}, {V, VK_F3, 24353}, {C, 'W', 3233},
    {C, 'L', 9075}, {C, 'U', 9074},
    {CS, 'E', 9077}, {CS, 'A', 9078}, {CS, 'I', 9079}, {CS, 'N', 9080},
    {CS, 'U', 9081}, {CS, 'O', 9082}, {CS, 'C', 9083}, {CS, 'R', 9084},
};

}  // namespace

// A const at namespace scope has internal linkage by default; extern makes it visible to other
// source files, while the arrays it points to stay private here.
extern const PwMenuTemplate PwMenuMain = {kMain, int(sizeof kMain / sizeof kMain[0])};
extern const PwAccelData PwAccelMain = {kKeys, int(sizeof kKeys / sizeof kKeys[0])};
