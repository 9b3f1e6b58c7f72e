// Shapes and bitmaps through a TDC: lines, rectangles, fills, inversion,
// bit-block transfers.

#include "internal/dc_p.h"


using namespace pwgdi;

// ---- shapes
namespace pwgdi {

// Visits the device pixels of rect (clipped to the image and the DC's clip).
template <class F> QRect ForPixels(TDCImpl* d, QImage* img, const QRect& rect, F f) {
  // Clipping to the image first keeps scanLine within its rows. The rectangles of a region do not
  // overlap, so f sees each pixel once; a second visit would undo an XOR. The result is in device
  // pixels and can go to Changed as it is.
  QRegion rgn(rect & img->rect());
  if (auto clip = d->EffectiveClip()) rgn &= *clip;
  for (const QRect& r : rgn) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      // Each pixel is read and written as one uint32, so the image must hold 32 bits per pixel.
      uint32* line = reinterpret_cast<uint32*>(img->scanLine(y));
      for (int x = r.left(); x <= r.right(); ++x) f(line[x]);
    }
  }
  return rgn.boundingRect();
}

}  // namespace pwgdi

bool TDC::MoveTo(int x, int y) {
  if (!Impl) return false;
  // Only the logical position is stored here; LineTo starts from it and then moves it on.
  Impl->St.Cur = TPoint(x, y);
  return true;
}

TPoint TDC::GetCurrentPosition() const { return Impl ? Impl->St.Cur : TPoint(); }

bool TDC::LineTo(int x, int y) {
  if (!Impl) return false;
  TPoint from = Impl->St.Cur;
  // The position moves before the painter is opened, so it advances even when LineTo returns false
  // for lack of a painter or draws nothing for a zero length.
  Impl->St.Cur = TPoint(x, y);
  Scope p(Impl);
  if (!p) return false;
  p->setPen(MakePen(Impl->St.Pen));
  // The end point is not drawn.
  int dx = x - from.x, dy = y - from.y;
  if (dx == 0 && dy == 0) return true;
  // Adding 0.5 aims at pixel centres. These two points serve only horizontal and vertical lines
  // that are wide or styled.
  QPointF a(from.x + 0.5, from.y + 0.5);
  QPointF b(x + 0.5, y + 0.5);
  // The end is pulled back one pixel towards the start: from (2, 5) to (2, 9), b.y goes from 9.5
  // to 8.5.
  if (dx == 0) b.ry() -= (dy > 0 ? 1 : -1);
  else if (dy == 0) b.rx() -= (dx > 0 ? 1 : -1);
  const QPen pen = MakePen(Impl->St.Pen);
  if ((dx == 0 || dy == 0) && pen.style() == Qt::SolidLine && pen.width() <= 1) {
    // Exactly the pixels from the start up to the one before the end (a
    // cosmetic line of the painter leaves out its first pixel).
    const QPoint last(x - (dx > 0) + (dx < 0), y - (dy > 0) + (dy < 0));
    // A QRect made from two points includes both. From (10, 5) to (14, 5), last is (13, 5) and x
    // 10 to 13 is filled; from (10, 5) to (6, 5), last is (7, 5) and x 7 to 10 is filled.
    p->fillRect(QRect(QPoint(std::min(from.x, last.x()), std::min(from.y, last.y())),
                      QPoint(std::max(from.x, last.x()), std::max(from.y, last.y()))),
                pen.color());
  } else if (dx == 0 || dy == 0) {
    // For a length of one, the shortened b coincides with a, so a point is drawn instead of an
    // empty line.
    if ((dy == 0 && std::abs(dx) == 1) || (dx == 0 && std::abs(dy) == 1)) p->drawPoint(QPoint(from.x, from.y));
    else p->drawLine(a, b);
  } else {
    p->drawLine(QPoint(from.x, from.y), QPoint(x, y));
  }
  // The minimum and maximum make the box valid for lines running left or up. Changed takes device
  // pixels, hence the shift by Offset.
  QRect r = QRect(QPoint(std::min(from.x, x), std::min(from.y, y)), QPoint(std::max(from.x, x), std::max(from.y, y)))
                .adjusted(-2, -2, 2, 2);
  Impl->Changed(r.translated(Impl->Offset()));
  return true;
}

