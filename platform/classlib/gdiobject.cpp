// The class library's GDI object classes: TColor, TFont, TBrush, TPen,
// TBitmap over GDI handles.
#include "dcimpl.h"

using namespace pwgdi;

// ---------------------------------------------------------------- TColor
const TColor TColor::Black(0, 0, 0);
// Plain colours are built from red, green and blue, each 0 to 255.
const TColor TColor::LtGray(192, 192, 192);
const TColor TColor::Gray(128, 128, 128);
const TColor TColor::White(255, 255, 255);
const TColor TColor::LtRed(255, 0, 0);
const TColor TColor::LtGreen(0, 255, 0);
const TColor TColor::LtYellow(255, 255, 0);
const TColor TColor::LtBlue(0, 0, 255);
const TColor TColor::LtMagenta(255, 0, 255);
const TColor TColor::LtCyan(0, 255, 255);
// The top bit marks the rest of the value as a COLOR_ index instead of an RGB colour. An RGB value
// made of three bytes leaves the top byte zero, so the two kinds cannot be confused.
const TColor TColor::SysWindow((COLORREF)(0x80000000u | COLOR_WINDOW));
const TColor TColor::SysWindowText((COLORREF)(0x80000000u | COLOR_WINDOWTEXT));
const TColor TColor::SysWindowFrame((COLORREF)(0x80000000u | COLOR_WINDOWFRAME));
const TColor TColor::SysBtnFace((COLORREF)(0x80000000u | COLOR_BTNFACE));
const TColor TColor::SysBtnShadow((COLORREF)(0x80000000u | COLOR_BTNSHADOW));
const TColor TColor::SysBtnHighlight((COLORREF)(0x80000000u | COLOR_BTNHIGHLIGHT));
const TColor TColor::SysBtnText((COLORREF)(0x80000000u | COLOR_BTNTEXT));
const TColor TColor::SysGrayText((COLORREF)(0x80000000u | COLOR_GRAYTEXT));
const TColor TColor::SysHighlight((COLORREF)(0x80000000u | COLOR_HIGHLIGHT));
const TColor TColor::SysHighlightText((COLORREF)(0x80000000u | COLOR_HIGHLIGHTTEXT));
const TColor TColor::SysMenu((COLORREF)(0x80000000u | COLOR_MENU));
const TColor TColor::SysMenuText((COLORREF)(0x80000000u | COLOR_MENUTEXT));
const TColor TColor::SysAppWorkspace((COLORREF)(0x80000000u | COLOR_APPWORKSPACE));
// The 3d names carry the same indexes as the SysBtn colours above, so each pair has equal values.
const TColor TColor::Sys3dFace((COLORREF)(0x80000000u | COLOR_BTNFACE));
const TColor TColor::Sys3dShadow((COLORREF)(0x80000000u | COLOR_BTNSHADOW));
const TColor TColor::Sys3dHilight((COLORREF)(0x80000000u | COLOR_BTNHIGHLIGHT));

// ---------------------------------------------------------------- GDI object classes
TGdiObject::~TGdiObject() {
  // A borrowed handle has ShouldDelete false and outlives this object; an owned one goes with it.
  if (Handle && ShouldDelete) DeleteObject(Handle);
}

// Here the face name comes first and pitchAndFamily stands before the style flags. CreateFont
// wants both at the end, so the arguments are reordered and must not be passed straight through.
TFont::TFont(const char* facename, int height, int width, int escapement, int orientation, int weight,
             uint8 pitchAndFamily, uint8 italic, uint8 underline, uint8 strikeout, uint8 charSet,
             uint8 outputPrecision, uint8 clipPrecision, uint8 quality) {
  Handle = CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeout, charSet,
                      outputPrecision, clipPrecision, quality, pitchAndFamily, facename);
}

// This form follows CreateFont's own order, with pitchAndFamily and the face name last.
TFont::TFont(int height, int width, int escapement, int orientation, int weight, uint8 italic, uint8 underline,
             uint8 strikeout, uint8 charSet, uint8 outputPrecision, uint8 clipPrecision, uint8 quality,
             uint8 pitchAndFamily, const char* facename) {
  Handle = CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeout, charSet,
                      outputPrecision, clipPrecision, quality, pitchAndFamily, facename);
}

TFont::TFont(const LOGFONT* lf) { Handle = CreateFontIndirect(lf); }
TFont::TFont(const LOGFONT& lf) { Handle = CreateFontIndirect(&lf); }
// With autoDelete false the caller keeps the handle and must keep it alive as long as this object
// uses it.
TFont::TFont(HFONT handle, bool autoDelete) : TGdiObject(handle, autoDelete) {}

// The :: is needed: without it the name would find this member and not the GDI function. A count
// of zero bytes means failure.
bool TFont::GetObject(LOGFONT& lf) const { return ::GetObject(Handle, sizeof lf, &lf) != 0; }

// The pointer leads into the font's own data, so it must not be kept after the font is deleted. A
// handle without font data gives an empty string, never null.
const char* TFont::GetResolvedFaceName() const {
  PwGdi* g = Gdi(Handle);
  return (g && g->Font) ? g->Font->Resolved.c_str() : "";
}

// Gives 0 when the handle has no font data, so callers that divide by it must check.
int TFont::GetHeight() const {
  PwGdi* g = Gdi(Handle);
  return (g && g->Font) ? g->Font->Height : 0;
}

int TFont::GetAveWidth() const {
  PwGdi* g = Gdi(Handle);
  return (g && g->Font) ? g->Font->AveWidth : 0;
}

bool TFont::IsFixedPitch() const {
  PwGdi* g = Gdi(Handle);
  return g && g->Font && g->Font->Fixed;
}

TBrush::TBrush(TColor color) { Handle = CreateSolidBrush(color); }
TBrush::TBrush(HBRUSH handle, bool autoDelete) : TGdiObject(handle, autoDelete) {}
// The valid flag tells a real colour from a brush that has none; the latter gives a default
// TColor.
TColor TBrush::GetColor() const {
  bool valid = false;
  QColor c = PwBrushColor(Handle, &valid);
  return valid ? TColor(c.red(), c.green(), c.blue()) : TColor();
}

// CreatePen takes the style first, while this constructor takes the colour first.
TPen::TPen(TColor color, int width, int style) { Handle = CreatePen(style, width, color); }
TPen::TPen(HPEN handle, bool autoDelete) : TGdiObject(handle, autoDelete) {}

// Sizes below 1 are raised to 1, so that the image is never null: 0 by 20 becomes 1 by 20. The
// fill is needed because a new QImage holds undefined pixels.
TBitmap::TBitmap(int width, int height) {
  QImage img(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  img.fill(Qt::white);
  Handle = PwCreateBitmapFromImage(img);
}
TBitmap::TBitmap(HINSTANCE instance, TResId id) { Handle = LoadBitmap(instance, id); }
TBitmap::TBitmap(HBITMAP handle, bool autoDelete) : TGdiObject(handle, autoDelete) {}
// The size is read from the image behind the handle; a handle without one counts as 0 wide.
int TBitmap::Width() const {
  QImage* i = PwBitmapImage(Handle);
  return i ? i->width() : 0;
}
int TBitmap::Height() const {
  QImage* i = PwBitmapImage(Handle);
  return i ? i->height() : 0;
}
