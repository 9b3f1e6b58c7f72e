// Test seams of the window system: pixels, update regions and logs, scroll
// thumbs, simulated input.

#include "internal/wnd_p.h"

using namespace pwwin;

using namespace pwwin;

// ---------------------------------------------------------------- test seams
uint32 PwGetWindowPixel(HWND hwnd, int x, int y, bool withCaret) {
  PwWnd* w = Rec(hwnd);
  // The failure value has its top byte set, which the mask below clears in real pixels, so the two
  // cannot be confused.
  if (!w || w->Image.isNull() || !w->Image.rect().contains(x, y)) return 0xFFFFFFFFu;
  uint32 v = w->Image.pixel(x, y) & 0x00FFFFFFu;
  // Inverting a second time takes the drawn caret out of the result: a stored 0x000000 under it is
  // returned as 0xFFFFFF.
  if (!withCaret && gCaret.Owner == hwnd && gCaret.Drawn &&
      QRect(gCaret.X, gCaret.Y, gCaret.W, gCaret.H).contains(x, y))
    v ^= 0x00FFFFFFu;
  return v;
}

std::vector<uint32> PwGetWindowPixels(HWND hwnd, int* width, int* height, bool withCaret) {
  std::vector<uint32> out;
  PwWnd* w = Rec(hwnd);
  if (!w || w->Image.isNull()) {
    if (width) *width = 0;
    if (height) *height = 0;
    return out;
  }
  // A negative client size falls back to the image's size. Otherwise the smaller one counts, so
  // the loop stays inside the image: a client width of 300 over an image 200 wide gives 200.
  int W = w->ClientSize.width() >= 0 ? std::min(w->ClientSize.width(), w->Image.width()) : w->Image.width();
  int H = w->ClientSize.height() >= 0 ? std::min(w->ClientSize.height(), w->Image.height()) : w->Image.height();
  // Pixels are stored row by row: with W = 10, the pixel at x = 3, y = 2 has index 23.
  out.resize((size_t)W * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) out[(size_t)y * W + x] = PwGetWindowPixel(hwnd, x, y, withCaret);
  if (width) *width = W;
  if (height) *height = H;
  return out;
}

std::string PwShownWindowText(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  if (w && w->Ctl) return PwControlShownText(w).toUtf8().toStdString();
  // A window that is not a control shows its text as the Qt window title; an unknown handle or a
  // missing widget gives an empty string.
  return (w && w->Widget) ? w->Widget->windowTitle().toUtf8().toStdString() : std::string();
}

std::string PwWindowTextAsShown(const char* text) {
  return PwWindowText(text, -1).toUtf8().toStdString();
}

int PwScrollBarPaints(HWND hwnd, int bar) {
  PwWnd* w = Rec(hwnd);
  // The bar value is checked before it serves as an index into Bar, so the order of these
  // conditions matters.
  if (!w || (bar != SB_HORZ && bar != SB_VERT) || !w->Bar[bar]) return 0;
  return static_cast<PwScrollBar*>(w->Bar[bar])->Paints;
}

PwThumb PwGetScrollThumb(HWND hwnd, int bar) {
  PwWnd* w = Rec(hwnd);
  if (!w || (bar != SB_HORZ && bar != SB_VERT) || !w->Bar[bar]) return PwThumb{0, 0, 0};
  QScrollBar* sb = w->Bar[bar];
  // Copies the scroll bar's current state into a style option, so the style can compute the
  // thumb's geometry without a paint.
  QStyleOptionSlider opt;
  opt.initFrom(sb);
  opt.subControls = QStyle::SC_All;
  opt.orientation = sb->orientation();
  if (opt.orientation == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
  opt.minimum = sb->minimum();
  opt.maximum = sb->maximum();
  opt.sliderPosition = sb->sliderPosition();
  opt.sliderValue = sb->value();
  opt.singleStep = sb->singleStep();
  opt.pageStep = sb->pageStep();
  const QRect slider = sb->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, sb);
  const QRect groove = sb->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarGroove, sb);
  // The offset is measured from the start of the groove, not of the widget: a slider at 30 with a
  // groove at 17 gives 13. The slider's length and the groove's length follow.
  if (opt.orientation == Qt::Horizontal) return PwThumb{slider.left() - groove.left(), slider.width(), groove.width()};
  return PwThumb{slider.top() - groove.top(), slider.height(), groove.height()};
}

