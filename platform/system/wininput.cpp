// Input: Qt's key, mouse and wheel events as messages, the key-state table,
// focus, capture and the cursor.

#include "internal/wnd_p.h"

using namespace pwwin;

using namespace pwwin;

// ---------------------------------------------------------------- key state
namespace pwwin {

bool IsToggleKey(uint vk) { return vk == VK_INSERT || vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL; }

void KeyDownState(uint vk) {
  if (vk >= 256) return;
  if (!(gKeys[vk] & 0x80) && IsToggleKey(vk)) gKeys[vk] ^= 0x01;
  gKeys[vk] |= 0x80;
}
void KeyUpState(uint vk) {
  if (vk < 256) gKeys[vk] &= (BYTE)~0x80;
}
void SetDown(uint vk, bool down) {
  if (down) gKeys[vk] |= 0x80; else gKeys[vk] &= (BYTE)~0x80;
}
void SyncModifiers(Qt::KeyboardModifiers m) {
  SetDown(VK_SHIFT, m & Qt::ShiftModifier);
  SetDown(VK_CONTROL, m & Qt::ControlModifier);
  SetDown(VK_MENU, m & Qt::AltModifier);
}
void SyncButtons(Qt::MouseButtons b) {
  SetDown(VK_LBUTTON, b & Qt::LeftButton);
  SetDown(VK_RBUTTON, b & Qt::RightButton);
  SetDown(VK_MBUTTON, b & Qt::MiddleButton);
}

}  // namespace pwwin

int16 GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  BYTE b = gKeys[vk];
  int16 r = (int16)(b & 0x01);
  if (b & 0x80) r = (int16)(r | (int16)0xFF80);
  return r;
}
int16 GetAsyncKeyState(int vk) { return (GetKeyState(vk) < 0) ? (int16)0x8000 : 0; }
BOOL GetKeyboardState(BYTE* s) {
  if (!s) return FALSE;
  std::memcpy(s, gKeys, 256);
  return TRUE;
}
BOOL SetKeyboardState(BYTE* s) {
  if (!s) return FALSE;
  std::memcpy(gKeys, s, 256);
  return TRUE;
}
void PwResetKeyboardState() { std::memset(gKeys, 0, sizeof gKeys); }

// ---------------------------------------------------------------- widget
namespace pwwin {

const int kNoVk = 0;

uint QtKeyToVk(int key, Qt::KeyboardModifiers mods) {
  bool keypad = mods & Qt::KeypadModifier;
  if (keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + (key - Qt::Key_0);
    switch (key) {
      case Qt::Key_Asterisk: return VK_MULTIPLY;
      case Qt::Key_Plus: return VK_ADD;
      case Qt::Key_Minus: return VK_SUBTRACT;
      case Qt::Key_Period: case Qt::Key_Comma: return VK_DECIMAL;
      case Qt::Key_Slash: return VK_DIVIDE;
      default: break;
    }
  }
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 0x41 + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return 0x30 + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: case Qt::Key_AltGr: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Menu: return 0x5D;
    case Qt::Key_Clear: return VK_CLEAR;
    case Qt::Key_Semicolon: case Qt::Key_Colon: return VK_OEM_1;
    case Qt::Key_Equal: case Qt::Key_Plus: return VK_OEM_PLUS;
    case Qt::Key_Comma: case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Minus: case Qt::Key_Underscore: return VK_OEM_MINUS;
    case Qt::Key_Period: case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Slash: case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash: case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return VK_OEM_7;
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Asterisk: return '8';
    default: return kNoVk;
  }
}

bool IsExtendedVk(uint vk) {
  switch (vk) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_LEFT: case VK_UP:
    case VK_RIGHT: case VK_DOWN: case VK_INSERT: case VK_DELETE: case VK_DIVIDE: case VK_NUMLOCK:
      return true;
    default:
      return false;
  }
}

// Typed text in code page 1252: composed first, then each character the
// code page has; control codes and characters it lacks are left out.
std::vector<uint8> TypedChars(const QString& text) {
  std::vector<uint8> chars;
  for (QChar c : text.normalized(QString::NormalizationForm_C)) {
    uint16 u = c.unicode();
    if (u < 0x20 || (u >= 0x7F && u < 0xA0)) continue;
    uint8 b = PwUnicodeToChar(u, 1252);
    if (b == '?' && u != '?') continue;
    chars.push_back(b);
  }
  return chars;
}

