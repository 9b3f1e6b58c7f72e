// Resources: the resource table, the loader hooks through which menus,
// accelerators, cursors and strings are found, the system cursors and icons,
// the table's cursors and icons, and the windows' icons.
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "resdata.h"
#include "testseam.h"
#include "windows.h"

QWidget* PwWidgetOf(HWND hwnd);
QCursor PwQCursorOf(HCURSOR cursor, bool* known);

// ---------------------------------------------------------------- resource table
namespace {
const PwResource* gOverride = nullptr;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

bool SameName(const char* a, const char* b) {
  for (; *a && Lower(*a) == Lower(*b); ++a, ++b) {
  }
  return Lower(*a) == Lower(*b);
}

bool Matches(const PwResource* r, int type, TResId id) {
  if (r->Type != type) return false;
  return id.IsString() ? (r->Name && SameName(r->Name, id.GetString())) : (!r->Name && r->Id == id.GetInt());
}

const PwResource* Search(const PwResource* table, int type, TResId id) {
  for (const PwResource* r = table; r && r->Type; ++r)
    if (Matches(r, type, id)) return r;
  return nullptr;
}
}  // namespace

void PwSetResourceOverride(const PwResource* table) { gOverride = table; }

const PwResource* PwFindResource(int type, TResId id) {
  if (const PwResource* r = Search(gOverride, type, id)) return r;
  return Search(PwResourceTable, type, id);
}

// ---------------------------------------------------------------- resource hooks
namespace {
TPwMenuLoader gMenuLoader = nullptr;
TPwAccelLoader gAccelLoader = nullptr;
TPwCursorLoader gCursorLoader = nullptr;
TPwStringLoader gStringLoader = nullptr;
}  // namespace

void PwSetMenuLoader(TPwMenuLoader loader) { gMenuLoader = loader; }
void PwSetAccelLoader(TPwAccelLoader loader) { gAccelLoader = loader; }
void PwSetCursorLoader(TPwCursorLoader loader) { gCursorLoader = loader; }
void PwSetStringLoader(TPwStringLoader loader) { gStringLoader = loader; }

namespace {
HMENU BuildMenu(const PwMenuData* items, int count, bool bar) {
  HMENU m = bar ? CreateMenu() : CreatePopupMenu();
  for (int i = 0; i < count; ++i) {
    const PwMenuData& it = items[i];
    if (it.Items) AppendMenu(m, MF_POPUP | it.Flags, (uintptr_t)BuildMenu(it.Items, it.Count, false), it.Text);
    else AppendMenu(m, it.Flags, (uintptr_t)it.Id, it.Text);
  }
  return m;
}
}  // namespace

// A loader hook, when set, finds the resource; otherwise the program's table.
HMENU LoadMenu(HINSTANCE instance, TResId id) {
  if (gMenuLoader) return gMenuLoader(instance, id);
  const PwResource* r = PwFindResource(PW_RT_MENU, id);
  if (!r) return nullptr;
  const auto* t = static_cast<const PwMenuTemplate*>(r->Data);
  return BuildMenu(t->Items, t->Count, true);
}

HACCEL LoadAccelerators(HINSTANCE instance, TResId id) {
  if (gAccelLoader) return gAccelLoader(instance, id);
  const PwResource* r = PwFindResource(PW_RT_ACCELERATOR, id);
  if (!r) return nullptr;
  const auto* t = static_cast<const PwAccelData*>(r->Data);
  return CreateAcceleratorTable(t->Entries, t->Count);
}

