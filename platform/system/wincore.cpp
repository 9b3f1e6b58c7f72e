// The window system on Qt: the window table and each window's widget,
// messages, the queue and dispatch, input, the caret, scroll bars, painting,
// system functions and the test seams, in that order. One file, so that the
// parts share the window records and Qt stays out of the headers.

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

// One window's record, listed in gWindows from PwCreateWindowFor until DestroyRec deletes it. A
// message handler may destroy the window and so free its record: after a SendMessage, look it up
// again with Rec before using it.
struct PwWnd {
  HWND Handle = nullptr;
  // Not owned: DestroyRec clears the object's HWindow but does not delete it. Without an object,
  // CallWindow hands messages straight to PwDefWindowProc.
  TWindow* Object = nullptr;
  PwWidget* Widget = nullptr;
  HWND Parent = nullptr;
  uint32 Style = 0;
  uint ClassStyle = 0;
  HCURSOR Cursor = nullptr;
  HBRUSH Background = nullptr;
  std::string Text;
  QImage Image;  // the client area's backing image
  // What still has to be painted, in client coordinates and clipped to the image by AddUpdate.
  // PwBeginPaint and ValidateRect take it away again.
  QRegion Update;
  bool Erase = false;
  std::vector<PwInvalidation> InvalLog;
  std::vector<PwScrollRecord> ScrollLog;
  QScrollBar* Bar[2] = {nullptr, nullptr};  // SB_HORZ, SB_VERT
  // The scroll values live here and not in the Qt bars, so ranges and positions can be set before
  // a bar exists; MakeBar then picks them up through ApplyBar.
  int BarMin[2] = {0, 0}, BarMax[2] = {0, 0}, BarPos[2] = {0, 0};
  HMENU Menu = nullptr;
  QMenuBar* MenuBar = nullptr;
  // The client size last announced. A negative width means none yet, and GeometryChanged then
  // treats the whole client area as new.
  QSize ClientSize{-1, -1};
  // A top-level window's outer frame as asked for; its size is met once the
  // window manager's frame around it is known.
  QRect Outer;
  bool OuterPending = false;
  bool Destroying = false;
  bool Enabled = true;
  // Set from PwBeginPaint to PwEndPaint. DeliverPaints and UpdateWindow pass over such a window,
  // so that a paint does not start inside its own paint.
  bool InPaint = false;
  bool NoRedraw = false;  // WM_SETREDRAW FALSE: no painting, scrolling only invalidates
  uint64_t Order = 0;  // creation order (parents before children)
};

struct PwQueueState {
  std::deque<MSG> Queue;
  // True while a drain event is on its way, so that a hundred posted messages cost one event and
  // not a hundred.
  bool DrainPosted = false;
  bool QuitPending = false;
  int QuitCode = 0;
  long IdleCount = 0;
  // Set while the application's idle action runs. An idle action that runs an event loop of its
  // own would otherwise be offered idle work again from inside itself.
  bool InIdle = false;
  uint32 LastMessageTime = 0;
};

