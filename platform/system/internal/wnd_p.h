// Internal to the window system: the window table's record, the queue
// state, the caret, each window's widget, and the helpers its files call in
// one another. Included only by the layer's own sources; it carries Qt types.
#pragma once

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFocusEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <QStringDecoder>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "testseam.h"
#include "windows.h"
#include "window.h"
#include "applicat.h"

// ==========================================================================
// The window table's record, the queue state, the caret, each window's
// widget, and the helpers the parts below call in one another.

class TWindow;

// Defined in other files of the layer.
void PwAttachMenuBar(QMenuBar* bar, HMENU menu, HWND owner);
QString PwToQString(const char* text, int len, int codePage);
QCursor PwQCursorOf(HCURSOR cursor, bool* known);
HCURSOR PwHandleOfQCursor(const QCursor& cursor);
// Moves over a Qt part of a window (its menu bar) reach the application as
// WM_NCMOUSEMOVE with the hit-test code.
void PwWatchNonClient(QWidget* part, HWND owner, uint hitTest);
QColor PwBrushColor(HBRUSH brush, bool* valid);

QString PwWindowText(const char* text, int len);
unsigned long long PwCaptureEndSerial();
bool PwDeliverInput(MSG& msg);
void PwWaitEvents(int ms);
void PwInstallIdleHook();
void PwDrainNow();
bool PwQuitPending();
int PwQuitCode();
void PwClearQuit();
void PwSetMainLoop(QEventLoop* loop);
void PwResetIdle();
void PwFinishCreate(HWND hwnd);
void PwDestroyWindowRecord(HWND hwnd);
QWidget* PwWidgetOf(HWND hwnd);
TWindow* PwWindowOf(HWND hwnd);
HWND PwHwndOfWidget(QWidget* widget);
HWND PwHwndOfWidgetImpl(QWidget* widget);
QImage* PwBackingImage(HWND hwnd);
void PwImageChanged(HWND hwnd, const QRect& r);
bool PwBeginPaint(HWND hwnd, QRegion* region, bool* erase);
void PwEndPaint(HWND hwnd);
HMENU PwWindowMenu(HWND hwnd);
LRESULT PwDefWindowProc(HWND hwnd, uint msg, WPARAM wp, LPARAM lp);

namespace pwwin {

class PwWidget;
struct PwDlgState;
struct PwControl;

struct PwWnd {
  HWND Handle = nullptr;
  TWindow* Object = nullptr;
  PwWidget* Widget = nullptr;
  HWND Parent = nullptr;
  uint32 Style = 0;
  uint ClassStyle = 0;
  HCURSOR Cursor = nullptr;
  HBRUSH Background = nullptr;
  std::string Text;
  QImage Image;  // the client area's backing image
  QRegion Update;
  bool Erase = false;
  std::vector<PwInvalidation> InvalLog;
  std::vector<PwScrollRecord> ScrollLog;
  QScrollBar* Bar[2] = {nullptr, nullptr};  // SB_HORZ, SB_VERT
  int BarMin[2] = {0, 0}, BarMax[2] = {0, 0}, BarPos[2] = {0, 0};
  HMENU Menu = nullptr;
  QMenuBar* MenuBar = nullptr;
  QSize ClientSize{-1, -1};
  // A top-level window's outer frame as asked for; its size is met once the
  // window manager's frame around it is known.
  QRect Outer;
  bool OuterPending = false;
  bool Destroying = false;
  bool Enabled = true;
  bool InPaint = false;
  bool NoRedraw = false;  // WM_SETREDRAW FALSE: no painting, scrolling only invalidates
  uint64_t Order = 0;  // creation order (parents before children)
  // Dialogs and controls (dialog.cpp): a dialog's state, a control's Qt
  // widget and its id.
  PwDlgState* Dlg = nullptr;
  PwControl* Ctl = nullptr;
  int CtlId = 0;
};

struct PwQueueState {
  std::deque<MSG> Queue;
  bool DrainPosted = false;
  bool QuitPending = false;
  int QuitCode = 0;
  long IdleCount = 0;
  bool InIdle = false;
  uint32 LastMessageTime = 0;
};

struct PwCaret {
  HWND Owner = nullptr;
  int X = 0, Y = 0, W = 1, H = 1;
  int HideCount = 1;
  bool Drawn = false;
  bool Blink = true;
  uint BlinkMs = 530;
  QTimer* Timer = nullptr;
};

// A scroll bar that repaints on a new value or range only when its pixels
// change: while a long load grows the range, a scaled thumb position moves
// at every pump point, but its box seldom moves by a pixel.
class PwScrollBar : public QScrollBar {
 public:
  using QScrollBar::QScrollBar;
  int Paints = 0;

