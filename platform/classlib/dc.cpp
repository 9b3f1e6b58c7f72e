// The class library's GDI object classes (TColor, TFont, TBrush, TPen,
// TBitmap over GDI handles) and the device contexts: the drawing state
// behind a TDC, objects, colours, origins and clipping, pixels, and the kinds
// of DC (client, paint, screen, memory).

#include "internal/dc_p.h"


using namespace pwgdi;

// ---------------------------------------------------------------- TColor
const TColor TColor::Black(0, 0, 0);
const TColor TColor::LtGray(192, 192, 192);
const TColor TColor::Gray(128, 128, 128);
const TColor TColor::White(255, 255, 255);
const TColor TColor::LtRed(255, 0, 0);
const TColor TColor::LtGreen(0, 255, 0);
const TColor TColor::LtYellow(255, 255, 0);
const TColor TColor::LtBlue(0, 0, 255);
const TColor TColor::LtMagenta(255, 0, 255);
const TColor TColor::LtCyan(0, 255, 255);
// The system colours hold no RGB value: the top bit marks the rest as a COLOR_ index. Code that
// reads the three colour bytes directly would get the index instead of a colour.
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
// The Sys3d names carry the same indices as the SysBtn ones, so each pair stands for one colour.
const TColor TColor::Sys3dFace((COLORREF)(0x80000000u | COLOR_BTNFACE));
const TColor TColor::Sys3dShadow((COLORREF)(0x80000000u | COLOR_BTNSHADOW));
const TColor TColor::Sys3dHilight((COLORREF)(0x80000000u | COLOR_BTNHIGHLIGHT));

// ---------------------------------------------------------------- GDI object classes
TGdiObject::~TGdiObject() {
  // A handle taken over with autoDelete false is left alone here and stays the caller's to delete.
  if (Handle && ShouldDelete) DeleteObject(Handle);
}

TFont::TFont(const char* facename, int height, int width, int escapement, int orientation, int weight,
             uint8 pitchAndFamily, uint8 italic, uint8 underline, uint8 strikeout, uint8 charSet,
             uint8 outputPrecision, uint8 clipPrecision, uint8 quality) {
  Handle = CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeout, charSet,
                      outputPrecision, clipPrecision, quality, pitchAndFamily, facename);
}

// Makes the same font as the constructor above, but takes height and width first and the face name
// last. As most arguments are plain numbers, a call that mixes up the two orders may still
// compile.
TFont::TFont(int height, int width, int escapement, int orientation, int weight, uint8 italic, uint8 underline,
             uint8 strikeout, uint8 charSet, uint8 outputPrecision, uint8 clipPrecision, uint8 quality,
             uint8 pitchAndFamily, const char* facename) {
  Handle = CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeout, charSet,
                      outputPrecision, clipPrecision, quality, pitchAndFamily, facename);
}

TFont::TFont(const LOGFONT* lf) { Handle = CreateFontIndirect(lf); }
TFont::TFont(const LOGFONT& lf) { Handle = CreateFontIndirect(&lf); }
TFont::TFont(HFONT handle, bool autoDelete) : TGdiObject(handle, autoDelete) {}

bool TFont::GetObject(LOGFONT& lf) const { return ::GetObject(Handle, sizeof lf, &lf) != 0; }

// The text belongs to the font's own record, so the pointer must not be kept beyond the life of
// the font. A handle without a font record gives an empty string, as the measures below give 0 or
// false.
const char* TFont::GetResolvedFaceName() const {
  PwGdi* g = Gdi(Handle);
  return (g && g->Font) ? g->Font->Resolved.c_str() : "";
}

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
// A brush without a valid colour gives a default TColor, which the caller cannot tell from a real
// colour of the same value.
TColor TBrush::GetColor() const {
  bool valid = false;
  QColor c = PwBrushColor(Handle, &valid);
  return valid ? TColor(c.red(), c.green(), c.blue()) : TColor();
}

TPen::TPen(TColor color, int width, int style) { Handle = CreatePen(style, width, color); }
TPen::TPen(HPEN handle, bool autoDelete) : TGdiObject(handle, autoDelete) {}