// The single caret's state. X, Y, W and H are client pixels of Owner, and Drawn tells whether
// those pixels are inverted in its image right now, so the rectangle may change only while Drawn
// is false.
struct PwCaret {
  HWND Owner = nullptr;
  int X = 0, Y = 0, W = 1, H = 1;
  // How many ShowCaret calls are needed before the caret appears; 0 means shown. It starts at 1,
  // so a new caret stays hidden until it is shown once.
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
  // Asks the style where the thumb would be for the present value and range, without painting.
  // Comparing two such answers tells whether a change is visible.
  Look Current() const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    Look look;
    look.Thumb = style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, this);
    look.AtMin = opt.sliderPosition <= opt.minimum;
    look.AtMax = opt.sliderPosition >= opt.maximum;
    return look;
  }
  // For a value or range change this compares the look now with the last one recorded. Equal looks
  // need no repaint; a thumb that moved with both ends unchanged repaints a small area; the rest,
  // and changes of other kinds, go to Qt's own handling.
  void sliderChange(SliderChange change) override {
    if (change == SliderValueChange || change == SliderRangeChange) {
      Look now = Current();
      if (Known && now == Shown) return;  // drawn (or about to be) as it is
      const bool sameEnds = Known && now.AtMin == Shown.AtMin && now.AtMax == Shown.AtMax;
      // The union of the old and new thumb boxes, two pixels wider on each side, so that one
      // update both clears the old place and draws the new.
      const QRect moved = (Shown.Thumb | now.Thumb).adjusted(-2, -2, 2, 2);
      Shown = now;
      Known = true;
      // Only the thumb moved: the track around it stays as it is.
      if (sameEnds) return update(moved);
    }
    QScrollBar::sliderChange(change);
  }
  void paintEvent(QPaintEvent* e) override {
    // Records what this paint shows, since a paint can also come from a resize or a style change
    // that never passed through sliderChange.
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

// Hides the caret's pixels while the backing image is changed wholesale.
struct PwCaretOff {
  // Remembers whether the caret was drawn on this very window and takes it off for the object's
  // lifetime. The destructor puts it back only if the caret is still meant to be shown, as its
  // hide count may have changed meanwhile.
  explicit PwCaretOff(HWND h) : Was(gCaret.Owner == h && gCaret.Drawn) { if (Was) CaretSetDrawn(false); }
  ~PwCaretOff() { if (Was && gCaret.HideCount == 0) CaretSetDrawn(true); }
  bool Was;
};

class PwWidget : public QWidget {
 public:
  PwWidget(HWND h, QWidget* parent) : QWidget(parent), Handle(h) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent fills the whole widget itself, so Qt need not clear it first; clearing would make
    // the window flicker.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Each key repeat stays an event of its own, so each becomes its own message instead of
    // several characters merged into one event.
    setAttribute(Qt::WA_KeyCompression, false);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    // Right-button events come here as plain mouse events; the context menu message is made from
    // WM_RBUTTONUP in PwDefWindowProc.
    setContextMenuPolicy(Qt::PreventContextMenu);
  }

  HWND Handle;

  // Client coordinates start below the menu bar. Painting, mouse points, child positions and the
  // screen conversions all add or subtract this offset; leaving it out in one of them shifts that
  // one by the bar's height.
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
    QPainter p(this);
    // No drawing by the window happens here: Qt's paint event just copies the finished backing
    // image. WM_PAINT, which fills that image, is delivered separately by DeliverPaints or
    // UpdateWindow.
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

  // The second argument of Mouse tells the kind of event: 0 press, 1 release, 2 double click, 3
  // move.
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
    // The wheel goes to the focus window rather than to the one under the pointer.
    HWND target = gFocus ? gFocus : Handle;
    MSG m{};
    m.hwnd = target;
    m.message = WM_MOUSEWHEEL;
    m.wParam = MAKEWPARAM(MkFlags(e->buttons(), e->modifiers()), (int16)delta);
    // Unlike the other mouse messages, the wheel message carries screen coordinates, so no client
    // offset is taken off here.
    m.lParam = MAKELPARAM(g.x(), g.y());
    m.time = Now();
    m.pt = gCursorPos;
    PwDeliverInput(m);
    e->accept();
  }

  void focusInEvent(QFocusEvent*) override {
    // The comparison stops a loop: SetFocus records the window in gFocus before it calls Qt's
    // setFocus, and the focus event which that causes then finds nothing left to do.
    if (gFocus != Handle && Rec(Handle)) ::SetFocus(Handle);
  }
  void focusOutEvent(QFocusEvent* e) override {
    // An open popup menu takes Qt's focus for a while; the window keeps its own focus and gets no
    // WM_KILLFOCUS.
    if (e->reason() == Qt::PopupFocusReason) return;
    // Another of our windows becoming active takes the focus itself.
    if (QApplication::activeWindow() && PwHwndOfWidget(QApplication::activeWindow())) return;
    // The application lost the activation, so the focus goes nowhere. gFocus is cleared before the
    // message, and a handler asking GetFocus already sees that.
    if (e->reason() == Qt::ActiveWindowFocusReason && gFocus == Handle) {
      gFocus = nullptr;
      SendMessage(Handle, WM_KILLFOCUS, 0, 0);
    }
  }

  void closeEvent(QCloseEvent* e) override {
    // Qt must not close the widget by itself. The request becomes SC_CLOSE, which the default
    // processing turns into WM_CLOSE and then DestroyWindow, and a window can refuse at each step.
    e->ignore();
    SendMessage(Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
  }

  void changeEvent(QEvent* e) override {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) {
      PwWnd* w = Rec(Handle);
      if (!w) return;
      uint type = isMinimized() ? SIZE_MINIMIZED : isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
      // Minimizing or maximizing need not change the client size at this moment, so the new state
      // is announced here with the size last known.
      SendMessage(Handle, WM_SIZE, type, MAKELPARAM(w->ClientSize.width(), w->ClientSize.height()));
    } else if (e->type() == QEvent::ActivationChange && isWindow()) {
      PwWnd* w = Rec(Handle);
      if (!w) return;
      if (isActiveWindow()) {
        // The window active before goes along in lParam, so it has to be read before gActive is
        // overwritten.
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

// ==========================================================================
// Window system core: the window table and each window's widget and backing
// image, window texts, creation and destruction, geometry, and the window
// functions.

using namespace pwwin;

// ---------------------------------------------------------------- window texts
// Window texts (captions, message boxes, dialog titles) are bytes from three
// sources: file names in the file system's encoding (UTF-8), the program's
// own ASCII texts, and text taken from a document (code page 1252). Bytes
// that form valid UTF-8 show as UTF-8; anything else as code page 1252.
// Code page 1252 text with letters beyond ASCII is hardly ever valid UTF-8
// (an accented letter followed by a non-continuation byte breaks it), and a
// name that is not UTF-8 still shows every byte instead of being dropped.
QString PwWindowText(const char* text, int len) {
  if (!text) return QString();
  if (len < 0) len = (int)std::strlen(text);
  // Stateless makes a sequence cut off at the end count as an error too. A lone byte E9 starts a
  // three-byte UTF-8 sequence; followed by a plain letter or by nothing it fails, and the text is
  // read as page 1252, where it is an accented e.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString s = utf8(QByteArrayView(text, len));
  // The decoding happens when the result is turned into a QString above, so the error state can be
  // asked only after that.
  if (!utf8.hasError()) return s;
  return PwToQString(text, len, 1252);
}

// ---------------------------------------------------------------- window table
namespace pwwin {

std::unordered_map<uintptr_t, PwWnd*> gWindows;
// Handles are numbers counted upward in steps of 4, the first being 0x1004, and are not given out
// again. A stale handle therefore finds no record instead of a newer window's.
uintptr_t gNextHandle = 0x1000;
uint64_t gNextOrder = 1;
PwQueueState gQ;
HWND gFocus = nullptr;
HWND gCapture = nullptr;
HWND gActive = nullptr;
// One byte for each virtual key: bit 0x80 means down, bit 0x01 is the toggle state of keys such as
// Caps Lock.
BYTE gKeys[256];
POINT gCursorPos = {0, 0};
QElapsedTimer gClock;
QEventLoop* gMainLoop = nullptr;

// Turns a handle into its record, or nullptr for a null, unknown or destroyed one. It is also the
// test for whether a window survived a handler.
PwWnd* Rec(HWND h) {
  if (!h) return nullptr;
  auto it = gWindows.find((uintptr_t)h);
  if (it == gWindows.end()) return nullptr;
  return it->second;
}

std::function<uint32()> gClockHook;
std::function<void(int)> gWaitHook;

// Milliseconds since the clock was first asked, or the hook's time. The count wraps after 2^32 ms,
// about 49.7 days, so compare times by unsigned subtraction.
uint32 Now() {
  if (gClockHook) return gClockHook();
  if (!gClock.isValid()) gClock.start();
  return (uint32)gClock.elapsed();
}

}  // namespace pwwin

// ---------------------------------------------------------------- geometry
namespace pwwin {

// Asks Qt to copy this part of the image to the screen; r is in client coordinates and moves down
// by the menu bar's height. It does not cause a WM_PAINT.
void ImageChanged(PwWnd* w, const QRect& r) {
  if (w->Widget) w->Widget->update(r.translated(w->Widget->ClientOrigin()));
}

void AddUpdate(PwWnd* w, const QRegion& rgn, bool erase) {
  // Parts outside the image are cut off, as nothing could be painted there. The log below still
  // records the region as asked for, so a request wholly outside shows up in the log but requests
  // no paint.
  QRegion r = rgn & QRegion(QRect(QPoint(0, 0), w->Image.size()));
  // QRect's right and bottom name the last pixel inside, TRect's the first one outside, hence the
  // + 1.
  for (const QRect& rc : rgn) w->InvalLog.push_back(PwInvalidation{TRect(rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1), erase});
  if (r.isEmpty()) return;
  w->Update += r;
  // Once erasing is asked for it stays due until the next paint; a later request without erase
  // does not take it back.
  if (erase) w->Erase = true;
  RequestDrain();
}

QSize ComputeClientSize(PwWnd* w) {
  // What is left of the widget after the bars and the menu. A widget of 300 x 200 with a vertical
  // bar 16 wide and a menu bar 20 high leaves 284 x 180. A widget smaller than its bars gives 0,
  // not a negative size.
  QSize s = w->Widget->size();
  int sb = PwScrollBarExtent();
  // isHidden asks about the bar itself; isVisible would also be false while the whole window is
  // not yet shown, and the size would come out too large before the first show.
  int cw = s.width() - (w->Bar[SB_VERT] && !w->Bar[SB_VERT]->isHidden() ? sb : 0);
  int ch = s.height() - (w->Bar[SB_HORZ] && !w->Bar[SB_HORZ]->isHidden() ? sb : 0);
  if (w->MenuBar) ch -= w->MenuBar->height();
  return QSize(std::max(0, cw), std::max(0, ch));
}

// Follows a change of the widget's size: scroll bars, backing image, WM_SIZE.
void GeometryChanged(PwWnd* w) {
  if (!w || !w->Widget || w->Destroying) return;
  // The layout comes first because it gives the menu bar its height, which the client size is then
  // worked out from.
  w->Widget->Layout();
  QSize cs = ComputeClientSize(w);
  // An unchanged client size ends here, so moves and repeated layout calls bring no WM_SIZE and
  // leave the image alone.
  if (cs == w->ClientSize) return;
  QSize old = w->ClientSize;
  w->ClientSize = cs;
  {
    // The caret is taken off before the old pixels are copied. Copied along while drawn, its
    // inverted pixels would lose their match with the caret's state.
    PwCaretOff off(w->Handle);
    // A new image receives the old pixels at the top left and white elsewhere, so what stays
    // visible need not be painted again. Its size is at least 1 x 1 so that a painter can work on
    // it.
    QImage img(std::max(1, cs.width()), std::max(1, cs.height()), QImage::Format_RGB32);
    img.fill(Qt::white);
    if (!w->Image.isNull()) {
      QPainter p(&img);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(0, 0, w->Image);
    }
    w->Image = img;
    // A client area without width or height gets a null image instead, which the paint and caret
    // code recognise by isNull.
    if (cs.width() == 0 || cs.height() == 0) w->Image = QImage(0, 0, QImage::Format_RGB32).copy();
  }
  QRegion inval;
  // A first size, or a class with a redraw flag, repaints everything; otherwise only what the
  // growth uncovered. Going from 100 x 50 to 120 x 50 invalidates just columns 100 to 119, and
  // shrinking invalidates nothing.
  if (old.width() < 0 || (w->ClassStyle & (CS_HREDRAW | CS_VREDRAW)))
    inval = QRegion(QRect(QPoint(0, 0), cs));
  else
    inval = QRegion(QRect(QPoint(0, 0), cs)) - QRegion(QRect(QPoint(0, 0), old));
  // Parts of a pending update that now lie outside the smaller client area are dropped.
  w->Update &= QRegion(QRect(QPoint(0, 0), cs));
  if (!inval.isEmpty()) AddUpdate(w, inval, true);
  // WM_SIZE goes out last, when size, image and update region already agree, so the handler may
  // draw or invalidate at once. It may also destroy the window.
  if (w->Object && w->Object->HWindow == w->Handle) {
    uint type = w->Widget->isMinimized() ? SIZE_MINIMIZED : w->Widget->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessage(w->Handle, WM_SIZE, type, MAKELPARAM(cs.width(), cs.height()));
  }
}

}  // namespace pwwin

void PwWidget::Layout() {
  PwWnd* w = Rec(Handle);
  if (!w) return;
  int sb = PwScrollBarExtent();
  int top = 0;
  if (w->MenuBar) {
    int mh = w->MenuBar->sizeHint().height();
    w->MenuBar->setGeometry(0, 0, width(), mh);
    top = mh;
  }
  bool hv = w->Bar[SB_HORZ] && !w->Bar[SB_HORZ]->isHidden();
  bool vv = w->Bar[SB_VERT] && !w->Bar[SB_VERT]->isHidden();
  // With both bars shown, each stops short of the other, which leaves a square in the corner that
  // belongs to neither. paintEvent fills it with the window colour.
  if (vv) w->Bar[SB_VERT]->setGeometry(width() - sb, top, sb, std::max(0, height() - top - (hv ? sb : 0)));
  if (hv) w->Bar[SB_HORZ]->setGeometry(0, height() - sb, std::max(0, width() - (vv ? sb : 0)), sb);
}

void PwWidget::resizeEvent(QResizeEvent*) {
  // The outer size is settled first: it may resize the widget again, and the client size should be
  // taken from the final geometry.
  MeetOuterSize(Rec(Handle));
  GeometryChanged(Rec(Handle));
}

void PwWidget::moveEvent(QMoveEvent*) {
  MeetOuterSize(Rec(Handle));
  PwWnd* w = Rec(Handle);
  if (w && w->Object) SendMessage(Handle, WM_MOVE, 0, MAKELPARAM(x(), y()));
}

// ---------------------------------------------------------------- creation
namespace pwwin {

QWidget* ParentWidget(HWND parent) {
  PwWnd* p = Rec(parent);
  return p ? p->Widget : nullptr;
}

QPoint ParentOrigin(HWND parent) {
  PwWnd* p = Rec(parent);
  return (p && p->Widget) ? p->Widget->ClientOrigin() : QPoint(0, 0);
}

// The frame the window manager put around a top-level widget (none yet when
// it was not framed).
QMargins FrameOf(QWidget* q) {
  QWindow* win = q->windowHandle();
  return (win && q->isVisible()) ? win->frameMargins() : QMargins();
}

// Places a window: a child at (x, y) of its parent's client area; a
// top-level window with its outer frame, caption included, at (x, y) and
// w x h in size, as the settings store it.
void Place(PwWnd* r, int x, int y, int w, int h) {
  QWidget* q = r->Widget;
  w = std::max(0, w);
  h = std::max(0, h);
  if (r->Style & WS_CHILD) {
    QPoint o = ParentOrigin(r->Parent);
    q->setGeometry(x + o.x(), y + o.y(), w, h);
    return;
  }
  // A window not yet framed has no margins. It then gets the full outer size for now and
  // OuterPending is set, so that MeetOuterSize corrects it later.
  const QMargins m = FrameOf(q);
  r->Outer = QRect(x, y, w, h);
  r->OuterPending = m.isNull();
  // With an outer size of 640 x 480 and margins of 1 left, 1 right, 20 top and 1 bottom, the
  // widget becomes 638 x 459.
  q->resize(std::max(0, w - m.left() - m.right()), std::max(0, h - m.top() - m.bottom()));
  q->move(x, y);  // a window's position is that of its frame
}

// Once the frame is known, the asked-for outer size is met.
void MeetOuterSize(PwWnd* r) {
  if (!r || !r->OuterPending || !r->Widget || (r->Style & WS_CHILD)) return;
  QWidget* q = r->Widget;
  // In these states the window manager decides the size; the wish stays pending until the window
  // is back to normal.
  if (q->isMinimized() || q->isMaximized() || q->isFullScreen()) return;
  const QMargins m = FrameOf(q);
  if (m.isNull()) return;
  // Cleared before the resize, because the resize and the move bring events that call this
  // function again.
  r->OuterPending = false;
  q->resize(std::max(0, r->Outer.width() - m.left() - m.right()),
            std::max(0, r->Outer.height() - m.top() - m.bottom()));
  q->move(r->Outer.topLeft());
}

}  // namespace pwwin

// Creates the window of a TWindow: widget, scroll bars, backing image. The
// object's HWindow is set before any message is sent.
HWND PwCreateWindowFor(TWindow* object, HWND parent, const char* title, uint32 style, int x, int y,
                       int w, int h, const WNDCLASS& wc) {
  // Qt widgets need the application object, so without one no window is made. An unknown parent
  // handle also fails, before anything is registered.
  if (!QCoreApplication::instance()) return nullptr;
  if (parent && !Rec(parent)) return nullptr;
  auto* rec = new PwWnd();
  rec->Handle = (HWND)(gNextHandle += 4);
  rec->Object = object;
  rec->Parent = parent;
  rec->Style = style;
  rec->ClassStyle = wc.style;
  rec->Cursor = wc.hCursor;
  rec->Background = wc.hbrBackground;
  rec->Text = title ? title : "";
  rec->Order = gNextOrder++;
  gWindows[(uintptr_t)rec->Handle] = rec;
  // Set before the scroll bars and the placement: GeometryChanged compares it with the record's
  // handle and sends WM_SIZE only when they match.
  object->HWindow = rec->Handle;

  bool child = parent && (style & WS_CHILD);
  QWidget* pw = parent ? ParentWidget(parent) : nullptr;
  auto* widget = new PwWidget(rec->Handle, child ? pw : nullptr);
  // An owned window has a Qt parent but remains a window of its own; without the Window flag it
  // would be embedded in the owner's area.
  if (!child && pw) widget->setParent(pw, Qt::Window);  // owned top-level window
  rec->Widget = widget;
  widget->setWindowTitle(PwWindowText(rec->Text.c_str(), -1));
  if (wc.hCursor) {
    bool known = false;
    QCursor c = PwQCursorOf(wc.hCursor, &known);
    if (known) widget->setCursor(c);
  }
  if (style & WS_HSCROLL) MakeBar(rec, SB_HORZ);
  if (style & WS_VSCROLL) MakeBar(rec, SB_VERT);
  if (style & WS_DISABLED) {
    rec->Enabled = false;
  }
  // With CW_USEDEFAULT a child starts with no size and a top-level window with 640 x 480.
  int W = (w == CW_USEDEFAULT) ? (child ? 0 : 640) : w;
  int H = (h == CW_USEDEFAULT) ? (child ? 0 : 480) : h;
  int X = (x == CW_USEDEFAULT) ? 0 : x;
  int Y = (y == CW_USEDEFAULT) ? 0 : y;
  Place(rec, X, Y, W, H);
  widget->Layout();
  // Still marked as having no announced size: a geometry change before PwFinishCreate then counts
  // as the first one and invalidates the whole area.
  rec->ClientSize = QSize(-1, -1);
  // Backing image without WM_SIZE yet (sent after SetupWindow).
  QSize cs = ComputeClientSize(rec);
  // The image exists as soon as the handle does, so that drawing during the object's setup has
  // somewhere to go.
  rec->Image = QImage(std::max(1, cs.width()), std::max(1, cs.height()), QImage::Format_RGB32);
  rec->Image.fill(Qt::white);
  return rec->Handle;
}

// After SetupWindow: the first WM_SIZE, invalidation, and showing.
void PwFinishCreate(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  if (!w) return;
  w->ClientSize = QSize(-2, -2);
  QSize cs = ComputeClientSize(w);
  w->ClientSize = cs;
  // The image is made anew in white, as setup may have added a menu bar or scroll bars and so
  // changed the client size.
  w->Image = QImage(std::max(1, cs.width()), std::max(1, cs.height()), QImage::Format_RGB32);
  w->Image.fill(Qt::white);
  AddUpdate(w, QRegion(QRect(QPoint(0, 0), cs)), true);
  // The first WM_SIZE comes before the window is shown, so its handler can arrange children while
  // nothing is visible. The record is looked up again after it, and once more after show, since
  // both can run handlers.
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cs.width(), cs.height()));
  if ((w = Rec(hwnd)) && (w->Style & WS_VISIBLE)) w->Widget->show();
  if ((w = Rec(hwnd)) && !(w->Style & WS_CHILD) && (w->Style & WS_VISIBLE)) {
    // Top-level windows get the focus when shown.
    if (!gFocus) ::SetFocus(hwnd);
  }
}

namespace pwwin {

// Takes a window down in a fixed order: WM_DESTROY to the window, then its children, then the
// references to it in the shared state, and the record last. The Destroying flag makes a nested
// call for the same window return at once.
void DestroyRec(PwWnd* w) {
  if (w->Destroying) return;
  w->Destroying = true;
  HWND h = w->Handle;
  // Children first (their objects learn that their windows are gone).
  // Held by handle: a child's Destroy frees its record, and WM_DESTROY
  // handlers may destroy siblings, so each record is looked up afresh.
  std::vector<PwWnd*> kids;
  // Parent links include owned top-level windows as well as children, so both go down with this
  // window.
  for (auto& [k, c] : gWindows)
    if (c->Parent == h) kids.push_back(c);
  // Newest first, the reverse of creation.
  std::sort(kids.begin(), kids.end(), [](PwWnd* a, PwWnd* b) { return a->Order > b->Order; });
  std::vector<HWND> kidHandles;
  for (PwWnd* c : kids) kidHandles.push_back(c->Handle);
  // Done while the record is still in the table, because taking the caret off needs the window's
  // image.
  if (gCaret.Owner == h) DestroyCaret();
  // Sent while the children still exist, so the handler can read their contents a last time.
  if (w->Object) SendMessage(h, WM_DESTROY, 0, 0);
  for (HWND kh : kidHandles) {
    PwWnd* c = Rec(kh);
    if (!c) continue;
    if (c->Object) c->Object->Destroy(0);
    // The object's Destroy may or may not have removed the record; if it is still there it is
    // removed here.
    if ((c = Rec(kh))) DestroyRec(c);
  }
  if (gFocus == h) gFocus = nullptr;
  if (gCapture == h) gCapture = nullptr;
  if (gActive == h) gActive = nullptr;
  // A second time, since a handler may have created a caret on this window during the teardown.
  if (gCaret.Owner == h) DestroyCaret();
  // Queued messages for the window go too. SendMessage would ignore the dead handle, but
  // PwDeliverInput would first offer them to the application.
  for (auto it = gQ.Queue.begin(); it != gQ.Queue.end();)
    it = (it->hwnd == h) ? gQ.Queue.erase(it) : it + 1;
  if (w->Object && w->Object->HWindow == h) w->Object->HWindow = nullptr;
  gWindows.erase((uintptr_t)h);
  if (w->Widget) {
    w->Widget->hide();
    // The widget lives on until Qt's event loop deletes it, as this may run inside one of its own
    // events. With a null handle its late events find no record and do nothing to the window
    // system.
    w->Widget->Handle = nullptr;
    w->Widget->deleteLater();
  }
  delete w;
}

}  // namespace pwwin

void PwDestroyWindowRecord(HWND hwnd) {
  if (PwWnd* w = Rec(hwnd)) DestroyRec(w);
}

BOOL DestroyWindow(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  if (!w) return FALSE;
  if (w->Object) {
    // A window with an object is destroyed through that object, so its own cleanup runs. The
    // lookup afterwards decides whether the record still needs removing; handles are not reused,
    // so w is then still valid.
    w->Object->Destroy(0);
    if (Rec(hwnd)) DestroyRec(w);
  } else {
    DestroyRec(w);
  }
  return TRUE;
}

// ---------------------------------------------------------------- internal accessors
QWidget* PwWidgetOf(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  return w ? w->Widget : nullptr;
}

TWindow* PwWindowOf(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  return w ? w->Object : nullptr;
}

HWND PwHwndOfWidget(QWidget* widget) {
  return PwHwndOfWidgetImpl(widget);
}

HWND PwHwndOfWidgetImpl(QWidget* widget) {
  // Climbs from a widget, for instance a scroll bar or menu bar, to the nearest window of ours. A
  // widget whose window is destroyed has a null handle and is passed over.
  for (QWidget* q = widget; q; q = q->parentWidget())
    if (auto* pw = dynamic_cast<PwWidget*>(q))
      if (pw->Handle) return pw->Handle;
  return nullptr;
}

QImage* PwBackingImage(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  return w ? &w->Image : nullptr;
}

void PwImageChanged(HWND hwnd, const QRect& r) {
  if (PwWnd* w = Rec(hwnd)) ImageChanged(w, r);
}

HMENU PwWindowMenu(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  return w ? w->Menu : nullptr;
}

// ---------------------------------------------------------------- window functions
BOOL IsWindow(HWND hwnd) { return Rec(hwnd) != nullptr; }

BOOL IsWindowVisible(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  return w && w->Widget && w->Widget->isVisible();
}

BOOL IsWindowEnabled(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  return w && w->Enabled;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  PwWnd* w = Rec(hwnd);
  if (!w) return FALSE;
  // The result is whether the window was disabled before, not whether the call changed something.
  bool was = !w->Enabled;
  if (w->Enabled != (bool)enable) {
    w->Enabled = enable;
    // The style bit is kept in step with Enabled, since both are read when mouse events come in.
    // WM_ENABLE goes out only on a real change.
    if (enable) w->Style &= ~WS_DISABLED; else w->Style |= WS_DISABLED;
    SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  }
  return was;
}

BOOL IsIconic(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  return w && w->Widget && w->Widget->isMinimized();
}

BOOL IsZoomed(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  return w && w->Widget && w->Widget->isMaximized();
}

BOOL ShowWindow(HWND hwnd, int cmd) {
  PwWnd* w = Rec(hwnd);
  if (!w || !w->Widget) return FALSE;
  bool was = w->Widget->isVisible();
  QWidget* q = w->Widget;
  switch (cmd) {
    case SW_HIDE: q->hide(); w->Style &= ~WS_VISIBLE; break;
    case SW_SHOWMINIMIZED: case SW_MINIMIZE: case SW_SHOWMINNOACTIVE: q->showMinimized(); w->Style |= WS_VISIBLE; break;
    case SW_SHOWMAXIMIZED: q->showMaximized(); w->Style |= WS_VISIBLE; break;
    case SW_RESTORE: case SW_SHOWNORMAL: q->showNormal(); w->Style |= WS_VISIBLE; break;
    default: q->show(); w->Style |= WS_VISIBLE; break;
  }
  // Showing can change the size at once, for instance when maximizing, so the client area is
  // brought up to date without waiting for Qt's resize event. Its WM_SIZE may destroy the window,
  // hence the new lookup below.
  if ((w = Rec(hwnd))) GeometryChanged(w);
  if ((w = Rec(hwnd)) && cmd != SW_HIDE && !(w->Style & WS_CHILD) && cmd != SW_SHOWNA &&
      cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE) {
    q->activateWindow();
    // A focus that already lies in a living window stays where it is; showing another window does
    // not steal it here.
    if (!gFocus || !IsWindow(gFocus)) ::SetFocus(hwnd);
  }
  return was;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint) {
  PwWnd* r = Rec(hwnd);
  if (!r || !r->Widget) return FALSE;
  Place(r, x, y, w, h);
  GeometryChanged(r);
  // Repaints the whole client area, not just what a growth uncovered. The record is looked up
  // again because the WM_SIZE before may have removed it.
  if (repaint && (r = Rec(hwnd))) AddUpdate(r, QRegion(r->Image.rect()), true);
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int w, int h, uint flags) {
  PwWnd* r = Rec(hwnd);
  if (!r || !r->Widget) return FALSE;
  QRect g = r->Widget->geometry();
  // A top-level window is measured with its outer frame, because Place takes outer sizes. Using
  // the widget's own geometry would shrink the window by its frame on each call that keeps the
  // size.
  if (!(r->Style & WS_CHILD)) {
    RECT outer;
    GetWindowRect(hwnd, &outer);
    g = QRect(QPoint(outer.left, outer.top), QPoint(outer.right - 1, outer.bottom - 1));
  }
  QPoint o = (r->Style & WS_CHILD) ? ParentOrigin(r->Parent) : QPoint(0, 0);
  // Place adds the parent's client origin, so it is taken off first. With a parent's menu bar 20
  // high, a child at client y 5 has widget y 25; 25 - 20 = 5 is passed on and it stays put.
  int nx = (flags & SWP_NOMOVE) ? g.x() - o.x() : x;
  int ny = (flags & SWP_NOMOVE) ? g.y() - o.y() : y;
  int nw = (flags & SWP_NOSIZE) ? g.width() : w;
  int nh = (flags & SWP_NOSIZE) ? g.height() : h;
  MoveWindow(hwnd, nx, ny, nw, nh, !(flags & SWP_NOREDRAW));
  // Shown without activation: a window that is merely placed and shown takes no focus from
  // another.
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOWNA);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  return TRUE;
}

