// GDI objects on Qt: the GDI table, fonts (face resolution, metrics, glyph
// tables for 8-bit text), brushes, pens, stock objects, bitmaps, font-family
// enumeration.

#include "internal/gdi_p.h"
#include "resdata.h"


using namespace pwgdi;

// ---------------------------------------------------------------- GDI table
namespace pwgdi {

// Keeps fonts, brushes, pens and bitmaps in one table that maps number handles to heap objects. A
// creator makes an object with NewGdi, fills it and gives it to AddGdi; later calls find it
// through Gdi and check its kind, and DeleteObject takes it out and frees it. Stock objects join
// the same table at their first request and cannot be deleted. Fonts are resolved to an installed
// family by MakeFont and measured into per-character tables by Measure. Font enumeration uses the
// same alias rules but makes no objects.
PwGdi* NewGdi(GdiKind kind) {
  auto* g = new PwGdi();
  g->Kind = kind;
  return g;
}

std::unordered_map<uintptr_t, PwGdi*> gGdi;
// The first handle is 0x100008, well above the values 1 to 64 that PwBrushColor reads as system
// colours.
uintptr_t gNextGdi = 0x100000;

// A null, unknown or deleted handle gives null. AddGdi only counts upward, so a deleted handle
// does not come to name a newer object.
PwGdi* Gdi(HGDIOBJ h) {
  auto it = gGdi.find((uintptr_t)h);
  return it == gGdi.end() ? nullptr : it->second;
}

// The table owns the object from here on; it is freed through DeleteObject unless it is a stock
// object.
HGDIOBJ AddGdi(PwGdi* g) {
  gNextGdi += 8;
  gGdi[gNextGdi] = g;
  return (HGDIOBJ)gNextGdi;
}

QColor ToQ(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
// A COLORREF with the system-colour bit resolved through GetSysColor.
QColor ToQResolved(COLORREF c) { return ToQ((c & 0x80000000u) ? GetSysColor((int)(c & 0xffff)) : (c & 0x00ffffffu)); }

// Both answers, installed or not, are remembered under the lower-case name for the life of the
// process, because the search walks the whole family list and font creation asks often.
bool HasFamily(const QString& f) {
  static std::map<QString, bool> cache;
  auto it = cache.find(f.toLower());
  if (it != cache.end()) return it->second;
  bool has = false;
  for (const QString& fam : QFontDatabase::families())
    if (fam.compare(f, Qt::CaseInsensitive) == 0) { has = true; break; }
  cache[f.toLower()] = has;
  return has;
}

// The order of the names is the order of preference; the fallback is returned without checking
// that it is installed.
QString FirstFamily(std::initializer_list<const char*> names, const QString& fallback) {
  for (const char* n : names)
    if (HasFamily(QString::fromLatin1(n))) return QString::fromLatin1(n);
  return fallback;
}

QString MonoFamily() {
  return FirstFamily({"Liberation Mono", "DejaVu Sans Mono"}, QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}
QString OemFamily() {
  return FirstFamily({"DejaVu Sans Mono", "Liberation Mono"}, QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}
QString SansFamily() {
  return FirstFamily({"Liberation Sans", "DejaVu Sans"}, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
}
QString SerifFamily() { return FirstFamily({"Liberation Serif", "DejaVu Serif"}, SansFamily()); }

// Faces of the old platform and their metric-compatible stand-ins.
QString AliasFamily(const QString& face) {
  // An empty result means that the face has no alias. MakeFont and RealFamily rely on that to tell
  // an unknown face from a known one.
  QString f = face.toLower();
  if (f == "courier new" || f == "courier" || f == "fixedsys" || f == "lucida console") return MonoFamily();
  if (f == "arial" || f == "helvetica" || f == "helv" || f == "ms sans serif" || f == "system" ||
      f == "ms shell dlg" || f == "small fonts" || f == "tahoma" || f == "verdana")
    return SansFamily();
  if (f == "times new roman" || f == "times" || f == "tms rmn" || f == "ms serif") return SerifFamily();
  return QString();
}

// Fills the metrics and the 256-entry glyph and width tables from d.Font. Font, PixelSize,
// CodePage and Fixed must be set before the call, and it must run again after any change to the
// font.
void Measure(PwFontData& d) {
  d.Raw = QRawFont::fromFont(d.Font);
  QRawFont& raw = d.Raw;
  d.Ascent = qRound(raw.ascent());
  d.Descent = qRound(raw.descent());
  // A raw font without usable metrics would give a cell of no height, so the ordinary font metrics
  // stand in.
  if (d.Ascent + d.Descent <= 0) {
    QFontMetrics fm(d.Font);
    d.Ascent = fm.ascent();
    d.Descent = fm.descent();
  }
  d.Height = d.Ascent + d.Descent;
  // The part of the cell above the em size: a height of 15 at pixel size 13 gives 2. It does not
  // go below 0 when the cell is the smaller one.
  d.Internal = std::max(0, d.Height - d.PixelSize);
  d.External = std::max(0, qRound(raw.leading()));
  QString all;
  all.resize(256);
  for (int c = 0; c < 256; ++c) {
    uint16 u = PwCharToUnicode((uint8)c, d.CodePage);
    // In code page 850 the codes 1 to 31 are pictures, taken from their own table, not control
    // characters.
    if (d.CodePage == 850 && c > 0 && c < 32) u = kOemLow[c];
    // Each byte gives exactly one UTF-16 unit, with a space where there is no character, so that
    // position c in the string stays the entry for byte c.
    all[c] = QChar(u ? u : 0x20);
  }
  QList<quint32> idx = raw.isValid() ? raw.glyphIndexesForString(all) : QList<quint32>();
  QList<QPointF> adv;
  // Glyphs can be matched to bytes only when there is one for each. Otherwise the glyph entries
  // become 0 and the widths come from QFontMetrics.
  if (idx.size() == 256) adv = raw.advancesForGlyphIndexes(idx);
  QFontMetrics fm(d.Font);
  int maxw = 0;
  for (int c = 0; c < 256; ++c) {
    d.Glyph[c] = idx.size() == 256 ? idx[c] : 0;
    int a = adv.size() == 256 ? qRound(adv[c].x()) : fm.horizontalAdvance(all[c]);
    d.Adv[c] = a;
    // Codes below 32 get a width in the table but do not count towards the maximum.
    if (c >= 32 && a > maxw) maxw = a;
  }
  if (d.Fixed || QFontInfo(d.Font).fixedPitch()) {
    // One cell width for every character of a fixed-pitch font.
    int w = d.Adv[(int)'x'];
    // Rounding or a glyph borrowed from another font could give single characters other widths and
    // break column alignment; the width of 'x' serves for all of them.
    for (int c = 0; c < 256; ++c) d.Adv[c] = w;
    maxw = w;
  }
  d.AveWidth = d.Adv[(int)'x'];
  d.MaxWidth = maxw;
}

// Picks the family, turns the asked height into a pixel size, builds the Qt font and measures it.
// Lf keeps the request unchanged for GetObject, while Font and Resolved show what was really
// found.
std::unique_ptr<PwFontData> MakeFont(const LOGFONT& lf) {
  auto d = std::make_unique<PwFontData>();
  d->Lf = lf;
  // The face name may fill its whole array without a closing zero, so it is read from a copy with
  // room for one.
  char name[LF_FACESIZE + 1];
  std::memcpy(name, lf.lfFaceName, LF_FACESIZE);
  name[LF_FACESIZE] = 0;
  QString face = PwToQString(name, -1, 1252).trimmed();
  bool fixed = (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN;
  bool terminal = face.compare("Terminal", Qt::CaseInsensitive) == 0;
  bool oem = terminal || lf.lfCharSet == OEM_CHARSET;
  // The code page decides which character each of the 256 bytes stands for when Measure builds the
  // tables.
  d->CodePage = oem ? 850 : 1252;
  QString family;
  // Terminal is tested first, so an installed family of that name is not used. After it an
  // installed face wins over an alias, and only an empty name is chosen by pitch and family bits.
  if (terminal) {
    family = OemFamily();
    fixed = true;
  } else if (!face.isEmpty() && HasFamily(face)) {
    family = face;
  } else if (!face.isEmpty() && !AliasFamily(face).isEmpty()) {
    family = AliasFamily(face);
  } else if (face.isEmpty()) {
    uint8 fam = lf.lfPitchAndFamily & 0xF0;
    family = fixed ? MonoFamily() : fam == FF_ROMAN ? SerifFamily() : SansFamily();
  } else {
    family = face;  // fontconfig substitutes
  }
  int px;
  // A negative height is the size of the characters themselves and is used as the pixel size
  // directly.
  if (lf.lfHeight < 0) px = -lf.lfHeight;
  else if (lf.lfHeight > 0) {
    // A positive height is that of the whole cell, ascent plus descent. A probe at that pixel size
    // shows how much taller the cell comes out, and the size is scaled down to match: for 16 with
    // a probe cell of 18.4, 16 * 16 / 18.4 is 13.9, so 14 pixels.
    QFont probe(family);
    probe.setPixelSize(lf.lfHeight);
    QRawFont r = QRawFont::fromFont(probe);
    double cell = r.isValid() ? r.ascent() + r.descent() : lf.lfHeight * 1.15;
    px = std::max(1, (int)std::lround(lf.lfHeight * lf.lfHeight / std::max(1.0, cell)));
  } else {
    px = 13;
  }
  px = std::max(1, px);
  d->PixelSize = px;
  QFont f(family);
  f.setPixelSize(px);
  // Weight 0 means no preference and becomes 400, the normal weight.
  int weight = lf.lfWeight ? std::clamp((int)lf.lfWeight, 1, 1000) : 400;
  f.setWeight(QFont::Weight(weight));
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  // The width table holds one advance for each character; kerning would move pairs of letters away
  // from the sums of those widths.
  f.setKerning(false);
  if (fixed) {
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
  }
  if (lf.lfQuality == DRAFT_QUALITY) f.setStyleStrategy(QFont::NoAntialias);
  // Qt may have substituted a proportional family for the one asked for; a fixed-pitch request
  // then goes to the monospaced family.
  if (fixed && !QFontInfo(f).fixedPitch()) f.setFamily(MonoFamily());
  d->Font = f;
  d->Fixed = fixed || QFontInfo(f).fixedPitch();
  Measure(*d);
  // The natural average width has to be measured before the stretch is known. A width of 8 asked
  // for and 10 measured gives a stretch of 80 percent, and the second Measure replaces the tables,
  // which still hold the unstretched widths.
  if (lf.lfWidth > 0 && d->AveWidth > 0 && lf.lfWidth != d->AveWidth) {
    int stretch = std::clamp((int)std::lround(100.0 * lf.lfWidth / d->AveWidth), 1, 4000);
    d->Font.setStretch(stretch);
    Measure(*d);
  }
  d->Resolved = QFontInfo(d->Font).family().toStdString();
  return d;
}

LOGFONT MakeLogFont(int height, int width, int esc, int orient, int weight, uint8 italic, uint8 underline,
                    uint8 strike, uint8 charSet, uint8 outP, uint8 clipP, uint8 quality, uint8 pitch,
                    const char* face) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = esc;
  lf.lfOrientation = orient;
  lf.lfWeight = weight;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfStrikeOut = strike;
  lf.lfCharSet = charSet;
  lf.lfOutPrecision = outP;
  lf.lfClipPrecision = clipP;
  lf.lfQuality = quality;
  lf.lfPitchAndFamily = pitch;
  // The structure starts zeroed and at most LF_FACESIZE - 1 bytes are copied, so a long name is
  // cut and still ends in zero.
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

// Any handle that is not a font falls back to the system font. The result is null only when that
// font cannot be made, as before the application object exists. The pointer belongs to the GDI
// object and ends with it.
PwFontData* FontData(HFONT h) {
  PwGdi* g = Gdi(h);
  if (g && g->Kind == kFont && g->Font) return g->Font.get();
  g = Gdi(GetStockObject(SYSTEM_FONT));
  return g ? g->Font.get() : nullptr;
}

}  // namespace pwgdi

HFONT CreateFontIndirect(const LOGFONT* lf) {
  // Qt's font classes need the application object, so without one no font is made.
  if (!lf || !QGuiApplication::instance()) return nullptr;
  auto* g = NewGdi(kFont);
  g->Font = MakeFont(*lf);
  return AddGdi(g);
}

HFONT CreateFont(int height, int width, int esc, int orient, int weight, uint8 italic, uint8 underline,
                 uint8 strike, uint8 charSet, uint8 outP, uint8 clipP, uint8 quality, uint8 pitch,
                 const char* face) {
  LOGFONT lf = MakeLogFont(height, width, esc, orient, weight, italic, underline, strike, charSet, outP, clipP,
                           quality, pitch, face);
  return CreateFontIndirect(&lf);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto* g = NewGdi(kBrush);
  // A system colour is looked up now and stored as a plain colour; a later change of the system
  // colours does not reach this brush.
  g->Color = ToQResolved(color);
  return AddGdi(g);
}

HPEN CreatePen(int style, int width, COLORREF color) {
  auto* g = NewGdi(kPen);
  g->Color = ToQResolved(color);
  g->PenStyle = style;
  g->PenWidth = width;
  return AddGdi(g);
}

HGDIOBJ GetStockObject(int index) {
  // Stock objects live as long as the process. A plain array (never torn
  // down at exit) keeps them owned after the handle table is destroyed.
  struct StockEntry {
    HGDIOBJ Handle;
    PwGdi* Object;
  };
  static StockEntry stock[DEFAULT_GUI_FONT + 1];
  if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
  // The same handle is returned at each later request, so callers may compare and keep it.
  if (stock[index].Handle) return stock[index].Handle;
  PwGdi* g = nullptr;
  switch (index) {
    case WHITE_BRUSH: g = NewGdi(kBrush); g->Color = Qt::white; break;
    case LTGRAY_BRUSH: g = NewGdi(kBrush); g->Color = QColor(192, 192, 192); break;
    case GRAY_BRUSH: g = NewGdi(kBrush); g->Color = QColor(128, 128, 128); break;
    case DKGRAY_BRUSH: g = NewGdi(kBrush); g->Color = QColor(64, 64, 64); break;
    case BLACK_BRUSH: g = NewGdi(kBrush); g->Color = Qt::black; break;
    case NULL_BRUSH: g = NewGdi(kBrush); g->NullBrush = true; break;
    case WHITE_PEN: g = NewGdi(kPen); g->Color = Qt::white; break;
    case BLACK_PEN: g = NewGdi(kPen); g->Color = Qt::black; break;
    case NULL_PEN: g = NewGdi(kPen); g->PenStyle = PS_NULL; break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT: {
      // Nothing has been stored at this point, so a request made once the application object
      // exists can still succeed.
      if (!QGuiApplication::instance()) return nullptr;
      LOGFONT lf{};
      switch (index) {
        case OEM_FIXED_FONT: lf = MakeLogFont(12, 8, 0, 0, 400, 0, 0, 0, OEM_CHARSET, 0, 0, 0, FIXED_PITCH | FF_MODERN, "Terminal"); break;
        case ANSI_FIXED_FONT:
        case SYSTEM_FIXED_FONT: lf = MakeLogFont(-13, 0, 0, 0, 400, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FIXED_PITCH | FF_MODERN, "Courier New"); break;
        case DEFAULT_GUI_FONT:
        case ANSI_VAR_FONT: lf = MakeLogFont(-11, 0, 0, 0, 400, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"); break;
        default: lf = MakeLogFont(16, 0, 0, 0, 700, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "System"); break;
      }
      g = NewGdi(kFont);
      g->Font = MakeFont(lf);
      break;
    }
    default:
      return nullptr;
  }
  // This mark makes DeleteObject refuse the object; without it the array would keep a handle to
  // freed memory.
  g->Stock = true;
  HGDIOBJ h = AddGdi(g);
  stock[index] = {h, g};
  return h;
}

BOOL DeleteObject(HGDIOBJ object) {
  PwGdi* g = Gdi(object);
  if (!g || g->Stock) return FALSE;
  // The entry goes before the object, so that the table does not hold a pointer to freed memory.
  // Deleting the same handle twice gives FALSE the second time.
  gGdi.erase((uintptr_t)object);
  delete g;
  return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* buffer) {
  PwGdi* g = Gdi(object);
  if (!g || !buffer) return 0;
  if (g->Kind == kFont && size >= (int)sizeof(LOGFONT)) {
    // The caller gets the font as it was requested, not the family or size it was resolved to. A
    // buffer smaller than LOGFONT gets nothing, and the result is 0.
    std::memcpy(buffer, &g->Font->Lf, sizeof(LOGFONT));
    return sizeof(LOGFONT);
  }
  return 0;
}

// Internal: the resolved Qt font of a font handle; the colour of a brush
// (handles 1..64 are system colour index + 1).
QFont PwQFontOf(HFONT font) {
  PwFontData* d = FontData(font);
  return d ? d->Font : QFont();
}

QColor PwBrushColor(HBRUSH brush, bool* valid) {
  uintptr_t v = (uintptr_t)brush;
  if (v >= 1 && v <= 64) {
    if (valid) *valid = true;
    // Handles in this range are not in the table: handle 16 means system colour 15, read afresh at
    // each call.
    return ToQ(GetSysColor((int)v - 1));
  }
  PwGdi* g = Gdi(brush);
  // A null brush counts as not valid, so the caller can tell "paint nothing" from a colour.
  if (!g || g->Kind != kBrush || g->NullBrush) {
    if (valid) *valid = false;
    return QColor();
  }
  if (valid) *valid = true;
  return g->Color;
}

// The image stays inside the GDI object, so the pointer must not be used after DeleteObject and
// must not be freed by the caller.
QImage* PwBitmapImage(HBITMAP bitmap) {
  PwGdi* g = Gdi(bitmap);
  return (g && g->Kind == kBitmap) ? &g->Image : nullptr;
}

HBITMAP PwCreateBitmapFromImage(const QImage& image) {
  auto* g = NewGdi(kBitmap);
  // One format for all bitmaps: PwMapUIColors walks the rows as 32-bit QRgb values and depends on
  // it.
  g->Image = image.convertToFormat(QImage::Format_RGB32);
  return AddGdi(g);
}

// Pixels are read row by row without padding: at width 4, the pixel x = 2, y = 1 is entry 6. Width
// and height are raised to at least 1, so an empty size gives a white pixel, and null pixels give
// an all-white bitmap.
HBITMAP PwCreateBitmapFromPixels(int width, int height, const uint32* pixels) {
  QImage img(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  img.fill(Qt::white);
  if (pixels)
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) img.setPixel(x, y, 0xFF000000u | pixels[(size_t)y * width + x]);
  return PwCreateBitmapFromImage(img);
}

namespace pwgdi {
TPwBitmapLoader gBitmapLoader = nullptr;
}
void PwSetBitmapLoader(TPwBitmapLoader loader) { gBitmapLoader = loader; }

// The loader hook first (when one is installed and finds the bitmap), then
// the resource table's XPM record. Transparent pixels become the standard
// light grey face, as a bitmap of the old platform had no transparency.
HBITMAP LoadBitmap(HINSTANCE instance, TResId id) {
  if (gBitmapLoader)
    if (HBITMAP h = gBitmapLoader(instance, id)) return h;
  const PwResource* r = PwFindResource(PW_RT_BITMAP, id);
  const PwImageData* d = r ? static_cast<const PwImageData*>(r->Data) : nullptr;
  if (!d || !d->Xpm) return nullptr;
  QImage xpm(d->Xpm);
  if (xpm.isNull()) return nullptr;
  QImage img(xpm.size(), QImage::Format_RGB32);
  img.fill(QColor(192, 192, 192));
  QPainter p(&img);
  p.drawImage(0, 0, xpm);
  // Painting has to be finished before the image is handed on.
  p.end();
  HBITMAP h = PwCreateBitmapFromImage(img);
  // A picture of black and white only is a monochrome bitmap.
  bool mono = xpm.colorCount() == 2;
  // Both palette entries must be pure black or pure white. Alpha is set to opaque first, so only
  // the colour part is compared; black with red fails at the red entry.
  for (int i = 0; mono && i < 2; ++i) {
    QRgb c = xpm.color(i) | 0xFF000000u;
    mono = c == qRgb(0, 0, 0) || c == qRgb(255, 255, 255);
  }
  if (PwGdi* g = Gdi(h)) g->Mono = mono;
  return h;
}

bool PwIsMonoBitmap(HBITMAP bitmap) {
  PwGdi* g = Gdi(bitmap);
  return g && g->Kind == kBitmap && g->Mono;
}

BOOL PwMapUIColors(HBITMAP bitmap, uint mapColors) {
  QImage* img = PwBitmapImage(bitmap);
  if (!img) return FALSE;
  // All replacements in one pass, so that a colour mapped onto another
  // standard colour is not mapped twice.
  struct Map {
    uint Flag;
    QRgb From;
    int SysColor;
  };
  const Map maps[] = {
      {PW_MAP_TEXT, qRgb(0, 0, 0), COLOR_BTNTEXT},
      {PW_MAP_FACE, qRgb(192, 192, 192), COLOR_BTNFACE},
      {PW_MAP_SHADOW, qRgb(128, 128, 128), COLOR_BTNSHADOW},
      {PW_MAP_HIGHLIGHT, qRgb(255, 255, 255), COLOR_BTNHIGHLIGHT},
  };
  QRgb to[4];
  // The target colours are looked up once, before the pixel loops, and made opaque like the stored
  // pixels.
  for (int i = 0; i < 4; ++i) to[i] = 0xFF000000u | ToQ(GetSysColor(maps[i].SysColor)).rgb();
  for (int y = 0; y < img->height(); ++y) {
    // scanLine gives the image its own pixels first when they are shared, so other QImage copies
    // keep their colours.
    QRgb* row = reinterpret_cast<QRgb*>(img->scanLine(y));
    for (int x = 0; x < img->width(); ++x)
      for (int i = 0; i < 4; ++i)
        if ((mapColors & maps[i].Flag) && (row[x] | 0xFF000000u) == maps[i].From) {
          row[x] = to[i];
          // With face grey 192 mapped to a face colour of 255, going on would meet the highlight
          // entry and change the pixel again.
          break;
        }
  }
  return TRUE;
}

namespace {

// The layer's raster faces: "Terminal" (OEM, fixed pitch) and "System"
// (ANSI, variable pitch), each in a few cell heights.
bool IsLayerRaster(const QString& face) {
  return face.compare("Terminal", Qt::CaseInsensitive) == 0 || face.compare("System", Qt::CaseInsensitive) == 0;
}

// The system family that stands behind a face name: the face itself when
// installed, else its alias ("Courier New" for instance).
QString RealFamily(const QString& face) {
  if (HasFamily(face)) return face;
  QString alias = AliasFamily(face);
  // An empty result means that neither the face nor its alias is installed; ReportFamily then
  // reports nothing for it.
  return (!alias.isEmpty() && HasFamily(alias)) ? alias : QString();
}

// Describes one font to the callback without creating it. The callback's answer is passed back,
// and 0 from it ends the enumeration in all the callers.
int ReportFont(const QString& face, int height, int weight, bool italic, bool fixed, bool raster, bool oem,
               const QString& style, FONTENUMPROC proc, LPARAM data) {
  ENUMLOGFONT elf{};
  LOGFONT& lf = elf.elfLogFont;
  QByteArray b = PwFromQString(face, 1252);
  std::strncpy(lf.lfFaceName, b.constData(), LF_FACESIZE - 1);
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfItalic = italic ? 1 : 0;
  lf.lfCharSet = oem ? OEM_CHARSET : ANSI_CHARSET;
  lf.lfOutPrecision = raster ? OUT_RASTER_PRECIS : OUT_TT_PRECIS;
  lf.lfPitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
  QByteArray full = PwFromQString(style.isEmpty() ? face : face + " " + style, 1252);
  std::strncpy(elf.elfFullName, full.constData(), sizeof elf.elfFullName - 1);
  QByteArray st = PwFromQString(style, 1252);
  std::strncpy(elf.elfStyle, st.constData(), sizeof elf.elfStyle - 1);
  TEXTMETRIC tm{};
  tm.tmHeight = height;
  tm.tmWeight = weight;
  tm.tmItalic = lf.lfItalic;
  tm.tmCharSet = lf.lfCharSet;
  // TMPF_FIXED_PITCH works the other way round from its name: the bit is set for variable pitch.
  // The low pitch bits of the LOGFONT value mean something else here, so only its family bits are
  // taken over.
  tm.tmPitchAndFamily =
      (uint8)((fixed ? 0 : TMPF_FIXED_PITCH) | (raster ? 0 : TMPF_TRUETYPE | TMPF_VECTOR) | (lf.lfPitchAndFamily & 0xF0));
  return proc(&elf, &tm, raster ? RASTER_FONTTYPE : TRUETYPE_FONTTYPE, data);
}

// One family: a layer raster face in its cell heights, else every style of
// the system family behind the name, reported under the name asked for.
int ReportFamily(const QString& face, bool allStyles, FONTENUMPROC proc, LPARAM data) {
  if (IsLayerRaster(face)) {
    bool oem = face.compare("Terminal", Qt::CaseInsensitive) == 0;
    QString name = oem ? "Terminal" : "System";
    for (int h : {12, 16, 20}) {
      int r = ReportFont(name, h, FW_NORMAL, false, oem, true, oem, QString(), proc, data);
      // Without allStyles the first height, 12, stands for the whole face.
      if (!r || !allStyles) return r;
    }
    return 1;
  }
  QString real = RealFamily(face);
  // A missing family answers 1, since 0 would look like the callback asking to stop and would end
  // the list in EnumFontFamilies.
  if (real.isEmpty()) return 1;
  bool fixed = QFontDatabase::isFixedPitch(real);
  bool raster = !QFontDatabase::isSmoothlyScalable(real);
  QStringList styles = QFontDatabase::styles(real);
  if (styles.isEmpty()) styles << "Regular";
  if (!allStyles) {
    // The family's upright regular style stands for it.
    QString first = styles.front();
    for (const QString& s : styles)
      if (!QFontDatabase::italic(real, s) && QFontDatabase::weight(real, s) == QFont::Normal) { first = s; break; }
    styles = QStringList{first};
  }
  for (const QString& s : styles) {
    int w = std::clamp(QFontDatabase::weight(real, s), 100, 900);
    int r = ReportFont(face, 16, w, QFontDatabase::italic(real, s), fixed, raster, false, s, proc, data);
    if (!r) return r;
  }
  return 1;
}

}  // namespace

// Without a family: one font per family, the layer's "Terminal" and
// "System" and the stand-in for "Courier New" first; with one: every style
// of that family. Printer DCs list the system's fonts as well (the print
// system offers no printer-resident ones here).
int EnumFontFamilies(HDC, const char* family, FONTENUMPROC proc, LPARAM data) {
  if (!proc) return 0;
  if (family && *family) return ReportFamily(PwToQString(family, -1, 1252), true, proc, data);
  QStringList faces{"Terminal", "System"};
  // When it is installed the system's list already contains it, and adding it here would report it
  // twice.
  if (!HasFamily("Courier New")) faces << "Courier New";
  faces << QFontDatabase::families();
  int last = 1;
  for (const QString& f : faces) {
    last = ReportFamily(f, false, proc, data);
    if (!last) break;
  }
  return last;
}

// Test seam: how many GDI objects (fonts, brushes, pens, bitmaps) live.
int PwGdiObjectCount() { return (int)pwgdi::gGdi.size(); }
