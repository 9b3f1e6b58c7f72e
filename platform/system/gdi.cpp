// GDI on Qt and the device contexts drawn through it: the GDI table, fonts,
// brushes, pens, bitmaps and code pages (the window system's API), then the
// class library's GDI object classes and TDC. One file, because the device
// contexts draw from the GDI table's records (glyph tables, images) and Qt
// stays out of the headers.

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <QRegion>
#include <QScreen>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "wingdi.h"
#include "dc.h"
#include "resdata.h"

// ==========================================================================
// The GDI table's records and what the parts below call in one another.

QString PwToQString(const char* text, int len, int codePage);
QByteArray PwFromQString(const QString& s, int codePage);
QFont PwQFontOf(HFONT font);
QColor PwBrushColor(HBRUSH brush, bool* valid);
QImage* PwBitmapImage(HBITMAP bitmap);
HBITMAP PwCreateBitmapFromImage(const QImage& image);

namespace pwgdi {

enum GdiKind { kFont = 1, kBrush, kPen, kBitmap };

// Glyphs an OEM screen font shows for the control codes 1..31.
extern const uint16 kOemLow[32];

struct PwFontData {
  LOGFONT Lf{};
  QFont Font;
  QRawFont Raw;
  int CodePage = 1252;
  bool Fixed = false;
  int Ascent = 0, Descent = 0, Height = 0, Internal = 0, External = 0, AveWidth = 0, MaxWidth = 0;
  int PixelSize = 13;
  quint32 Glyph[256] = {};
  int Adv[256] = {};
  std::string Resolved;
};

struct PwGdi {
  GdiKind Kind = kFont;
  bool Stock = false;
  std::unique_ptr<PwFontData> Font;
  QColor Color;
  bool NullBrush = false;
  int PenStyle = PS_SOLID;
  int PenWidth = 1;
  QImage Image;
};

int UnicodeToCharOrNone(uint16 u, int codePage);
PwGdi* NewGdi(GdiKind kind);
PwGdi* Gdi(HGDIOBJ h);
HGDIOBJ AddGdi(PwGdi* g);
QColor ToQ(COLORREF c);
QColor ToQResolved(COLORREF c);
bool HasFamily(const QString& f);
QString FirstFamily(std::initializer_list<const char*> names, const QString& fallback);
QString MonoFamily();
QString OemFamily();
QString SansFamily();
QString SerifFamily();
QString AliasFamily(const QString& face);
void Measure(PwFontData& d);
std::unique_ptr<PwFontData> MakeFont(const LOGFONT& lf);
PwFontData* FontData(HFONT h);

}  // namespace pwgdi

// ==========================================================================
// GDI objects on Qt: the GDI table, fonts (face resolution, metrics, glyph
// tables for 8-bit text), brushes, pens, stock objects, bitmaps, font-family
// enumeration.

using namespace pwgdi;

