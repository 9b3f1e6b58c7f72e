// Device contexts and drawing objects: TColor, TFont, TBrush, TPen, TBitmap
// and TDC with its window forms (TPaintDC, TClientDC, TWindowDC), the screen
// (TScreenDC) and memory (TMemoryDC).
//
// A window DC draws into the window's persistent backing image; the widget
// shows that image. Text is 8-bit: an ANSI font maps bytes through code page
// 1252, an OEM font (charset OEM_CHARSET, or the face "Terminal") through 850.
#pragma once

#include "wingdi.h"
#include "windows.h"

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