bool TDC::Rectangle(int l, int t, int r, int b) {
  if (!Impl) return false;
  Scope p(Impl);
  if (!p) return false;
  // Right and bottom are exclusive, while this QRect includes both corners: (0, 0, 10, 5) covers
  // columns 0 to 9 and rows 0 to 4. Reversed corners are swapped.
  QRect rc = QRect(QPoint(l, t), QPoint(r - 1, b - 1)).normalized();
  QBrush br = MakeBrush(Impl->St.Brush);
  // The interior goes first so that the border is painted over it.
  if (br.style() != Qt::NoBrush) p->fillRect(rc, br);
  QPen pen = MakePen(Impl->St.Pen);
  if (pen.style() != Qt::NoPen) {
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    int w = std::max(1, pen.width());
    // A thin outline from drawRect reaches one pixel beyond the rectangle's width and height, so
    // it is shrunk by one to end on the last column and row of rc.
    if (w <= 1) p->drawRect(rc.adjusted(0, 0, -1, -1));
    else {
      QColor c = pen.color();
      // A wide border is built from four bands lying inside rc, in the plain pen colour. With w =
      // 3 and a bottom row of 9, the lower band starts at 9 - 3 + 1 = 7 and fills rows 7 to 9.
      p->fillRect(QRect(rc.left(), rc.top(), rc.width(), w), c);
      p->fillRect(QRect(rc.left(), rc.bottom() - w + 1, rc.width(), w), c);
      p->fillRect(QRect(rc.left(), rc.top(), w, rc.height()), c);
      p->fillRect(QRect(rc.right() - w + 1, rc.top(), w, rc.height()), c);
    }
  }
  Impl->Changed(rc.adjusted(-1, -1, 1, 1).translated(Impl->Offset()));
  return true;
}

bool TDC::Ellipse(const TRect& r) {
  if (!Impl) return false;
  Scope p(Impl);
  if (!p) return false;
  p->setPen(MakePen(Impl->St.Pen));
  p->setBrush(MakeBrush(Impl->St.Brush));
  // One is taken off for the outline, as in Rectangle: a width of 10 gives 9, and the curve
  // touches columns 0 to 9.
  QRect rc(r.left, r.top, r.Width() - 1, r.Height() - 1);
  p->drawEllipse(rc);
  Impl->Changed(rc.adjusted(-2, -2, 2, 2).translated(Impl->Offset()));
  return true;
}

bool TDC::Polyline(const TPoint* pts, int count) {
  if (!Impl || !pts || count < 2) return false;
  MoveTo(pts[0].x, pts[0].y);
  // Each LineTo continues from the point where the one before ended, so the current position
  // finishes on the last point.
  for (int i = 1; i < count; ++i) LineTo(pts[i].x, pts[i].y);
  return true;
}

bool TDC::Polygon(const TPoint* pts, int count) {
  if (!Impl || !pts || count < 2) return false;
  Scope p(Impl);
  if (!p) return false;
  QPolygon poly;
  for (int i = 0; i < count; ++i) poly << QPoint(pts[i].x, pts[i].y);
  p->setPen(MakePen(Impl->St.Pen));
  p->setBrush(MakeBrush(Impl->St.Brush));
  // The painter joins the last point to the first itself, so callers need not repeat the first
  // one. Unlike Polyline, this leaves the current position alone.
  p->drawPolygon(poly);
  Impl->Changed(poly.boundingRect().adjusted(-2, -2, 2, 2).translated(Impl->Offset()));
  return true;
}