std::vector<TRect> PwGetUpdateRects(HWND hwnd) {
  std::vector<TRect> out;
  // QRect's right and bottom are the last pixels inside, while the result holds the edges just
  // past them: x = 10 with width 5 has right() 14 and is reported as 15.
  if (PwWnd* w = Rec(hwnd))
    for (const QRect& r : w->Update) out.push_back(TRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
  return out;
}

bool PwGetUpdateErase(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  return w && w->Erase;
}

std::vector<PwInvalidation> PwGetInvalidationLog(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  return w ? w->InvalLog : std::vector<PwInvalidation>();
}

void PwClearInvalidationLog(HWND hwnd) {
  if (PwWnd* w = Rec(hwnd)) w->InvalLog.clear();
}

std::vector<PwScrollRecord> PwGetScrollLog(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  return w ? w->ScrollLog : std::vector<PwScrollRecord>();
}

void PwClearScrollLog(HWND hwnd) {
  if (PwWnd* w = Rec(hwnd)) w->ScrollLog.clear();
}

namespace pwwin {

// Inverts QtKeyToVk by passing a list of candidate keys through it once, on the first call. A
// virtual key that no candidate produces gives 0.
int VkToQtKey(uint vk) {
  static std::map<uint, int>* m = nullptr;
  if (!m) {
    m = new std::map<uint, int>();
    std::vector<int> keys;
    for (int k = Qt::Key_A; k <= Qt::Key_Z; ++k) keys.push_back(k);
    for (int k = Qt::Key_0; k <= Qt::Key_9; ++k) keys.push_back(k);
    for (int k = Qt::Key_F1; k <= Qt::Key_F24; ++k) keys.push_back(k);
    for (int k : {Qt::Key_Backspace, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt,
                  Qt::Key_Pause, Qt::Key_CapsLock, Qt::Key_Escape, Qt::Key_Space, Qt::Key_PageUp, Qt::Key_PageDown,
                  Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Print,
                  Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Help, Qt::Key_NumLock, Qt::Key_ScrollLock, Qt::Key_Menu,
                  Qt::Key_Clear, Qt::Key_Semicolon, Qt::Key_Equal, Qt::Key_Comma, Qt::Key_Minus, Qt::Key_Period,
                  Qt::Key_Slash, Qt::Key_QuoteLeft, Qt::Key_BracketLeft, Qt::Key_Backslash, Qt::Key_BracketRight,
                  Qt::Key_Apostrophe})
      keys.push_back(k);
    for (int k : keys) {
      uint v = QtKeyToVk(k, Qt::NoModifier);
      // When several Qt keys share a virtual key, the one listed first wins, so the order of the
      // list above affects the result.
      if (v && !m->count(v)) (*m)[v] = k;
    }
  }
  auto it = m->find(vk);
  return it == m->end() ? 0 : it->second;
}

Qt::KeyboardModifiers ModsOf(uint mods) {
  Qt::KeyboardModifiers m;
  if (mods & MK_SHIFT) m |= Qt::ShiftModifier;
  if (mods & MK_CONTROL) m |= Qt::ControlModifier;
  if (mods & PW_MK_ALT) m |= Qt::AltModifier;
  if (mods & PW_MK_KEYPAD) m |= Qt::KeypadModifier;
  return m;
}

// The Qt key of a virtual key as the keyboard gives it with mods.
int QtKeyOf(uint vk, uint mods) {
  // Qt reports Tab with Shift as a key of its own, so the plain table lookup would give the wrong
  // key.
  if (vk == VK_TAB && (mods & MK_SHIFT)) return Qt::Key_Backtab;
  // Qt has no separate codes for keypad digits; the keypad modifier from ModsOf tells them apart.
  // VK_NUMPAD7 becomes Key_0 + 7, which is Key_7.
  if (mods & PW_MK_KEYPAD) {
    if (vk == VK_RETURN) return Qt::Key_Enter;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return Qt::Key_0 + (int)(vk - VK_NUMPAD0);
    if (vk == VK_DECIMAL) return Qt::Key_Period;
  }
  return VkToQtKey(vk);
}

}  // namespace pwwin

void PwInputKey(HWND hwnd, uint vk, bool down, const char* text, uint mods) {
  PwWnd* w = Rec(hwnd);
  if (!w || !w->Widget) return;
  QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, QtKeyOf(vk, mods), ModsOf(mods),
              text ? QString::fromUtf8(text) : QString());
  // A control's keys go to its Qt widget, as the focus would send them.
  QWidget* target = w->Ctl ? ControlWidget(w) : w->Widget;
  if (w->Ctl && down) {
    // What Qt asks before a key press: whether the widget keeps the key.
    QKeyEvent over(QEvent::ShortcutOverride, QtKeyOf(vk, mods), ModsOf(mods), text ? QString::fromUtf8(text) : QString());
    QCoreApplication::sendEvent(target, &over);
  }
  // sendEvent calls the widget directly, so its handler has finished on return. Messages that it
  // posted still wait in the queue for a drain.
  QCoreApplication::sendEvent(target, &e);
}

