// Gadgets: borders, text, bitmaps and buttons, painted through TDC in their
// own coordinates.
#include "gadget.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "applicat.h"
#include "dib.h"
#include "gadgetwi.h"

// Defined in gdi.cpp.
QImage* PwBitmapImage(HBITMAP bitmap);
HBITMAP PwCreateBitmapFromImage(const QImage& image);

namespace {

TColor Sys(int index) { return TColor(GetSysColor(index)); }

// One ring of a border: top and left in one colour, bottom and right in
// another (the two far corners belong to the bottom and right).
void Ring(TDC& dc, const TRect& r, TColor topLeft, TColor bottomRight) {
  // A gadget narrower or lower than its two border rings gives Shrunk() an empty or inverted
  // rectangle, and nothing is drawn for it.
  if (r.Width() <= 0 || r.Height() <= 0) return;
  // The top edge stops one pixel before the right side and the left edge one before the bottom. In
  // a ring 10 wide and 6 high the top edge covers x 0 to 8, and column 9 belongs wholly to the
  // right edge.
  dc.FillSolidRect(TRect(r.left, r.top, r.right - 1, r.top + 1), topLeft);
  dc.FillSolidRect(TRect(r.left, r.top, r.left + 1, r.bottom - 1), topLeft);
  dc.FillSolidRect(TRect(r.left, r.bottom - 1, r.right, r.bottom), bottomRight);
  dc.FillSolidRect(TRect(r.right - 1, r.top, r.right, r.bottom), bottomRight);
}

TRect Shrunk(const TRect& r, int by) { return TRect(r.left + by, r.top + by, r.right - by, r.bottom - by); }

// COLORREF holds red in its low byte and QRgb holds blue there, so the channels are taken apart
// and put together again. The result has full alpha, which the comparisons in TGlyphColours rely
// on.
QRgb Rgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// The checked pattern of a button that is down: face and highlight
// alternating pixel by pixel.
void Dither(TDC& dc, const TRect& r) {
  const TColor face = Sys(COLOR_BTNFACE), hilite = Sys(COLOR_BTNHIGHLIGHT);
  // An image of zero width or height would be a null QImage, so each side is at least 1. The blit
  // below still uses the real size of r.
  QImage img(std::max(1, r.Width()), std::max(1, r.Height()), QImage::Format_RGB32);
  // The parity is taken from gadget coordinates, not from the corner of r, so areas painted
  // separately continue one pattern. With r at (2, 2) the first pixel sums to 4 and gets the face;
  // its right neighbour sums to 5 and gets the highlight.
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, Rgb(((r.left + x + r.top + y) & 1) ? hilite : face));
  TBitmap pattern(PwCreateBitmapFromImage(img), true);
  TMemoryDC mem(dc);
  mem.SelectObject(pattern);
  dc.BitBlt(r.left, r.top, r.Width(), r.Height(), mem, 0, 0, SRCCOPY);
  // The bitmap is taken out of the memory DC before it is destroyed; GDI does not delete a bitmap
  // that is still selected.
  mem.RestoreBitmap();
}

// Draws at (x, y) the pixels of src that keep() selects, each in colour, or
// in its own colour when colour is none; the other pixels leave what is
// there (the mask ANDed, then the selected pixels ORed).
void DrawMasked(TDC& dc, int x, int y, const QImage& src, const std::function<bool(QRgb)>& keep,
                const TColor* colour) {
  // A selected pixel is black in the mask and coloured in paint; any other is white in the mask
  // and black in paint. Over a destination channel of 192, a selected pixel of 128 gives (192 & 0)
  // | 128 = 128, and an unselected one gives (192 & 255) | 0 = 192.
  QImage mask(src.size(), QImage::Format_RGB32), paint(src.size(), QImage::Format_RGB32);
  const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
  for (int py = 0; py < src.height(); ++py)
    for (int px = 0; px < src.width(); ++px) {
      // Alpha is forced to 255 because keep() compares whole QRgb values with ones made by qRgb(),
      // which are opaque.
      const QRgb p = src.pixel(px, py) | 0xFF000000u;
      const bool k = keep(p);
      mask.setPixel(px, py, k ? black : white);
      paint.setPixel(px, py, k ? (colour ? Rgb(*colour) : p) : black);
    }
  TBitmap m(PwCreateBitmapFromImage(mask), true), c(PwCreateBitmapFromImage(paint), true);
  TMemoryDC mem(dc);
  mem.SelectObject(m);
  // The AND has to come first: it clears the selected pixels so that the OR puts down their colour
  // unmixed.
  dc.BitBlt(x, y, src.width(), src.height(), mem, 0, 0, SRCAND);
  mem.SelectObject(c);
  dc.BitBlt(x, y, src.width(), src.height(), mem, 0, 0, SRCPAINT);
  mem.RestoreBitmap();
}