HWND GetParent(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  return w ? w->Parent : nullptr;
}

HWND GetDesktopWindow() { return nullptr; }
HWND GetActiveWindow() { return gActive; }
HWND SetActiveWindow(HWND hwnd) {
  HWND old = gActive;
  if (PwWnd* w = Rec(hwnd)) {
    if (w->Widget) w->Widget->activateWindow();
    gActive = hwnd;
  }
  return old;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  PwWnd* w = Rec(hwnd);
  if (!w || !rect || !w->Widget) return FALSE;
  // Worked out from the widgets as they are now and not from the recorded size, so it is right
  // also before the first WM_SIZE.
  QSize cs = ComputeClientSize(w);
  *rect = RECT{0, 0, cs.width(), cs.height()};
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  PwWnd* w = Rec(hwnd);
  if (!w || !rect || !w->Widget) return FALSE;
  if (!(w->Style & WS_CHILD)) {
    // The outer frame; until the window manager framed the window, the
    // frame asked for.
    QRect f = w->OuterPending ? w->Outer : w->Widget->frameGeometry();
    *rect = RECT{f.x(), f.y(), f.x() + f.width(), f.y() + f.height()};
    return TRUE;
  }
  // A child's rectangle is its widget in screen coordinates, with its scroll bars and menu bar
  // included.
  QPoint g = w->Widget->mapToGlobal(QPoint(0, 0));
  *rect = RECT{g.x(), g.y(), g.x() + w->Widget->width(), g.y() + w->Widget->height()};
  return TRUE;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
  PwWnd* w = Rec(hwnd);
  if (!w) return FALSE;
  // The bytes are kept as given, and GetWindowText returns exactly these; only the title shown is
  // decoded.
  w->Text = text ? text : "";
  if (w->Widget) w->Widget->setWindowTitle(PwWindowText(w->Text.c_str(), -1));
  return TRUE;
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
  PwWnd* w = Rec(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  // Cuts the text to leave room for the NUL: 10 characters into a buffer of 4 gives 3 and returns
  // 3.
  int n = std::min((int)w->Text.size(), size - 1);
  std::memcpy(buffer, w->Text.data(), (size_t)n);
  buffer[n] = 0;
  return n;
}

int GetWindowTextLength(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  return w ? (int)w->Text.size() : 0;
}

int GetDlgCtrlID(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  return (w && w->Object) ? w->Object->Attr.Id : 0;
}

// ---------------------------------------------------------------- menus of windows
BOOL SetMenu(HWND hwnd, HMENU menu) {
  PwWnd* w = Rec(hwnd);
  if (!w || !w->Widget) return FALSE;
  w->Menu = menu;
  if (menu) {
    if (!w->MenuBar) {
      w->MenuBar = new QMenuBar(w->Widget);
      // The bar must stay inside the window, because ClientOrigin and ComputeClientSize count its
      // height.
      w->MenuBar->setNativeMenuBar(false);
    }
    PwAttachMenuBar(w->MenuBar, menu, hwnd);
    w->MenuBar->show();
  } else if (w->MenuBar) {
    delete w->MenuBar;
    w->MenuBar = nullptr;
  }
  // Adding or removing the bar changes the client height and its origin, so children, image and
  // WM_SIZE follow here.
  GeometryChanged(w);
  return TRUE;
}

HMENU GetMenu(HWND hwnd) { return PwWindowMenu(hwnd); }

BOOL DrawMenuBar(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  if (!w || !w->MenuBar || !w->Menu) return FALSE;
  PwAttachMenuBar(w->MenuBar, w->Menu, hwnd);
  return TRUE;
}

// ==========================================================================
// Messages: sending and posting, the queue, dispatch to the window and
// default processing, paint delivery, idle processing, timers.

using namespace pwwin;

// ---------------------------------------------------------------- dispatch

LRESULT SendMessage(HWND hwnd, uint msg, WPARAM wp, LPARAM lp) {
  // Calls the window's handler directly and returns its result, past the queue and past the
  // application's ProcessAppMsg. An unknown or destroyed window gives 0.
  PwWnd* w = Rec(hwnd);
  if (!w) return 0;
  return CallWindow(w, msg, wp, lp);
}

BOOL PostMessage(HWND hwnd, uint msg, WPARAM wp, LPARAM lp) {
  // A null handle is allowed and used for WM_QUIT; a handle that names no window is refused.
  if (hwnd && !Rec(hwnd)) return FALSE;
  MSG m{};
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wp;
  m.lParam = lp;
  m.time = Now();
  m.pt = gCursorPos;
  gQ.Queue.push_back(m);
  RequestDrain();
  return TRUE;
}

void PostQuitMessage(int exitCode) { PostMessage(nullptr, WM_QUIT, (WPARAM)exitCode, 0); }

uint RegisterWindowMessage(const char* name) {
  static std::map<std::string, uint>* names = new std::map<std::string, uint>();
  if (!name || !*name) return 0;
  std::string key(name);
  // Names differing just in case share one number. The first name gets 0xC000, the next new one
  // 0xC001; asking again for a known name returns its number. The table lives as long as the
  // process, so numbers never change while it runs.
  for (auto& c : key) c = (char)std::tolower((unsigned char)c);
  auto it = names->find(key);
  if (it != names->end()) return it->second;
  uint id = 0xC000u + (uint)names->size();
  (*names)[key] = id;
  return id;
}

uint32 GetMessageTime() { return gQ.LastMessageTime; }
uint32 GetTickCount() { return Now(); }

LRESULT DispatchMessage(const MSG* m) {
  if (!m) return 0;
  // Recorded before the handler runs, so that GetMessageTime inside it answers for this message.
  gQ.LastMessageTime = m->time;
  if (!m->hwnd) return 0;
  return SendMessage(m->hwnd, m->message, m->wParam, m->lParam);
}

BOOL TranslateMessage(const MSG*) { return FALSE; }  // characters come with the key events

namespace pwwin {
// Counts the ends of captured drags. A waiting loop can compare the number with the one it started
// from and so notice an end even when the message itself went elsewhere.
unsigned long long gCaptureEndSerial = 0;
}

unsigned long long PwCaptureEndSerial() { return gCaptureEndSerial; }

// Input and queued messages: offered to the application first.
bool PwDeliverInput(MSG& msg) {
  // Each message that comes through here starts the idle count again, so the idle work begins anew
  // from 0.
  gQ.IdleCount = 0;
  // The range ends before WM_MOUSEWHEEL, whose point is already in screen coordinates and must not
  // be converted again.
  bool mouse = msg.message >= WM_MOUSEFIRST && msg.message <= WM_MBUTTONDBLCLK;
  if (mouse && msg.hwnd) {
    // The pointer is where the latest mouse message says.
    POINT p{(int16)LOWORD(msg.lParam), (int16)HIWORD(msg.lParam)};
    if (ClientToScreen(msg.hwnd, &p)) gCursorPos = p;
  }
  // Decided before the message is handled, as its handler may release the capture. A move without
  // the left button also counts as the end: it shows that the release was missed.
  bool endsCapture = msg.hwnd && msg.hwnd == gCapture &&
                     (msg.message == WM_LBUTTONUP || (msg.message == WM_MOUSEMOVE && !(msg.wParam & MK_LBUTTON)));
  TApplication* app = GetApplicationObject();
  // The application sees the message first. If it takes it, the window does not get it, and the
  // true returned here also keeps Key from sending the characters of that key.
  bool consumed = app && app->ProcessAppMsg(msg);
  if (!consumed) DispatchMessage(&msg);
  if (endsCapture) ++gCaptureEndSerial;
  return consumed;
}

void PwSetClockHook(std::function<uint32()> now) { gClockHook = std::move(now); }
void PwSetWaitHook(std::function<void(int)> wait) { gWaitHook = std::move(wait); }

// Serves Qt's events for up to ms milliseconds (returns after the first batch).
void PwWaitEvents(int ms) {
  const bool held = gWaitHook || (QGuiApplication::mouseButtons() & Qt::LeftButton);
  // A caller waiting in a drag would wait for ever for a release that cannot come, so the drag is
  // declared ended here.
  if (gQ.Queue.empty() && !held && gCapture) {
    // No button is down and nothing is waiting: the release was lost.
    ++gCaptureEndSerial;
    return;
  }
  if (gWaitHook) {
    // With a hook nothing blocks and no Qt event is served; a message that already waits means the
    // hook need not be asked.
    if (gQ.Queue.empty()) gWaitHook(ms);
    return;
  }
  // The timer's own event ends the wait below when nothing else happens within ms.
  QTimer t;
  t.setSingleShot(true);
  t.start(ms);
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

namespace pwwin {

bool MatchFilter(const MSG& m, HWND hwnd, uint fmin, uint fmax) {
  if (hwnd && m.hwnd != hwnd) return false;
  // Both limits 0 mean no filter on the message number.
  if (fmin == 0 && fmax == 0) return true;
  return m.message >= fmin && m.message <= fmax;
}

}  // namespace pwwin

BOOL PeekMessage(MSG* msg, HWND hwnd, uint fmin, uint fmax, uint remove) {
  // Takes the first match in queue order; messages that do not match stay where they are. Without
  // PM_REMOVE the message is merely looked at and will be found again.
  for (auto it = gQ.Queue.begin(); it != gQ.Queue.end(); ++it) {
    if (MatchFilter(*it, hwnd, fmin, fmax)) {
      if (msg) *msg = *it;
      if (remove & PM_REMOVE) gQ.Queue.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, uint fmin, uint fmax) {
  for (;;) {
    // The message goes to the caller and not through PwDeliverInput. WM_QUIT gives FALSE, which
    // ends the usual loop. Serving Qt events below is what puts new messages into the queue.
    if (PeekMessage(msg, hwnd, fmin, fmax, PM_REMOVE)) return msg->message != WM_QUIT;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

// ---------------------------------------------------------------- paints
namespace pwwin {

void DeliverPaints() {
  // Painting one window may invalidate another, so the search is repeated, but at most eight
  // times: a window that invalidates itself in each paint would otherwise never let go. What is
  // left over is taken up again by OnAboutToBlock.
  for (int guard = 0; guard < 8; ++guard) {
    std::vector<PwWnd*> due;
    for (auto& [k, w] : gWindows)
      if (!w->Update.isEmpty() && !w->Destroying && !w->InPaint && !w->NoRedraw) due.push_back(w);
    if (due.empty()) return;
    // Creation order, so parents paint before their children.
    std::sort(due.begin(), due.end(), [](PwWnd* a, PwWnd* b) { return a->Order < b->Order; });
    for (PwWnd* w : due) {
      HWND h = w->Handle;
      if (!Rec(h) || w->Update.isEmpty()) continue;
      QRegion before = w->Update;
      SendMessage(h, WM_PAINT, 0, 0);
      PwWnd* again = Rec(h);
      // A region the same as before means that the handler never began a paint. Clearing it keeps
      // the window from being found due again and again.
      if (again && again->Update == before) {  // the handler did not validate
        again->Update = QRegion();
        again->Erase = false;
      }
    }
  }
}

void Drain() {
  // Cleared first, so that a message posted by a handler can ask for another drain.
  gQ.DrainPosted = false;
  while (!gQ.Queue.empty()) {
    MSG m = gQ.Queue.front();
    // Taken out before delivery, since the handler may run this function again, for example in a
    // modal loop, and must not meet the same message twice.
    gQ.Queue.pop_front();
    if (m.message == WM_QUIT && !m.hwnd) {
      gQ.QuitPending = true;
      gQ.QuitCode = (int)m.wParam;
      // Tells the main loop to stop; messages queued behind the WM_QUIT are still delivered in
      // this pass.
      if (gMainLoop) gMainLoop->exit(gQ.QuitCode);
      continue;
    }
    PwDeliverInput(m);
  }
  // Paints come after the queue is empty, so several changes made by messages end in one paint.
  DeliverPaints();
}

class PwDispatcherObject : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User + 77) {
      Drain();
      return true;
    }
    return QObject::event(e);
  }
};

PwDispatcherObject* Dispatcher() {
  static PwDispatcherObject* d = nullptr;
  // Made on first need and only when the application exists. Until then RequestDrain leaves
  // DrainPosted false, and the messages wait in the queue for PwInstallIdleHook.
  if (!d && QCoreApplication::instance()) d = new PwDispatcherObject();
  return d;
}

void RequestDrain() {
  if (gQ.DrainPosted) return;
  PwDispatcherObject* d = Dispatcher();
  if (!d) return;
  gQ.DrainPosted = true;
  // The low priority lets Qt's other posted events go first, so that messages and paints follow
  // them.
  QCoreApplication::postEvent(d, new QEvent(QEvent::Type(QEvent::User + 77)), Qt::LowEventPriority);
}

// Runs each time Qt is about to sleep. Waiting messages come first, then windows with something to
// paint, and only when there is neither does the application get idle time.
void OnAboutToBlock() {
  if (gQ.InIdle) return;
  if (!gQ.Queue.empty()) {
    RequestDrain();
    return;
  }
  for (auto& [k, w] : gWindows)
    if (!w->Update.isEmpty() && !w->Destroying && !w->NoRedraw) {
      RequestDrain();
      return;
    }
  TApplication* app = GetApplicationObject();
  if (!app) return;
  gQ.InIdle = true;
  // The argument counts the idle calls since the last delivered message: 0, 1, 2 and so on. A true
  // result asks for another turn.
  bool more = app->IdleAction(gQ.IdleCount++);
  gQ.InIdle = false;
  if (more) QTimer::singleShot(0, [] {});  // wake so that idle is offered again
}

}  // namespace pwwin

// Called by the application when Qt exists: hooks idle processing.
void PwInstallIdleHook() {
  static bool done = false;
  if (done || !QCoreApplication::instance()) return;
  QAbstractEventDispatcher* ed = QAbstractEventDispatcher::instance();
  if (!ed) return;
  // Set only once the dispatcher is there, so a call that came too early can be repeated; after
  // that further calls do nothing and the hook is connected once.
  done = true;
  QObject::connect(ed, &QAbstractEventDispatcher::aboutToBlock, [] { OnAboutToBlock(); });
  // Messages posted before the application existed had no event to carry them, so the drain is
  // asked for now.
  if (!gQ.Queue.empty()) RequestDrain();
}

void PwDrainNow() { Drain(); }
bool PwQuitPending() { return gQ.QuitPending; }
int PwQuitCode() { return gQ.QuitCode; }
void PwClearQuit() { gQ.QuitPending = false; }
void PwSetMainLoop(QEventLoop* loop) { gMainLoop = loop; }
void PwResetIdle() { gQ.IdleCount = 0; }

void PwProcessEvents() {
  // Several rounds, because handled events post messages and handled messages cause Qt events;
  // four rounds bound the work if they keep feeding each other.
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    Drain();
  }
}

// ---------------------------------------------------------------- default processing
LRESULT PwDefWindowProc(HWND hwnd, uint msg, WPARAM wp, LPARAM lp) {
  PwWnd* w = Rec(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_PAINT: {
      QRegion r;
      bool erase;
      // Beginning and ending the paint is enough: it erases the background if due and takes the
      // update region away, so the window does not ask for painting again.
      PwBeginPaint(hwnd, &r, &erase);
      PwEndPaint(hwnd);
      return 0;
    }
    case WM_ERASEBKGND:
      return EraseBackground(w);
    case WM_SETREDRAW:
      w->NoRedraw = !wp;
      // What was invalidated while redraw was off has stayed in the update region; it is painted
      // now.
      if (wp && !w->Update.isEmpty()) RequestDrain();
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_ACTIVATE:
      // An activated window takes the focus unless it already holds it.
      if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) {
        // If the focus is in this window or in one of its children, it stays there. Taking it
        // would lose the user's place in a dialog each time the window is activated.
        for (HWND f = gFocus; f; f = GetParent(f))
          if (f == hwnd) return 0;
        SetFocus(hwnd);
      }
      return 0;
    case WM_SYSCOMMAND:
      if ((wp & 0xFFF0) == SC_CLOSE) SendMessage(hwnd, WM_CLOSE, 0, 0);
      else if ((wp & 0xFFF0) == SC_MINIMIZE) ShowWindow(hwnd, SW_MINIMIZE);
      else if ((wp & 0xFFF0) == SC_MAXIMIZE) ShowWindow(hwnd, SW_MAXIMIZE);
      else if ((wp & 0xFFF0) == SC_RESTORE) ShowWindow(hwnd, SW_RESTORE);
      return 0;
    case WM_SYSKEYDOWN:
      if (wp == VK_F4 && (HIWORD(lp) & KF_ALTDOWN)) {
        // Alt+F4 in a child closes the top-level window around it. The request is posted rather
        // than sent, so the key's handling ends before the window goes away.
        HWND top = hwnd;
        while (GetParent(top) && (Rec(top)->Style & WS_CHILD)) top = GetParent(top);
        PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_RBUTTONUP: {
      POINT p{(int16)LOWORD(lp), (int16)HIWORD(lp)};
      ClientToScreen(hwnd, &p);
      // The context menu message is sent after the button's release, with the point in screen
      // coordinates.
      SendMessage(hwnd, WM_CONTEXTMENU, (WPARAM)hwnd, MAKELPARAM(p.x, p.y));
      return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      // Passed up from child to parent, so a parent can answer for its controls; an owned
      // top-level window does not bother its owner.
      if (w->Parent && (w->Style & WS_CHILD)) return SendMessage(w->Parent, msg, wp, lp);
      return 0;
    case WM_SETTEXT:
      SetWindowText(hwnd, (const char*)lp);
      return 1;
    case WM_GETTEXT:
      return GetWindowText(hwnd, (char*)lp, (int)wp);
    case WM_GETTEXTLENGTH:
      return GetWindowTextLength(hwnd);
    default:
      return 0;
  }
}

namespace pwwin {

LRESULT CallWindow(PwWnd* w, uint msg, WPARAM wp, LPARAM lp) {
  if (w->Object) return w->Object->WindowProc(msg, wp, lp);
  return PwDefWindowProc(w->Handle, msg, wp, lp);
}

}  // namespace pwwin

// ---------------------------------------------------------------- timers
namespace pwwin {
std::map<std::pair<HWND, uint>, QTimer*> gTimers;
}

uint SetTimer(HWND hwnd, uint id, uint ms, void*) {
  if (!Rec(hwnd) || !QCoreApplication::instance()) return 0;
  auto key = std::make_pair(hwnd, id);
  // One Qt timer for each pair of window and id. Setting the same pair again restarts the existing
  // timer with the new interval and makes no second one.
  QTimer*& t = gTimers[key];
  if (!t) {
    t = new QTimer();
    QObject::connect(t, &QTimer::timeout, [hwnd, id] {
      // Destroying a window does not stop its timers; the first tick after it finds no window and
      // removes the timer.
      if (!Rec(hwnd)) {
        KillTimer(hwnd, id);
        return;
      }
      // A slow handler would otherwise find its ticks piled up in the queue, so ticks are dropped
      // while one still waits.
      for (const MSG& m : gQ.Queue)
        if (m.hwnd == hwnd && m.message == WM_TIMER && m.wParam == id) return;  // one pending at most
      PostMessage(hwnd, WM_TIMER, id, 0);
    });
  }
  // At least 1 ms: a Qt timer of 0 would fire on every turn of the event loop.
  t->start((int)std::max(1u, ms));
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, uint id) {
  auto it = gTimers.find(std::make_pair(hwnd, id));
  if (it == gTimers.end()) return FALSE;
  it->second->stop();
  // Deleted later and not at once, since this can be called from the timer's own timeout.
  it->second->deleteLater();
  gTimers.erase(it);
  return TRUE;
}

// ==========================================================================
// Input: Qt's key, mouse and wheel events as messages, the key-state table,
// focus, capture and the cursor.

using namespace pwwin;

// ---------------------------------------------------------------- key state
namespace pwwin {

bool IsToggleKey(uint vk) { return vk == VK_INSERT || vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL; }

void KeyDownState(uint vk) {
  if (vk >= 256) return;
  // The toggle flips only on the change from up to down, so holding Caps Lock down with key repeat
  // switches it once.
  if (!(gKeys[vk] & 0x80) && IsToggleKey(vk)) gKeys[vk] ^= 0x01;
  gKeys[vk] |= 0x80;
}
void KeyUpState(uint vk) {
  if (vk < 256) gKeys[vk] &= (BYTE)~0x80;
}
void SetDown(uint vk, bool down) {
  if (down) gKeys[vk] |= 0x80; else gKeys[vk] &= (BYTE)~0x80;
}
// Takes the modifier keys from the event, because a press or release made in another program's
// window never came here and would leave the table wrong.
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
  // Bit 0 is the toggle, and a key that is down makes the result negative. A key both down and
  // toggled gives 0xFF81, an up but toggled key 0x0001.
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

// Maps Qt's key to a virtual key, or 0 for none. Keypad digits and operators have numbers of their
// own, so they are tried first; keypad keys not listed there, such as Enter and the arrows, fall
// through to the general part.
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
    // Qt names the shifted character, the message the key under it. On a US keyboard Shift+1
    // arrives as an exclamation mark and still has to become the key 1.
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
  // Composition joins a letter with its accent: e followed by U+0301 becomes U+00E9, which page
  // 1252 has, while the bare accent would be dropped.
  for (QChar c : text.normalized(QString::NormalizationForm_C)) {
    uint16 u = c.unicode();
    if (u < 0x20 || (u >= 0x7F && u < 0xA0)) continue;
    uint8 b = PwUnicodeToChar(u, 1252);
    // The conversion gives a question mark for a character that the page lacks, so such a result
    // counts only when a question mark was really typed.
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
  // Ctrl and Alt together are how AltGr may look, and they give no control code.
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
    // Ctrl+A gives 1, Ctrl+C gives 3 and Ctrl+Z gives 26, with or without Shift.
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
  // 16 before the application exists; afterwards the style decides. Layout and client size both
  // use this number and so agree on it.
  if (!qApp) return 16;
  return qApp->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

}  // namespace pwwin

// Each character as one message to the focus window of the moment (a
// character's handler may move the focus or destroy the window).
void PwWidget::DeliverChars(const MSG& base, const std::vector<uint8>& chars, uint message) {
  for (uint8 b : chars) {
    MSG c = base;
    // The focus is asked for each character anew; the second character of a sequence goes to the
    // new focus window if the first one moved it.
    if (gFocus) c.hwnd = gFocus;
    c.message = message;
    c.wParam = b;
    // Without a living target the remaining characters are dropped.
    if (!Rec(c.hwnd)) break;
    PwDeliverInput(c);
  }
}

void PwWidget::Key(QKeyEvent* e, bool down) {
  e->accept();
  uint vk = QtKeyToVk(e->key(), e->modifiers());
  // Read before the table changes below, as afterwards the key would look held already and each
  // first press would be marked as a repeat.
  bool wasDown = vk && (gKeys[vk] & 0x80);
  // The event's modifiers go in first and the key's own change after them, so for Shift, Ctrl and
  // Alt themselves the press or release has the last word.
  SyncModifiers(e->modifiers());
  if (vk) {
    if (down) KeyDownState(vk); else KeyUpState(vk);
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) SetDown(vk, down);
  }
  bool alt = e->modifiers() & Qt::AltModifier;
  // For the Alt key itself the press or release decides, whatever the modifiers say.
  if (vk == VK_MENU) alt = down;
  HWND target = gFocus ? gFocus : Handle;
  uint flags = 0;
  if (IsExtendedVk(vk)) flags |= KF_EXTENDED;
  if (alt) flags |= KF_ALTDOWN;
  // A release carries the repeat flag always, a press only when the key was down already or Qt
  // marks it as a repeat.
  if (down ? (wasDown || e->isAutoRepeat()) : true) flags |= KF_REPEAT;
  if (!down) flags |= KF_UP;
  MSG m{};
  m.hwnd = target;
  // Keys pressed with Alt, and F10, go out as system keys, whose default processing handles
  // Alt+F4.
  m.message = alt || vk == VK_F10 ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  m.wParam = vk;
  // The low word is the repeat count, 1 each time; the flags stand in the high word, where
  // PwDefWindowProc looks for them.
  m.lParam = MAKELPARAM(1, flags);
  m.time = Now();
  m.pt = gCursorPos;
  bool consumed = false;
  // A key without a virtual key number, such as an accented letter on a national keyboard, sends
  // no key message, but its character below still goes out.
  if (vk) consumed = PwDeliverInput(m);
  // Characters come only with presses, and only when the application did not take the key, for
  // example as a shortcut.
  if (!down || consumed) return;
  DeliverChars(m, KeyChars(e->key(), vk, e->modifiers(), e->text()), alt ? WM_SYSCHAR : WM_CHAR);
}

void PwWidget::inputMethodEvent(QInputMethodEvent* e) {
  e->accept();
  MSG m{};
  // Committed text has no key behind it, so it comes as characters alone, without WM_KEYDOWN or
  // WM_KEYUP.
  m.hwnd = gFocus ? gFocus : Handle;
  m.lParam = MAKELPARAM(1, 0);
  m.time = Now();
  m.pt = gCursorPos;
  DeliverChars(m, TypedChars(e->commitString()), WM_CHAR);
}

void PwWidget::Mouse(QMouseEvent* e, int kind) {
  e->accept();
  QPoint g = e->globalPosition().toPoint();
  gCursorPos = POINT{g.x(), g.y()};
  SyncModifiers(e->modifiers());
  SyncButtons(e->buttons());
  HWND target = Handle;
  // While a window holds the capture, events on any of our windows go to it.
  if (gCapture && Rec(gCapture)) target = gCapture;
  PwWnd* tw = Rec(target);
  if (!tw || !tw->Widget) return;
  if (!tw->Enabled) return;
  // Goes through screen coordinates, because the target may be another window than the one Qt gave
  // the event to. In a captured drag the result can be negative or beyond the client area.
  QPoint local = tw->Widget->mapFromGlobal(g) - tw->Widget->ClientOrigin();
  // Without the capture only the client area takes mouse messages. A press
  // on a disabled scroll bar, or on the square between the two bars, comes
  // to this widget too (a disabled bar passes its mouse events up); it is
  // not a click into the text.
  if (!(gCapture && Rec(gCapture)) &&
      !QRect(QPoint(0, 0), tw->ClientSize).contains(local))
    return;
  uint msg = WM_MOUSEMOVE;
  Qt::MouseButton b = e->button();
  if (kind == 0 || kind == 2) {
    // Qt reports the second click as a double click in place of a press. A class without
    // CS_DBLCLKS gets it as an ordinary press, so that fast clicking loses none.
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
  // Cast to 16 bits with sign: a point at x = -5 travels as 0xFFFB and is read back as -5 with an
  // int16 cast.
  m.lParam = MAKELPARAM((int16)local.x(), (int16)local.y());
  m.time = Now();
  m.pt = gCursorPos;
  PwDeliverInput(m);
}

// ---------------------------------------------------------------- focus, capture, cursor
HWND SetFocus(HWND hwnd) {
  HWND old = gFocus;
  if (hwnd && !Rec(hwnd)) return nullptr;
  if (hwnd == old) return old;
  // Recorded before any message goes out, so a WM_KILLFOCUS handler that asks GetFocus sees the
  // new window and may itself move the focus on.
  gFocus = hwnd;
  if (old && Rec(old)) SendMessage(old, WM_KILLFOCUS, (WPARAM)hwnd, 0);
  // The handler chose another window; its own SetFocus call has already done the rest, and going
  // on would announce a focus that is no longer true.
  if (gFocus != hwnd) return old;  // changed again meanwhile
  if (hwnd) {
    PwWnd* w = Rec(hwnd);
    // A hidden widget is not given Qt's focus, but the window still counts as the focus window,
    // and key events use gFocus to find their target.
    if (w && w->Widget && w->Widget->isVisible()) w->Widget->setFocus(Qt::OtherFocusReason);
    SendMessage(hwnd, WM_SETFOCUS, (WPARAM)old, 0);
  }
  return old;
}

HWND GetFocus() { return gFocus; }

HWND SetCapture(HWND hwnd) {
  HWND old = gCapture;
  // An unknown or null handle leaves the present capture as it is; ReleaseCapture is the way to
  // end one.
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
  // The exact reverse of ClientToScreen: the menu bar's height is taken off here and added there.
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

HCURSOR SetCursor(HCURSOR cursor) {
  static HCURSOR current = nullptr;
  HCURSOR old = current;
  current = cursor;
  bool known = false;
  QCursor c = PwQCursorOf(cursor, &known);
  // The window holding the capture gets the cursor, wherever the pointer is, so the shape holds
  // during a drag.
  HWND target = gCapture ? gCapture : nullptr;
  if (!target) {
    // The window under the pointer, if it is one of ours.
    if (QWidget* q = QApplication::widgetAt(QPoint(gCursorPos.x, gCursorPos.y))) target = PwHwndOfWidget(q);
  }
  if (PwWnd* w = Rec(target))
    if (known && w->Widget) w->Widget->setCursor(c);
  return old;
}

// ==========================================================================
// The caret: one for the application, blinking by XOR on its window's
// backing image.

using namespace pwwin;

// ---------------------------------------------------------------- caret
namespace pwwin {

PwCaret gCaret;

// Inverts the caret's rectangle in the image. Doing it twice restores the pixels, so draw and
// erase are the same step, provided that neither the rectangle nor the pixels under it changed in
// between.
void CaretXor() {
  PwWnd* w = Rec(gCaret.Owner);
  if (!w || w->Image.isNull()) return;
  // Clipped to the image, so a caret that is partly or wholly scrolled out of view writes to no
  // pixel beyond it.
  QRect r = QRect(gCaret.X, gCaret.Y, gCaret.W, gCaret.H).intersected(w->Image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    uint32* line = reinterpret_cast<uint32*>(w->Image.scanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) line[x] ^= 0x00FFFFFFu;
  }
  if (!r.isEmpty()) ImageChanged(w, r);
}

void CaretSetDrawn(bool drawn) {
  // Without this test a second request to draw would erase the caret and leave Drawn wrong from
  // then on.
  if (gCaret.Drawn == drawn) return;
  CaretXor();
  gCaret.Drawn = drawn;
}

void CaretTimerSetup() {
  if (!gCaret.Timer) {
    gCaret.Timer = new QTimer();
    QObject::connect(gCaret.Timer, &QTimer::timeout, [] {
      // Each tick swaps between drawn and not drawn, so a full blink takes two intervals.
      if (gCaret.Owner && gCaret.HideCount == 0 && gCaret.Blink) CaretSetDrawn(!gCaret.Drawn);
    });
  }
  gCaret.Timer->setInterval((int)gCaret.BlinkMs);
  // The timer runs only while a caret exists, is shown and may blink, so an idle application is
  // not woken for nothing.
  if (gCaret.Owner && gCaret.HideCount == 0 && gCaret.Blink)
    gCaret.Timer->start();
  else
    gCaret.Timer->stop();
}

}  // namespace pwwin

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
  if (!Rec(hwnd)) return FALSE;
  // There is one caret for all windows: the old one is taken off its window's image before the
  // fields are overwritten, since erasing needs its old place.
  DestroyCaret();
  gCaret.Owner = hwnd;
  gCaret.W = width > 0 ? width : 1;
  gCaret.H = height > 0 ? height : 1;
  gCaret.X = gCaret.Y = 0;
  gCaret.HideCount = 1;
  gCaret.Drawn = false;
  CaretTimerSetup();
  return TRUE;
}

BOOL DestroyCaret() {
  if (!gCaret.Owner) return FALSE;
  // Must come before Owner is cleared; CaretXor finds the image through it.
  CaretSetDrawn(false);
  gCaret.Owner = nullptr;
  gCaret.HideCount = 1;
  CaretTimerSetup();
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  if (!gCaret.Owner || (hwnd && hwnd != gCaret.Owner)) return FALSE;
  if (gCaret.HideCount == 0) return FALSE;
  // Hide and show calls pair up: after two HideCaret calls on a shown caret, only the second
  // ShowCaret brings it back. A caret already shown makes ShowCaret return FALSE.
  if (--gCaret.HideCount == 0) CaretSetDrawn(true);
  CaretTimerSetup();
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  if (!gCaret.Owner || (hwnd && hwnd != gCaret.Owner)) return FALSE;
  // Only the step from 0 to 1 takes the pixels away; deeper hiding just counts.
  if (gCaret.HideCount++ == 0) CaretSetDrawn(false);
  CaretTimerSetup();
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!gCaret.Owner) return FALSE;
  // The caret has to be erased at its old place before the position changes, or inverted pixels
  // would stay behind there.
  bool drawn = gCaret.Drawn;
  if (drawn) CaretSetDrawn(false);
  gCaret.X = x;
  gCaret.Y = y;
  // A shown caret is drawn at its new place even if it was in the dark half of its blink, so it
  // can be followed while it moves.
  if (drawn || gCaret.HideCount == 0) CaretSetDrawn(true);
  // Starting again gives the caret a whole interval before it goes dark.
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
  // With blinking off a shown caret must not stay in its dark phase, because no tick would bring
  // it back.
  if (!enabled && gCaret.Owner && gCaret.HideCount == 0) CaretSetDrawn(true);
  CaretTimerSetup();
}

// ==========================================================================
// Window scroll bars: Qt scroll bars outside the client area that send
// WM_HSCROLL and WM_VSCROLL.

using namespace pwwin;

// ---------------------------------------------------------------- scroll bars
namespace pwwin {

void SendScroll(PwWnd* w, int bar, uint code, int pos) {
  // The scroll code is in the low word and the position in the high word, which holds 16 bits.
  SendMessage(w->Handle, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(code, pos), 0);
}

void ApplyBar(PwWnd* w, int bar) {
  QScrollBar* sb = w->Bar[bar];
  if (!sb) return;
  // Changing range and value would make the bar signal as if the user had moved it, and the window
  // would get scroll messages for its own calls.
  QSignalBlocker block(sb);
  // A maximum below the minimum is treated as equal to it, which gives an empty range and, below,
  // a disabled bar.
  sb->setRange(w->BarMin[bar], std::max(w->BarMin[bar], w->BarMax[bar]));
  // The thumb is a box of fixed size, as the old bars had it: it shows the
  // position only, so a range of 1 does not make it half of the track.
  sb->setPageStep(0);
  sb->setSingleStep(1);
  // While the user holds the thumb it stays under the pointer; the release handler in MakeBar then
  // brings it to the recorded position.
  if (!sb->isSliderDown()) sb->setValue(w->BarPos[bar]);
  sb->setEnabled(w->BarMax[bar] > w->BarMin[bar]);
}

class PwBarFilter : public QObject {
 public:
  PwBarFilter(HWND h, int bar) : Handle(h), Bar(bar) {}
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Wheel) {
      // The bars are part of the window: the wheel over them is the window's.
      PwWnd* w = Rec(Handle);
      if (w && w->Widget) QCoreApplication::sendEvent(w->Widget, e);
      return true;
    }
    if (e->type() == QEvent::MouseButtonRelease) {
      PwWnd* w = Rec(Handle);
      QScrollBar* sb = qobject_cast<QScrollBar*>(o);
      // The filter sees the release before the bar does, so a dragged thumb still counts as down.
      // Its end is announced by sliderReleased instead, and SB_ENDSCROLL does not come twice.
      if (w && sb && !sb->isSliderDown()) {
        QPointer<QScrollBar> keep(sb);
        // Delayed by one turn of the event loop, so that SB_ENDSCROLL follows whatever the bar
        // does on the release. Using the bar as context cancels it if the bar is gone by then.
        QTimer::singleShot(0, sb, [h = Handle, bar = Bar] {
          if (PwWnd* w2 = Rec(h)) SendScroll(w2, bar, SB_ENDSCROLL, 0);
        });
      }
    }
    return false;
  }
  HWND Handle;
  int Bar;
};

// Creates the Qt bar and turns its actions into scroll messages. The bar never decides the
// position: the window answers a message with SetScrollPos, and the bar is then set to that.
void MakeBar(PwWnd* w, int bar) {
  auto* sb = new PwScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, w->Widget);
  sb->setFocusPolicy(Qt::NoFocus);
  w->Bar[bar] = sb;
  HWND h = w->Handle;
  QObject::connect(sb, &QAbstractSlider::actionTriggered, sb, [h, bar, sb](int action) {
    PwWnd* w2 = Rec(h);
    if (!w2) return;
    uint code;
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
      case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
      case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
      case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
      case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
      case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
      case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
      default: return;
    }
    // Qt has already moved the slider position when this signal comes, so for a drag it is where
    // the thumb is now. The other codes carry no position.
    int pos = sb->sliderPosition();
    SendScroll(w2, bar, code, code == SB_THUMBTRACK ? pos : 0);
    // Puts the slider back to the recorded position, whether the window changed it or not;
    // otherwise Qt's own step would be added to the window's scrolling.
    if (code != SB_THUMBTRACK) {
      if (PwWnd* w3 = Rec(h)) sb->setSliderPosition(w3->BarPos[bar]);
    }
  });
  QObject::connect(sb, &QAbstractSlider::sliderReleased, sb, [h, bar, sb] {
    PwWnd* w2 = Rec(h);
    if (!w2) return;
    // A drag ends with the final position, then SB_ENDSCROLL, and last the thumb is set to what
    // the window recorded. Each step looks the window up again, as the one before may have
    // destroyed it.
    SendScroll(w2, bar, SB_THUMBPOSITION, sb->sliderPosition());
    if ((w2 = Rec(h))) SendScroll(w2, bar, SB_ENDSCROLL, 0);
    if ((w2 = Rec(h))) ApplyBar(w2, bar);
  });
  sb->installEventFilter(new PwBarFilter(h, bar));
  ApplyBar(w, bar);
  sb->show();
}

}  // namespace pwwin

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL) {
  PwWnd* w = Rec(hwnd);
  if (!w || (bar != SB_HORZ && bar != SB_VERT)) return 0;
  int old = w->BarPos[bar];
  // Kept within the range: with 0 to 10, a position of 15 becomes 10 and -3 becomes 0.
  pos = std::max(w->BarMin[bar], std::min(pos, std::max(w->BarMin[bar], w->BarMax[bar])));
  w->BarPos[bar] = pos;
  ApplyBar(w, bar);
  return old;
}