 protected:
  // What a value or range decides of the bar's pixels: the thumb's box and
  // whether the thumb stands at either end (a style may draw the arrow at
  // that end as disabled).
  struct Look {
    QRect Thumb;
    bool AtMin = false, AtMax = false;
    bool operator==(const Look&) const = default;
  };
  Look Current() const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    Look look;
    look.Thumb = style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
    look.AtMin = opt.sliderPosition <= opt.minimum;
    look.AtMax = opt.sliderPosition >= opt.maximum;
    return look;
  }
  void sliderChange(SliderChange change) override {
    if (change == SliderValueChange || change == SliderRangeChange) {
      Look now = Current();
      if (Known && now == Shown) return;  // drawn (or about to be) as it is
      const bool sameEnds = Known && now.AtMin == Shown.AtMin && now.AtMax == Shown.AtMax;
      const QRect moved = (Shown.Thumb | now.Thumb).adjusted(-2, -2, 2, 2);
      Shown = now;
      Known = true;
      // Only the thumb moved: the track around it stays as it is.
      if (sameEnds) return update(moved);
    }
    QScrollBar::sliderChange(change);
  }
  void paintEvent(QPaintEvent* e) override {
    Shown = Current();
    Known = true;
    ++Paints;
    QScrollBar::paintEvent(e);
  }

 private:
  Look Shown;
  bool Known = false;
};

extern std::unordered_map<uintptr_t, PwWnd*> gWindows;
extern uintptr_t gNextHandle;
extern uint64_t gNextOrder;
extern PwQueueState gQ;
extern HWND gFocus;
extern HWND gCapture;
extern HWND gActive;
extern BYTE gKeys[256];
extern POINT gCursorPos;
extern QElapsedTimer gClock;
extern QEventLoop* gMainLoop;
extern PwCaret gCaret;
extern std::function<uint32()> gClockHook;
extern std::function<void(int)> gWaitHook;

PwWnd* Rec(HWND h);
uint32 Now();
void CaretXor();
void CaretSetDrawn(bool drawn);
void CaretTimerSetup();
bool IsToggleKey(uint vk);
void KeyDownState(uint vk);
void KeyUpState(uint vk);
void SetDown(uint vk, bool down);
void SyncModifiers(Qt::KeyboardModifiers m);
void SyncButtons(Qt::MouseButtons b);
bool MatchFilter(const MSG& m, HWND hwnd, uint fmin, uint fmax);
void DeliverPaints();
void Drain();
void RequestDrain();
void OnAboutToBlock();
uint QtKeyToVk(int key, Qt::KeyboardModifiers mods);
bool IsExtendedVk(uint vk);
std::vector<uint8> TypedChars(const QString& text);
std::vector<uint8> KeyChars(int qtKey, uint vk, Qt::KeyboardModifiers mods, const QString& text);
uint MkFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m);
int PwScrollBarExtent();
void ImageChanged(PwWnd* w, const QRect& r);
void AddUpdate(PwWnd* w, const QRegion& rgn, bool erase);
QSize ComputeClientSize(PwWnd* w);
void GeometryChanged(PwWnd* w);
void SendScroll(PwWnd* w, int bar, uint code, int pos);
void ApplyBar(PwWnd* w, int bar);
void MakeBar(PwWnd* w, int bar);
QWidget* ParentWidget(HWND parent);
QPoint ParentOrigin(HWND parent);
QMargins FrameOf(QWidget* q);
void Place(PwWnd* r, int x, int y, int w, int h);
void MeetOuterSize(PwWnd* r);
void DestroyRec(PwWnd* w);
LRESULT EraseBackground(PwWnd* w);
LRESULT CallWindow(PwWnd* w, uint msg, WPARAM wp, LPARAM lp);
int VkToQtKey(uint vk);
Qt::KeyboardModifiers ModsOf(uint mods);
int QtKeyOf(uint vk, uint mods);
// dialog.cpp
void FreeDialogParts(PwWnd* w);
void LayoutControl(PwWnd* w);
LRESULT ControlProc(PwWnd* w, uint msg, WPARAM wp, LPARAM lp, bool* handled);
bool DialogInput(MSG& msg);
QWidget* ControlWidget(PwWnd* w);
void SyncControlText(PwWnd* w);
void ShowControlText(PwWnd* w);
QString PwControlShownText(PwWnd* w);

// Hides the caret's pixels while the backing image is changed wholesale.
struct PwCaretOff {
  explicit PwCaretOff(HWND h) : Was(gCaret.Owner == h && gCaret.Drawn) { if (Was) CaretSetDrawn(false); }
  ~PwCaretOff() { if (Was && gCaret.HideCount == 0) CaretSetDrawn(true); }
  bool Was;
};