bool TDC::FillRect(const TRect& rect, const TBrush& brush) {
  if (!Impl) return false;
  bool valid = false;
  QColor c = PwBrushColor(brush.GetHandle(), &valid);
  // The brush is checked before the rectangle: an unusable brush fails even for an empty
  // rectangle, while a usable one makes an empty rectangle succeed with nothing drawn.
  if (!valid) return false;
  QRect rc(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
  if (rc.isEmpty()) return true;
  Scope p(Impl);
  if (!p) return false;
  p->fillRect(rc, c);
  Impl->Changed(rc.translated(Impl->Offset()));
  return true;
}

bool TDC::FillSolidRect(const TRect& rect, TColor color) {
  // The temporary brush owns its handle; FillRect takes the colour out of it before b is
  // destroyed.
  TBrush b(color);
  return FillRect(rect, b);
}

bool TDC::FrameRect(const TRect& r, const TBrush& brush) {
  if (!Impl || r.IsEmpty()) return false;
  // The frame is four strips one pixel thick, all inside r: for (0, 0, 10, 10) they are row 0, row
  // 9, column 0 and column 9.
  FillRect(TRect(r.left, r.top, r.right, r.top + 1), brush);
  FillRect(TRect(r.left, r.bottom - 1, r.right, r.bottom), brush);
  FillRect(TRect(r.left, r.top, r.left + 1, r.bottom), brush);
  FillRect(TRect(r.right - 1, r.top, r.right, r.bottom), brush);
  return true;
}

bool TDC::InvertRect(const TRect& rect) {
  if (!Impl) return false;
  QRect dev = Impl->ToDevice(rect);
  if (rect.right <= rect.left || rect.bottom <= rect.top) return true;
  if (QImage* img = Impl->TargetImage()) {
    if (img->isNull()) return false;
    // The mask leaves the top byte as it is: 0x00102030 becomes 0x00EFDFCF. A second call over the
    // same area restores the pixels.
    QRect done = ForPixels(Impl, img, dev, [](uint32& px) { px ^= 0x00FFFFFFu; });
    Impl->Changed(done);
    return true;
  }
  Scope p(Impl);
  if (!p) return false;
  // Without an image to reach into, the painter does the inversion: the difference from white is
  // 255 minus each channel, the same result as the XOR.
  p->setCompositionMode(QPainter::CompositionMode_Difference);
  p->fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), Qt::white);
  return true;
}

bool TDC::DrawFocusRect(const TRect& r) {
  if (!Impl || r.IsEmpty()) return false;
  QImage* img = Impl->TargetImage();
  if (!img) return false;
  QRect dev = Impl->ToDevice(r);
  auto clip = Impl->EffectiveClip();
  // The pixels are changed without a painter, so this helper must check the image bounds and the
  // clip itself. Its coordinates are device pixels.
  auto inv = [&](int x, int y) {
    if (!img->rect().contains(x, y)) return;
    if (clip && !clip->contains(QPoint(x, y))) return;
    uint32* line = reinterpret_cast<uint32*>(img->scanLine(y));
    line[x] ^= 0x00FFFFFFu;
  };
  for (int x = dev.left(); x <= dev.right(); x += 2) {
    inv(x, dev.top());
    inv(x, dev.bottom());
  }
  // The sides start two rows down and stop before the bottom row, because the loop above has
  // already inverted the corners and a second XOR would cancel them. With top 0 and bottom 9, y
  // takes 2, 4, 6 and 8.
  for (int y = dev.top() + 2; y < dev.bottom(); y += 2) {
    inv(dev.left(), y);
    inv(dev.right(), y);
  }
  Impl->Changed(dev);
  return true;
}

bool TDC::PatBlt(const TRect& rect, uint32 rop) {
  if (!Impl) return false;
  switch (rop) {
    case DSTINVERT: return InvertRect(rect);
    case BLACKNESS: return FillSolidRect(rect, TColor(0, 0, 0));
    case WHITENESS: return FillSolidRect(rect, TColor(255, 255, 255));
    case PATINVERT: {
      bool valid = false;
      // With no brush selected, the white stock brush stands in, here and in the default case.
      QColor c = PwBrushColor(Impl->St.Brush ? Impl->St.Brush : GetStockObject(WHITE_BRUSH), &valid);
      QImage* img = Impl->TargetImage();
      if (!valid || !img) return false;
      uint32 v = c.rgb() & 0x00FFFFFFu;
      Impl->Changed(ForPixels(Impl, img, Impl->ToDevice(rect), [v](uint32& px) { px ^= v; }));
      return true;
    }
    default: {
      // The handle belongs to the selected or stock brush, so the wrapper must not delete it.
      // PATCOPY and all codes without a case of their own end up here as a plain fill.
      TBrush b(Impl->St.Brush ? Impl->St.Brush : GetStockObject(WHITE_BRUSH), false);
      return FillRect(rect, b);
    }
  }
}