int GetScrollPos(HWND hwnd, int bar) {
  PwWnd* w = Rec(hwnd);
  if (!w || (bar != SB_HORZ && bar != SB_VERT)) return 0;
  return w->BarPos[bar];
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL) {
  PwWnd* w = Rec(hwnd);
  if (!w) return FALSE;
  auto one = [&](int b) {
    w->BarMin[b] = minPos;
    w->BarMax[b] = maxPos;
    // Narrowing the range pulls the position in with it: position 80 in a new range of 0 to 50
    // becomes 50. No scroll message tells the window.
    w->BarPos[b] = std::max(minPos, std::min(w->BarPos[b], std::max(minPos, maxPos)));
    ApplyBar(w, b);
  };
  if (bar == SB_BOTH) { one(SB_HORZ); one(SB_VERT); }
  else if (bar == SB_HORZ || bar == SB_VERT) one(bar);
  else return FALSE;
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
  PwWnd* w = Rec(hwnd);
  if (!w || (bar != SB_HORZ && bar != SB_VERT)) return FALSE;
  if (minPos) *minPos = w->BarMin[bar];
  if (maxPos) *maxPos = w->BarMax[bar];
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  PwWnd* w = Rec(hwnd);
  if (!w || !w->Widget) return FALSE;
  auto one = [&](int b) {
    // A bar is made when first shown and afterwards merely hidden and shown, so its connections
    // are made once.
    if (!w->Bar[b] && show) MakeBar(w, b);
    if (w->Bar[b]) w->Bar[b]->setVisible(show);
  };
  if (bar == SB_BOTH) { one(SB_HORZ); one(SB_VERT); }
  else if (bar == SB_HORZ || bar == SB_VERT) one(bar);
  // A bar takes its room from the client area, so the client size has to follow, with WM_SIZE if
  // it changed.
  GeometryChanged(w);
  return TRUE;
}