class PwWidget : public QWidget {
 public:
  PwWidget(HWND h, QWidget* parent) : QWidget(parent), Handle(h) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_KeyCompression, false);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setContextMenuPolicy(Qt::PreventContextMenu);
  }

  HWND Handle;

  QPoint ClientOrigin() const {
    PwWnd* w = Rec(Handle);
    int top = (w && w->MenuBar) ? w->MenuBar->height() : 0;
    return QPoint(0, top);
  }

  void Layout();

 protected:
  bool focusNextPrevChild(bool) override { return false; }  // TAB reaches the window as a key

  void paintEvent(QPaintEvent* e) override {
    PwWnd* w = Rec(Handle);
    if (w && w->Ctl) return;  // a control's Qt widget covers its host
    QPainter p(this);
    if (!w || w->Image.isNull()) {
      p.fillRect(e->rect(), Qt::white);
      return;
    }
    QPoint o = ClientOrigin();
    p.drawImage(o, w->Image);
    // Area outside the client image (corner between the scroll bars).
    QRegion rest = QRegion(rect()) - QRegion(QRect(o, w->Image.size()));
    for (const QRect& r : rest) p.fillRect(r, palette().window());
  }

  void resizeEvent(QResizeEvent*) override;
  void moveEvent(QMoveEvent*) override;

  void keyPressEvent(QKeyEvent* e) override { Key(e, true); }
  void keyReleaseEvent(QKeyEvent* e) override { Key(e, false); }
  // Dead keys and compose sequences: the input method commits the text.
  void inputMethodEvent(QInputMethodEvent* e) override;

  void mousePressEvent(QMouseEvent* e) override { Mouse(e, 0); }
  void mouseReleaseEvent(QMouseEvent* e) override { Mouse(e, 1); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { Mouse(e, 2); }
  void mouseMoveEvent(QMouseEvent* e) override { Mouse(e, 3); }
  // The pointer left while this window holds the capture: a move to where it
  // is now, so that the window sees it go also onto the menu bar or another
  // program's window, where no move comes to our windows.
  void leaveEvent(QEvent* e) override {
    QWidget::leaveEvent(e);
    if (gCapture != Handle) return;
    const QPointF g = QCursor::pos();
    QMouseEvent m(QEvent::MouseMove, mapFromGlobal(g), g, Qt::NoButton, QGuiApplication::mouseButtons(),
                  QGuiApplication::keyboardModifiers());
    Mouse(&m, 3);
  }

  void wheelEvent(QWheelEvent* e) override {
    int delta = e->angleDelta().y();
    if (!delta) return;
    QPoint g = e->globalPosition().toPoint();
    gCursorPos = POINT{g.x(), g.y()};
    SyncModifiers(e->modifiers());
    HWND target = gFocus ? gFocus : Handle;
    MSG m{};
    m.hwnd = target;
    m.message = WM_MOUSEWHEEL;
    m.wParam = MAKEWPARAM(MkFlags(e->buttons(), e->modifiers()), (int16)delta);
    m.lParam = MAKELPARAM(g.x(), g.y());
    m.time = Now();
    m.pt = gCursorPos;
    PwDeliverInput(m);
    e->accept();
  }

  void focusInEvent(QFocusEvent*) override {
    if (gFocus != Handle && Rec(Handle)) ::SetFocus(Handle);
  }
  void focusOutEvent(QFocusEvent* e) override {
    if (e->reason() == Qt::PopupFocusReason) return;
    // Another of our windows becoming active takes the focus itself.
    if (QApplication::activeWindow() && PwHwndOfWidget(QApplication::activeWindow())) return;
    if (e->reason() == Qt::ActiveWindowFocusReason && gFocus == Handle) {
      gFocus = nullptr;
      SendMessage(Handle, WM_KILLFOCUS, 0, 0);
    }
  }

  // Files dropped from the desktop (dragdrop.cpp).
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    SendMessage(Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
  }

  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) {
      PwWnd* w = Rec(Handle);
      if (!w) return;
      uint type = isMinimized() ? SIZE_MINIMIZED : isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
      SendMessage(Handle, WM_SIZE, type, MAKELPARAM(w->ClientSize.width(), w->ClientSize.height()));
    } else if (e->type() == QEvent::ActivationChange && isWindow()) {
      PwWnd* w = Rec(Handle);
      if (!w) return;
      if (isActiveWindow()) {
        HWND old = gActive;
        gActive = Handle;
        SendMessage(Handle, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, isMinimized()), (LPARAM)old);
      } else if (gActive == Handle) {
        gActive = nullptr;
        SendMessage(Handle, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, isMinimized()), 0);
      }
    }
  }

 private:
  void Key(QKeyEvent* e, bool down);
  void Mouse(QMouseEvent* e, int kind);
  void DeliverChars(const MSG& base, const std::vector<uint8>& chars, uint message);
};

}  // namespace pwwin
