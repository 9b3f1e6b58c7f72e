// Window system core: the window table and each window's widget and backing
// image, window texts, creation and destruction, geometry, and the window
// functions.

#include "internal/wnd_p.h"

using namespace pwwin;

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
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString s = utf8(QByteArrayView(text, len));
  if (!utf8.hasError()) return s;
  return PwToQString(text, len, 1252);
}

// ---------------------------------------------------------------- window table
namespace pwwin {

std::unordered_map<uintptr_t, PwWnd*> gWindows;
uintptr_t gNextHandle = 0x1000;
uint64_t gNextOrder = 1;
PwQueueState gQ;
HWND gFocus = nullptr;
HWND gCapture = nullptr;
HWND gActive = nullptr;
BYTE gKeys[256];
POINT gCursorPos = {0, 0};
QElapsedTimer gClock;
QEventLoop* gMainLoop = nullptr;

PwWnd* Rec(HWND h) {
  if (!h) return nullptr;
  auto it = gWindows.find((uintptr_t)h);
  if (it == gWindows.end()) return nullptr;
  return it->second;
}

std::function<uint32()> gClockHook;
std::function<void(int)> gWaitHook;

uint32 Now() {
  if (gClockHook) return gClockHook();
  if (!gClock.isValid()) gClock.start();
  return (uint32)gClock.elapsed();
}

}  // namespace pwwin

// ---------------------------------------------------------------- geometry
namespace pwwin {

void ImageChanged(PwWnd* w, const QRect& r) {
  if (w->Widget) w->Widget->update(r.translated(w->Widget->ClientOrigin()));
}

void AddUpdate(PwWnd* w, const QRegion& rgn, bool erase) {
  QRegion r = rgn & QRegion(QRect(QPoint(0, 0), w->Image.size()));
  for (const QRect& rc : rgn) w->InvalLog.push_back(PwInvalidation{TRect(rc.left(), rc.top(), rc.right() + 1, rc.bottom() + 1), erase});
  if (r.isEmpty()) return;
  w->Update += r;
  if (erase) w->Erase = true;
  RequestDrain();
}

QSize ComputeClientSize(PwWnd* w) {
  QSize s = w->Widget->size();
  int sb = PwScrollBarExtent();
  int cw = s.width() - (w->Bar[SB_VERT] && !w->Bar[SB_VERT]->isHidden() ? sb : 0);
  int ch = s.height() - (w->Bar[SB_HORZ] && !w->Bar[SB_HORZ]->isHidden() ? sb : 0);
  if (w->MenuBar) ch -= w->MenuBar->height();
  return QSize(std::max(0, cw), std::max(0, ch));
}

// Follows a change of the widget's size: scroll bars, backing image, WM_SIZE.
void GeometryChanged(PwWnd* w) {
  if (!w || !w->Widget || w->Destroying) return;
  w->Widget->Layout();
  QSize cs = ComputeClientSize(w);
  if (cs == w->ClientSize) return;
  QSize old = w->ClientSize;
  w->ClientSize = cs;
  {
    PwCaretOff off(w->Handle);
    QImage img(std::max(1, cs.width()), std::max(1, cs.height()), QImage::Format_RGB32);
    img.fill(Qt::white);
    if (!w->Image.isNull()) {
      QPainter p(&img);
      p.setCompositionMode(QPainter::CompositionMode_Source);
      p.drawImage(0, 0, w->Image);
    }
    w->Image = img;
    if (cs.width() == 0 || cs.height() == 0) w->Image = QImage(0, 0, QImage::Format_RGB32).copy();
  }
  QRegion inval;
  if (old.width() < 0 || (w->ClassStyle & (CS_HREDRAW | CS_VREDRAW)))
    inval = QRegion(QRect(QPoint(0, 0), cs));
  else
    inval = QRegion(QRect(QPoint(0, 0), cs)) - QRegion(QRect(QPoint(0, 0), old));
  w->Update &= QRegion(QRect(QPoint(0, 0), cs));
  if (!inval.isEmpty()) AddUpdate(w, inval, true);
  if (w->Object && w->Object->HWindow == w->Handle) {
    uint type = w->Widget->isMinimized() ? SIZE_MINIMIZED : w->Widget->isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessage(w->Handle, WM_SIZE, type, MAKELPARAM(cs.width(), cs.height()));
  }
}

}  // namespace pwwin