// ==========================================================================
// Painting: beginning and ending a paint, erasing, invalidation, update
// regions, ScrollWindow.

using namespace pwwin;

// ---------------------------------------------------------------- paint and erase
// Begins painting: takes and validates the update region; erases it with the
// class brush through WM_ERASEBKGND when due. erase is set when the window
// still has to erase itself (no class brush).
bool PwBeginPaint(HWND hwnd, QRegion* region, bool* erase) {
  PwWnd* w = Rec(hwnd);
  if (!w) return false;
  // The caret is hidden for the whole paint and shown again by PwEndPaint; drawing over its
  // inverted pixels would leave a mark at the next blink. For a window that does not own the
  // caret, both calls do nothing.
  HideCaret(hwnd);
  *region = w->Update;
  bool wantErase = w->Erase;
  // Validated at the start, so that what is invalidated during the painting stays due and brings
  // another paint.
  w->Update = QRegion();
  w->Erase = false;
  w->InPaint = true;
  *erase = false;
  if (wantErase) {
    // The erase handler sees the region being painted.
    std::swap(w->Update, *region);
    LRESULT done = SendMessage(hwnd, WM_ERASEBKGND, 0, 0);
    // Swapping back returns the region to the caller. Anything the erase handler invalidated has
    // joined it and is painted in this same pass.
    if ((w = Rec(hwnd))) std::swap(w->Update, *region);
    *erase = done == 0;
  }
  return true;
}

