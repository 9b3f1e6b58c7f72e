// Painting: beginning and ending a paint, erasing, invalidation, update
// regions, ScrollWindow.

#include "internal/wnd_p.h"

using namespace pwwin;

using namespace pwwin;

// ---------------------------------------------------------------- paint and erase
// Begins painting: takes and validates the update region; erases it with the
// class brush through WM_ERASEBKGND when due. erase is set when the window
// still has to erase itself (no class brush).
bool PwBeginPaint(HWND hwnd, QRegion* region, bool* erase) {
  PwWnd* w = Rec(hwnd);
  if (!w) return false;
  HideCaret(hwnd);
  *region = w->Update;
  bool wantErase = w->Erase;
  w->Update = QRegion();
  w->Erase = false;
  w->InPaint = true;
  *erase = false;
  if (wantErase) {
    // The erase handler sees the region being painted.
    std::swap(w->Update, *region);
    LRESULT done = SendMessage(hwnd, WM_ERASEBKGND, 0, 0);
    if ((w = Rec(hwnd))) std::swap(w->Update, *region);
    *erase = done == 0;
  }
  return true;
}

void PwEndPaint(HWND hwnd) {
  if (PwWnd* w = Rec(hwnd)) {
    w->InPaint = false;
    ShowCaret(hwnd);
  }
}

// WM_ERASEBKGND's default: fill the region being painted with the class brush.
namespace pwwin {
LRESULT EraseBackground(PwWnd* w) {
  if (!w->Background) return 0;
  bool valid = false;
  QColor c = PwBrushColor(w->Background, &valid);
  if (!valid) return 0;
  PwCaretOff off(w->Handle);
  QPainter p(&w->Image);
  for (const QRect& r : w->Update) p.fillRect(r, c);
  p.end();
  ImageChanged(w, w->Update.boundingRect());
  return 1;
}
}  // namespace pwwin

// ---------------------------------------------------------------- invalidation
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  PwWnd* w = Rec(hwnd);
  if (!w) return FALSE;
  QRect r = rect ? QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1))
                 : QRect(QPoint(0, 0), w->Image.size());
  if (rect && (rect->right <= rect->left || rect->bottom <= rect->top)) {
    w->InvalLog.push_back(PwInvalidation{TRect(*rect), erase != 0});
    return TRUE;
  }
  AddUpdate(w, QRegion(r), erase != 0);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  PwWnd* w = Rec(hwnd);
  if (!w) return FALSE;
  if (!rect) {
    w->Update = QRegion();
    w->Erase = false;
  } else {
    w->Update -= QRegion(QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)));
    if (w->Update.isEmpty()) w->Erase = false;
  }
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  if (!w) return FALSE;
  if (!w->Update.isEmpty() && !w->InPaint && !w->NoRedraw) {
    QRegion before = w->Update;
    SendMessage(hwnd, WM_PAINT, 0, 0);
    if ((w = Rec(hwnd)) && w->Update == before) {
      w->Update = QRegion();
      w->Erase = false;
    }
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  PwWnd* w = Rec(hwnd);
  if (!w) return FALSE;
  QRect b = w->Update.boundingRect();
  if (rect) {
    if (b.isEmpty()) *rect = RECT{0, 0, 0, 0};
    else *rect = RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
  }
  return !b.isEmpty();
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip) {
  PwWnd* w = Rec(hwnd);
  if (!w) return FALSE;
  w->ScrollLog.push_back(PwScrollRecord{dx, dy});
  QRect all(QPoint(0, 0), w->Image.size());
  QRect area = rect ? QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)) & all : all;
  if (clip) area &= QRect(QPoint(clip->left, clip->top), QPoint(clip->right - 1, clip->bottom - 1));
  if (area.isEmpty() || (!dx && !dy)) return TRUE;
  if (w->NoRedraw) {  // the pixels are stale anyway: repaint the area later
    AddUpdate(w, QRegion(area), true);
    return TRUE;
  }
  {
    PwCaretOff off(hwnd);
    HideCaret(hwnd);
    QRect src = area.translated(-dx, -dy) & area;  // pixels that stay visible
    if (!src.isEmpty()) {
      QImage copy = w->Image.copy(src);
      QPainter p(&w->Image);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(src.topLeft() + QPoint(dx, dy), copy);
    }
    ShowCaret(hwnd);
  }
  // A pending update moves with the pixels.
  QRegion moved = (w->Update & QRegion(area)).translated(dx, dy) & QRegion(area);
  w->Update = (w->Update - QRegion(area)) + moved;
  QRegion uncovered = QRegion(area) - QRegion(area.translated(dx, dy) & area);
  if (!uncovered.isEmpty()) AddUpdate(w, uncovered, true);
  ImageChanged(w, area);
  return TRUE;
}