// Delivers text as an input method does, without any key event. Null text becomes an empty commit
// string.
void PwInputCommit(HWND hwnd, const char* text) {
  PwWnd* w = Rec(hwnd);
  if (!w || !w->Widget) return;
  QInputMethodEvent e;
  e.setCommitString(QString::fromUtf8(text ? text : ""));
  QCoreApplication::sendEvent(w->Widget, &e);
}

void PwInputMouse(HWND hwnd, uint msg, int x, int y, uint mods) {
  PwWnd* w = Rec(hwnd);
  if (!w || !w->Widget) return;
  QWidget* target = w->Ctl ? ControlWidget(w) : w->Widget;
  // x and y are client coordinates. A control takes them as they are; another window adds its
  // client origin, so with an origin of (0, 20) a y of -5 becomes 15 in the widget.
  QPointF local = QPointF(x, y) + (w->Ctl ? QPointF() : QPointF(w->Widget->ClientOrigin()));
  // A point above the client area of a window with a menu is over its menu bar.
  if (!w->Ctl && w->MenuBar && w->MenuBar->geometry().contains(local.toPoint())) {
    target = w->MenuBar;
    // The event needs coordinates relative to its receiver, and the global position below is
    // mapped from that same receiver, so both must change together.
    local -= QPointF(w->MenuBar->pos());
  }
  QPointF global = QPointF(target->mapToGlobal(local.toPoint()));
  QEvent::Type t = QEvent::MouseMove;
  Qt::MouseButton b = Qt::NoButton;
  switch (msg) {
    case WM_LBUTTONDOWN: t = QEvent::MouseButtonPress; b = Qt::LeftButton; break;
    case WM_LBUTTONUP: t = QEvent::MouseButtonRelease; b = Qt::LeftButton; break;
    case WM_LBUTTONDBLCLK: t = QEvent::MouseButtonDblClick; b = Qt::LeftButton; break;
    case WM_RBUTTONDOWN: t = QEvent::MouseButtonPress; b = Qt::RightButton; break;
    case WM_RBUTTONUP: t = QEvent::MouseButtonRelease; b = Qt::RightButton; break;
    // Other messages keep the initial values and are sent as a move with no button.
    default: break;
  }
  Qt::MouseButtons held;
  if (mods & MK_LBUTTON) held |= Qt::LeftButton;
  if (mods & MK_RBUTTON) held |= Qt::RightButton;
  // Qt's set of held buttons describes the state after the event, so a press adds its own button
  // and a release removes it, whatever mods says. WM_LBUTTONUP with MK_LBUTTON thus ends with the
  // left button not held.
  if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) held |= b;
  if (t == QEvent::MouseButtonRelease) held &= ~Qt::MouseButtons(b);
  QMouseEvent e(t, local, local, global, b, held, ModsOf(mods));
  QCoreApplication::sendEvent(target, &e);
}

void PwInputWheel(HWND hwnd, int delta, int bar) {
  PwWnd* w = Rec(hwnd);
  if (!w || !w->Widget) return;
  QWidget* target = w->Widget;
  // Either bar constant sends the wheel straight to that scroll bar, and nothing is sent if the
  // window lacks it. Other values address the window's widget.
  if (bar == SB_HORZ || bar == SB_VERT) {
    if (!w->Bar[bar]) return;
    target = w->Bar[bar];
  }
  QPointF local(1, 1);
  // delta is passed as the vertical angle, even for the horizontal bar, and the pixel delta stays
  // null. In Qt's units one notch of a common wheel is 120.
  QWheelEvent e(local, QPointF(target->mapToGlobal(QPoint(1, 1))), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(target, &e);
}

void PwInputClose(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  if (!w || !w->Widget) return;
  QCloseEvent e;
  // Only the event is sent and QWidget::close is not called, so what happens to the window depends
  // on the widget's own handling.
  QCoreApplication::sendEvent(w->Widget, &e);
}