void PwEndPaint(HWND hwnd) {
  if (PwWnd* w = Rec(hwnd)) {
    // Call it after each successful PwBeginPaint: until then the window gets no further paints and
    // a caret it owns stays hidden.
    w->InPaint = false;
    ShowCaret(hwnd);
  }
}

// WM_ERASEBKGND's default: fill the region being painted with the class brush.
namespace pwwin {
LRESULT EraseBackground(PwWnd* w) {
  // A result of 0 means that nothing was erased, and PwBeginPaint passes this on so the painter
  // fills the background itself.
  if (!w->Background) return 0;
  bool valid = false;
  QColor c = PwBrushColor(w->Background, &valid);
  if (!valid) return 0;
  PwCaretOff off(w->Handle);
  QPainter p(&w->Image);
  // Update holds the region being painted at this point, because PwBeginPaint swapped it in for
  // the length of the message.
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
  // An empty rectangle is recorded in the log but leaves the update region and its erase flag
  // untouched.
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
    // With nothing left to paint there is nothing left to erase; a kept flag would make a later
    // invalidation without erase clear its background.
    if (w->Update.isEmpty()) w->Erase = false;
  }
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  if (!w) return FALSE;
  // Paints at once instead of waiting for the queue to run empty. A window already painting, or
  // with redraw off, keeps its update region for later.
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
  // One rectangle around the whole region: updates at two opposite corners give nearly the full
  // client area, although the paint is due only there.
  QRect b = w->Update.boundingRect();
  if (rect) {
    if (b.isEmpty()) *rect = RECT{0, 0, 0, 0};
    else *rect = RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
  }
  return !b.isEmpty();
}

