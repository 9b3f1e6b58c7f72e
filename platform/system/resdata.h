// The program's resources as data. The program's res/ folder defines the
// table PwResourceTable (a plain array of records, no code), which the layer
// searches by type and by number or name. Each record's data has the layout
// of its type, declared here.
#pragma once

#include <cstddef>

#include "windows.h"

// Resource types, with the old platform's numbers.
const int PW_RT_CURSOR = 1;
const int PW_RT_BITMAP = 2;
const int PW_RT_ICON = 3;
const int PW_RT_MENU = 4;
const int PW_RT_DIALOG = 5;
const int PW_RT_STRING = 6;
const int PW_RT_ACCELERATOR = 9;
const int PW_RT_VERSION = 16;

// One control of a dialog template: position and size in dialog units.
// Class names are the old platform's ("BUTTON", "EDIT", "STATIC",
// "COMBOBOX", "LISTBOX"); the style holds the class's own style bits.
struct PwDlgItem {
  int Id;
  const char* Class;
  const char* Text;
  int X, Y, Cx, Cy;
  uint32 Style;
};

// A dialog template: position and size in dialog units of its font.
struct PwDlgTemplate {
  const char* Caption;
  uint32 Style;
  int PointSize;
  const char* FaceName;
  int X, Y, Cx, Cy;
  const PwDlgItem* Items;
  int ItemCount;
};

class TWindow;
// Makes a dialog object's window from a template held by the caller (a
// property sheet builds its own); as PwCreateDialogFor otherwise.
HWND PwCreateDialogFromTemplate(TWindow* object, HWND parent, const PwDlgTemplate* t);

// A bitmap, icon or cursor: an XPM image (the array of strings of the
// format), with a cursor's hot spot.
struct PwImageData {
  const char* const* Xpm;
  int HotX, HotY;
};

// A menu: its items in order; an item with Items is a popup of them. Flags
// are MF_ values (MF_GRAYED, MF_SEPARATOR, MF_CHECKED). In a text, byte 8
// begins the label shown at the menu's right edge, "&" marks the mnemonic.
struct PwMenuData {
  uint Flags;
  int Id;
  const char* Text;
  const PwMenuData* Items;
  int Count;
};
struct PwMenuTemplate {
  const PwMenuData* Items;
  int Count;
};

// An accelerator table (ACCEL entries) and a string table.
struct PwAccelData {
  const ACCEL* Entries;
  int Count;
};
struct PwStringEntry {
  int Id;
  const char* Text;
};
struct PwStringTable {
  const PwStringEntry* Entries;
  int Count;
};

// A record of the table: type, then number (0 for a named resource) or
// name (the string table's record: number 0, all strings in it), then the data of the type's layout and its size in bytes (for raw
// data such as the version block).
struct PwResource {
  int Type;
  int Id;
  const char* Name;
  const void* Data;
  size_t Size;
};

// Defined by the program (res/resources.cpp); the last record has Type 0.
extern const PwResource PwResourceTable[];

// The record of a type and id (a number or a name, names without regard to
// case), or nullptr. Records installed through PwSetResourceOverride come
// first.
const PwResource* PwFindResource(int type, TResId id);

// Test seam: a table searched before the program's (nullptr removes it).
void PwSetResourceOverride(const PwResource* table);
