// Text drawing through a TDC: 8-bit text as glyph runs with whole-pixel
// advances per character, the way the old platform placed characters, so a
// fixed-pitch font puts column n at exactly n times its character width;
// tabbed text, extents and metrics.

#include "internal/dc_p.h"


using namespace pwgdi;

// ---- text
namespace pwgdi {

// Lays out 8-bit text with tab expansion: glyph positions relative to x0,
// returns the end x. Glyphs outside [visL, visR) are left out.
int Layout(PwFontData* f, const char* s, int len, int x0, int nTabs, const int* tabs, int tabOrigin,
           bool expandTabs, int visL, int visR, QList<quint32>* glyphs, QList<QPointF>* pos) {
  // The same walk serves for measuring, with null lists, and for drawing, so measured and drawn
  // widths agree.
  int x = x0;
  int defTab = 8 * std::max(1, f->AveWidth);
  for (int i = 0; i < len; ++i) {
    uint8 c = (uint8)s[i];
    if (expandTabs && c == '\t') {
      int next;
      if (nTabs <= 1) {
        int d = (nTabs == 1 && tabs && tabs[0] != 0) ? std::abs(tabs[0]) : defTab;
        // The next stop is strictly to the right of x: with origin 0 and d = 64, x = 70 gives 128,
        // and x = 64 also gives 128. Rounding down keeps this true left of the origin, where x =
        // -10 gives 0.
        next = tabOrigin + (FloorDiv(x - tabOrigin, d) + 1) * d;
      } else {
        // The first stop beyond x wins, so the positions must be in ascending order. The sign of a
        // stop is ignored.
        next = -1;
        for (int k = 0; k < nTabs; ++k) {
          int stop = tabOrigin + std::abs(tabs[k]);
          if (stop > x) { next = stop; break; }
        }
        // Beyond the last listed stop, a tab is as wide as a space.
        if (next < 0) next = x + f->Adv[(int)' '];
      }
      x = next;
      continue;
    }
    int a = f->Adv[c];
    // A glyph that is partly visible is kept. pos is used whenever glyphs is given, so callers
    // pass both or neither.
    if (glyphs && x + a > visL && x < visR) {
      glyphs->append(f->Glyph[c]);
      pos->append(QPointF(x - x0, 0));
    }
    // Skipped glyphs still advance x, so the visible range never alters the returned end or the
    // place of later glyphs.
    x += a;
  }
  return x;
}

}  // namespace pwgdi