// Moves pixels within the area, shifts the pending update with them and invalidates what came into
// view. Scrolling rows 0 to 99 up by 10 (dy -10) copies rows 10 to 99 to 0 to 89 and leaves 90 to
// 99 to be painted.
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
    // In that example the area shifted by +10 and cut with itself gives rows 10 to 99, the pixels
    // whose new place is still inside the area.
    QRect src = area.translated(-dx, -dy) & area;  // pixels that stay visible
    if (!src.isEmpty()) {
      // Source and target overlap in the same image, so the pixels go through a copy.
      QImage copy = w->Image.copy(src);
      QPainter p(&w->Image);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(src.topLeft() + QPoint(dx, dy), copy);
    }
    ShowCaret(hwnd);
  }
  // A pending update moves with the pixels.
  QRegion moved = (w->Update & QRegion(area)).translated(dx, dy) & QRegion(area);
  // Without the shift, rows 50 to 59 still waiting for paint would now show old pixels at 40 to 49
  // and never be put right. Updates outside the area stay as they are.
  w->Update = (w->Update - QRegion(area)) + moved;
  // What no moved pixel covers. A scroll by more than the area's height leaves nothing to copy,
  // and the whole area is painted anew.
  QRegion uncovered = QRegion(area) - QRegion(area.translated(dx, dy) & area);
  if (!uncovered.isEmpty()) AddUpdate(w, uncovered, true);
  ImageChanged(w, area);
  return TRUE;
}

