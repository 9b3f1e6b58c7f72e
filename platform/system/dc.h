// Device contexts and drawing objects: TColor, TFont, TBrush, TPen, TBitmap
// and TDC with its window forms (TPaintDC, TClientDC, TWindowDC), the screen
// (TScreenDC) and memory (TMemoryDC).
//
// A window DC draws into the window's persistent backing image; the widget
// shows that image. Text is 8-bit: an ANSI font maps bytes through code page
// 1252, an OEM font (charset OEM_CHARSET, or the face "Terminal") through 850.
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

// Font-family enumeration: one call per family of the system (fontconfig),
// kind TRUETYPE_FONTTYPE for scalable faces; lfPitchAndFamily tells the pitch.
typedef int (*FONTENUMPROC)(const LOGFONT* logFont, const TEXTMETRIC* metrics, int fontType, LPARAM data);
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

// ---------------------------------------------------------------- TColor
// A 32-bit colour: an RGB value (0x00bbggrr), or a system colour index with
// the top bit set (resolved through GetSysColor when drawn).
class TColor {
 public:
  TColor() : Value(0) {}
  TColor(COLORREF value) : Value(value) {}
  TColor(int r, int g, int b) : Value(RGB(r, g, b)) {}
  operator COLORREF() const { return Value; }
  bool IsSysColor() const { return (Value & 0x80000000u) != 0; }
  int Index() const { return (int)(Value & 0xffff); }
  COLORREF GetValue() const { return Value; }
  COLORREF Rgb() const { return IsSysColor() ? GetSysColor(Index()) : (Value & 0x00ffffffu); }
  uint8 Red() const { return GetRValue(Rgb()); }
  uint8 Green() const { return GetGValue(Rgb()); }
  uint8 Blue() const { return GetBValue(Rgb()); }
  bool operator==(const TColor& o) const { return Value == o.Value; }
  bool operator!=(const TColor& o) const { return Value != o.Value; }

  static const TColor Black, LtGray, Gray, White, LtRed, LtGreen, LtYellow, LtBlue, LtMagenta,
      LtCyan;
  static const TColor SysWindow, SysWindowText, SysWindowFrame, SysBtnFace, SysBtnShadow,
      SysBtnHighlight, SysBtnText, SysGrayText, SysHighlight, SysHighlightText, SysMenu,
      SysMenuText, SysAppWorkspace, Sys3dFace, Sys3dShadow, Sys3dHilight;

  COLORREF Value;
};

inline TColor TColorSys(int index) { return TColor((COLORREF)(0x80000000u | (uint32)index)); }

// ---------------------------------------------------------------- GDI objects
// Each wraps a handle; the object deletes the handle it created.
class TGdiObject {
 public:
  virtual ~TGdiObject();
  HGDIOBJ GetHandle() const { return Handle; }
  bool IsGdiObject() const { return Handle != nullptr; }

 protected:
  TGdiObject() : Handle(nullptr), ShouldDelete(true) {}
  TGdiObject(HGDIOBJ handle, bool autoDelete) : Handle(handle), ShouldDelete(autoDelete) {}
  TGdiObject(const TGdiObject&) = delete;
  TGdiObject& operator=(const TGdiObject&) = delete;
  HGDIOBJ Handle;
  bool ShouldDelete;
};

class TFont : public TGdiObject {
 public:
  // Class library order: face first.
  TFont(const char* facename = nullptr, int height = 0, int width = 0, int escapement = 0,
        int orientation = 0, int weight = FW_NORMAL,
        uint8 pitchAndFamily = DEFAULT_PITCH | FF_DONTCARE, uint8 italic = false,
        uint8 underline = false, uint8 strikeout = false, uint8 charSet = DEFAULT_CHARSET,
        uint8 outputPrecision = OUT_DEFAULT_PRECIS, uint8 clipPrecision = CLIP_DEFAULT_PRECIS,
        uint8 quality = DEFAULT_QUALITY);
  // Platform order (CreateFont): face last.
  TFont(int height, int width, int escapement, int orientation, int weight, uint8 italic,
        uint8 underline, uint8 strikeout, uint8 charSet, uint8 outputPrecision,
        uint8 clipPrecision, uint8 quality, uint8 pitchAndFamily, const char* facename);
  explicit TFont(const LOGFONT* logFont);
  explicit TFont(const LOGFONT& logFont);
  // Wraps an existing handle (not deleted unless autoDelete).
  TFont(HFONT handle, bool autoDelete);