// The characters a key press gives, as a desktop keyboard's translation
// gives them rather than Qt's key texts. Keys that move, edit or command
// (Delete, Insert, arrows, function keys) give none, whatever text Qt gives
// them (Delete's is DEL). Backspace, Tab, Return, Escape and Space give their
// codes; with Ctrl, Backspace and Tab give none, Return gives LF, a letter its
// control code, [ \ ] and Shift+2 6 - the codes from 27 to 31 and NUL, other
// keys none. Alt changes nothing (the caller sends WM_SYSCHAR); Ctrl+Alt
// gives none. Typing keys give Qt's text in code page 1252.
std::vector<uint8> KeyChars(int qtKey, uint vk, Qt::KeyboardModifiers mods, const QString& text) {
  bool ctrl = mods & Qt::ControlModifier;
  bool shift = mods & Qt::ShiftModifier;
  if (ctrl && (mods & Qt::AltModifier)) return {};
  switch (vk) {
    case VK_BACK: return ctrl ? std::vector<uint8>{} : std::vector<uint8>{8};
    case VK_TAB: return ctrl ? std::vector<uint8>{} : std::vector<uint8>{9};
    case VK_RETURN: return {uint8(ctrl ? 10 : 13)};
    case VK_ESCAPE: return {27};
    case VK_SPACE: return {' '};
    default: break;
  }
  if (ctrl) {
    if (vk >= 'A' && vk <= 'Z') return {uint8(vk - 'A' + 1)};
    if (!shift && vk == VK_OEM_4) return {27};
    if (!shift && vk == VK_OEM_5) return {28};
    if (!shift && vk == VK_OEM_6) return {29};
    if (shift && vk == '6') return {30};
    if (shift && vk == VK_OEM_MINUS) return {31};
    if (shift && vk == '2') return {0};
    return {};
  }
  // Qt's codes of the non-typing keys lie above Unicode's range.
  if (qtKey >= Qt::Key_Escape && qtKey != Qt::Key_unknown) return {};
  return TypedChars(text);
}

uint MkFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
  uint f = 0;
  if (b & Qt::LeftButton) f |= MK_LBUTTON;
  if (b & Qt::RightButton) f |= MK_RBUTTON;
  if (b & Qt::MiddleButton) f |= MK_MBUTTON;
  if (m & Qt::ShiftModifier) f |= MK_SHIFT;
  if (m & Qt::ControlModifier) f |= MK_CONTROL;
  return f;
}

int PwScrollBarExtent() {
  if (!qApp) return 16;
  return qApp->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

}  // namespace pwwin

// Each character as one message to the focus window of the moment (a
// character's handler may move the focus or destroy the window).
void PwWidget::DeliverChars(const MSG& base, const std::vector<uint8>& chars, uint message) {
  for (uint8 b : chars) {
    MSG c = base;
    if (gFocus) c.hwnd = gFocus;
    c.message = message;
    c.wParam = b;
    if (!Rec(c.hwnd)) break;
    PwDeliverInput(c);
  }
}

void PwWidget::Key(QKeyEvent* e, bool down) {
  e->accept();
  uint vk = QtKeyToVk(e->key(), e->modifiers());
  bool wasDown = vk && (gKeys[vk] & 0x80);
  SyncModifiers(e->modifiers());
  if (vk) {
    if (down) KeyDownState(vk); else KeyUpState(vk);
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) SetDown(vk, down);
  }
  bool alt = e->modifiers() & Qt::AltModifier;
  if (vk == VK_MENU) alt = down;
  HWND target = gFocus ? gFocus : Handle;
  uint flags = 0;
  if (IsExtendedVk(vk)) flags |= KF_EXTENDED;
  if (alt) flags |= KF_ALTDOWN;
  if (down ? (wasDown || e->isAutoRepeat()) : true) flags |= KF_REPEAT;
  if (!down) flags |= KF_UP;
  MSG m{};
  m.hwnd = target;
  m.message = alt || vk == VK_F10 ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  m.wParam = vk;
  m.lParam = MAKELPARAM(1, flags);
  m.time = Now();
  m.pt = gCursorPos;
  bool consumed = false;
  if (vk) consumed = PwDeliverInput(m);
  if (!down || consumed) return;
  DeliverChars(m, KeyChars(e->key(), vk, e->modifiers(), e->text()), alt ? WM_SYSCHAR : WM_CHAR);
}