// ==========================================================================
// System functions: metrics, colours, version, MulDiv, the command line.

using namespace pwwin;

// ---------------------------------------------------------------- system
uint32 GetVersion() { return 0x07000004u; }  // 4.0 (DOS 7.0 in the high word)

int GetSystemMetrics(int index) {
  QScreen* s = QGuiApplication::primaryScreen();
  // A desktop without a screen object still gets a usable size.
  QSize ss = s ? s->size() : QSize(1024, 768);
  switch (index) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: return ss.width();
    case SM_CYSCREEN: case SM_CYFULLSCREEN: return ss.height();
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL:
    case SM_CYVTHUMB: case SM_CXHTHUMB:
      // The same number that Layout gives the bars, so a program that reckons with it matches the
      // real windows.
      return PwScrollBarExtent();
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 20;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    default: return 0;
  }
}

// Button colours come from the palette while qApp exists; without it, and for the other indices,
// the fixed table answers. An unknown index gives 0, which is black.
COLORREF GetSysColor(int index) {
  // The 3-D elements take the desktop's palette once the application exists.
  if (qApp && (index == COLOR_BTNFACE || index == COLOR_BTNSHADOW || index == COLOR_BTNHIGHLIGHT)) {
    const QPalette pal = QGuiApplication::palette();
    const QColor c = pal.color(index == COLOR_BTNFACE ? QPalette::Button
                               : index == COLOR_BTNSHADOW ? QPalette::Dark : QPalette::Light);
    return RGB(c.red(), c.green(), c.blue());
  }
  switch (index) {
    case COLOR_SCROLLBAR: return RGB(192, 192, 192);
    case COLOR_BACKGROUND: return RGB(0, 128, 128);
    case COLOR_ACTIVECAPTION: return RGB(0, 0, 128);
    case COLOR_INACTIVECAPTION: return RGB(128, 128, 128);
    case COLOR_MENU: return RGB(192, 192, 192);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(0, 0, 0);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT: return RGB(255, 255, 255);
    case COLOR_ACTIVEBORDER: case COLOR_INACTIVEBORDER: return RGB(192, 192, 192);
    case COLOR_APPWORKSPACE: return RGB(128, 128, 128);
    case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(192, 192, 192);
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_INACTIVECAPTIONTEXT: return RGB(192, 192, 192);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    default: return 0;
  }
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  long long p = (long long)a * (long long)b;
  // Added to the product's magnitude for rounding: MulDiv(10, 96, 72) is (960 + 36) / 72 = 13, for
  // an exact value of 13.33.
  long long half = (c > 0 ? c : -c) / 2;
  // Rounding is done on magnitudes and the sign put back at the end, so -10 in place of 10 gives
  // -13.
  bool neg = (p < 0) != (c < 0);
  long long ap = p < 0 ? -p : p;
  long long ac = c < 0 ? -(long long)c : c;
  long long q = (ap + half) / ac;
  long long r = neg ? -q : q;
  // The 64-bit quotient is checked before it is narrowed; a result that does not fit gives -1
  // instead of wrapped bits.
  if (r > INT32_MAX || r < INT32_MIN) return -1;
  return (int)r;
}

// ---------------------------------------------------------------- command line
namespace pwwin {
int gArgc = 0;
char** gArgv = nullptr;
}

void PwSetCommandLine(int argc, char** argv) {
  // Only the pointer is stored, so the array has to stay alive, as the one given to main does.
  gArgc = argc;
  gArgv = argv;
}
int PwGetArgc() { return gArgc; }
char** PwGetArgv() { return gArgv; }

// ==========================================================================
// Test seams of the window system: pixels, update regions and logs, scroll
// thumbs, simulated input.

using namespace pwwin;

// ---------------------------------------------------------------- test seams
uint32 PwGetWindowPixel(HWND hwnd, int x, int y, bool withCaret) {
  PwWnd* w = Rec(hwnd);
  if (!w || w->Image.isNull() || !w->Image.rect().contains(x, y)) return 0xFFFFFFFFu;
  uint32 v = w->Image.pixel(x, y) & 0x00FFFFFFu;
  // The image holds the caret's inversion while it is drawn; inverting once more gives the pixel
  // beneath, so tests do not depend on the blink phase.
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
  // The smaller of client size and image, or the image alone while no client size was announced
  // yet.
  int W = w->ClientSize.width() >= 0 ? std::min(w->ClientSize.width(), w->Image.width()) : w->Image.width();
  int H = w->ClientSize.height() >= 0 ? std::min(w->ClientSize.height(), w->Image.height()) : w->Image.height();
  out.resize((size_t)W * H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) out[(size_t)y * W + x] = PwGetWindowPixel(hwnd, x, y, withCaret);
  if (width) *width = W;
  if (height) *height = H;
  return out;
}

std::string PwShownWindowText(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  return (w && w->Widget) ? w->Widget->windowTitle().toUtf8().toStdString() : std::string();
}

std::string PwWindowTextAsShown(const char* text) {
  return PwWindowText(text, -1).toUtf8().toStdString();
}

int PwScrollBarPaints(HWND hwnd, int bar) {
  PwWnd* w = Rec(hwnd);
  if (!w || (bar != SB_HORZ && bar != SB_VERT) || !w->Bar[bar]) return 0;
  // The cast holds because MakeBar, which makes the bars, creates each as a PwScrollBar.
  return static_cast<PwScrollBar*>(w->Bar[bar])->Paints;
}

PwThumb PwGetScrollThumb(HWND hwnd, int bar) {
  PwWnd* w = Rec(hwnd);
  if (!w || (bar != SB_HORZ && bar != SB_VERT) || !w->Bar[bar]) return PwThumb{0, 0, 0};
  QScrollBar* sb = w->Bar[bar];
  // Filled by hand from the bar's public values, as the bar's own initStyleOption is protected.
  // The style then answers with the same geometry that it draws.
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
  // The offset is counted from the start of the track and not of the bar, so the arrow button
  // before it is left out and a thumb at the minimum gives 0.
  if (opt.orientation == Qt::Horizontal) return PwThumb{slider.left() - groove.left(), slider.width(), groove.width()};
  return PwThumb{slider.top() - groove.top(), slider.height(), groove.height()};
}

std::vector<TRect> PwGetUpdateRects(HWND hwnd) {
  std::vector<TRect> out;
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

int VkToQtKey(uint vk) {
  static std::map<uint, int>* m = nullptr;
  if (!m) {
    // Built once by running QtKeyToVk over the listed keys, so that the two directions cannot
    // drift apart. A key to be found here must also be in this list.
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
      // The first key listed for a virtual key wins, and a key without one is left out.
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
  // Qt reports Shift+Tab as a key of its own, so simulated input has to do the same to take the
  // real path.
  if (vk == VK_TAB && (mods & MK_SHIFT)) return Qt::Key_Backtab;
  if (mods & PW_MK_KEYPAD) {
    if (vk == VK_RETURN) return Qt::Key_Enter;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return Qt::Key_0 + (int)(vk - VK_NUMPAD0);
    if (vk == VK_DECIMAL) return Qt::Key_Period;
  }
  // Gives 0 for a virtual key that no listed Qt key produces.
  return VkToQtKey(vk);
}

}  // namespace pwwin

void PwInputKey(HWND hwnd, uint vk, bool down, const char* text, uint mods) {
  PwWnd* w = Rec(hwnd);
  if (!w || !w->Widget) return;
  QKeyEvent e(down ? QEvent::KeyPress : QEvent::KeyRelease, QtKeyOf(vk, mods), ModsOf(mods),
              text ? QString::fromUtf8(text) : QString());
  // The event goes to the window's widget and from there through Key, so the key table, the
  // application's turn and the characters come out as with real input. It returns after the
  // handlers have run.
  QCoreApplication::sendEvent(w->Widget, &e);
}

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
  // Tests give client points, Qt wants widget points, so the menu bar's height is added; Mouse
  // takes it off again.
  QPointF local = QPointF(x, y) + QPointF(w->Widget->ClientOrigin());
  QPointF global = QPointF(w->Widget->mapToGlobal(local.toPoint()));
  QEvent::Type t = QEvent::MouseMove;
  Qt::MouseButton b = Qt::NoButton;
  switch (msg) {
    case WM_LBUTTONDOWN: t = QEvent::MouseButtonPress; b = Qt::LeftButton; break;
    case WM_LBUTTONUP: t = QEvent::MouseButtonRelease; b = Qt::LeftButton; break;
    case WM_LBUTTONDBLCLK: t = QEvent::MouseButtonDblClick; b = Qt::LeftButton; break;
    case WM_RBUTTONDOWN: t = QEvent::MouseButtonPress; b = Qt::RightButton; break;
    case WM_RBUTTONUP: t = QEvent::MouseButtonRelease; b = Qt::RightButton; break;
    default: break;
  }
  // The buttons held follow Qt's rule: a press counts its own button as held, a release no longer
  // does. For a drag, pass MK_LBUTTON with each move, or PwDeliverInput takes the move for the end
  // of the capture.
  Qt::MouseButtons held;
  if (mods & MK_LBUTTON) held |= Qt::LeftButton;
  if (mods & MK_RBUTTON) held |= Qt::RightButton;
  if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) held |= b;
  if (t == QEvent::MouseButtonRelease) held &= ~Qt::MouseButtons(b);
  QMouseEvent e(t, local, local, global, b, held, ModsOf(mods));
  QCoreApplication::sendEvent(w->Widget, &e);
}

void PwInputWheel(HWND hwnd, int delta, int bar) {
  PwWnd* w = Rec(hwnd);
  if (!w || !w->Widget) return;
  QWidget* target = w->Widget;
  if (bar == SB_HORZ || bar == SB_VERT) {
    if (!w->Bar[bar]) return;
    // The event is sent to the bar itself, whose filter hands it on to the window as with a real
    // wheel turn over the bar.
    target = w->Bar[bar];
  }
  QPointF local(1, 1);
  QWheelEvent e(local, QPointF(target->mapToGlobal(QPoint(1, 1))), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(target, &e);
}

void PwInputClose(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  if (!w || !w->Widget) return;
  QCloseEvent e;
  // Takes the same way as a real request: closeEvent refuses Qt's closing and sends SC_CLOSE, so
  // the window may still be there afterwards.
  QCoreApplication::sendEvent(w->Widget, &e);
}