namespace pwgdi {

// Draws laid-out glyphs at (x, y) (top of the cell) with the DC's colours.
bool DrawTextRun(TDCImpl* d, PwFontData* f, int x, int y, int endX, const QList<quint32>& glyphs,
                 const QList<QPointF>& pos, const QRect* opaqueRect) {
  Scope p(d);
  if (!p) return false;
  // Advances supplied by a caller can add up to a negative width, which is cut to zero here.
  QRect cell(x, y, std::max(0, endX - x), f->Height);
  // A given rectangle is filled whatever the background mode is, and it takes the place of the
  // cell fill.
  if (opaqueRect) p->fillRect(*opaqueRect, ToQ(d->St.Bk));
  else if (d->St.BkMode == OPAQUE && cell.width() > 0) p->fillRect(cell, ToQ(d->St.Bk));
  if (!glyphs.isEmpty() && f->Raw.isValid()) {
    QGlyphRun run;
    run.setRawFont(f->Raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(pos);
    run.setUnderline(f->Lf.lfUnderline != 0);
    run.setStrikeOut(f->Lf.lfStrikeOut != 0);
    p->setPen(ToQ(d->St.Text));
    // lfEscapement counts tenths of a degree counterclockwise, while the painter turns clockwise
    // in degrees, so 900 becomes -90. Moving the origin first makes the text turn about the top
    // left of its cell.
    if (f->Lf.lfEscapement) {
      p->translate(x, y);
      p->rotate(-f->Lf.lfEscapement / 10.0);
      p->drawGlyphRun(QPointF(0, f->Ascent), run);
    } else {
      // Glyph positions lie on the baseline, so the ascent is added to the top of the cell.
      p->drawGlyphRun(QPointF(x, y + f->Ascent), run);
    }
  }
  QRect dev = (opaqueRect ? cell.united(*opaqueRect) : cell).translated(d->Offset());
  // Turned text leaves its upright cell, so the reported area grows by four font heights on each
  // side: with a height of 16, by 64 pixels.
  if (f->Lf.lfEscapement) dev = QRect(dev.x() - f->Height * 4, dev.y() - f->Height * 4, dev.width() + f->Height * 8, dev.height() + f->Height * 8);
  d->Changed(dev);
  return true;
}

// The logical x range that can show anything (for skipping long text).
void VisibleRange(TDCImpl* d, int* l, int* r) {
  *l = INT32_MIN / 2;
  *r = INT32_MAX / 2;
  // The limits set above remain when there is neither clip nor device. They are half the integer
  // range, which leaves callers room to subtract a shift.
  QRect b;
  if (auto clip = d->EffectiveClip()) b = clip->boundingRect();
  else if (QPaintDevice* dev = d->TargetDevice()) b = QRect(0, 0, dev->width(), dev->height());
  else return;
  if (d->Kind == TDCImpl::kPainter) return;  // the painter may have its own transform
  // The range is widened slightly so that glyphs at the edges are kept: for device columns 0 to 99
  // and no offset it runs from -1 to 101.
  QPoint o = d->Offset();
  *l = b.left() - o.x() - 1;
  *r = b.right() + 1 - o.x() + 1;
}

void AlignText(TDCImpl* d, PwFontData* f, int width, int* x, int* y) {
  uint a = d->St.Align;
  // With TA_UPDATECP the caller's point is ignored and the current position is used instead.
  if (a & TA_UPDATECP) {
    *x = d->St.Cur.x;
    *y = d->St.Cur.y;
  }
  // TA_CENTER contains the bit of TA_RIGHT, so the whole mask is compared, and first; TA_BASELINE
  // and TA_BOTTOM are related in the same way. Right-aligned text 30 wide at x = 100 starts at 70.
  if ((a & TA_CENTER) == TA_CENTER) *x -= width / 2;
  else if (a & TA_RIGHT) *x -= width;
  if ((a & TA_BASELINE) == TA_BASELINE) *y -= f->Ascent;
  else if (a & TA_BOTTOM) *y -= f->Height;
}

}  // namespace pwgdi

bool TDC::TextOut(int x, int y, const char* str, int len) {
  return ExtTextOut(x, y, 0, nullptr, str, len, nullptr);
}

bool TDC::ExtTextOut(int x, int y, uint options, const TRect* rect, const char* str, int len, const int* dx) {
  if (!Impl) return false;
  // A null string becomes empty here, before a negative length could lead to strlen.
  if (!str) len = 0;
  if (len < 0) len = (int)std::strlen(str);
  PwFontData* f = Impl->FontD();
  if (!f) return false;
  int width = 0;
  // The full width is needed before the loop below, because the alignment moves the start. dx,
  // when given, must hold len entries and replaces the font's advances.
  for (int i = 0; i < len; ++i) width += dx ? dx[i] : f->Adv[(uint8)str[i]];
  AlignText(Impl, f, width, &x, &y);
  int visL, visR;
  VisibleRange(Impl, &visL, &visR);
  QList<quint32> glyphs;
  QList<QPointF> pos;
  int cx = x;
  for (int i = 0; i < len; ++i) {
    uint8 c = (uint8)str[i];
    int a = dx ? dx[i] : f->Adv[c];
    if (cx + a > visL && cx < visR) {
      glyphs.append(f->Glyph[c]);
      pos.append(QPointF(cx - x, 0));
    }
    cx += a;
  }
  QRect opaque;
  bool useOpaque = rect && (options & ETO_OPAQUE);
  if (useOpaque) opaque = QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  int saveClip = 0;
  // The clip is narrowed before DrawTextRun, so it limits the background as well as the glyphs.
  // saveClip stays 0 when nothing was saved.
  if (rect && (options & ETO_CLIPPED)) {
    saveClip = SaveDC();
    IntersectClipRect(*rect);
  }
  bool ok = DrawTextRun(Impl, f, x, y, x + width, glyphs, pos, useOpaque ? &opaque : nullptr);
  if (saveClip) RestoreDC(saveClip);
  // Only x moves on, to the end of the text; this is done once the saved state is back.
  if (Impl->St.Align & TA_UPDATECP) Impl->St.Cur.x = x + width;
  return ok;
}

TSize TDC::TabbedTextOut(const TPoint& p, const char* str, int len, int numPositions, const int* positions,
                         int tabOrigin) {
  if (!Impl) return TSize();
  if (!str) len = 0;
  if (len < 0) len = (int)std::strlen(str);
  PwFontData* f = Impl->FontD();
  if (!f) return TSize();
  int x = p.x, y = p.y;
  // The first pass only measures. It starts at the real p.x, because the width of a tab depends on
  // where it begins.
  int endX = Layout(f, str, len, x, numPositions, positions, tabOrigin, true, 0, 0, nullptr, nullptr);
  int width = endX - x;
  AlignText(Impl, f, width, &x, &y);
  int shift = x - p.x;
  int visL, visR;
  VisibleRange(Impl, &visL, &visR);
  QList<quint32> glyphs;
  QList<QPointF> pos;
  glyphs.reserve(std::min(len, 512));
  // The second pass also starts at p.x, so tabs come out as measured, and the visible range is
  // moved the opposite way. With shift = -30, a left limit of 0 becomes 30. The positions are
  // relative, so DrawTextRun can place them at the aligned x.
  Layout(f, str, len, p.x, numPositions, positions, tabOrigin, true, visL - shift, visR - shift, &glyphs, &pos);
  DrawTextRun(Impl, f, x, y, x + width, glyphs, pos, nullptr);
  if (Impl->St.Align & TA_UPDATECP) Impl->St.Cur.x = x + width;
  return TSize(width, f->Height);
}

TSize TDC::GetTabbedTextExtent(const char* str, int len, int numPositions, const int* positions) const {
  if (!Impl) return TSize();
  if (!str) len = 0;
  if (len < 0) len = (int)std::strlen(str);
  PwFontData* f = Impl->FontD();
  if (!f) return TSize();
  // Both the start and the tab origin are 0, so this equals the drawn width only when the text is
  // drawn starting at its tab origin.
  int endX = Layout(f, str, len, 0, numPositions, positions, 0, true, 0, 0, nullptr, nullptr);
  return TSize(endX, f->Height);
}

TSize TDC::GetTextExtent(const char* str, int len) const {
  TSize s;
  GetTextExtent(str, len, s);
  return s;
}

bool TDC::GetTextExtent(const char* str, int len, TSize& size) const {
  if (!Impl) return false;
  PwFontData* f = Impl->FontD();
  if (!f) return false;
  if (!str) len = 0;
  if (len < 0) len = (int)std::strlen(str);
  int w = 0;
  // Tabs are not expanded here; a tab counts with the advance of its own character code.
  for (int i = 0; i < len; ++i) w += f->Adv[(uint8)str[i]];
  size = TSize(w, f->Height);
  return true;
}

bool TDC::GetTextMetrics(TEXTMETRIC& tm) const {
  if (!Impl) return false;
  PwFontData* f = Impl->FontD();
  if (!f || !f->Raw.isValid()) return false;
  std::memset(&tm, 0, sizeof tm);
  tm.tmHeight = f->Height;
  tm.tmAscent = f->Ascent;
  tm.tmDescent = f->Descent;
  tm.tmInternalLeading = f->Internal;
  tm.tmExternalLeading = f->External;
  tm.tmAveCharWidth = f->AveWidth;
  tm.tmMaxCharWidth = f->MaxWidth;
  // A weight of 0 means unspecified and is reported as 400, the normal weight.
  tm.tmWeight = f->Lf.lfWeight ? f->Lf.lfWeight : 400;
  tm.tmItalic = f->Lf.lfItalic;
  tm.tmUnderlined = f->Lf.lfUnderline;
  tm.tmStruckOut = f->Lf.lfStrikeOut;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x80;
  tm.tmBreakChar = 0x20;
  tm.tmDigitizedAspectX = Impl->DpiX;
  tm.tmDigitizedAspectY = Impl->DpiY;
  tm.tmCharSet = f->CodePage == 850 ? OEM_CHARSET : ANSI_CHARSET;
  // On the platform a set TMPF_FIXED_PITCH bit means variable pitch, hence the inverted test.
  tm.tmPitchAndFamily = (uint8)((f->Fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_TRUETYPE | TMPF_VECTOR |
                                (f->Fixed ? FF_MODERN : (f->Lf.lfPitchAndFamily & 0xF0)));
  return true;
}

bool TDC::GetCharWidth(uint first, uint last, int* widths) const {
  if (!Impl || !widths || first > last || last > 255) return false;
  PwFontData* f = Impl->FontD();
  if (!f) return false;
  // widths must have room for last - first + 1 entries, as it is indexed from first.
  for (uint c = first; c <= last; ++c) widths[c - first] = f->Adv[c];
  return true;
}

int TDC::GetTextFace(int size, char* face) const {
  if (!Impl || !face || size <= 0) return 0;
  PwFontData* f = Impl->FontD();
  if (!f) return 0;
  // A long name is cut to leave room for the NUL, which is not counted in the result.
  int n = std::min((int)std::strlen(f->Lf.lfFaceName), size - 1);
  std::memcpy(face, f->Lf.lfFaceName, (size_t)n);
  face[n] = 0;
  return n;
}

int TDC::DrawText(const char* str, int len, TRect& rect, uint format) {
  if (!Impl) return 0;
  if (!str) len = 0;
  if (len < 0) len = (int)std::strlen(str);
  PwFontData* f = Impl->FontD();
  if (!f) return 0;
  // Strip mnemonic marks, remembering the underlined character.
  std::string text;
  // This is an index into the stripped text. "Save && E&xit" becomes "Save & Exit" with mnemonic
  // 8, the x. With several marks the last one counts.
  int mnemonic = -1;
  for (int i = 0; i < len; ++i) {
    char c = str[i];
    if (c == '&' && !(format & DT_NOPREFIX)) {
      if (i + 1 < len && str[i + 1] == '&') { text += '&'; ++i; continue; }
      mnemonic = (int)text.size();
      continue;
    }
    text += c;
  }
  auto width = [&](const std::string& s) {
    return Layout(f, s.data(), (int)s.size(), 0, 0, nullptr, 0, (format & DT_EXPANDTABS) != 0, 0, 0, nullptr, nullptr);
  };
  // Break into lines.
  std::vector<std::string> lines;
  std::vector<int> starts;
  if (format & DT_SINGLELINE) {
    std::string one;
    // Line breaks are replaced one for one, so the mnemonic index stays valid.
    for (char c : text) one += (c == '\n' || c == '\r') ? ' ' : c;
    lines.push_back(one);
    starts.push_back(0);
  } else {
    size_t i = 0;
    int maxw = rect.Width();
    // The comparison includes the end, so empty text, or text ending in a newline, still gives a
    // last empty line: "a\n" makes two lines.
    while (i <= text.size()) {
      size_t e = text.find('\n', i);
      std::string para = text.substr(i, e == std::string::npos ? std::string::npos : e - i);
      if (!para.empty() && para.back() == '\r') para.pop_back();
      size_t pos = 0;
      if (format & DT_WORDBREAK) {
        while (pos < para.size()) {
          size_t best = para.size();
          if (width(para.substr(pos)) > maxw) {
            size_t lastSpace = std::string::npos;
            for (size_t k = pos; k < para.size(); ++k) {
              if (width(para.substr(pos, k - pos + 1)) > maxw) break;
              if (para[k] == ' ') lastSpace = k;
            }
            // The break falls after the last space that fits, so the space stays on the upper line
            // and best always moves past pos. At 8 pixels per character and a width of 48, "one
            // two three" splits into "one ", "two " and "three". With no such space, the rest of
            // the paragraph stays on one line.
            best = lastSpace != std::string::npos ? lastSpace + 1 : para.size();
          }
          lines.push_back(para.substr(pos, best - pos));
          starts.push_back((int)(i + pos));
          pos = best;
        }
        // The loop above adds nothing for an empty paragraph, so its blank line is added here.
        if (para.empty()) { lines.push_back(""); starts.push_back((int)i); }
      } else {
        lines.push_back(para);
        starts.push_back((int)i);
      }
      if (e == std::string::npos) break;
      i = e + 1;
    }
  }
  int lineH = f->Height;
  int totalH = lineH * (int)lines.size();
  int maxW = 0;
  for (auto& l : lines) maxW = std::max(maxW, width(l));
  // Measuring stops before any drawing or state change. Left and top are kept, and word breaking
  // has already used the width passed in.
  if (format & DT_CALCRECT) {
    rect.right = rect.left + maxW;
    rect.bottom = rect.top + totalH;
    return totalH;
  }
  int y = rect.top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) y = rect.top + (rect.Height() - lineH) / 2;
    else if (format & DT_BOTTOM) y = rect.bottom - lineH;
  }
  int save = 0;
  if (!(format & DT_NOCLIP)) {
    save = SaveDC();
    IntersectClipRect(rect);
  }
  // x and y below are top left corners, so the caller's alignment must not apply. This also
  // switches off TA_UPDATECP, which would replace them with the current position.
  uint oldAlign = SetTextAlign(TA_LEFT | TA_TOP);
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    int w = width(l);
    int x = rect.left;
    if (format & DT_CENTER) x = rect.left + (rect.Width() - w) / 2;
    else if (format & DT_RIGHT) x = rect.right - w;
    // The tab origin is the line's own x, so default stops fall at the same distances as in the
    // width helper when tabs are expanded.
    TabbedTextOut(TPoint(x, y), l.data(), (int)l.size(), 0, nullptr, x);
    // The index is made relative to this line; it is out of range on lines without the mnemonic.
    int rel = mnemonic - starts[k];
    if (mnemonic >= 0 && rel >= 0 && rel < (int)l.size()) {
      int ux = x + width(l.substr(0, (size_t)rel));
      int uw = f->Adv[(uint8)l[(size_t)rel]];
      TPen pen(Impl->St.Text);
      HPEN oldPen = Impl->St.Pen;
      SelectObject(pen);
      MoveTo(ux, y + f->Ascent + 1);
      // LineTo leaves out its end point, so the underline covers exactly uw pixels, one row below
      // the baseline row.
      LineTo(ux + uw, y + f->Ascent + 1);
      // The old handle is put back directly, before pen is destroyed at the end of this block;
      // otherwise the DC would keep a deleted handle.
      Impl->St.Pen = oldPen;
    }
    y += lineH;
  }
  SetTextAlign(oldAlign);
  if (save) RestoreDC(save);
  return totalH;
}