void PwWidget::inputMethodEvent(QInputMethodEvent* e) {
  e->accept();
  MSG m{};
  m.hwnd = gFocus ? gFocus : Handle;
  m.lParam = MAKELPARAM(1, 0);
  m.time = Now();
  m.pt = gCursorPos;
  DeliverChars(m, TypedChars(e->commitString()), WM_CHAR);
}

namespace {
void DeliverNcMove(HWND owner, QPoint global, uint hitTest);
void DeliverMove(MSG& m);
}

void PwWidget::Mouse(QMouseEvent* e, int kind) {
  e->accept();
  QPoint g = e->globalPosition().toPoint();
  gCursorPos = POINT{g.x(), g.y()};
  SyncModifiers(e->modifiers());
  SyncButtons(e->buttons());
  HWND target = Handle;
  if (gCapture && Rec(gCapture)) target = gCapture;
  PwWnd* tw = Rec(target);
  if (!tw || !tw->Widget) return;
  if (!tw->Enabled) return;
  QPoint local = tw->Widget->mapFromGlobal(g) - tw->Widget->ClientOrigin();
  // Without the capture only the client area takes mouse messages. A press
  // on a disabled scroll bar, or on the square between the two bars, comes
  // to this widget too (a disabled bar passes its mouse events up); it is
  // not a click into the text.
  if (!(gCapture && Rec(gCapture)) &&
      !QRect(QPoint(0, 0), tw->ClientSize).contains(local)) {
    if (kind == 3) DeliverNcMove(target, g, tw->MenuBar && local.y() < 0 ? HTMENU : HTBORDER);
    return;
  }
  uint msg = WM_MOUSEMOVE;
  Qt::MouseButton b = e->button();
  if (kind == 0 || kind == 2) {
    bool dbl = kind == 2 && (tw->ClassStyle & CS_DBLCLKS);
    if (b == Qt::LeftButton) msg = dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    else if (b == Qt::RightButton) msg = dbl ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
    else if (b == Qt::MiddleButton) msg = dbl ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN;
    else return;
    if (kind == 0 && target == Handle && gFocus != Handle && !(tw->Style & WS_DISABLED)) {
      // A click gives the focus, as the platform's default mouse activation does.
      ::SetFocus(Handle);
    }
  } else if (kind == 1) {
    if (b == Qt::LeftButton) msg = WM_LBUTTONUP;
    else if (b == Qt::RightButton) msg = WM_RBUTTONUP;
    else if (b == Qt::MiddleButton) msg = WM_MBUTTONUP;
    else return;
  }
  if (tw->Cursor && msg == WM_MOUSEMOVE) {
    bool known = false;
    QCursor c = PwQCursorOf(tw->Cursor, &known);
    if (known) tw->Widget->setCursor(c);
  }
  MSG m{};
  m.hwnd = target;
  m.message = msg;
  m.wParam = MkFlags(e->buttons(), e->modifiers());
  m.lParam = MAKELPARAM((int16)local.x(), (int16)local.y());
  m.time = Now();
  m.pt = gCursorPos;
  if (msg == WM_MOUSEMOVE) DeliverMove(m);
  else PwDeliverInput(m);
}

// ---------------------------------------------------------------- focus, capture, cursor
HWND SetFocus(HWND hwnd) {
  HWND old = gFocus;
  if (hwnd && !Rec(hwnd)) return nullptr;
  if (hwnd == old) return old;
  gFocus = hwnd;
  if (old && Rec(old)) SendMessage(old, WM_KILLFOCUS, (WPARAM)hwnd, 0);
  if (gFocus != hwnd) return old;  // changed again meanwhile
  if (hwnd) {
    PwWnd* w = Rec(hwnd);
    if (w && w->Widget && w->Widget->isVisible()) w->Widget->setFocus(Qt::OtherFocusReason);
    SendMessage(hwnd, WM_SETFOCUS, (WPARAM)old, 0);
  }
  return old;
}

HWND GetFocus() { return gFocus; }