// The face of a glyph: the standard light grey or the desktop's face; its
// light pixels: the face, white or the desktop's highlight.
struct TGlyphColours {
  // Both colours are read when the object is made, so PaintFace makes a new one for each paint
  // that needs it and follows a change of the desktop's colours.
  QRgb Face = Rgb(GetSysColor(COLOR_BTNFACE));
  QRgb Hilite = Rgb(GetSysColor(COLOR_BTNHIGHLIGHT));
  bool IsFace(QRgb p) const { return p == qRgb(192, 192, 192) || p == Face; }
  bool IsLight(QRgb p) const { return IsFace(p) || p == qRgb(255, 255, 255) || p == Hilite; }
};

// The resources come from the gadget window's module, else from the application's. The result is
// null when neither exists.
HINSTANCE InstanceOf(TGadgetWindow* w) {
  TModule* m = w ? w->GetModule() : nullptr;
  if (!m) m = GetApplicationObject();
  return m ? m->GetInstance() : nullptr;
}

// The copy comes from strdup, so it has to be released with free(), not delete. A null string
// stays null.
char* Dup(const char* s) { return s ? strdup(s) : nullptr; }

}  // namespace

// ---------------------------------------------------------------- TGadget
TGadget::TGadget(int id, TBorderStyle borderStyle)
    : WideAsPossible(false), Bounds(0, 0, 0, 0), BorderStyle(None), Borders{0, 0, 0, 0}, Margins{0, 0, 0, 0},
      Enabled(true), Id(id), Window(nullptr), Next(nullptr) {
  // Window is still null here, so the border widths are set without asking any window for a new
  // layout.
  SetBorderStyle(borderStyle);
}

TGadget::~TGadget() {
  // A gadget deleted on its own leaves its window first, so that the list, AtMouse and Capture
  // keep no pointer to it. The derived parts are already destroyed by then, so the Removed() that
  // runs is TGadget's own.
  if (Window) Window->Remove(*this);
}

int TGadget::BorderWidth(TBorderStyle style) const {
  switch (style) {
    case None: return 0;
    case Plain: case Raised: case Recessed: return 1;
    default: return 2;
  }
}

// Widths given earlier through SetBorders() are replaced by those of the style.
void TGadget::SetBorderStyle(TBorderStyle style) {
  BorderStyle = style;
  const int w = BorderWidth(style);
  SetBorders(TBorders{w, w, w, w});
}

void TGadget::SetBorders(const TBorders& borders) {
  Borders = borders;
  if (Window) Window->GadgetChangedSize(*this);
}

void TGadget::SetMargins(const TMargins& margins) {
  Margins = margins;
  if (Window) Window->GadgetChangedSize(*this);
}

void TGadget::SetBounds(const TRect& rect) {
  if (rect == Bounds) return;
  // Invalidate() works from Bounds, so the call before the assignment marks the old place and the
  // one after it the new place. Dropping the first would leave the old picture standing after a
  // move.
  Invalidate(true);
  Bounds = rect;
  Invalidate(true);
}

// This is only the frame around the content; derived classes call it first and add their content.
// A button with borders of 2 and margins of 2 starts from 8 by 8, and a 16 by 16 glyph makes it 24
// by 24.
void TGadget::GetDesiredSize(TSize& size) {
  size.cx = Borders.Left + Borders.Right + Margins.Left + Margins.Right;
  size.cy = Borders.Top + Borders.Bottom + Margins.Top + Margins.Bottom;
}

// The right and bottom are exclusive. The rectangle turns out empty or inverted when the bounds
// are smaller than borders and margins together.
void TGadget::GetInnerRect(TRect& rect) {
  rect = TRect(Borders.Left + Margins.Left, Borders.Top + Margins.Top, Width() - Borders.Right - Margins.Right,
               Height() - Borders.Bottom - Margins.Bottom);
}

void TGadget::SetEnabled(bool enabled) {
  if (Enabled == enabled) return;
  Enabled = enabled;
  Invalidate(false);
}