int LoadString(HINSTANCE instance, uint id, char* buffer, int size) {
  if (buffer && size > 0) buffer[0] = 0;
  if (gStringLoader) return gStringLoader(instance, id, buffer, size);
  if (!buffer || size <= 0) return 0;
  const PwResource* r = PwFindResource(PW_RT_STRING, 0);
  const auto* t = r ? static_cast<const PwStringTable*>(r->Data) : nullptr;
  for (int i = 0; t && i < t->Count; ++i)
    if ((uint)t->Entries[i].Id == id) {
      int n = std::min((int)std::strlen(t->Entries[i].Text), size - 1);
      std::memcpy(buffer, t->Entries[i].Text, (size_t)n);
      buffer[n] = 0;
      return n;
    }
  return 0;
}

// ---------------------------------------------------------------- cursors and icons
namespace {

// A cursor or icon loaded from the table: its images (an icon has one per
// size), a cursor's hot spot, and the Qt objects made from them once the
// GUI exists. Records live as long as the program, as resources did.
struct PwImageRes {
  std::vector<QImage> Images;
  QPoint Hot;
  bool Cursor = false;
  bool Made = false;
  QCursor QtCursor;
  QIcon QtIcon;
};

std::map<uintptr_t, PwImageRes>& ImageRes() {
  static std::map<uintptr_t, PwImageRes> m;
  return m;
}
// Handles lie above every IDC_/IDI_ number; one per record of the table.
std::map<const PwResource*, uintptr_t>& HandleOfRecord() {
  static std::map<const PwResource*, uintptr_t> m;
  return m;
}
uintptr_t gNextImageHandle = 0x7A0000;

QImage ImageOf(const PwResource* r) {
  const auto* d = static_cast<const PwImageData*>(r->Data);
  if (!d || !d->Xpm) return QImage();
  return QImage(d->Xpm).convertToFormat(QImage::Format_ARGB32);
}

// The shared handle of a table record (made at its first load), or 0 when
// the record holds no readable image.
uintptr_t SharedHandle(const PwResource* first, const std::vector<const PwResource*>& records, bool cursor) {
  auto it = HandleOfRecord().find(first);
  if (it != HandleOfRecord().end()) return it->second;
  PwImageRes res;
  res.Cursor = cursor;
  for (const PwResource* r : records) {
    QImage img = ImageOf(r);
    if (!img.isNull()) res.Images.push_back(img);
  }
  if (res.Images.empty()) return 0;
  const auto* d = static_cast<const PwImageData*>(first->Data);
  res.Hot = QPoint(std::clamp(d->HotX, 0, res.Images[0].width() - 1), std::clamp(d->HotY, 0, res.Images[0].height() - 1));
  uintptr_t h = (gNextImageHandle += 4);
  ImageRes()[h] = std::move(res);
  HandleOfRecord()[first] = h;
  return h;
}

// Every record of a type and id, override table first (only the first table
// that has the id counts, so an override replaces the program's images).
std::vector<const PwResource*> AllRecords(int type, TResId id) {
  std::vector<const PwResource*> v;
  for (const PwResource* table : {gOverride, (const PwResource*)PwResourceTable}) {
    for (const PwResource* r = table; r && r->Type; ++r)
      if (Matches(r, type, id)) v.push_back(r);
    if (!v.empty()) break;
  }
  return v;
}

PwImageRes* ResOf(uintptr_t h) {
  auto it = ImageRes().find(h);
  return it == ImageRes().end() ? nullptr : &it->second;
}

// The Qt objects need the GUI application; they are made at first use.
void Make(PwImageRes& r) {
  if (r.Made || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  r.Made = true;
  if (r.Cursor) r.QtCursor = QCursor(QPixmap::fromImage(r.Images[0]), r.Hot.x(), r.Hot.y());
  for (const QImage& img : r.Images) r.QtIcon.addPixmap(QPixmap::fromImage(img));
}

bool IsSystem(HINSTANCE instance, TResId id, int first, int last) {
  return !instance && !id.IsString() && id.GetInt() >= first && id.GetInt() <= last;
}

}  // namespace

// System cursors are handles equal to their IDC_ numbers.
HCURSOR LoadCursor(HINSTANCE instance, TResId id) {
  if (IsSystem(instance, id, IDC_ARROW, IDC_HELP)) return (HCURSOR)(uintptr_t)id.GetInt();
  if (gCursorLoader)
    if (HCURSOR h = gCursorLoader(instance, id)) return h;
  std::vector<const PwResource*> records = AllRecords(PW_RT_CURSOR, id);
  if (records.empty()) return nullptr;
  return (HCURSOR)SharedHandle(records[0], {records[0]}, true);
}

BOOL DestroyCursor(HCURSOR cursor) {
  bool known = false;
  PwQCursorOf(cursor, &known);
  return known;
}

HICON LoadIcon(HINSTANCE instance, TResId id) {
  if (IsSystem(instance, id, IDI_APPLICATION, IDI_ASTERISK)) return (HICON)(uintptr_t)id.GetInt();
  std::vector<const PwResource*> records = AllRecords(PW_RT_ICON, id);
  if (records.empty()) return nullptr;
  return (HICON)SharedHandle(records[0], records, false);
}

BOOL DestroyIcon(HICON icon) {
  uintptr_t h = (uintptr_t)icon;
  return (h >= (uintptr_t)IDI_APPLICATION && h <= (uintptr_t)IDI_ASTERISK) || ResOf(h);
}

namespace {
std::vector<std::pair<HCURSOR, QCursor>>& CustomCursors() {
  static std::vector<std::pair<HCURSOR, QCursor>> v;
  return v;
}

struct PwWindowIcons {
  HICON Big = nullptr, Small = nullptr;
};
std::map<HWND, PwWindowIcons>& WindowIcons() {
  static std::map<HWND, PwWindowIcons> m;
  return m;
}
}  // namespace

// Internal: registers a cursor made by the resource part.
void PwRegisterCursor(HCURSOR handle, const QCursor& cursor) { CustomCursors().push_back({handle, cursor}); }

QCursor PwQCursorOf(HCURSOR cursor, bool* known) {
  *known = true;
  switch ((uintptr_t)cursor) {
    case IDC_ARROW: return QCursor(Qt::ArrowCursor);
    case IDC_IBEAM: return QCursor(Qt::IBeamCursor);
    case IDC_WAIT: return QCursor(Qt::WaitCursor);
    case IDC_CROSS: return QCursor(Qt::CrossCursor);
    case IDC_UPARROW: return QCursor(Qt::UpArrowCursor);
    case IDC_SIZENWSE: return QCursor(Qt::SizeFDiagCursor);
    case IDC_SIZENESW: return QCursor(Qt::SizeBDiagCursor);
    case IDC_SIZEWE: return QCursor(Qt::SizeHorCursor);
    case IDC_SIZENS: return QCursor(Qt::SizeVerCursor);
    case IDC_SIZEALL: return QCursor(Qt::SizeAllCursor);
    case IDC_NO: return QCursor(Qt::ForbiddenCursor);
    case IDC_HELP: return QCursor(Qt::WhatsThisCursor);
    default: break;
  }
  if (PwImageRes* r = ResOf((uintptr_t)cursor))
    if (r->Cursor) {
      Make(*r);
      if (r->Made) return r->QtCursor;
    }
  for (auto& [h, c] : CustomCursors())
    if (h == cursor) return c;
  *known = false;
  return QCursor();
}

// The handle a Qt cursor was made from: a system shape's IDC_ number, or the
// loaded cursor whose pixmap it shares.
HCURSOR PwHandleOfQCursor(const QCursor& c) {
  static const std::pair<Qt::CursorShape, int> shapes[] = {
      {Qt::ArrowCursor, IDC_ARROW},       {Qt::IBeamCursor, IDC_IBEAM},       {Qt::WaitCursor, IDC_WAIT},
      {Qt::CrossCursor, IDC_CROSS},       {Qt::UpArrowCursor, IDC_UPARROW},   {Qt::SizeFDiagCursor, IDC_SIZENWSE},
      {Qt::SizeBDiagCursor, IDC_SIZENESW}, {Qt::SizeHorCursor, IDC_SIZEWE},    {Qt::SizeVerCursor, IDC_SIZENS},
      {Qt::SizeAllCursor, IDC_SIZEALL},   {Qt::ForbiddenCursor, IDC_NO},      {Qt::WhatsThisCursor, IDC_HELP},
  };
  if (c.shape() != Qt::BitmapCursor) {
    for (auto [shape, idc] : shapes)
      if (shape == c.shape()) return (HCURSOR)(uintptr_t)idc;
    return nullptr;
  }
  const qint64 key = c.pixmap().cacheKey();
  for (auto& [h, r] : ImageRes())
    if (r.Cursor && r.Made && r.QtCursor.pixmap().cacheKey() == key) return (HCURSOR)h;
  for (auto& [h, q] : CustomCursors())
    if (q.shape() == Qt::BitmapCursor && q.pixmap().cacheKey() == key) return h;
  return nullptr;
}

HICON PwSetWindowIcon(HWND hwnd, int which, HICON icon) {
  QWidget* w = PwWidgetOf(hwnd);
  if (!w) return nullptr;
  // Forget the icons of windows that are gone.
  for (auto it = WindowIcons().begin(); it != WindowIcons().end();)
    it = PwWidgetOf(it->first) ? std::next(it) : WindowIcons().erase(it);
  PwWindowIcons& icons = WindowIcons()[hwnd];
  HICON& slot = which == ICON_SMALL ? icons.Small : icons.Big;
  HICON old = slot;
  slot = icon;
  // One Qt icon with the images of both; the desktop picks the size it shows.
  QIcon shown;
  for (HICON h : {icons.Big, icons.Small})
    if (PwImageRes* r = ResOf((uintptr_t)h)) {
      Make(*r);
      for (const QImage& img : r->Images) shown.addPixmap(QPixmap::fromImage(img));
    }
  w->window()->setWindowIcon(shown);
  return old;
}

// ---------------------------------------------------------------- test seams
namespace {
std::vector<uint32> Pixels(const QImage& src, int* width, int* height) {
  QImage img = src.convertToFormat(QImage::Format_ARGB32);
  *width = img.width();
  *height = img.height();
  std::vector<uint32> v;
  v.reserve((size_t)img.width() * img.height());
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      QRgb p = img.pixel(x, y);
      v.push_back(qAlpha(p) < 128 ? 0xFFFFFFFFu : (uint32)(p & 0xFFFFFF));
    }
  return v;
}

// The image of an icon that is size pixels wide, else the largest, scaled.
QImage IconImage(const QIcon& icon, int size) {
  if (icon.isNull()) return QImage();
  return icon.pixmap(QSize(size, size)).toImage().scaled(size, size);
}
}  // namespace

std::vector<uint32> PwIconPixels(HICON icon, int size, int* width, int* height) {
  *width = *height = 0;
  PwImageRes* r = ResOf((uintptr_t)icon);
  if (!r || r->Cursor) return {};
  Make(*r);
  return Pixels(IconImage(r->QtIcon, size), width, height);
}

std::vector<uint32> PwWindowIconPixels(HWND hwnd, int size, int* width, int* height) {
  *width = *height = 0;
  QWidget* w = PwWidgetOf(hwnd);
  if (!w) return {};
  return Pixels(IconImage(w->window()->windowIcon(), size), width, height);
}

std::vector<uint32> PwCursorPixels(HCURSOR cursor, int* width, int* height, POINT* hot) {
  *width = *height = 0;
  PwImageRes* r = ResOf((uintptr_t)cursor);
  if (!r || !r->Cursor) return {};
  if (hot) *hot = POINT{r->Hot.x(), r->Hot.y()};
  return Pixels(r->Images[0], width, height);
}
