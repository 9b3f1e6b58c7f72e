// Resources: the loader hooks through which menus, accelerators, cursors and
// strings are found, the system cursors and icons, and cursors made by the
// layer.
#include <QCursor>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "resdata.h"
#include "windows.h"

// ---------------------------------------------------------------- resource table
namespace {
const PwResource* gOverride = nullptr;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

bool SameName(const char* a, const char* b) {
  for (; *a && Lower(*a) == Lower(*b); ++a, ++b) {
  }
  return Lower(*a) == Lower(*b);
}

const PwResource* Search(const PwResource* table, int type, TResId id) {
  for (const PwResource* r = table; r && r->Type; ++r) {
    if (r->Type != type) continue;
    if (id.IsString() ? (r->Name && SameName(r->Name, id.GetString())) : (!r->Name && r->Id == id.GetInt()))
      return r;
  }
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

// System cursors are handles equal to their IDC_ numbers; others come from
// the cursor loader.
HCURSOR LoadCursor(HINSTANCE instance, TResId id) {
  if (!instance && !id.IsString() && id.GetInt() >= IDC_ARROW && id.GetInt() <= IDC_HELP)
    return (HCURSOR)(uintptr_t)id.GetInt();
  return gCursorLoader ? gCursorLoader(instance, id) : nullptr;
}

HICON LoadIcon(HINSTANCE instance, TResId id) {
  if (!instance && !id.IsString()) return (HICON)(uintptr_t)id.GetInt();
  return (HICON)(uintptr_t)(id.IsString() ? 1 : id.GetInt());
}

namespace {
std::vector<std::pair<HCURSOR, QCursor>>& CustomCursors() {
  static std::vector<std::pair<HCURSOR, QCursor>> v;
  return v;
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
  for (auto& [h, c] : CustomCursors())
    if (h == cursor) return c;
  *known = false;
  return QCursor();
}
