// GDI of the window system: device capabilities, text and drawing constants,
// raster operations, pens and stock objects, logical fonts and text metrics,
// font-family enumeration, GDI object handles and bitmaps.
//
// Text is 8-bit: an ANSI font maps bytes through code page 1252, an OEM font
// (charset OEM_CHARSET, or the face "Terminal") through 850.
#pragma once

#include "windows.h"

// ---------------------------------------------------------------- GDI constants
const int HORZSIZE = 4;
const int VERTSIZE = 6;
const int HORZRES = 8;
const int VERTRES = 10;
const int BITSPIXEL = 12;
const int PLANES = 14;
const int NUMCOLORS = 24;
const int TECHNOLOGY = 2;
const int RASTERCAPS = 38;
const int LOGPIXELSX = 88;
const int LOGPIXELSY = 90;
const int PHYSICALWIDTH = 110;
const int PHYSICALHEIGHT = 111;
const int PHYSICALOFFSETX = 112;
const int PHYSICALOFFSETY = 113;
const int DT_PLOTTER = 0;
const int DT_RASDISPLAY = 1;
const int DT_RASPRINTER = 2;

const uint TA_NOUPDATECP = 0;
const uint TA_UPDATECP = 1;
const uint TA_LEFT = 0;
const uint TA_RIGHT = 2;
const uint TA_CENTER = 6;
const uint TA_TOP = 0;
const uint TA_BOTTOM = 8;
const uint TA_BASELINE = 24;

const int TRANSPARENT = 1;
const int OPAQUE = 2;

const uint ETO_OPAQUE = 0x0002;
const uint ETO_CLIPPED = 0x0004;

// DrawText formats.
const uint DT_TOP = 0x0000;
const uint DT_LEFT = 0x0000;
const uint DT_CENTER = 0x0001;
const uint DT_RIGHT = 0x0002;
const uint DT_VCENTER = 0x0004;
const uint DT_BOTTOM = 0x0008;
const uint DT_WORDBREAK = 0x0010;
const uint DT_SINGLELINE = 0x0020;
const uint DT_EXPANDTABS = 0x0040;
const uint DT_NOCLIP = 0x0100;
const uint DT_CALCRECT = 0x0400;
const uint DT_NOPREFIX = 0x0800;

// Raster operations of BitBlt / PatBlt.
const uint32 SRCCOPY = 0x00CC0020;
const uint32 SRCPAINT = 0x00EE0086;
const uint32 SRCAND = 0x008800C6;
const uint32 SRCINVERT = 0x00660046;
const uint32 NOTSRCCOPY = 0x00330008;
const uint32 PATCOPY = 0x00F00021;
const uint32 PATINVERT = 0x005A0049;
const uint32 DSTINVERT = 0x00550009;
const uint32 BLACKNESS = 0x00000042;
const uint32 WHITENESS = 0x00FF0062;

// Pens and stock objects.
const int PS_SOLID = 0;
const int PS_DASH = 1;
const int PS_DOT = 2;
const int PS_DASHDOT = 3;
const int PS_DASHDOTDOT = 4;
const int PS_NULL = 5;
const int PS_INSIDEFRAME = 6;
const int WHITE_BRUSH = 0;
const int LTGRAY_BRUSH = 1;
const int GRAY_BRUSH = 2;
const int DKGRAY_BRUSH = 3;
const int BLACK_BRUSH = 4;
const int NULL_BRUSH = 5;
const int HOLLOW_BRUSH = 5;
const int WHITE_PEN = 6;
const int BLACK_PEN = 7;
const int NULL_PEN = 8;
const int OEM_FIXED_FONT = 10;
const int ANSI_FIXED_FONT = 11;
const int ANSI_VAR_FONT = 12;
const int SYSTEM_FONT = 13;
const int DEVICE_DEFAULT_FONT = 14;
const int SYSTEM_FIXED_FONT = 16;
const int DEFAULT_GUI_FONT = 17;

