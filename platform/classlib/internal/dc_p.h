// Internal to the device contexts: the drawing state behind a TDC and the
// painter scope of one drawing operation. Included only by the layer's own
// sources; it carries Qt types.
#pragma once

#include "internal/gdi_p.h"


QImage* PwBackingImage(HWND hwnd);
void PwImageChanged(HWND hwnd, const QRect& r);
bool PwBeginPaint(HWND hwnd, QRegion* region, bool* erase);
void PwEndPaint(HWND hwnd);

TDCImpl* PwMakeDCImpl(QPaintDevice* device, int logPixelsX, int logPixelsY);
TDCImpl* PwMakePainterDCImpl(QPainter* painter, int logPixelsX, int logPixelsY);
void PwSetDCCaps(TDCImpl* impl, int index, int value);
void PwSetDCPainter(TDCImpl* impl, QPainter* painter);

namespace pwgdi {
inline QColor ToQ(TColor c) { return ToQResolved(c); }
}  // namespace pwgdi

using namespace pwgdi;

struct TDCImpl {
  enum Kind { kWindow, kImage, kDevice, kPainter } Kind = kImage;
  HWND Wnd = nullptr;
  QImage Scratch;               // screen / IC / memory DC without a bitmap
  HBITMAP Bitmap = nullptr;     // memory DC's selected bitmap
  QPaintDevice* Device = nullptr;
  QPainter* Painter = nullptr;  // an open painter (printer)
  int DpiX = 96, DpiY = 96;
  bool Screen = false;
  std::map<int, int> Caps;      // device capabilities set by the DC's maker
  QRegion BaseClip;             // paint DC: the update region (device coordinates)
  bool HasBaseClip = false;

  struct State {
    HFONT Font = nullptr;
    HBRUSH Brush = nullptr;
    HPEN Pen = nullptr;
    TColor Text = TColor(0, 0, 0);
    TColor Bk = TColor(255, 255, 255);
    int BkMode = OPAQUE;
    uint Align = TA_LEFT | TA_TOP | TA_NOUPDATECP;
    TPoint WinOrg, VpOrg, Cur;
    QRegion Clip;  // device coordinates
    bool HasClip = false;
  } St;
  std::vector<State> Saved;

  QImage* TargetImage() {
    switch (Kind) {
      case kWindow: return PwBackingImage(Wnd);
      case kImage: {
        if (Bitmap)
          if (QImage* i = PwBitmapImage(Bitmap)) return i;
        return &Scratch;
      }
      default: return nullptr;
    }
  }
  QPaintDevice* TargetDevice() {
    if (Kind == kDevice) return Device;
    if (Kind == kPainter) return Painter ? Painter->device() : nullptr;
    QImage* i = TargetImage();
    return (i && !i->isNull()) ? i : nullptr;
  }
  QPoint Offset() const { return QPoint(St.VpOrg.x - St.WinOrg.x, St.VpOrg.y - St.WinOrg.y); }
  QRect ToDevice(const TRect& r) const {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top).normalized().translated(Offset());
  }
  // The effective clip in device coordinates; nullopt when unclipped.
  std::optional<QRegion> EffectiveClip() const {
    if (HasBaseClip && St.HasClip) return BaseClip & St.Clip;
    if (HasBaseClip) return BaseClip;
    if (St.HasClip) return St.Clip;
    return std::nullopt;
  }
  void Changed(const QRect& deviceRect) {
    if (Kind == kWindow && !deviceRect.isEmpty()) PwImageChanged(Wnd, deviceRect);
  }
  PwFontData* FontD() { return FontData(St.Font ? St.Font : GetStockObject(SYSTEM_FONT)); }
};

// A painter on the DC's target with its clip and origin, for one operation.
class Scope {
 public:
  explicit Scope(TDCImpl* d) : D(d) {
    if (d->Kind == TDCImpl::kPainter) {
      P = d->Painter;
      if (!P || !P->isActive()) { P = nullptr; return; }
      P->save();
      Saved = true;
    } else {
      QPaintDevice* dev = d->TargetDevice();
      if (!dev) return;
      Own.emplace(dev);
      if (!Own->isActive()) { Own.reset(); return; }
      P = &*Own;
    }
    auto clip = d->EffectiveClip();
    P->setRenderHint(QPainter::Antialiasing, false);
    if (clip) P->setClipRegion(*clip, Saved ? Qt::IntersectClip : Qt::ReplaceClip);
    P->translate(d->Offset());
  }
  ~Scope() {
    if (Saved && P) P->restore();
  }
  QPainter* operator->() { return P; }
  QPainter& operator*() { return *P; }
  explicit operator bool() const { return P != nullptr; }

 private:
  TDCImpl* D;
  std::optional<QPainter> Own;
  QPainter* P = nullptr;
  bool Saved = false;
};

namespace pwgdi {

QPen MakePen(HPEN h);
QBrush MakeBrush(HBRUSH h);
int FloorDiv(int a, int b);
int RegionKind(const QRegion& r);
TDCImpl* WindowImpl(HWND hwnd);
TDCImpl* ScreenImpl();
void VisibleRange(TDCImpl* d, int* l, int* r);
void AlignText(TDCImpl* d, PwFontData* f, int width, int* x, int* y);
template <class F> QRect ForPixels(TDCImpl* d, QImage* img, const QRect& rect, F f);

}  // namespace pwgdi