  operator HFONT() const { return Handle; }
  bool GetObject(LOGFONT& logFont) const;
  // The face the layer actually draws with (after fontconfig resolution).
  const char* GetResolvedFaceName() const;
  // Metrics of the font on the screen.
  int GetHeight() const;
  int GetAveWidth() const;
  bool IsFixedPitch() const;
};

class TBrush : public TGdiObject {
 public:
  explicit TBrush(TColor color);
  TBrush(HBRUSH handle, bool autoDelete);
  operator HBRUSH() const { return Handle; }
  TColor GetColor() const;
};

class TPen : public TGdiObject {
 public:
  TPen(TColor color, int width = 1, int style = PS_SOLID);
  TPen(HPEN handle, bool autoDelete);
  operator HPEN() const { return Handle; }
};

class TBitmap : public TGdiObject {
 public:
  TBitmap(int width, int height);
  // From a resource (through the bitmap loader the resource part installs).
  TBitmap(HINSTANCE instance, TResId id);
  TBitmap(HBITMAP handle, bool autoDelete);
  operator HBITMAP() const { return Handle; }
  int Width() const;
  int Height() const;
  TSize Size() const { return TSize(Width(), Height()); }
};

typedef HBITMAP (*TPwBitmapLoader)(HINSTANCE instance, TResId id);
void PwSetBitmapLoader(TPwBitmapLoader loader);
HBITMAP LoadBitmap(HINSTANCE instance, TResId id);
// A bitmap from 32-bit 0x00rrggbb pixels, row by row (for resource loaders
// and tests).
HBITMAP PwCreateBitmapFromPixels(int width, int height, const uint32* pixels);

// ---------------------------------------------------------------- TDC
struct TDCImpl;  // the layer's drawing state (Qt painter target)

class TDC {
 public:
  virtual ~TDC();
  TDC(const TDC&) = delete;
  TDC& operator=(const TDC&) = delete;

  // Objects. Selecting a font/brush/pen/bitmap replaces the current one;
  // Restore* puts back the one that was selected before the first selection.
  void SelectObject(const TFont& font);
  void SelectObject(const TBrush& brush);
  void SelectObject(const TPen& pen);
  void SelectObject(const TBitmap& bitmap);
  void SelectStockObject(int index);
  void RestoreFont();
  void RestoreBrush();
  void RestorePen();
  void RestoreBitmap();
  void RestoreObjects();
  HFONT GetCurrentFont() const;

  // Attributes.
  TColor SetTextColor(TColor color);
  TColor GetTextColor() const;
  TColor SetBkColor(TColor color);
  TColor GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  uint SetTextAlign(uint flags);
  uint GetTextAlign() const;
  int SaveDC();
  bool RestoreDC(int savedIndex = -1);
  // Drawing origin: the logical point drawn at the device's (0, 0).
  bool SetWindowOrg(const TPoint& origin, TPoint* old = nullptr);
  TPoint GetWindowOrg() const;
  bool SetViewportOrg(const TPoint& origin, TPoint* old = nullptr);
  TPoint GetViewportOrg() const;
  bool OffsetWindowOrg(const TPoint& delta, TPoint* old = nullptr);

  // Clipping (logical coordinates).
  int GetClipBox(TRect& rect) const;
  TRect GetClipBox() const;
  int IntersectClipRect(const TRect& rect);
  int SelectClipRect(const TRect& rect);  // replaces the clip by rect
  int ExcludeClipRect(const TRect& rect);

  // Device capabilities: LOGPIXELSX/Y (96 on the screen), HORZRES/VERTRES
  // (pixels), BITSPIXEL, TECHNOLOGY, ...
  int GetDeviceCaps(int index) const;

  // Text. Strings are 8-bit; len -1 means up to the NUL.
  bool TextOut(int x, int y, const char* str, int len = -1);
  bool TextOut(const TPoint& p, const char* str, int len = -1) { return TextOut(p.x, p.y, str, len); }
  bool ExtTextOut(int x, int y, uint options, const TRect* rect, const char* str, int len = -1,
                  const int* dx = nullptr);
  bool ExtTextOut(const TPoint& p, uint options, const TRect* rect, const char* str, int len = -1,
                  const int* dx = nullptr) {
    return ExtTextOut(p.x, p.y, options, rect, str, len, dx);
  }
  // TABs advance to the next tab stop: positions[0..numPositions-1] are
  // stops relative to tabOrigin; with one position it is the distance of
  // evenly spaced stops; with none, 8 average character widths. Returns the
  // extent drawn (width from x, height of the font).
  TSize TabbedTextOut(const TPoint& p, const char* str, int len, int numPositions,
                      const int* positions, int tabOrigin);
  TSize GetTabbedTextExtent(const char* str, int len, int numPositions, const int* positions) const;
  TSize GetTextExtent(const char* str, int len) const;
  bool GetTextExtent(const char* str, int len, TSize& size) const;
  bool GetTextMetrics(TEXTMETRIC& metrics) const;
  bool GetCharWidth(uint first, uint last, int* widths) const;
  int GetTextFace(int size, char* face) const;
  // DT_ formats: alignment, single line, word break, expand tabs, calc rect,
  // no prefix ('&' marks the next character as mnemonic unless DT_NOPREFIX).
  int DrawText(const char* str, int len, TRect& rect, uint format);

