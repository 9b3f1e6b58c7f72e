// The caret: one for the application, blinking by XOR on its window's
// backing image.

#include "internal/wnd_p.h"

using namespace pwwin;

using namespace pwwin;

// ---------------------------------------------------------------- caret
namespace pwwin {

PwCaret gCaret;

// Inverts the low 24 bits of each pixel under the caret, so a second call at the same place
// restores the image. The rectangle is clipped to the image before any scan line is touched.
void CaretXor() {
  PwWnd* w = Rec(gCaret.Owner);
  if (!w || w->Image.isNull()) return;
  QRect r = QRect(gCaret.X, gCaret.Y, gCaret.W, gCaret.H).intersected(w->Image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    uint32* line = reinterpret_cast<uint32*>(w->Image.scanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) line[x] ^= 0x00FFFFFFu;
  }
  if (!r.isEmpty()) ImageChanged(w, r);
}

// Keeps Drawn in step with the image. Call it with false before changing owner, position or size,
// or the second XOR would miss the pixels of the first.
void CaretSetDrawn(bool drawn) {
  if (gCaret.Drawn == drawn) return;
  CaretXor();
  gCaret.Drawn = drawn;
}

void CaretTimerSetup() {
  if (!gCaret.Timer) {
    gCaret.Timer = new QTimer();
    QObject::connect(gCaret.Timer, &QTimer::timeout, [] {
      if (gCaret.Owner && gCaret.HideCount == 0 && gCaret.Blink) CaretSetDrawn(!gCaret.Drawn);
    });
  }
  gCaret.Timer->setInterval((int)gCaret.BlinkMs);
  if (gCaret.Owner && gCaret.HideCount == 0 && gCaret.Blink)
    gCaret.Timer->start();
  else
    gCaret.Timer->stop();
}

}  // namespace pwwin

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
  if (!Rec(hwnd)) return FALSE;
  // Erases the old caret while its own position and size are still in gCaret.
  DestroyCaret();
  gCaret.Owner = hwnd;
  gCaret.W = width > 0 ? width : 1;
  gCaret.H = height > 0 ? height : 1;
  gCaret.X = gCaret.Y = 0;
  // A new caret starts hidden and needs one ShowCaret() to appear.
  gCaret.HideCount = 1;
  gCaret.Drawn = false;
  CaretTimerSetup();
  return TRUE;
}

BOOL DestroyCaret() {
  if (!gCaret.Owner) return FALSE;
  // Must run before Owner is cleared, because CaretXor() finds the image through it.
  CaretSetDrawn(false);
  gCaret.Owner = nullptr;
  gCaret.HideCount = 1;
  CaretTimerSetup();
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  if (!gCaret.Owner || (hwnd && hwnd != gCaret.Owner)) return FALSE;
  if (gCaret.HideCount == 0) return FALSE;
  if (--gCaret.HideCount == 0) CaretSetDrawn(true);
  CaretTimerSetup();
  return TRUE;
}

// Hides nest: after two calls on a shown caret, two ShowCaret() calls are needed to draw it again.
BOOL HideCaret(HWND hwnd) {
  if (!gCaret.Owner || (hwnd && hwnd != gCaret.Owner)) return FALSE;
  if (gCaret.HideCount++ == 0) CaretSetDrawn(false);
  CaretTimerSetup();
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!gCaret.Owner) return FALSE;
  bool drawn = gCaret.Drawn;
  if (drawn) CaretSetDrawn(false);
  gCaret.X = x;
  gCaret.Y = y;
  // A shown caret is drawn at its new place even if it was in the dark half of a blink.
  if (drawn || gCaret.HideCount == 0) CaretSetDrawn(true);
  if (gCaret.Timer && gCaret.Timer->isActive()) gCaret.Timer->start();  // restart the phase
  return TRUE;
}

BOOL GetCaretPos(POINT* p) {
  if (!p) return FALSE;
  p->x = gCaret.X;
  p->y = gCaret.Y;
  return TRUE;
}

uint GetCaretBlinkTime() { return gCaret.BlinkMs; }
BOOL SetCaretBlinkTime(uint ms) {
  gCaret.BlinkMs = ms ? ms : 530;
  CaretTimerSetup();
  return TRUE;
}

PwCaretState PwGetCaretState() {
  return PwCaretState{gCaret.Owner, gCaret.X, gCaret.Y, gCaret.W, gCaret.H, gCaret.HideCount, gCaret.Drawn};
}

void PwSetCaretBlink(bool enabled) {
  gCaret.Blink = enabled;
  // The timer is about to stop, so a caret in its dark phase is drawn now or it would stay unseen.
  if (!enabled && gCaret.Owner && gCaret.HideCount == 0) CaretSetDrawn(true);
  CaretTimerSetup();
}
