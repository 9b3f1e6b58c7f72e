// Internal to GDI: the GDI table's records and what GDI and the device
// contexts call in one another. Included only by the layer's own sources;
// it carries Qt types.
#pragma once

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



QString PwToQString(const char* text, int len, int codePage);
QByteArray PwFromQString(const QString& s, int codePage);
QFont PwQFontOf(HFONT font);
QColor PwBrushColor(HBRUSH brush, bool* valid);
QImage* PwBitmapImage(HBITMAP bitmap);
HBITMAP PwCreateBitmapFromImage(const QImage& image);
// A monochrome bitmap: copied onto a colour DC, its black pixels take the
// DC's text colour and its white ones the background colour.
bool PwIsMonoBitmap(HBITMAP bitmap);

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
  bool Mono = false;  // a two-colour bitmap: black and white only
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