void PwWidget::Layout() {
  PwWnd* w = Rec(Handle);
  if (!w) return;
  if (w->Ctl) return LayoutControl(w);
  int sb = PwScrollBarExtent();
  int top = 0;
  if (w->MenuBar) {
    int mh = w->MenuBar->sizeHint().height();
    w->MenuBar->setGeometry(0, 0, width(), mh);
    top = mh;
  }
  bool hv = w->Bar[SB_HORZ] && !w->Bar[SB_HORZ]->isHidden();
  bool vv = w->Bar[SB_VERT] && !w->Bar[SB_VERT]->isHidden();
  if (vv) w->Bar[SB_VERT]->setGeometry(width() - sb, top, sb, std::max(0, height() - top - (hv ? sb : 0)));
  if (hv) w->Bar[SB_HORZ]->setGeometry(0, height() - sb, std::max(0, width() - (vv ? sb : 0)), sb);
}

void PwWidget::resizeEvent(QResizeEvent*) {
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
  const QMargins m = FrameOf(q);
  r->Outer = QRect(x, y, w, h);
  r->OuterPending = m.isNull();
  q->resize(std::max(0, w - m.left() - m.right()), std::max(0, h - m.top() - m.bottom()));
  q->move(x, y);  // a window's position is that of its frame
}

// Once the frame is known, the asked-for outer size is met.
void MeetOuterSize(PwWnd* r) {
  if (!r || !r->OuterPending || !r->Widget || (r->Style & WS_CHILD)) return;
  QWidget* q = r->Widget;
  if (q->isMinimized() || q->isMaximized() || q->isFullScreen()) return;
  const QMargins m = FrameOf(q);
  if (m.isNull()) return;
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
  object->HWindow = rec->Handle;

  bool child = parent && (style & WS_CHILD);
  QWidget* pw = parent ? ParentWidget(parent) : nullptr;
  auto* widget = new PwWidget(rec->Handle, child ? pw : nullptr);
  if (!child && pw) {
    // An owned top-level window; an owned popup with a caption floats above
    // its owner as a tool window, with a close box when it has a system menu.
    Qt::WindowFlags flags = Qt::Window;
    if ((style & WS_POPUP) && (style & WS_CAPTION) == WS_CAPTION) {
      flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
      if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    widget->setParent(pw, flags);
  }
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
  int W = (w == CW_USEDEFAULT) ? (child ? 0 : 640) : w;
  int H = (h == CW_USEDEFAULT) ? (child ? 0 : 480) : h;
  int X = (x == CW_USEDEFAULT) ? 0 : x;
  int Y = (y == CW_USEDEFAULT) ? 0 : y;
  Place(rec, X, Y, W, H);
  widget->Layout();
  rec->ClientSize = QSize(-1, -1);
  // Backing image without WM_SIZE yet (sent after SetupWindow).
  QSize cs = ComputeClientSize(rec);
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
  w->Image = QImage(std::max(1, cs.width()), std::max(1, cs.height()), QImage::Format_RGB32);
  w->Image.fill(Qt::white);
  AddUpdate(w, QRegion(QRect(QPoint(0, 0), cs)), true);
  SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cs.width(), cs.height()));
  if ((w = Rec(hwnd)) && (w->Style & WS_VISIBLE)) w->Widget->show();
  if ((w = Rec(hwnd)) && !(w->Style & WS_CHILD) && (w->Style & WS_VISIBLE)) {
    // Top-level windows get the focus when shown.
    if (!gFocus) ::SetFocus(hwnd);
  }
}