  // Shapes, in the selected pen and brush.
  bool MoveTo(int x, int y);
  bool MoveTo(const TPoint& p) { return MoveTo(p.x, p.y); }
  TPoint GetCurrentPosition() const;
  bool LineTo(int x, int y);
  bool LineTo(const TPoint& p) { return LineTo(p.x, p.y); }
  bool Rectangle(int left, int top, int right, int bottom);
  bool Rectangle(const TRect& r) { return Rectangle(r.left, r.top, r.right, r.bottom); }
  bool Ellipse(const TRect& r);
  bool Polyline(const TPoint* points, int count);
  bool Polygon(const TPoint* points, int count);

  // Area operations.
  bool FillRect(const TRect& rect, const TBrush& brush);
  bool FillRect(int l, int t, int r, int b, const TBrush& brush) { return FillRect(TRect(l, t, r, b), brush); }
  bool FillSolidRect(const TRect& rect, TColor color);
  bool FrameRect(const TRect& rect, const TBrush& brush);
  // Exact XOR of every pixel's colour with white (RGB inversion).
  bool InvertRect(const TRect& rect);
  bool DrawFocusRect(const TRect& rect);
  bool PatBlt(const TRect& rect, uint32 rop = PATCOPY);
  bool PatBlt(int x, int y, int w, int h, uint32 rop = PATCOPY) { return PatBlt(TRect(x, y, x + w, y + h), rop); }
  bool BitBlt(int dstX, int dstY, int w, int h, const TDC& src, int srcX, int srcY, uint32 rop = SRCCOPY);
  bool BitBlt(const TRect& dst, const TDC& src, const TPoint& srcPos, uint32 rop = SRCCOPY) {
    return BitBlt(dst.left, dst.top, dst.Width(), dst.Height(), src, srcPos.x, srcPos.y, rop);
  }
  bool StretchBlt(const TRect& dst, const TDC& src, const TRect& srcRect, uint32 rop = SRCCOPY);
  TColor GetPixel(int x, int y) const;
  TColor SetPixel(int x, int y, TColor color);

  // The layer's handle of this DC (for EnumFontFamilies and the like).
  HDC GetHDC() const;
  operator HDC() const { return GetHDC(); }

  // Internal: the layer's drawing state. The .cpp files of the layer make
  // a DC on their own paint device through functions declared there.
  TDCImpl* GetImpl() const { return Impl; }

 protected:
  explicit TDC(TDCImpl* impl);
  // For derived DCs that create their state after the base (e.g. a printer DC).
  TDC();
  void SetImpl(TDCImpl* impl);
  TDCImpl* Impl;
};

// Drawing on a window's backing image at any time.
class TClientDC : public TDC {
 public:
  explicit TClientDC(HWND hwnd);
  ~TClientDC() override;

 protected:
  HWND Wnd;
};

// Same as TClientDC in this layer (a window has no non-client drawing).
class TWindowDC : public TClientDC {
 public:
  explicit TWindowDC(HWND hwnd) : TClientDC(hwnd) {}
};

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
};

// Begins painting a window: hides the caret, takes the update region
// (clipping to it), erases it with the class brush when erasing is due
// (WM_ERASEBKGND), and validates it. The destructor ends the paint and shows
// the caret.
class TPaintDC : public TDC {
 public:
  explicit TPaintDC(HWND hwnd);
  ~TPaintDC() override;
  PAINTSTRUCT Ps;

 protected:
  HWND Wnd;
};

// The screen: metrics (96 pixels per inch), fonts and text extents.
class TScreenDC : public TDC {
 public:
  TScreenDC();
};

// An information context (measurements only); same as the screen here.
class TIC : public TDC {
 public:
  TIC();
};

// A memory DC compatible with another DC; select a TBitmap to draw into or
// blit from it.
class TMemoryDC : public TDC {
 public:
  TMemoryDC();
  explicit TMemoryDC(const TDC& compatible);
};