// ---------------------------------------------------------------- GDI table
namespace pwgdi {

PwGdi* NewGdi(GdiKind kind) {
  auto* g = new PwGdi();
  g->Kind = kind;
  return g;
}

std::unordered_map<uintptr_t, PwGdi*> gGdi;
uintptr_t gNextGdi = 0x100000;

PwGdi* Gdi(HGDIOBJ h) {
  auto it = gGdi.find((uintptr_t)h);
  return it == gGdi.end() ? nullptr : it->second;
}

HGDIOBJ AddGdi(PwGdi* g) {
  gNextGdi += 8;
  gGdi[gNextGdi] = g;
  return (HGDIOBJ)gNextGdi;
}

QColor ToQ(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
// A COLORREF with the system-colour bit resolved through GetSysColor.
QColor ToQResolved(COLORREF c) { return ToQ((c & 0x80000000u) ? GetSysColor((int)(c & 0xffff)) : (c & 0x00ffffffu)); }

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
  QString f = face.toLower();
  if (f == "courier new" || f == "courier" || f == "fixedsys" || f == "lucida console") return MonoFamily();
  if (f == "arial" || f == "helvetica" || f == "helv" || f == "ms sans serif" || f == "system" ||
      f == "ms shell dlg" || f == "small fonts" || f == "tahoma" || f == "verdana")
    return SansFamily();
  if (f == "times new roman" || f == "times" || f == "tms rmn" || f == "ms serif") return SerifFamily();
  return QString();
}

void Measure(PwFontData& d) {
  d.Raw = QRawFont::fromFont(d.Font);
  QRawFont& raw = d.Raw;
  d.Ascent = qRound(raw.ascent());
  d.Descent = qRound(raw.descent());
  if (d.Ascent + d.Descent <= 0) {
    QFontMetrics fm(d.Font);
    d.Ascent = fm.ascent();
    d.Descent = fm.descent();
  }
  d.Height = d.Ascent + d.Descent;
  d.Internal = std::max(0, d.Height - d.PixelSize);
  d.External = std::max(0, qRound(raw.leading()));
  QString all;
  all.resize(256);
  for (int c = 0; c < 256; ++c) {
    uint16 u = PwCharToUnicode((uint8)c, d.CodePage);
    if (d.CodePage == 850 && c > 0 && c < 32) u = kOemLow[c];
    all[c] = QChar(u ? u : 0x20);
  }
  QList<quint32> idx = raw.isValid() ? raw.glyphIndexesForString(all) : QList<quint32>();
  QList<QPointF> adv;
  if (idx.size() == 256) adv = raw.advancesForGlyphIndexes(idx);
  QFontMetrics fm(d.Font);
  int maxw = 0;
  for (int c = 0; c < 256; ++c) {
    d.Glyph[c] = idx.size() == 256 ? idx[c] : 0;
    int a = adv.size() == 256 ? qRound(adv[c].x()) : fm.horizontalAdvance(all[c]);
    d.Adv[c] = a;
    if (c >= 32 && a > maxw) maxw = a;
  }
  if (d.Fixed || QFontInfo(d.Font).fixedPitch()) {
    // One cell width for every character of a fixed-pitch font.
    int w = d.Adv[(int)'x'];
    for (int c = 0; c < 256; ++c) d.Adv[c] = w;
    maxw = w;
  }
  d.AveWidth = d.Adv[(int)'x'];
  d.MaxWidth = maxw;
}

std::unique_ptr<PwFontData> MakeFont(const LOGFONT& lf) {
  auto d = std::make_unique<PwFontData>();
  d->Lf = lf;
  char name[LF_FACESIZE + 1];
  std::memcpy(name, lf.lfFaceName, LF_FACESIZE);
  name[LF_FACESIZE] = 0;
  QString face = PwToQString(name, -1, 1252).trimmed();
  bool fixed = (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN;
  bool terminal = face.compare("Terminal", Qt::CaseInsensitive) == 0;
  bool oem = terminal || lf.lfCharSet == OEM_CHARSET;
  d->CodePage = oem ? 850 : 1252;
  QString family;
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
  if (lf.lfHeight < 0) px = -lf.lfHeight;
  else if (lf.lfHeight > 0) {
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
  int weight = lf.lfWeight ? std::clamp((int)lf.lfWeight, 1, 1000) : 400;
  f.setWeight(QFont::Weight(weight));
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  f.setKerning(false);
  if (fixed) {
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
  }
  if (lf.lfQuality == DRAFT_QUALITY) f.setStyleStrategy(QFont::NoAntialias);
  if (fixed && !QFontInfo(f).fixedPitch()) f.setFamily(MonoFamily());
  d->Font = f;
  d->Fixed = fixed || QFontInfo(f).fixedPitch();
  Measure(*d);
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
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return lf;
}

PwFontData* FontData(HFONT h) {
  PwGdi* g = Gdi(h);
  if (g && g->Kind == kFont && g->Font) return g->Font.get();
  g = Gdi(GetStockObject(SYSTEM_FONT));
  return g ? g->Font.get() : nullptr;
}

}  // namespace pwgdi

HFONT CreateFontIndirect(const LOGFONT* lf) {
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
  g->Stock = true;
  HGDIOBJ h = AddGdi(g);
  stock[index] = {h, g};
  return h;
}

BOOL DeleteObject(HGDIOBJ object) {
  PwGdi* g = Gdi(object);
  if (!g || g->Stock) return FALSE;
  gGdi.erase((uintptr_t)object);
  delete g;
  return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* buffer) {
  PwGdi* g = Gdi(object);
  if (!g || !buffer) return 0;
  if (g->Kind == kFont && size >= (int)sizeof(LOGFONT)) {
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
    return ToQ(GetSysColor((int)v - 1));
  }
  PwGdi* g = Gdi(brush);
  if (!g || g->Kind != kBrush || g->NullBrush) {
    if (valid) *valid = false;
    return QColor();
  }
  if (valid) *valid = true;
  return g->Color;
}

QImage* PwBitmapImage(HBITMAP bitmap) {
  PwGdi* g = Gdi(bitmap);
  return (g && g->Kind == kBitmap) ? &g->Image : nullptr;
}

HBITMAP PwCreateBitmapFromImage(const QImage& image) {
  auto* g = NewGdi(kBitmap);
  g->Image = image.convertToFormat(QImage::Format_RGB32);
  return AddGdi(g);
}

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
  p.end();
  return PwCreateBitmapFromImage(img);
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
  for (int i = 0; i < 4; ++i) to[i] = 0xFF000000u | ToQ(GetSysColor(maps[i].SysColor)).rgb();
  for (int y = 0; y < img->height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(img->scanLine(y));
    for (int x = 0; x < img->width(); ++x)
      for (int i = 0; i < 4; ++i)
        if ((mapColors & maps[i].Flag) && (row[x] | 0xFF000000u) == maps[i].From) {
          row[x] = to[i];
          break;
        }
  }
  return TRUE;
}

int EnumFontFamilies(HDC, const char* family, FONTENUMPROC proc, LPARAM data) {
  if (!proc) return 0;
  std::vector<std::pair<QString, bool>> fams;  // name, raster
  if (family && *family) {
    fams.push_back({PwToQString(family, -1, 1252), QString(family).compare("Terminal", Qt::CaseInsensitive) == 0});
  } else {
    fams.push_back({"Terminal", true});
    for (const QString& f : QFontDatabase::families()) fams.push_back({f, false});
  }
  int last = 1;
  for (auto& [name, raster] : fams) {
    if (!raster && !HasFamily(name)) continue;
    LOGFONT lf{};
    QByteArray b = PwFromQString(name, 1252);
    std::strncpy(lf.lfFaceName, b.constData(), LF_FACESIZE - 1);
    bool fixed = raster || QFontDatabase::isFixedPitch(name);
    lf.lfHeight = raster ? 12 : 16;
    lf.lfWeight = 400;
    lf.lfCharSet = raster ? OEM_CHARSET : ANSI_CHARSET;
    lf.lfPitchAndFamily = (fixed ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS);
    TEXTMETRIC tm{};
    tm.tmHeight = lf.lfHeight;
    tm.tmWeight = 400;
    tm.tmCharSet = lf.lfCharSet;
    tm.tmPitchAndFamily = (uint8)((fixed ? 0 : TMPF_FIXED_PITCH) | (raster ? 0 : TMPF_TRUETYPE | TMPF_VECTOR) |
                                  (lf.lfPitchAndFamily & 0xF0));
    int type = raster ? RASTER_FONTTYPE : (QFontDatabase::isSmoothlyScalable(name) ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE);
    last = proc(&lf, &tm, type, data);
    if (!last) break;
  }
  return last;
}

// ==========================================================================
// Code pages: the bytes of 1252 and 850 text as Unicode and back.

using namespace pwgdi;

// ---------------------------------------------------------------- code pages
namespace pwgdi {

const uint16 kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const uint16 kCp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// Glyphs an OEM screen font shows for the control codes 1..31.
const uint16 kOemLow[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

}  // namespace pwgdi

uint16 PwCharToUnicode(uint8 ch, int codePage) {
  if (ch < 0x80) return ch;
  if (codePage == 850 || codePage == 437) return kCp850High[ch - 0x80];
  if (ch < 0xA0) return kCp1252High[ch - 0x80];
  return ch;
}

namespace pwgdi {
int UnicodeToCharOrNone(uint16 u, int codePage) {
  if (u < 0x80) return u;
  static std::unordered_map<uint16, uint8>* m1252 = nullptr;
  static std::unordered_map<uint16, uint8>* m850 = nullptr;
  if (!m1252) {
    m1252 = new std::unordered_map<uint16, uint8>();
    m850 = new std::unordered_map<uint16, uint8>();
    for (int c = 0x80; c < 0x100; ++c) {
      (*m1252)[PwCharToUnicode((uint8)c, 1252)] = (uint8)c;
      (*m850)[PwCharToUnicode((uint8)c, 850)] = (uint8)c;
    }
  }
  auto& m = (codePage == 850 || codePage == 437) ? *m850 : *m1252;
  auto it = m.find(u);
  return it == m.end() ? -1 : it->second;
}
}  // namespace pwgdi

uint8 PwUnicodeToChar(uint16 u, int codePage) {
  int c = UnicodeToCharOrNone(u, codePage);
  return c < 0 ? (uint8)'?' : (uint8)c;
}

QString PwToQString(const char* text, int len, int codePage) {
  if (!text) return QString();
  if (len < 0) len = (int)std::strlen(text);
  QString s;
  s.resize(len);
  for (int i = 0; i < len; ++i) s[i] = QChar(PwCharToUnicode((uint8)text[i], codePage));
  return s;
}

QByteArray PwFromQString(const QString& s, int codePage) {
  QByteArray out;
  out.reserve(s.size());
  for (QChar c : s) out.append((char)PwUnicodeToChar(c.unicode(), codePage));
  return out;
}

// ==========================================================================
// The drawing state behind a TDC and the painter scope of one drawing
// operation.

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

// ==========================================================================
// The class library's GDI object classes: TColor, TFont, TBrush, TPen,
// TBitmap over GDI handles.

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
const TColor TColor::Sys3dFace((COLORREF)(0x80000000u | COLOR_BTNFACE));
const TColor TColor::Sys3dShadow((COLORREF)(0x80000000u | COLOR_BTNSHADOW));
const TColor TColor::Sys3dHilight((COLORREF)(0x80000000u | COLOR_BTNHIGHLIGHT));

// ---------------------------------------------------------------- GDI object classes
TGdiObject::~TGdiObject() {
  if (Handle && ShouldDelete) DeleteObject(Handle);
}

TFont::TFont(const char* facename, int height, int width, int escapement, int orientation, int weight,
             uint8 pitchAndFamily, uint8 italic, uint8 underline, uint8 strikeout, uint8 charSet,
             uint8 outputPrecision, uint8 clipPrecision, uint8 quality) {
  Handle = CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeout, charSet,
                      outputPrecision, clipPrecision, quality, pitchAndFamily, facename);
}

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
TColor TBrush::GetColor() const {
  bool valid = false;
  QColor c = PwBrushColor(Handle, &valid);
  return valid ? TColor(c.red(), c.green(), c.blue()) : TColor();
}

TPen::TPen(TColor color, int width, int style) { Handle = CreatePen(style, width, color); }
TPen::TPen(HPEN handle, bool autoDelete) : TGdiObject(handle, autoDelete) {}

TBitmap::TBitmap(int width, int height) {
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

// ==========================================================================
// Device contexts: the drawing state behind a TDC, objects, colours, origins
// and clipping, pixels, and the kinds of DC (client, paint, screen, memory).

using namespace pwgdi;

// ---------------------------------------------------------------- TDCImpl

namespace pwgdi {

QPen MakePen(HPEN h) {
  PwGdi* g = Gdi(h ? h : GetStockObject(BLACK_PEN));
  if (!g || g->Kind != kPen || g->PenStyle == PS_NULL) return QPen(Qt::NoPen);
  QPen p(g->Color);
  p.setWidth(g->PenWidth <= 1 ? 0 : g->PenWidth);
  p.setCapStyle(Qt::FlatCap);
  p.setJoinStyle(Qt::MiterJoin);
  switch (g->PenStyle) {
    case PS_DASH: p.setStyle(Qt::DashLine); break;
    case PS_DOT: p.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: p.setStyle(Qt::DashDotLine); break;
    case PS_DASHDOTDOT: p.setStyle(Qt::DashDotDotLine); break;
    default: break;
  }
  return p;
}

QBrush MakeBrush(HBRUSH h) {
  bool valid = false;
  QColor c = PwBrushColor(h ? h : GetStockObject(WHITE_BRUSH), &valid);
  return valid ? QBrush(c) : QBrush(Qt::NoBrush);
}

int FloorDiv(int a, int b) {
  int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace pwgdi

// Internal: DC state on any paint device / an open painter / a window.
TDCImpl* PwMakeDCImpl(QPaintDevice* device, int logPixelsX, int logPixelsY) {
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
  if (impl) impl->Caps[index] = value;
}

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
void TDC::SetImpl(TDCImpl* impl) {
  delete Impl;
  Impl = impl;
}

HDC TDC::GetHDC() const { return (HDC)Impl; }

void TDC::SelectObject(const TFont& font) { if (Impl) Impl->St.Font = font.GetHandle(); }
void TDC::SelectObject(const TBrush& brush) { if (Impl) Impl->St.Brush = brush.GetHandle(); }
void TDC::SelectObject(const TPen& pen) { if (Impl) Impl->St.Pen = pen.GetHandle(); }
void TDC::SelectObject(const TBitmap& bitmap) { if (Impl) Impl->Bitmap = bitmap.GetHandle(); }
void TDC::SelectStockObject(int index) {
  if (!Impl) return;
  HGDIOBJ h = GetStockObject(index);
  PwGdi* g = Gdi(h);
  if (!g) return;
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
HFONT TDC::GetCurrentFont() const { return Impl ? (Impl->St.Font ? Impl->St.Font : GetStockObject(SYSTEM_FONT)) : nullptr; }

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
  return (int)Impl->Saved.size();
}

bool TDC::RestoreDC(int index) {
  if (!Impl || Impl->Saved.empty()) return false;
  int n = (int)Impl->Saved.size();
  int target = index < 0 ? n + index + 1 : index;
  if (target < 1 || target > n) return false;
  Impl->St = Impl->Saved[(size_t)target - 1];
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

int TDC::GetClipBox(TRect& rect) const {
  if (!Impl) return RGN_ERROR;
  QRect b;
  auto clip = Impl->EffectiveClip();
  if (clip) b = clip->boundingRect();
  else if (QPaintDevice* dev = Impl->TargetDevice()) b = QRect(0, 0, dev->width(), dev->height());
  QPoint o = Impl->Offset();
  if (b.isEmpty()) rect = TRect();
  else rect = TRect(b.left() - o.x(), b.top() - o.y(), b.right() + 1 - o.x(), b.bottom() + 1 - o.y());
  return clip ? RegionKind(*clip) : SIMPLEREGION;
}

int TDC::IntersectClipRect(const TRect& rect) {
  if (!Impl) return RGN_ERROR;
  QRegion r(Impl->ToDevice(rect));
  if (Impl->St.HasClip) Impl->St.Clip &= r;
  else Impl->St.Clip = r;
  Impl->St.HasClip = true;
  return RegionKind(Impl->St.Clip);
}

int TDC::SelectClipRect(const TRect& rect) {
  if (!Impl) return RGN_ERROR;
  Impl->St.Clip = QRegion(Impl->ToDevice(rect));
  Impl->St.HasClip = true;
  return RegionKind(Impl->St.Clip);
}

int TDC::ExcludeClipRect(const TRect& rect) {
  if (!Impl) return RGN_ERROR;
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
    case HORZSIZE: return Impl->DpiX ? res.width() * 254 / (Impl->DpiX * 10) : 0;
    case VERTSIZE: return Impl->DpiY ? res.height() * 254 / (Impl->DpiY * 10) : 0;
    case BITSPIXEL: return display ? 24 : 1;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case TECHNOLOGY: return display ? DT_RASDISPLAY : DT_RASPRINTER;
    case RASTERCAPS: return 0x7E99;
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
  d->Scratch = QImage(1, 1, QImage::Format_RGB32);
  d->Scratch.fill(Qt::white);
  return d;
}
}  // namespace pwgdi

TClientDC::TClientDC(HWND hwnd) : TDC(WindowImpl(hwnd)), Wnd(hwnd) {}
TClientDC::~TClientDC() {}

TPaintDC::TPaintDC(HWND hwnd) : TDC(WindowImpl(hwnd)), Wnd(hwnd) {
  std::memset(&Ps, 0, sizeof Ps);
  QRegion rgn;
  bool erase = false;
  if (PwBeginPaint(hwnd, &rgn, &erase)) {
    QRect b = rgn.boundingRect();
    Ps.rcPaint = b.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
    Ps.fErase = erase;
    Impl->BaseClip = rgn;
    Impl->HasBaseClip = true;
  }
  Ps.hdc = GetHDC();
}

TPaintDC::~TPaintDC() { PwEndPaint(Wnd); }

TScreenDC::TScreenDC() : TDC(ScreenImpl()) {}
TIC::TIC() : TDC(ScreenImpl()) {}
TMemoryDC::TMemoryDC() : TDC(ScreenImpl()) { Impl->Screen = false; }
TMemoryDC::TMemoryDC(const TDC&) : TDC(ScreenImpl()) { Impl->Screen = false; }

// ==========================================================================
// Text drawing through a TDC: 8-bit text as glyph runs with whole-pixel
// advances per character, the way the old platform placed characters, so a
// fixed-pitch font puts column n at exactly n times its character width;
// tabbed text, extents and metrics.

using namespace pwgdi;

// ---- text
namespace pwgdi {

// Lays out 8-bit text with tab expansion: glyph positions relative to x0,
// returns the end x. Glyphs outside [visL, visR) are left out.
int Layout(PwFontData* f, const char* s, int len, int x0, int nTabs, const int* tabs, int tabOrigin,
           bool expandTabs, int visL, int visR, QList<quint32>* glyphs, QList<QPointF>* pos) {
  int x = x0;
  int defTab = 8 * std::max(1, f->AveWidth);
  for (int i = 0; i < len; ++i) {
    uint8 c = (uint8)s[i];
    if (expandTabs && c == '\t') {
      int next;
      if (nTabs <= 1) {
        int d = (nTabs == 1 && tabs && tabs[0] != 0) ? std::abs(tabs[0]) : defTab;
        next = tabOrigin + (FloorDiv(x - tabOrigin, d) + 1) * d;
      } else {
        next = -1;
        for (int k = 0; k < nTabs; ++k) {
          int stop = tabOrigin + std::abs(tabs[k]);
          if (stop > x) { next = stop; break; }
        }
        if (next < 0) next = x + f->Adv[(int)' '];
      }
      x = next;
      continue;
    }
    int a = f->Adv[c];
    if (glyphs && x + a > visL && x < visR) {
      glyphs->append(f->Glyph[c]);
      pos->append(QPointF(x - x0, 0));
    }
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
  QRect cell(x, y, std::max(0, endX - x), f->Height);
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
    if (f->Lf.lfEscapement) {
      p->translate(x, y);
      p->rotate(-f->Lf.lfEscapement / 10.0);
      p->drawGlyphRun(QPointF(0, f->Ascent), run);
    } else {
      p->drawGlyphRun(QPointF(x, y + f->Ascent), run);
    }
  }
  QRect dev = (opaqueRect ? cell.united(*opaqueRect) : cell).translated(d->Offset());
  if (f->Lf.lfEscapement) dev = QRect(dev.x() - f->Height * 4, dev.y() - f->Height * 4, dev.width() + f->Height * 8, dev.height() + f->Height * 8);
  d->Changed(dev);
  return true;
}

// The logical x range that can show anything (for skipping long text).
void VisibleRange(TDCImpl* d, int* l, int* r) {
  *l = INT32_MIN / 2;
  *r = INT32_MAX / 2;
  QRect b;
  if (auto clip = d->EffectiveClip()) b = clip->boundingRect();
  else if (QPaintDevice* dev = d->TargetDevice()) b = QRect(0, 0, dev->width(), dev->height());
  else return;
  if (d->Kind == TDCImpl::kPainter) return;  // the painter may have its own transform
  QPoint o = d->Offset();
  *l = b.left() - o.x() - 1;
  *r = b.right() + 1 - o.x() + 1;
}

void AlignText(TDCImpl* d, PwFontData* f, int width, int* x, int* y) {
  uint a = d->St.Align;
  if (a & TA_UPDATECP) {
    *x = d->St.Cur.x;
    *y = d->St.Cur.y;
  }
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
  if (!str) len = 0;
  if (len < 0) len = (int)std::strlen(str);
  PwFontData* f = Impl->FontD();
  if (!f) return false;
  int width = 0;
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
  if (rect && (options & ETO_CLIPPED)) {
    saveClip = SaveDC();
    IntersectClipRect(*rect);
  }
  bool ok = DrawTextRun(Impl, f, x, y, x + width, glyphs, pos, useOpaque ? &opaque : nullptr);
  if (saveClip) RestoreDC(saveClip);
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
  int endX = Layout(f, str, len, x, numPositions, positions, tabOrigin, true, 0, 0, nullptr, nullptr);
  int width = endX - x;
  AlignText(Impl, f, width, &x, &y);
  int shift = x - p.x;
  int visL, visR;
  VisibleRange(Impl, &visL, &visR);
  QList<quint32> glyphs;
  QList<QPointF> pos;
  glyphs.reserve(std::min(len, 512));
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
  tm.tmPitchAndFamily = (uint8)((f->Fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_TRUETYPE | TMPF_VECTOR |
                                (f->Fixed ? FF_MODERN : (f->Lf.lfPitchAndFamily & 0xF0)));
  return true;
}

bool TDC::GetCharWidth(uint first, uint last, int* widths) const {
  if (!Impl || !widths || first > last || last > 255) return false;
  PwFontData* f = Impl->FontD();
  if (!f) return false;
  for (uint c = first; c <= last; ++c) widths[c - first] = f->Adv[c];
  return true;
}

int TDC::GetTextFace(int size, char* face) const {
  if (!Impl || !face || size <= 0) return 0;
  PwFontData* f = Impl->FontD();
  if (!f) return 0;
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
    for (char c : text) one += (c == '\n' || c == '\r') ? ' ' : c;
    lines.push_back(one);
    starts.push_back(0);
  } else {
    size_t i = 0;
    int maxw = rect.Width();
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
            best = lastSpace != std::string::npos ? lastSpace + 1 : para.size();
          }
          lines.push_back(para.substr(pos, best - pos));
          starts.push_back((int)(i + pos));
          pos = best;
        }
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
  uint oldAlign = SetTextAlign(TA_LEFT | TA_TOP);
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string& l = lines[k];
    int w = width(l);
    int x = rect.left;
    if (format & DT_CENTER) x = rect.left + (rect.Width() - w) / 2;
    else if (format & DT_RIGHT) x = rect.right - w;
    TabbedTextOut(TPoint(x, y), l.data(), (int)l.size(), 0, nullptr, x);
    int rel = mnemonic - starts[k];
    if (mnemonic >= 0 && rel >= 0 && rel < (int)l.size()) {
      int ux = x + width(l.substr(0, (size_t)rel));
      int uw = f->Adv[(uint8)l[(size_t)rel]];
      TPen pen(Impl->St.Text);
      HPEN oldPen = Impl->St.Pen;
      SelectObject(pen);
      MoveTo(ux, y + f->Ascent + 1);
      LineTo(ux + uw, y + f->Ascent + 1);
      Impl->St.Pen = oldPen;
    }
    y += lineH;
  }
  SetTextAlign(oldAlign);
  if (save) RestoreDC(save);
  return totalH;
}

// ==========================================================================
// Shapes and bitmaps through a TDC: lines, rectangles, fills, inversion,
// bit-block transfers.

using namespace pwgdi;

// ---- shapes
namespace pwgdi {

// Visits the device pixels of rect (clipped to the image and the DC's clip).
template <class F> QRect ForPixels(TDCImpl* d, QImage* img, const QRect& rect, F f) {
  QRegion rgn(rect & img->rect());
  if (auto clip = d->EffectiveClip()) rgn &= *clip;
  for (const QRect& r : rgn) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      uint32* line = reinterpret_cast<uint32*>(img->scanLine(y));
      for (int x = r.left(); x <= r.right(); ++x) f(line[x]);
    }
  }
  return rgn.boundingRect();
}

}  // namespace pwgdi

bool TDC::MoveTo(int x, int y) {
  if (!Impl) return false;
  Impl->St.Cur = TPoint(x, y);
  return true;
}

TPoint TDC::GetCurrentPosition() const { return Impl ? Impl->St.Cur : TPoint(); }

bool TDC::LineTo(int x, int y) {
  if (!Impl) return false;
  TPoint from = Impl->St.Cur;
  Impl->St.Cur = TPoint(x, y);
  Scope p(Impl);
  if (!p) return false;
  p->setPen(MakePen(Impl->St.Pen));
  // The end point is not drawn.
  int dx = x - from.x, dy = y - from.y;
  if (dx == 0 && dy == 0) return true;
  QPointF a(from.x + 0.5, from.y + 0.5);
  QPointF b(x + 0.5, y + 0.5);
  if (dx == 0) b.ry() -= (dy > 0 ? 1 : -1);
  else if (dy == 0) b.rx() -= (dx > 0 ? 1 : -1);
  const QPen pen = MakePen(Impl->St.Pen);
  if ((dx == 0 || dy == 0) && pen.style() == Qt::SolidLine && pen.width() <= 1) {
    // Exactly the pixels from the start up to the one before the end (a
    // cosmetic line of the painter leaves out its first pixel).
    const QPoint last(x - (dx > 0) + (dx < 0), y - (dy > 0) + (dy < 0));
    p->fillRect(QRect(QPoint(std::min(from.x, last.x()), std::min(from.y, last.y())),
                      QPoint(std::max(from.x, last.x()), std::max(from.y, last.y()))),
                pen.color());
  } else if (dx == 0 || dy == 0) {
    if ((dy == 0 && std::abs(dx) == 1) || (dx == 0 && std::abs(dy) == 1)) p->drawPoint(QPoint(from.x, from.y));
    else p->drawLine(a, b);
  } else {
    p->drawLine(QPoint(from.x, from.y), QPoint(x, y));
  }
  QRect r = QRect(QPoint(std::min(from.x, x), std::min(from.y, y)), QPoint(std::max(from.x, x), std::max(from.y, y)))
                .adjusted(-2, -2, 2, 2);
  Impl->Changed(r.translated(Impl->Offset()));
  return true;
}

bool TDC::Rectangle(int l, int t, int r, int b) {
  if (!Impl) return false;
  Scope p(Impl);
  if (!p) return false;
  QRect rc = QRect(QPoint(l, t), QPoint(r - 1, b - 1)).normalized();
  QBrush br = MakeBrush(Impl->St.Brush);
  if (br.style() != Qt::NoBrush) p->fillRect(rc, br);
  QPen pen = MakePen(Impl->St.Pen);
  if (pen.style() != Qt::NoPen) {
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    int w = std::max(1, pen.width());
    if (w <= 1) p->drawRect(rc.adjusted(0, 0, -1, -1));
    else {
      QColor c = pen.color();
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
  QRect rc(r.left, r.top, r.Width() - 1, r.Height() - 1);
  p->drawEllipse(rc);
  Impl->Changed(rc.adjusted(-2, -2, 2, 2).translated(Impl->Offset()));
  return true;
}

bool TDC::Polyline(const TPoint* pts, int count) {
  if (!Impl || !pts || count < 2) return false;
  MoveTo(pts[0].x, pts[0].y);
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
  p->drawPolygon(poly);
  Impl->Changed(poly.boundingRect().adjusted(-2, -2, 2, 2).translated(Impl->Offset()));
  return true;
}

bool TDC::FillRect(const TRect& rect, const TBrush& brush) {
  if (!Impl) return false;
  bool valid = false;
  QColor c = PwBrushColor(brush.GetHandle(), &valid);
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
  TBrush b(color);
  return FillRect(rect, b);
}

bool TDC::FrameRect(const TRect& r, const TBrush& brush) {
  if (!Impl || r.IsEmpty()) return false;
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
    QRect done = ForPixels(Impl, img, dev, [](uint32& px) { px ^= 0x00FFFFFFu; });
    Impl->Changed(done);
    return true;
  }
  Scope p(Impl);
  if (!p) return false;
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
      QColor c = PwBrushColor(Impl->St.Brush ? Impl->St.Brush : GetStockObject(WHITE_BRUSH), &valid);
      QImage* img = Impl->TargetImage();
      if (!valid || !img) return false;
      uint32 v = c.rgb() & 0x00FFFFFFu;
      Impl->Changed(ForPixels(Impl, img, Impl->ToDevice(rect), [v](uint32& px) { px ^= v; }));
      return true;
    }
    default: {
      TBrush b(Impl->St.Brush ? Impl->St.Brush : GetStockObject(WHITE_BRUSH), false);
      return FillRect(rect, b);
    }
  }
}