// Logical fonts.
const int LF_FACESIZE = 32;
const int FW_DONTCARE = 0;
const int FW_THIN = 100;
const int FW_EXTRALIGHT = 200;
const int FW_LIGHT = 300;
const int FW_NORMAL = 400;
const int FW_MEDIUM = 500;
const int FW_SEMIBOLD = 600;
const int FW_BOLD = 700;
const int FW_EXTRABOLD = 800;
const int FW_HEAVY = 900;
const uint8 ANSI_CHARSET = 0;
const uint8 DEFAULT_CHARSET = 1;
const uint8 SYMBOL_CHARSET = 2;
const uint8 OEM_CHARSET = 255;
const uint8 OUT_DEFAULT_PRECIS = 0;
const uint8 OUT_STRING_PRECIS = 1;
const uint8 OUT_CHARACTER_PRECIS = 2;
const uint8 OUT_STROKE_PRECIS = 3;
const uint8 OUT_TT_PRECIS = 4;
const uint8 OUT_DEVICE_PRECIS = 5;
const uint8 OUT_RASTER_PRECIS = 6;
const uint8 OUT_TT_ONLY_PRECIS = 7;
const uint8 CLIP_DEFAULT_PRECIS = 0;
const uint8 CLIP_CHARACTER_PRECIS = 1;
const uint8 CLIP_STROKE_PRECIS = 2;
const uint8 DEFAULT_QUALITY = 0;
const uint8 DRAFT_QUALITY = 1;
const uint8 PROOF_QUALITY = 2;
const uint8 DEFAULT_PITCH = 0;
const uint8 FIXED_PITCH = 1;
const uint8 VARIABLE_PITCH = 2;
const uint8 FF_DONTCARE = 0x00;
const uint8 FF_ROMAN = 0x10;
const uint8 FF_SWISS = 0x20;
const uint8 FF_MODERN = 0x30;
const uint8 FF_SCRIPT = 0x40;
const uint8 FF_DECORATIVE = 0x50;
// tmPitchAndFamily bits (TMPF_FIXED_PITCH set means a variable-pitch font).
const uint8 TMPF_FIXED_PITCH = 0x01;
const uint8 TMPF_VECTOR = 0x02;
const uint8 TMPF_TRUETYPE = 0x04;
const uint8 TMPF_DEVICE = 0x08;
// Font kinds of EnumFontFamilies.
const int RASTER_FONTTYPE = 0x0001;
const int DEVICE_FONTTYPE = 0x0002;
const int TRUETYPE_FONTTYPE = 0x0004;

struct LOGFONT {
  int32 lfHeight;  // < 0: character height; > 0: cell height; 0: default
  int32 lfWidth;
  int32 lfEscapement;
  int32 lfOrientation;
  int32 lfWeight;
  uint8 lfItalic;
  uint8 lfUnderline;
  uint8 lfStrikeOut;
  uint8 lfCharSet;
  uint8 lfOutPrecision;
  uint8 lfClipPrecision;
  uint8 lfQuality;
  uint8 lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];
};

struct TEXTMETRIC {
  int32 tmHeight;
  int32 tmAscent;
  int32 tmDescent;
  int32 tmInternalLeading;
  int32 tmExternalLeading;
  int32 tmAveCharWidth;
  int32 tmMaxCharWidth;
  int32 tmWeight;
  int32 tmOverhang;
  int32 tmDigitizedAspectX;
  int32 tmDigitizedAspectY;
  uint8 tmFirstChar;
  uint8 tmLastChar;
  uint8 tmDefaultChar;
  uint8 tmBreakChar;
  uint8 tmItalic;
  uint8 tmUnderlined;
  uint8 tmStruckOut;
  uint8 tmPitchAndFamily;
  uint8 tmCharSet;
};

// Font-family enumeration: without a family one call per family of the
// system (fontconfig) and the layer's "Terminal" and "System" raster faces;
// with a family one call per style of it. Kind TRUETYPE_FONTTYPE for
// scalable faces, RASTER_FONTTYPE for bitmap ones; lfPitchAndFamily tells
// the pitch, elfStyle the style's own name.
struct ENUMLOGFONT {
  LOGFONT elfLogFont;
  char elfFullName[64];
  char elfStyle[32];
};
typedef int (*FONTENUMPROC)(const ENUMLOGFONT* logFont, const TEXTMETRIC* metrics, int fontType, LPARAM data);
int EnumFontFamilies(HDC dc, const char* family, FONTENUMPROC proc, LPARAM data);

// GDI object handles.
HFONT CreateFontIndirect(const LOGFONT* logFont);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, uint8 italic,
                 uint8 underline, uint8 strikeOut, uint8 charSet, uint8 outPrecision,
                 uint8 clipPrecision, uint8 quality, uint8 pitchAndFamily, const char* faceName);
HBRUSH CreateSolidBrush(COLORREF color);
HPEN CreatePen(int style, int width, COLORREF color);
HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ object);
// Fills the LOGFONT of a font handle; returns the bytes written or 0.
int GetObject(HGDIOBJ object, int size, void* buffer);

typedef HBITMAP (*TPwBitmapLoader)(HINSTANCE instance, TResId id);
void PwSetBitmapLoader(TPwBitmapLoader loader);
// A bitmap resource: through the loader hook when one is installed and
// finds it, else the resource table's PW_RT_BITMAP record.
HBITMAP LoadBitmap(HINSTANCE instance, TResId id);
// Replaces the standard interface colours of a bitmap by the desktop's:
// black by the button text, light grey (192) by the button face, dark grey
// (128) by the button shadow and white by the button highlight colour, each
// where its flag is given. FALSE for a handle that is no bitmap.
const uint PW_MAP_TEXT = 0x01;
const uint PW_MAP_FACE = 0x02;
const uint PW_MAP_SHADOW = 0x04;
const uint PW_MAP_HIGHLIGHT = 0x08;
BOOL PwMapUIColors(HBITMAP bitmap, uint mapColors);
// A bitmap from 32-bit 0x00rrggbb pixels, row by row (for resource loaders
// and tests).
HBITMAP PwCreateBitmapFromPixels(int width, int height, const uint32* pixels);