void TGadget::CommandEnable() {}
void TGadget::SysColorChange() {}

void TGadget::Paint(TDC& dc) { PaintBorder(dc); }

void TGadget::PaintBorder(TDC& dc) {
  const TRect all(0, 0, Width(), Height());
  const TColor face = Sys(COLOR_BTNFACE), shadow = Sys(COLOR_BTNSHADOW), hilite = Sys(COLOR_BTNHIGHLIGHT),
               frame = Sys(COLOR_WINDOWFRAME);
  switch (BorderStyle) {
    case None: break;
    case Plain: Ring(dc, all, frame, frame); break;
    case Raised: Ring(dc, all, hilite, shadow); break;
    case Recessed: Ring(dc, all, shadow, hilite); break;
    case Embossed:
      Ring(dc, all, hilite, shadow);
      Ring(dc, Shrunk(all, 1), shadow, hilite);
      break;
    case Grooved:
      Ring(dc, all, shadow, hilite);
      Ring(dc, Shrunk(all, 1), hilite, shadow);
      break;
    case ButtonUp:
      Ring(dc, all, face, frame);
      Ring(dc, Shrunk(all, 1), hilite, shadow);
      break;
    case ButtonDn:
      Ring(dc, all, frame, hilite);
      Ring(dc, Shrunk(all, 1), shadow, face);
      break;
  }
}

void TGadget::Invalidate(bool erase) { InvalidateRect(TRect(0, 0, Width(), Height()), erase); }

void TGadget::InvalidateRect(const TRect& rect, bool erase) {
  // Before the window exists, or before the first tiling has given the gadget a size, there is
  // nothing to invalidate.
  if (!Window || !Window->HWindow || rect.Width() <= 0 || rect.Height() <= 0) return;
  // Gadget coordinates become client coordinates by adding the top left corner of the bounds: (0,
  // 0, 20, 20) in a gadget at (30, 2) becomes (30, 2, 50, 22).
  Window->InvalidateRect(TRect(rect.left + Bounds.left, rect.top + Bounds.top, rect.right + Bounds.left,
                               rect.bottom + Bounds.top),
                         erase);
}

void TGadget::Update() {
  if (Window && Window->HWindow) Window->UpdateWindow();
}

void TGadget::MouseEnter(uint, const TPoint&) {}
void TGadget::MouseMove(uint, const TPoint&) {}
void TGadget::MouseLeave(uint, const TPoint&) {}
void TGadget::LButtonDown(uint, const TPoint&) {}
void TGadget::LButtonUp(uint, const TPoint&) {}
// The second press of a quick pair arrives as a double click. Treating it as a press lets a button
// clicked twice quickly act twice.
void TGadget::LButtonDblClk(uint modKeys, const TPoint& point) { LButtonDown(modKeys, point); }
bool TGadget::PtIn(const TPoint& p) { return p.x >= 0 && p.y >= 0 && p.x < Width() && p.y < Height(); }
void TGadget::Inserted() {}
void TGadget::Removed() {}

// ---------------------------------------------------------------- TSeparatorGadget
TSeparatorGadget::TSeparatorGadget(int size) : TGadget(0, None), Size(size) { Enabled = false; }

void TSeparatorGadget::GetDesiredSize(TSize& size) {
  TGadget::GetDesiredSize(size);
  // The size is added both ways because the gadget does not know its window's direction. In a
  // horizontal window the extra height counts only towards the height of the bar.
  size.cx += Size;
  size.cy += Size;
}

// ---------------------------------------------------------------- TTextGadget
TTextGadget::TTextGadget(int id, TBorderStyle borderStyle, TAlign align, uint numChars, const char* text,
                         TFont* font)
    : TGadget(id, borderStyle), Text(Dup(text)), Align(align), NumChars(numChars), Font(font) {
  Margins = TMargins{2, 2, 1, 1};
}

TTextGadget::~TTextGadget() {
  free(Text);
  delete Font;
}

// The pointer stays owned by the gadget or its window; callers only read from it.
const TFont* TTextGadget::GetFont() const { return Font ? Font : Window ? &Window->GetFont() : nullptr; }

void TTextGadget::SetText(const char* text) {
  if (!text) text = "";
  if (std::strcmp(GetText(), text) == 0) return;
  // The copy is made before the old text is freed, so text may point into the gadget's own string,
  // as in SetText(GetText() + 3).
  char* copy = Dup(text);
  free(Text);
  Text = copy;
  // The desired size depends on NumChars and not on the text, so a new text needs a repaint but no
  // new layout.
  Invalidate(false);
}