namespace pwwin {

// Results of destroyed windows by handle (handles are never used again); the
// oldest are forgotten beyond a bound.
std::unordered_map<uintptr_t, int> gResults;
std::deque<uintptr_t> gResultOrder;
const size_t kResultsKept = 1024;
// The loops of modal runs of windows that are not dialogs, by handle.
std::unordered_map<uintptr_t, QEventLoop*> gModalWindows;

void DestroyRec(PwWnd* w) {
  if (w->Destroying) return;
  w->Destroying = true;
  HWND h = w->Handle;
  // Children first (their objects learn that their windows are gone).
  // Held by handle: a child's Destroy frees its record, and WM_DESTROY
  // handlers may destroy siblings, so each record is looked up afresh.
  std::vector<PwWnd*> kids;
  for (auto& [k, c] : gWindows)
    if (c->Parent == h) kids.push_back(c);
  std::sort(kids.begin(), kids.end(), [](PwWnd* a, PwWnd* b) { return a->Order > b->Order; });
  std::vector<HWND> kidHandles;
  for (PwWnd* c : kids) kidHandles.push_back(c->Handle);
  if (gCaret.Owner == h) DestroyCaret();
  if (w->Object) SendMessage(h, WM_DESTROY, 0, 0);
  for (HWND kh : kidHandles) {
    PwWnd* c = Rec(kh);
    if (!c) continue;
    if (c->Object) c->Object->Destroy(0);
    if ((c = Rec(kh))) DestroyRec(c);
  }
  if (gFocus == h) gFocus = nullptr;
  if (gCapture == h) gCapture = nullptr;
  if (gActive == h) gActive = nullptr;
  if (gCaret.Owner == h) DestroyCaret();
  for (auto it = gQ.Queue.begin(); it != gQ.Queue.end();)
    it = (it->hwnd == h) ? gQ.Queue.erase(it) : it + 1;
  if (w->Object && w->Object->HWindow == h) w->Object->HWindow = nullptr;
  gWindows.erase((uintptr_t)h);
  if (auto it = gModalWindows.find((uintptr_t)h); it != gModalWindows.end()) it->second->quit();
  FreeDialogParts(w);
  if (w->Widget) {
    w->Widget->hide();
    w->Widget->Handle = nullptr;
    w->Widget->deleteLater();
  }
  delete w;
}

}  // namespace pwwin

BOOL PwSetClientSize(HWND hwnd, int w, int h) {
  PwWnd* r = Rec(hwnd);
  if (!r || !r->Widget || (r->Style & WS_CHILD)) return FALSE;
  QWidget* q = r->Widget;
  // The widget holds the client area with the menu bar and scroll bars; the
  // window manager's frame stays outside it.
  const QSize client = ComputeClientSize(r);
  const QSize widget = q->size();
  r->OuterPending = false;
  q->resize(std::max(0, w) + widget.width() - client.width(), std::max(0, h) + widget.height() - client.height());
  const QMargins m = FrameOf(q);
  r->Outer = QRect(r->Outer.topLeft(), q->size().grownBy(m));
  return TRUE;
}

void PwSetWindowResult(HWND hwnd, int result) {
  if (!Rec(hwnd)) return;
  const uintptr_t key = (uintptr_t)hwnd;
  if (gResults.find(key) == gResults.end()) {
    gResultOrder.push_back(key);
    if (gResultOrder.size() > kResultsKept) {
      gResults.erase(gResultOrder.front());
      gResultOrder.pop_front();
    }
  }
  gResults[key] = result;
}

bool PwGetWindowResult(HWND hwnd, int* result) {
  auto it = gResults.find((uintptr_t)hwnd);
  if (it == gResults.end()) return false;
  if (result) *result = it->second;
  return true;
}

int PwRunModalWindow(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  if (!w || gModalWindows.count((uintptr_t)hwnd)) return -1;
  // The application's other top-level windows wait; the window's own owned
  // windows stay usable.
  std::vector<HWND> disabled;
  for (auto& [k, o] : gWindows) {
    if (o == w || (o->Style & WS_CHILD) || !o->Enabled || o->Destroying) continue;
    bool own = false;
    for (HWND p = o->Parent; p && !own; p = GetParent(p)) own = p == hwnd;
    if (!own) disabled.push_back(o->Handle);
  }
  for (HWND o : disabled) EnableWindow(o, FALSE);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  QEventLoop loop;
  if (Rec(hwnd)) {
    gModalWindows[(uintptr_t)hwnd] = &loop;
    loop.exec();
    gModalWindows.erase((uintptr_t)hwnd);
  }
  for (HWND o : disabled)
    if (Rec(o)) EnableWindow(o, TRUE);
  // A window that is still there (the loop was left otherwise) keeps running
  // as a modeless window.
  int result = -1;
  if (!Rec(hwnd)) PwGetWindowResult(hwnd, &result);
  return result;
}