TBitmap::TBitmap(int width, int height) {
  // Each side is at least one pixel, since a QImage without area is a null image: a request for 0
  // by 20 gives 1 by 20.
  QImage img(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  img.fill(Qt::white);
  Handle = PwCreateBitmapFromImage(img);
}
TBitmap::TBitmap(HINSTANCE instance, TResId id) { Handle = LoadBitmap(instance, id); }
TBitmap::TBitmap(HBITMAP handle, bool autoDelete) : TGdiObject(handle, autoDelete) {}
int TBitmap::Width() const {
  QImage* i = PwBitmapImage(Handle);
  return i ? i->width() : 0;
}
int TBitmap::Height() const {
  QImage* i = PwBitmapImage(Handle);
  return i ? i->height() : 0;
}



using namespace pwgdi;

// ---------------------------------------------------------------- TDCImpl

namespace pwgdi {

// Turns a pen handle into a Qt pen. A null handle means that nothing is selected and stands for
// the stock black pen; PS_NULL, or a handle that is not a pen, draws no line at all.
QPen MakePen(HPEN h) {
  PwGdi* g = Gdi(h ? h : GetStockObject(BLACK_PEN));
  if (!g || g->Kind != kPen || g->PenStyle == PS_NULL) return QPen(Qt::NoPen);
  QPen p(g->Color);
  // Width 0 is Qt's cosmetic pen, which stays one pixel wide under any scaling; widths from 2 up
  // are passed on as they are.
  p.setWidth(g->PenWidth <= 1 ? 0 : g->PenWidth);
  p.setCapStyle(Qt::FlatCap);
  p.setJoinStyle(Qt::MiterJoin);
  switch (g->PenStyle) {
    case PS_DASH: p.setStyle(Qt::DashLine); break;
    case PS_DOT: p.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: p.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: p.setStyle(Qt::DashDotDotLine); break;
    // Any other style keeps the solid line that QPen starts with.
    default: break;
  }
  return p;
}

// A null handle stands for the stock white brush, as an unselected pen is black in MakePen. A
// brush without a valid colour fills nothing.
QBrush MakeBrush(HBRUSH h) {
  bool valid = false;
  QColor c = PwBrushColor(h ? h : GetStockObject(WHITE_BRUSH), &valid);
  return valid ? QBrush(c) : QBrush(Qt::NoBrush);
}

// Divides rounding down, where C++ rounds towards zero. For -7 and 2 the quotient is -3 with a
// remainder, and the signs differ, so the result is -4; 7 and 2 give 3. The divisor must not be 0.
int FloorDiv(int a, int b) {
  int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace pwgdi

// Internal: DC state on any paint device / an open painter / a window.
TDCImpl* PwMakeDCImpl(QPaintDevice* device, int logPixelsX, int logPixelsY) {
  // The TDC that receives this state deletes it; until then it belongs to the caller.
  auto* d = new TDCImpl();
  d->Kind = TDCImpl::kDevice;
  d->Device = device;
  d->DpiX = logPixelsX;
  d->DpiY = logPixelsY;
  return d;
}

TDCImpl* PwMakePainterDCImpl(QPainter* painter, int logPixelsX, int logPixelsY) {
  auto* d = new TDCImpl();
  d->Kind = TDCImpl::kPainter;
  d->Painter = painter;
  d->DpiX = logPixelsX;
  d->DpiY = logPixelsY;
  return d;
}

void PwSetDCCaps(TDCImpl* impl, int index, int value) {
  // A value set here wins over the computed one, since GetDeviceCaps looks in Caps first.
  if (impl) impl->Caps[index] = value;
}

// Moves an existing state to another painter; fonts, colours, origins and clipping stay as they
// were.
void PwSetDCPainter(TDCImpl* impl, QPainter* painter) {
  if (impl) {
    impl->Kind = TDCImpl::kPainter;
    impl->Painter = painter;
  }
}

// ---------------------------------------------------------------- TDC
TDC::TDC(TDCImpl* impl) : Impl(impl) {}
TDC::TDC() : Impl(nullptr) {}
TDC::~TDC() { delete Impl; }
// The TDC owns its state and deletes the old one before taking the new, so the state it already
// holds must not be passed in again.
void TDC::SetImpl(TDCImpl* impl) {
  delete Impl;
  Impl = impl;
}

// The handle is the address of the state itself, so it ends with the TDC or with the next SetImpl.
HDC TDC::GetHDC() const { return (HDC)Impl; }

// Only the handle is stored, not the object, and the previous selection is not returned.
// RestoreFont and its like go back to the default, not to the object selected before.
void TDC::SelectObject(const TFont& font) { if (Impl) Impl->St.Font = font.GetHandle(); }
void TDC::SelectObject(const TBrush& brush) { if (Impl) Impl->St.Brush = brush.GetHandle(); }
void TDC::SelectObject(const TPen& pen) { if (Impl) Impl->St.Pen = pen.GetHandle(); }
// The bitmap is kept outside St, so SaveDC and RestoreDC do not cover it.
void TDC::SelectObject(const TBitmap& bitmap) { if (Impl) Impl->Bitmap = bitmap.GetHandle(); }
void TDC::SelectStockObject(int index) {
  if (!Impl) return;
  HGDIOBJ h = GetStockObject(index);
  PwGdi* g = Gdi(h);
  if (!g) return;
  // The kind of the stock object decides which selection it replaces; other kinds are ignored.
  if (g->Kind == kFont) Impl->St.Font = h;
  else if (g->Kind == kBrush) Impl->St.Brush = h;
  else if (g->Kind == kPen) Impl->St.Pen = h;
}
void TDC::RestoreFont() { if (Impl) Impl->St.Font = nullptr; }
void TDC::RestoreBrush() { if (Impl) Impl->St.Brush = nullptr; }
void TDC::RestorePen() { if (Impl) Impl->St.Pen = nullptr; }
void TDC::RestoreBitmap() { if (Impl) Impl->Bitmap = nullptr; }
void TDC::RestoreObjects() {
  RestoreFont();
  RestoreBrush();
  RestorePen();
  RestoreBitmap();
}
// With nothing selected the answer is the stock system font, so null is returned here only without
// a state.
HFONT TDC::GetCurrentFont() const { return Impl ? (Impl->St.Font ? Impl->St.Font : GetStockObject(SYSTEM_FONT)) : nullptr; }

// Like the other setters of this group it returns the former value, so that the caller can put it
// back.
TColor TDC::SetTextColor(TColor c) {
  if (!Impl) return TColor();
  TColor old = Impl->St.Text;
  Impl->St.Text = c;
  return old;
}
TColor TDC::GetTextColor() const { return Impl ? Impl->St.Text : TColor(); }
TColor TDC::SetBkColor(TColor c) {
  if (!Impl) return TColor();
  TColor old = Impl->St.Bk;
  Impl->St.Bk = c;
  return old;
}
TColor TDC::GetBkColor() const { return Impl ? Impl->St.Bk : TColor(); }
int TDC::SetBkMode(int mode) {
  if (!Impl) return 0;
  int old = Impl->St.BkMode;
  Impl->St.BkMode = mode;
  return old;
}
int TDC::GetBkMode() const { return Impl ? Impl->St.BkMode : 0; }
uint TDC::SetTextAlign(uint flags) {
  if (!Impl) return 0;
  uint old = Impl->St.Align;
  Impl->St.Align = flags;
  return old;
}
uint TDC::GetTextAlign() const { return Impl ? Impl->St.Align : 0; }

int TDC::SaveDC() {
  if (!Impl) return 0;
  Impl->Saved.push_back(Impl->St);
  // The number returned is the depth of the stack, counted from 1, and can be given to RestoreDC;
  // 0 means failure.
  return (int)Impl->Saved.size();
}

bool TDC::RestoreDC(int index) {
  if (!Impl || Impl->Saved.empty()) return false;
  int n = (int)Impl->Saved.size();
  // A negative index counts back from the newest save: with three saved, -1 gives 3 and -3 gives
  // 1. Index 0 is refused by the range check below.
  int target = index < 0 ? n + index + 1 : index;
  if (target < 1 || target > n) return false;
  Impl->St = Impl->Saved[(size_t)target - 1];
  // The restored level and all saved after it are dropped: going back to 1 of 3 leaves the stack
  // empty.
  Impl->Saved.resize((size_t)target - 1);
  return true;
}

bool TDC::SetWindowOrg(const TPoint& o, TPoint* old) {
  if (!Impl) return false;
  if (old) *old = Impl->St.WinOrg;
  Impl->St.WinOrg = o;
  return true;
}
TPoint TDC::GetWindowOrg() const { return Impl ? Impl->St.WinOrg : TPoint(); }
bool TDC::SetViewportOrg(const TPoint& o, TPoint* old) {
  if (!Impl) return false;
  if (old) *old = Impl->St.VpOrg;
  Impl->St.VpOrg = o;
  return true;
}
TPoint TDC::GetViewportOrg() const { return Impl ? Impl->St.VpOrg : TPoint(); }
bool TDC::OffsetWindowOrg(const TPoint& delta, TPoint* old) {
  if (!Impl) return false;
  if (old) *old = Impl->St.WinOrg;
  // Adds to the origin, where SetWindowOrg replaces it.
  Impl->St.WinOrg += delta;
  return true;
}

namespace pwgdi {
const int NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3, RGN_ERROR = 0;
int RegionKind(const QRegion& r) { return r.isEmpty() ? NULLREGION : r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION; }
}  // namespace pwgdi

TRect TDC::GetClipBox() const {
  TRect r;
  GetClipBox(r);
  return r;
}

// Gives the bounds of the clip in logical coordinates, or those of the whole device when nothing
// clips. The result tells the kind of region, and an unclipped context counts as a simple one.
int TDC::GetClipBox(TRect& rect) const {
  if (!Impl) return RGN_ERROR;
  QRect b;
  auto clip = Impl->EffectiveClip();
  if (clip) b = clip->boundingRect();
  else if (QPaintDevice* dev = Impl->TargetDevice()) b = QRect(0, 0, dev->width(), dev->height());
  // Taking the offset away leads from device to logical coordinates, and QRect's right and bottom
  // are the last pixels inside, hence the + 1. A device of 100 by 50 with offset (10, 5) gives
  // -10, -5, 90, 45.
  QPoint o = Impl->Offset();
  if (b.isEmpty()) rect = TRect();
  else rect = TRect(b.left() - o.x(), b.top() - o.y(), b.right() + 1 - o.x(), b.bottom() + 1 - o.y());
  return clip ? RegionKind(*clip) : SIMPLEREGION;
}

int TDC::IntersectClipRect(const TRect& rect) {
  if (!Impl) return RGN_ERROR;
  QRegion r(Impl->ToDevice(rect));
  // Without a clip there is nothing to intersect with, so the rectangle becomes the clip. HasClip
  // is needed beside the region because an empty clip differs from no clip. The region is held in
  // device coordinates, so a later change of origin does not move it.
  if (Impl->St.HasClip) Impl->St.Clip &= r;
  else Impl->St.Clip = r;
  Impl->St.HasClip = true;
  return RegionKind(Impl->St.Clip);
}

int TDC::SelectClipRect(const TRect& rect) {
  if (!Impl) return RGN_ERROR;
  // Replaces the clip, where IntersectClipRect can only narrow it.
  Impl->St.Clip = QRegion(Impl->ToDevice(rect));
  Impl->St.HasClip = true;
  return RegionKind(Impl->St.Clip);
}

int TDC::ExcludeClipRect(const TRect& rect) {
  if (!Impl) return RGN_ERROR;
  // Something must be there to cut from, so an unclipped context starts with the whole device
  // area; without a device that area is empty.
  if (!Impl->St.HasClip) {
    QPaintDevice* dev = Impl->TargetDevice();
    Impl->St.Clip = QRegion(0, 0, dev ? dev->width() : 0, dev ? dev->height() : 0);
  }
  Impl->St.Clip -= QRegion(Impl->ToDevice(rect));
  Impl->St.HasClip = true;
  return RegionKind(Impl->St.Clip);
}

int TDC::GetDeviceCaps(int index) const {
  if (!Impl) return 0;
  auto it = Impl->Caps.find(index);
  if (it != Impl->Caps.end()) return it->second;
  // Window and image contexts report the size of the primary screen, not of their window or
  // bitmap; the others report the size of their target device.
  bool display = Impl->Kind == TDCImpl::kWindow || Impl->Kind == TDCImpl::kImage;
  QSize res;
  if (display) {
    QScreen* s = QGuiApplication::primaryScreen();
    res = s ? s->size() : QSize(1024, 768);
  } else if (QPaintDevice* dev = Impl->TargetDevice()) {
    res = QSize(dev->width(), dev->height());
  }
  switch (index) {
    case LOGPIXELSX: return Impl->DpiX;
    case LOGPIXELSY: return Impl->DpiY;
    case HORZRES: return res.width();
    case VERTRES: return res.height();
    // Millimetres are pixels times 25.4 divided by the dots per inch, kept in whole numbers: 1920
    // pixels at 96 give 487680 / 960 = 508. A resolution of 0 gives 0 instead of a division by
    // zero.
    case HORZSIZE: return Impl->DpiX ? res.width() * 254 / (Impl->DpiX * 10) : 0;
    case VERTSIZE: return Impl->DpiY ? res.height() * 254 / (Impl->DpiY * 10) : 0;
    case BITSPIXEL: return display ? 24 : 1;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case TECHNOLOGY: return display ? DT_RASDISPLAY : DT_RASPRINTER;
    case RASTERCAPS: return 0x7E99;
    // For a context that is not a display the physical page equals the drawing area, which agrees
    // with the offsets of 0 below.
    case PHYSICALWIDTH: return display ? 0 : res.width();
    case PHYSICALHEIGHT: return display ? 0 : res.height();
    case PHYSICALOFFSETX: case PHYSICALOFFSETY: return 0;
    default: return 0;
  }
}

// ---------------------------------------------------------------- DC kinds
namespace pwgdi {
TDCImpl* WindowImpl(HWND hwnd) {
  auto* d = new TDCImpl();
  d->Kind = TDCImpl::kWindow;
  d->Wnd = hwnd;
  return d;
}
TDCImpl* ScreenImpl() {
  auto* d = new TDCImpl();
  d->Kind = TDCImpl::kImage;
  d->Screen = true;
  // One white pixel serves as the image behind the context; the sizes from GetDeviceCaps come from
  // the screen all the same.
  d->Scratch = QImage(1, 1, QImage::Format_RGB32);
  d->Scratch.fill(Qt::white);
  return d;
}
}  // namespace pwgdi

// Unlike TPaintDC it does not call PwBeginPaint, so no update region limits the drawing.
TClientDC::TClientDC(HWND hwnd) : TDC(WindowImpl(hwnd)), Wnd(hwnd) {}
TClientDC::~TClientDC() {}

TPaintDC::TPaintDC(HWND hwnd) : TDC(WindowImpl(hwnd)), Wnd(hwnd) {
  // If PwBeginPaint fails, the paint rectangle stays empty and no base clip is set.
  std::memset(&Ps, 0, sizeof Ps);
  QRegion rgn;
  bool erase = false;
  if (PwBeginPaint(hwnd, &rgn, &erase)) {
    QRect b = rgn.boundingRect();
    // RECT ends one past the last pixel while QRect ends on it: columns 0 to 99 give a right edge
    // of 100.
    Ps.rcPaint = b.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    Ps.fErase = erase;
    // The update region is kept apart from St.Clip, so SelectClipRect and RestoreDC do not
    // overwrite it.
    Impl->BaseClip = rgn;
    Impl->HasBaseClip = true;
  }
  Ps.hdc = GetHDC();
}

// This runs before the base destructor deletes the state, so the context still exists while
// painting ends.
TPaintDC::~TPaintDC() { PwEndPaint(Wnd); }

TScreenDC::TScreenDC() : TDC(ScreenImpl()) {}
TIC::TIC() : TDC(ScreenImpl()) {}
TMemoryDC::TMemoryDC() : TDC(ScreenImpl()) { Impl->Screen = false; }
// The given context is not read: its font, colours and resolution are not carried over, and the
// result equals that of the default constructor.
TMemoryDC::TMemoryDC(const TDC&) : TDC(ScreenImpl()) { Impl->Screen = false; }