void TTextGadget::GetDesiredSize(TSize& size) {
  TGadget::GetDesiredSize(size);
  // Outside a window: measured in the gadget windows' default font.
  const TFont* font = GetFont();
  const TGadgetWindowFont fallback;
  const TFont& f = font ? *font : fallback;
  // With 10 characters, an average width of 6, borders of 1 and side margins of 2, the gadget asks
  // for 60 + 2 + 4 = 66 pixels. Longer text is cut off, not given more room.
  size.cx += (int)NumChars * f.GetAveWidth();
  size.cy += f.GetHeight();
}

void TTextGadget::Paint(TDC& dc) {
  PaintBorder(dc);
  TRect inner;
  GetInnerRect(inner);
  // The face between the border and the text, too.
  const TRect face(Borders.Left, Borders.Top, Width() - Borders.Right, Height() - Borders.Bottom);
  // SetText() and SetEnabled() invalidate without erasing, so this fill is what removes the old
  // text.
  dc.FillSolidRect(face, Sys(COLOR_BTNFACE));
  // Without a font of its own the gadget relies on PaintGadgets() having selected the window's
  // font in dc.
  if (Font) dc.SelectObject(*Font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(Sys(Enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  const uint align = Align == Left ? DT_LEFT : Align == Center ? DT_CENTER : DT_RIGHT;
  // DT_NOPREFIX shows an ampersand as it is instead of underlining the next character.
  dc.DrawText(GetText(), -1, inner, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (Font) dc.RestoreFont();
}

// ---------------------------------------------------------------- TBitmapGadget
TBitmapGadget::TBitmapGadget(TResId imageResId, int id, TBorderStyle borderStyle, int numImages, int startImage,
                             bool)
    : TGadget(id, borderStyle), ResId(imageResId), NumImages(std::max(1, numImages)),
      CurrentImage(startImage) {}

TBitmapGadget::~TBitmapGadget() {}

// Window has to be set before this runs, since the resource is looked up through it. A bitmap once
// loaded is kept when the gadget moves to another window; after a failed load the next insertion
// tries again.
void TBitmapGadget::Inserted() {
  if (!Bitmap) {
    auto dib = std::make_unique<TDib>(InstanceOf(Window), ResId);
    if (dib->IsGdiObject()) {
      dib->MapUIColors(TDib::MapFace | TDib::MapText | TDib::MapShadow | TDib::MapHighlight);
      Bitmap = std::move(dib);
    }
  }
}

int TBitmapGadget::SelectImage(int imageNum, bool immediate) {
  const int old = CurrentImage;
  // A number outside 0 to NumImages - 1 changes nothing, and the caller still gets the current
  // image back.
  if (imageNum != CurrentImage && imageNum >= 0 && imageNum < NumImages) {
    CurrentImage = imageNum;
    Invalidate(false);
    if (immediate) Update();
  }
  return old;
}

void TBitmapGadget::GetDesiredSize(TSize& size) {
  TGadget::GetDesiredSize(size);
  if (Bitmap) {
    // The images share the width equally: a 64 pixel bitmap with 4 images gives 16 each.
    size.cx += Bitmap->Width() / NumImages;
    size.cy += Bitmap->Height();
  }
}

void TBitmapGadget::Paint(TDC& dc) {
  PaintBorder(dc);
  TRect inner;
  GetInnerRect(inner);
  dc.FillSolidRect(inner, Sys(COLOR_BTNFACE));
  if (!Bitmap) return;
  const int w = Bitmap->Width() / NumImages, h = Bitmap->Height();
  TMemoryDC mem(dc);
  mem.SelectObject(*Bitmap);
  // The image is centred in the inner rectangle. With w = 16 and an inner width of 20 it starts 2
  // pixels in, and image 2 is copied from x = 32 of the bitmap.
  dc.BitBlt(inner.left + (inner.Width() - w) / 2, inner.top + (inner.Height() - h) / 2, w, h, mem,
            CurrentImage * w, 0, SRCCOPY);
  mem.RestoreBitmap();
}

// ---------------------------------------------------------------- TButtonGadget
TButtonGadget::TButtonGadget(TResId glyphResIdOrIndex, int id, TType type, bool enabled, TState state,
                             bool sharedGlyph)
    : TGadget(id, ButtonUp), ResId(glyphResIdOrIndex), Type(type), State(state), Pressed(false),
      Tracking(false), SharedGlyph(sharedGlyph), GlyphLoaded(false) {
  Enabled = enabled;
  Margins = TMargins{2, 2, 2, 2};
}

TButtonGadget::~TButtonGadget() {}

TBitmap* TButtonGadget::GetGlyph() {
  // The flag is set before the attempt, so a missing resource is not looked up again on every
  // paint. Without a window the flag stays false and a later call loads the glyph.
  if (!GlyphLoaded && Window) {
    // The layer keeps no shared strip of glyphs: a shared glyph is loaded
    // like an own one.
    GlyphLoaded = true;
    auto dib = std::make_unique<TDib>(InstanceOf(Window), ResId);
    if (dib->IsGdiObject()) {
      dib->MapUIColors(TDib::MapFace | TDib::MapText | TDib::MapShadow | TDib::MapHighlight);
      Glyph = std::move(dib);
    }
  }
  return Glyph.get();
}

void TButtonGadget::Inserted() { GetGlyph(); }

void TButtonGadget::SysColorChange() {
  // The glyph's colours follow the desktop's: load it again.
  Glyph.reset();
  GlyphLoaded = false;
  GetGlyph();
  Invalidate(false);
}

void TButtonGadget::GetDesiredSize(TSize& size) {
  TGadget::GetDesiredSize(size);
  TBitmap* g = GetGlyph();
  // A button without a glyph still reserves 16 by 16 pixels, so it stays visible and can be
  // clicked.
  size.cx += g ? g->Width() : 16;
  size.cy += g ? g->Height() : 16;
}

void TButtonGadget::SetButtonState(TState state) {
  if (state == State) return;
  State = state;
  Invalidate(false);
}

void TButtonGadget::SetEnabled(bool enabled) {
  // Idle enabling can disable a button while it is held down. The press is given up first, which
  // releases the capture, and the later button release then posts no command.
  if (!enabled && Tracking) CancelPressed(TPoint(-1, -1));
  TGadget::SetEnabled(enabled);
}

void TButtonGadget::CommandEnable() {
  if (!Window || !Window->HWindow) return;
  // The enabler lives on the stack and its address travels in the message, so the message has to
  // be handled directly and not posted.
  TButtonGadgetEnabler ce(Window->HWindow, this);
  Window->HandleMessage(WM_COMMAND_ENABLE, 0, (LPARAM)&ce);
}

void TButtonGadget::PaintFace(TDC& dc, TBitmap* glyph, TFaceLook look, bool shifted) {
  TRect inner;
  GetInnerRect(inner);
  // Everything inside the border, so that a glyph drawn shifted before
  // leaves nothing behind.
  const TRect face(Borders.Left, Borders.Top, Width() - Borders.Right, Height() - Borders.Bottom);
  if (look == FaceDown || look == FaceIndeterminate) Dither(dc, face);
  else dc.FillSolidRect(face, Sys(COLOR_BTNFACE));
  QImage* img = glyph ? PwBitmapImage(glyph->GetHandle()) : nullptr;
  if (!img) return;
  // FaceDown shifts by itself, so a button that is both down and shifted still moves by one pixel,
  // not two.
  const int shift = (shifted || look == FaceDown) ? 1 : 0;
  const int x = inner.left + (inner.Width() - img->width()) / 2 + shift;
  const int y = inner.top + (inner.Height() - img->height()) / 2 + shift;
  switch (look) {
    case FaceNormal: {
      TMemoryDC mem(dc);
      mem.SelectObject(*glyph);
      dc.BitBlt(x, y, img->width(), img->height(), mem, 0, 0, SRCCOPY);
      mem.RestoreBitmap();
      break;
    }
    case FaceDown: {
      const TGlyphColours colours;
      // The glyph's face pixels are left out so that the dither shows through around the drawing.
      DrawMasked(dc, x, y, *img, [&colours](QRgb p) { return !colours.IsFace(p); }, nullptr);
      break;
    }
    case FaceDisabled:
    case FaceIndeterminate: {
      // The dark pixels' shape: in highlight one pixel down and right, then
      // in shadow over it.
      const TColor hilite = Sys(COLOR_BTNHIGHLIGHT), shadow = Sys(COLOR_BTNSHADOW);
      const TGlyphColours colours;
      auto dark = [&colours](QRgb p) { return !colours.IsLight(p); };
      // The highlight goes first because the shadow copy has to win where the two overlap; the
      // highlight remains only as a rim at the lower right.
      DrawMasked(dc, x + 1, y + 1, *img, dark, &hilite);
      DrawMasked(dc, x, y, *img, dark, &shadow);
      break;
    }
  }
}

void TButtonGadget::Paint(TDC& dc) {
  // The member is set directly because SetBorderStyle() would start a new layout, which
  // invalidates the window from inside its own painting. Both styles are 2 pixels wide, so Borders
  // stays right.
  BorderStyle = (Pressed || State == Down) ? ButtonDn : ButtonUp;
  PaintBorder(dc);
  TBitmap* glyph = GetGlyph();
  // The order decides: disabled wins over every state, and indeterminate over pressed. A button
  // that is down and being pressed again gets the plain face, shifted, instead of the dithered
  // one.
  if (!Enabled) PaintFace(dc, glyph, FaceDisabled, false);
  else if (State == Indeterminate) PaintFace(dc, glyph, FaceIndeterminate, Pressed);
  else if (State == Down && !Pressed) PaintFace(dc, glyph, FaceDown, false);
  else PaintFace(dc, glyph, FaceNormal, Pressed);
}

void TButtonGadget::MouseEnter(uint modKeys, const TPoint& point) {
  TGadget::MouseEnter(modKeys, point);
  if (Window && Window->GetHintMode() == TGadgetWindow::EnterHints) Window->SetHintCommand(Id);
}

void TButtonGadget::MouseLeave(uint modKeys, const TPoint& point) {
  TGadget::MouseLeave(modKeys, point);
  if (Window && Window->GetHintMode() == TGadgetWindow::EnterHints) Window->SetHintCommand(-1);
}

void TButtonGadget::LButtonDown(uint modKeys, const TPoint& point) {
  TGadget::LButtonDown(modKeys, point);
  if (Enabled && !Tracking) BeginPressed(point);
}

void TButtonGadget::MouseMove(uint modKeys, const TPoint& point) {
  TGadget::MouseMove(modKeys, point);
  if (!Tracking) return;
  // While the press is tracked, moves arrive from outside the button too. Sliding off lets the
  // button up and sliding back presses it again, without ending the press.
  const bool in = PtIn(point);
  if (in != Pressed) {
    Pressed = in;
    Invalidate(false);
    Update();
  }
}

void TButtonGadget::LButtonUp(uint modKeys, const TPoint& point) {
  TGadget::LButtonUp(modKeys, point);
  if (!Tracking) return;
  // The outcome is worked out before CancelPressed(), which clears Pressed. Activate() comes last,
  // when the capture has been given back.
  const bool click = Pressed && PtIn(point);
  CancelPressed(point);
  if (click) Activate(point);
}

void TButtonGadget::BeginPressed(const TPoint&) {
  Tracking = true;
  Pressed = true;
  if (Window) {
    Window->GadgetSetCapture(*this);
    if (Window->GetHintMode() == TGadgetWindow::PressHints) Window->SetHintCommand(Id);
  }
  Invalidate(false);
  Update();
}

void TButtonGadget::CancelPressed(const TPoint&) {
  Tracking = false;
  Pressed = false;
  if (Window) {
    Window->GadgetReleaseCapture(*this);
    if (Window->GetHintMode() == TGadgetWindow::PressHints) Window->SetHintCommand(-1);
  }
  Invalidate(false);
  Update();
}

void TButtonGadget::Activate(const TPoint&) {
  // Indeterminate goes to Down, as Up does. The state changes before the command is posted, so its
  // handler finds the new state.
  if (Type == NonExclusive) SetButtonState(State == Down ? Up : Down);
  // Through the queue, so that the application's message filter sees it.
  if (Window && Window->HWindow) Window->PostMessage(WM_COMMAND, MAKEWPARAM(Id, 0), 0);
}

// ---------------------------------------------------------------- enablers
void TButtonGadgetEnabler::Enable(bool enable) {
  TCommandEnabler::Enable(enable);
  Gadget->SetEnabled(enable);
}

void TButtonGadgetEnabler::SetCheck(int state) {
  // A state other than Checked or Indeterminate lets the button up.
  Gadget->SetButtonState(state == Checked         ? TButtonGadget::Down
                         : state == Indeterminate ? TButtonGadget::Indeterminate
                                                  : TButtonGadget::Up);
}