bool TDC::BitBlt(int dstX, int dstY, int w, int h, const TDC& src, int srcX, int srcY, uint32 rop) {
  if (!Impl) return false;
  if (rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS || rop == PATCOPY || rop == PATINVERT)
    return PatBlt(TRect(dstX, dstY, dstX + w, dstY + h), rop);
  TDCImpl* s = src.Impl;
  QImage* simg = s ? s->TargetImage() : nullptr;
  if (!simg || simg->isNull()) return false;
  QPoint so = s->Offset();
  QImage part = simg->copy(QRect(srcX + so.x(), srcY + so.y(), w, h));
  Scope p(Impl);
  if (!p) return false;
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
  if (rop == SRCAND) p->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  else if (rop == SRCPAINT) p->setCompositionMode(QPainter::RasterOp_SourceOrDestination);
  p->drawImage(QRect(dst.left, dst.top, dst.Width(), dst.Height()), part);
  Impl->Changed(QRect(dst.left, dst.top, dst.Width(), dst.Height()).translated(Impl->Offset()));
  return true;
}

TColor TDC::GetPixel(int x, int y) const {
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
  if (clip && !clip->contains(d)) return color;
  img->setPixel(d, ToQ(color).rgb());
  Impl->Changed(QRect(d, QSize(1, 1)));
  return color;
}