HWND SetCapture(HWND hwnd) {
  HWND old = gCapture;
  if (!Rec(hwnd)) return old;
  gCapture = hwnd;
  return old;
}

BOOL ReleaseCapture() {
  gCapture = nullptr;
  return TRUE;
}

HWND GetCapture() { return gCapture; }

BOOL GetCursorPos(POINT* p) {
  if (!p) return FALSE;
  *p = gCursorPos;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  gCursorPos = POINT{x, y};
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* p) {
  PwWnd* w = Rec(hwnd);
  if (!w || !w->Widget || !p) return FALSE;
  QPoint q = w->Widget->mapFromGlobal(QPoint(p->x, p->y)) - w->Widget->ClientOrigin();
  *p = POINT{q.x(), q.y()};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* p) {
  PwWnd* w = Rec(hwnd);
  if (!w || !w->Widget || !p) return FALSE;
  QPoint q = w->Widget->mapToGlobal(QPoint(p->x, p->y) + w->Widget->ClientOrigin());
  *p = POINT{q.x(), q.y()};
  return TRUE;
}

// The application's cursor is Qt's override cursor: it shows over every
// window of the program, menus and dialogs included, whatever each window's
// own cursor is. IDC_ARROW or 0 takes it away, and so does a mouse move
// during which nobody sets a cursor (outside a capture), as the old
// platform's default handling of WM_SETCURSOR did: each window shows its
// class cursor again.
namespace {
HCURSOR gAppCursor = nullptr;
bool gOverriding = false;
unsigned gCursorSets = 0;

void RestoreClassCursors() {
  if (gOverriding) QGuiApplication::restoreOverrideCursor();
  gOverriding = false;
}
}  // namespace

HCURSOR SetCursor(HCURSOR cursor) {
  ++gCursorSets;
  HCURSOR old = gAppCursor;
  gAppCursor = cursor;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return old;
  if (!cursor || cursor == (HCURSOR)(uintptr_t)IDC_ARROW) {
    RestoreClassCursors();
    return old;
  }
  bool known = false;
  QCursor c = PwQCursorOf(cursor, &known);
  if (!known) return old;
  if (!gOverriding) QGuiApplication::setOverrideCursor(c);
  else if (old != cursor) QGuiApplication::changeOverrideCursor(c);
  gOverriding = true;
  return old;
}

HCURSOR PwShownCursor(HWND hwnd) {
  if (const QCursor* c = QGuiApplication::overrideCursor()) return PwHandleOfQCursor(*c);
  PwWnd* w = Rec(hwnd);
  return w && w->Widget ? PwHandleOfQCursor(w->Widget->cursor()) : nullptr;
}

// ---------------------------------------------------------------- non-client moves
namespace {
void DeliverNcMove(HWND owner, QPoint global, uint hitTest) {
  gCursorPos = POINT{global.x(), global.y()};
  MSG m{};
  m.hwnd = owner;
  m.message = WM_NCMOUSEMOVE;
  m.wParam = hitTest;
  m.lParam = MAKELPARAM((int16)global.x(), (int16)global.y());
  m.time = Now();
  m.pt = gCursorPos;
  DeliverMove(m);
}

void DeliverMove(MSG& m) {
  const unsigned sets = gCursorSets;
  PwDeliverInput(m);
  if (gCursorSets == sets && !gCapture && gOverriding) {
    PwWnd* w = Rec(m.hwnd);
    gAppCursor = w ? w->Cursor : nullptr;
    RestoreClassCursors();
  }
}

// Watches a Qt part of a window (its menu bar): moves over it reach the
// application as WM_NCMOUSEMOVE; the part handles them as before.
class PwNonClientFilter : public QObject {
 public:
  PwNonClientFilter(HWND owner, uint hitTest, QObject* parent) : QObject(parent), Owner(owner), HitTest(hitTest) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::MouseMove && Rec(Owner))
      DeliverNcMove(Owner, static_cast<QMouseEvent*>(e)->globalPosition().toPoint(), HitTest);
    return false;
  }

 private:
  HWND Owner;
  uint HitTest;
};
}  // namespace

void PwWatchNonClient(QWidget* part, HWND owner, uint hitTest) {
  part->setMouseTracking(true);
  part->installEventFilter(new PwNonClientFilter(owner, hitTest, part));
}