bool TDC::BitBlt(int dstX, int dstY, int w, int h, const TDC& src, int srcX, int srcY, uint32 rop) {
  if (!Impl) return false;
  // These operations use no source, so they are handed on before src is examined; src may then
  // have no image at all.
  if (rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY || rop == PATINVERT)
    return PatBlt(TRect(dstX, dstY, dstX + w, dstY + h), rop);
  TDCImpl* s = src.Impl;
  QImage* simg = s ? s->TargetImage() : nullptr;
  if (!simg || simg->isNull()) return false;
  QPoint so = s->Offset();
  // The source position is logical in the source DC and is shifted by that DC's offset. The copy
  // is made before drawing starts, so a blit within one image, such as a scroll, does not read
  // pixels it has just written.
  QImage part = simg->copy(QRect(srcX + so.x(), srcY + so.y(), w, h));
  // The two colours come from the destination DC, so they must be set there before the blit.
  if (s->Kind == TDCImpl::kImage && s->Bitmap && PwIsMonoBitmap(s->Bitmap)) {
    // Monochrome source: black takes the text colour, white the background.
    const QRgb fg = ToQ(Impl->St.Text).rgb() | 0xFF000000u, bg = ToQ(Impl->St.Bk).rgb() | 0xFF000000u;
    part = part.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < part.height(); ++y) {
      QRgb* row = reinterpret_cast<QRgb*>(part.scanLine(y));
      for (int x = 0; x < part.width(); ++x) row[x] = (row[x] & 0xFFFFFF) == 0 ? fg : bg;
    }
  }
  Scope p(Impl);
  if (!p) return false;
  // The raster operations are applied only to windows and memory images; other targets draw the
  // source over what is there, whatever rop says.
  bool raster = Impl->Kind == TDCImpl::kWindow || Impl->Kind == TDCImpl::kImage;
  QPainter::CompositionMode mode = QPainter::CompositionMode_Source;
  if (raster) {
    switch (rop) {
      case SRCAND: mode = QPainter::RasterOp_SourceAndDestination; break;
      case SRCPAINT: mode = QPainter::RasterOp_SourceOrDestination; break;
      case SRCINVERT: mode = QPainter::RasterOp_SourceXorDestination; break;
      case NOTSRCCOPY: mode = QPainter::RasterOp_NotSource; break;
      default: break;
    }
  } else {
    mode = QPainter::CompositionMode_SourceOver;
  }
  p->setCompositionMode(mode);
  p->drawImage(QPoint(dstX, dstY), part);
  Impl->Changed(QRect(dstX, dstY, w, h).translated(Impl->Offset()));
  return true;
}

bool TDC::StretchBlt(const TRect& dst, const TDC& src, const TRect& srcRect, uint32 rop) {
  if (!Impl || !src.Impl) return false;
  QImage* simg = src.Impl->TargetImage();
  if (!simg || simg->isNull()) return false;
  QPoint so = src.Impl->Offset();
  QImage part = simg->copy(QRect(srcRect.left + so.x(), srcRect.top + so.y(), srcRect.Width(), srcRect.Height()));
  Scope p(Impl);
  if (!p) return false;
  // Only SRCAND and SRCPAINT select a mode here. Scaling comes from drawing part into a target
  // rectangle of another size.
  if (rop == SRCAND) p->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  else if (rop == SRCPAINT) p->setCompositionMode(QPainter::RasterOp_SourceOrDestination);
  p->drawImage(QRect(dst.left, dst.top, dst.Width(), dst.Height()), part);
  Impl->Changed(QRect(dst.left, dst.top, dst.Width(), dst.Height()).translated(Impl->Offset()));
  return true;
}

TColor TDC::GetPixel(int x, int y) const {
  // This value marks a failure. Its top bit is set, so IsSysColor is true for it; test for it
  // before using the result as a colour.
  if (!Impl) return TColor((COLORREF)0xFFFFFFFF);
  QImage* img = Impl->TargetImage();
  QPoint d = QPoint(x, y) + Impl->Offset();
  if (!img || !img->rect().contains(d)) return TColor((COLORREF)0xFFFFFFFF);
  QRgb v = img->pixel(d);
  return TColor(qRed(v), qGreen(v), qBlue(v));
}

TColor TDC::SetPixel(int x, int y, TColor color) {
  if (!Impl) return TColor();
  QImage* img = Impl->TargetImage();
  QPoint d = QPoint(x, y) + Impl->Offset();
  if (!img || !img->rect().contains(d)) return TColor((COLORREF)0xFFFFFFFF);
  auto clip = Impl->EffectiveClip();
  // A point outside the clip returns the requested colour although nothing is written; a point
  // outside the image returns the failure value.
  if (clip && !clip->contains(d)) return color;
  img->setPixel(d, ToQ(color).rgb());
  // d is already in device pixels, so no offset is added.
  Impl->Changed(QRect(d, QSize(1, 1)));
  return color;
}