void PwDestroyWindowRecord(HWND hwnd) {
  if (PwWnd* w = Rec(hwnd)) DestroyRec(w);
}

BOOL DestroyWindow(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  if (!w) return FALSE;
  if (w->Object) {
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
  bool was = !w->Enabled;
  if (w->Enabled != (bool)enable) {
    w->Enabled = enable;
    if (enable) w->Style &= ~WS_DISABLED; else w->Style |= WS_DISABLED;
    if (w->Ctl) ControlWidget(w)->setEnabled(enable);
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
  if ((w = Rec(hwnd))) GeometryChanged(w);
  if ((w = Rec(hwnd)) && cmd != SW_HIDE && !(w->Style & WS_CHILD) && cmd != SW_SHOWNA &&
      cmd != SW_SHOWNOACTIVATE && cmd != SW_SHOWMINNOACTIVE) {
    q->activateWindow();
    if (!gFocus || !IsWindow(gFocus)) ::SetFocus(hwnd);
  }
  return was;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint) {
  PwWnd* r = Rec(hwnd);
  if (!r || !r->Widget) return FALSE;
  Place(r, x, y, w, h);
  GeometryChanged(r);
  if (repaint && (r = Rec(hwnd))) AddUpdate(r, QRegion(r->Image.rect()), true);
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int w, int h, uint flags) {
  PwWnd* r = Rec(hwnd);
  if (!r || !r->Widget) return FALSE;
  QRect g = r->Widget->geometry();
  if (!(r->Style & WS_CHILD)) {
    RECT outer;
    GetWindowRect(hwnd, &outer);
    g = QRect(QPoint(outer.left, outer.top), QPoint(outer.right - 1, outer.bottom - 1));
  }
  QPoint o = (r->Style & WS_CHILD) ? ParentOrigin(r->Parent) : QPoint(0, 0);
  int nx = (flags & SWP_NOMOVE) ? g.x() - o.x() : x;
  int ny = (flags & SWP_NOMOVE) ? g.y() - o.y() : y;
  int nw = (flags & SWP_NOSIZE) ? g.width() : w;
  int nh = (flags & SWP_NOSIZE) ? g.height() : h;
  MoveWindow(hwnd, nx, ny, nw, nh, !(flags & SWP_NOREDRAW));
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
  QPoint g = w->Widget->mapToGlobal(QPoint(0, 0));
  *rect = RECT{g.x(), g.y(), g.x() + w->Widget->width(), g.y() + w->Widget->height()};
  return TRUE;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
  PwWnd* w = Rec(hwnd);
  if (!w) return FALSE;
  w->Text = text ? text : "";
  if (w->Ctl) ShowControlText(w);
  else if (w->Widget) w->Widget->setWindowTitle(PwWindowText(w->Text.c_str(), -1));
  return TRUE;
}

int GetWindowText(HWND hwnd, char* buffer, int size) {
  PwWnd* w = Rec(hwnd);
  if (!w || !buffer || size <= 0) return 0;
  if (w->Ctl) SyncControlText(w);
  int n = std::min((int)w->Text.size(), size - 1);
  std::memcpy(buffer, w->Text.data(), (size_t)n);
  buffer[n] = 0;
  return n;
}

int GetWindowTextLength(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  if (w && w->Ctl) SyncControlText(w);
  return w ? (int)w->Text.size() : 0;
}

int GetDlgCtrlID(HWND hwnd) {
  PwWnd* w = Rec(hwnd);
  if (!w) return 0;
  return w->Object ? w->Object->Attr.Id : w->CtlId;
}

// ---------------------------------------------------------------- menus of windows
BOOL SetMenu(HWND hwnd, HMENU menu) {
  PwWnd* w = Rec(hwnd);
  if (!w || !w->Widget) return FALSE;
  w->Menu = menu;
  if (menu) {
    if (!w->MenuBar) {
      w->MenuBar = new QMenuBar(w->Widget);
      w->MenuBar->setNativeMenuBar(false);
      PwWatchNonClient(w->MenuBar, hwnd, HTMENU);
    }
    PwAttachMenuBar(w->MenuBar, menu, hwnd);
    w->MenuBar->show();
  } else if (w->MenuBar) {
    delete w->MenuBar;
    w->MenuBar = nullptr;
  }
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
