// Files dropped on a window: Qt's drops of local files (URI lists from the
// file manager) become WM_DROPFILES with a drop handle listing the names in
// the file system's encoding.
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include "internal/wnd_p.h"
#include "shellapi.h"

using namespace pwwin;

// Turns a drop of local files into a posted WM_DROPFILES message whose WPARAM points to a heap
// record of names and drop point. Real drops and PwInputDropFiles both go through PostDrop, which
// hands the record over with the message. The receiver reads it with DragQueryFile and
// DragQueryPoint and must end with DragFinish, which frees it.
struct PwDrop {
  std::vector<std::string> Files;
  POINT Point{0, 0};
  bool InClient = true;
};

namespace {

std::vector<std::string> LocalFiles(const QMimeData* data) {
  std::vector<std::string> files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) {
      const QByteArray name = QFile::encodeName(url.toLocalFile());
      if (!name.isEmpty()) files.emplace_back(name.constData(), (size_t)name.size());
    }
  return files;
}

void PostDrop(HWND hwnd, std::vector<std::string> files, QPoint at) {
  PwWnd* w = Rec(hwnd);
  if (!w || files.empty()) return;
  auto* drop = new PwDrop();
  drop->Files = std::move(files);
  drop->Point = POINT{at.x(), at.y()};
  // The rectangle runs from 0 to width - 1, so in a client area 100 wide x = 99 is inside and x =
  // 100 is not.
  drop->InClient = QRect(QPoint(0, 0), w->ClientSize).contains(at);
  // Once posted, the record belongs to the receiver; when posting fails nobody else holds it, so
  // it is freed here.
  if (!PostMessage(hwnd, WM_DROPFILES, (WPARAM)drop, 0)) delete drop;
}

}  // namespace

void PwWidget::dragEnterEvent(QDragEnterEvent* e) {
  if (!LocalFiles(e->mimeData()).empty()) e->acceptProposedAction();
}

void PwWidget::dragMoveEvent(QDragMoveEvent* e) {
  if (!LocalFiles(e->mimeData()).empty()) e->acceptProposedAction();
}

void PwWidget::dropEvent(QDropEvent* e) {
  std::vector<std::string> files = LocalFiles(e->mimeData());
  if (files.empty()) return;
  e->acceptProposedAction();
  PostDrop(Handle, std::move(files), e->position().toPoint() - ClientOrigin());
}

void DragAcceptFiles(HWND hwnd, BOOL accept) {
  if (PwWnd* w = Rec(hwnd); w && w->Widget) w->Widget->setAcceptDrops(accept);
}

uint DragQueryFile(HDROP drop, uint index, char* buffer, uint size) {
  if (!drop) return 0;
  // Must come before the range check, which would answer 0 for this index.
  if (index == 0xFFFFFFFFu) return (uint)drop->Files.size();
  if (index >= drop->Files.size()) return 0;
  const std::string& f = drop->Files[index];
  if (!buffer) return (uint)f.size();
  if (size == 0) return 0;
  // One byte is kept for the closing zero: a 6-byte name with size 5 copies 4 bytes and returns 4.
  const uint n = std::min<uint>((uint)f.size(), size - 1);
  std::memcpy(buffer, f.data(), n);
  buffer[n] = 0;
  return n;
}

BOOL DragQueryPoint(HDROP drop, POINT* point) {
  if (!drop) return FALSE;
  if (point) *point = drop->Point;
  return drop->InClient;
}

void DragFinish(HDROP drop) { delete drop; }

void PwInputDropFiles(HWND hwnd, const std::vector<std::string>& files, int x, int y) {
  PwWnd* w = Rec(hwnd);
  if (!w || !w->Widget || !w->Widget->acceptDrops()) return;
  PostDrop(hwnd, files, QPoint(x, y));
}
