// Messages: sending and posting, the queue, dispatch to the window and
// default processing, paint delivery, idle processing, timers.

#include <QMenu>

#include "internal/wnd_p.h"
#include "shellapi.h"

using namespace pwwin;

using namespace pwwin;

// ---------------------------------------------------------------- dispatch

LRESULT SendMessage(HWND hwnd, uint msg, WPARAM wp, LPARAM lp) {
  PwWnd* w = Rec(hwnd);
  if (!w) return 0;
  return CallWindow(w, msg, wp, lp);
}

BOOL PostMessage(HWND hwnd, uint msg, WPARAM wp, LPARAM lp) {
  // A null hwnd is accepted, since a message such as WM_QUIT belongs to no window. Only a non-null
  // handle without a record is refused.
  if (hwnd && !Rec(hwnd)) return FALSE;
  MSG m{};
  m.hwnd = hwnd;
  m.message = msg;
  m.wParam = wp;
  m.lParam = lp;
  m.time = Now();
  m.pt = gCursorPos;
  gQ.Queue.push_back(m);
  // Queueing runs no handler; the requested drain does the delivery. Before Qt exists the request
  // has no effect, and PwInstallIdleHook makes up for it later.
  RequestDrain();
  return TRUE;
}

// Quit goes through the queue without a window, so Drain delivers messages posted earlier before
// it leaves the main loop.
void PostQuitMessage(int exitCode) { PostMessage(nullptr, WM_QUIT, (WPARAM)exitCode, 0); }

uint RegisterWindowMessage(const char* name) {
  static std::map<std::string, uint>* names = new std::map<std::string, uint>();
  if (!name || !*name) return 0;
  std::string key(name);
  for (auto& c : key) c = (char)std::tolower((unsigned char)c);
  auto it = names->find(key);
  if (it != names->end()) return it->second;
  // The number comes from the map's size before the insertion: the first name gets 0xC000, the
  // second 0xC001. Nothing here removes a name, so ids stay unique, and "Abc" and "ABC" share one
  // because keys are lower-cased.
  uint id = 0xC000u + (uint)names->size();
  (*names)[key] = id;
  return id;
}

uint32 GetMessageTime() { return gQ.LastMessageTime; }
uint32 GetTickCount() { return Now(); }

LRESULT DispatchMessage(const MSG* m) {
  if (!m) return 0;
  // Stored before the handler runs, so GetMessageTime called inside it gives the time of the
  // message being handled.
  gQ.LastMessageTime = m->time;
  if (!m->hwnd) return 0;
  return SendMessage(m->hwnd, m->message, m->wParam, m->lParam);
}

BOOL TranslateMessage(const MSG*) { return FALSE; }  // characters come with the key events

namespace pwwin {
// Rises each time a capture is seen to end, so a change between two readings of PwCaptureEndSerial
// tells a waiting caller that it ended meanwhile.
unsigned long long gCaptureEndSerial = 0;
}

unsigned long long PwCaptureEndSerial() { return gCaptureEndSerial; }

// Input and queued messages: offered to the application first.
bool PwDeliverInput(MSG& msg) {
  // A delivered message restarts the idle sequence: the next IdleAction gets 0 again.
  gQ.IdleCount = 0;
  bool mouse = msg.message >= WM_MOUSEFIRST && msg.message <= WM_MBUTTONDBLCLK;
  if (mouse && msg.hwnd) {
    // The pointer is where the latest mouse message says.
    POINT p{(int16)LOWORD(msg.lParam), (int16)HIWORD(msg.lParam)};
    if (ClientToScreen(msg.hwnd, &p)) gCursorPos = p;
  }
  // Decided before delivery, because a handler may change gCapture. A move without MK_LBUTTON
  // counts as an end too, since the button is then already up.
  bool endsCapture = msg.hwnd && msg.hwnd == gCapture &&
                     (msg.message == WM_LBUTTONUP || (msg.message == WM_MOUSEMOVE && !(msg.wParam & MK_LBUTTON)));
  TApplication* app = GetApplicationObject();
  // A modal dialog's input goes to the dialog alone, never through the
  // application's filter or accelerators.
  bool consumed = DialogInput(msg) || (app && app->ProcessAppMsg(msg));
  if (!consumed) DispatchMessage(&msg);
  if (endsCapture) ++gCaptureEndSerial;
  return consumed;
}

void PwSetClockHook(std::function<uint32()> now) { gClockHook = std::move(now); }
void PwSetWaitHook(std::function<void(int)> wait) { gWaitHook = std::move(wait); }

// Serves Qt's events for up to ms milliseconds (returns after the first batch).
void PwWaitEvents(int ms) {
  // An installed wait hook counts as a held button, so the lost-release branch below is not taken
  // while a hook is set.
  const bool held = gWaitHook || (QGuiApplication::mouseButtons() & Qt::LeftButton);
  if (gQ.Queue.empty() && !held && gCapture) {
    // No button is down and nothing is waiting: the release was lost.
    ++gCaptureEndSerial;
    return;
  }
  if (gWaitHook) {
    if (gQ.Queue.empty()) gWaitHook(ms);
    return;
  }
  // The timer bounds the wait: processEvents blocks until something happens, and the timeout is
  // such an event.
  QTimer t;
  t.setSingleShot(true);
  t.start(ms);
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

namespace pwwin {

bool MatchFilter(const MSG& m, HWND hwnd, uint fmin, uint fmax) {
  if (hwnd && m.hwnd != hwnd) return false;
  // Two zeros mean no range filter; otherwise both ends belong to the range.
  if (fmin == 0 && fmax == 0) return true;
  return m.message >= fmin && m.message <= fmax;
}

}  // namespace pwwin

BOOL PeekMessage(MSG* msg, HWND hwnd, uint fmin, uint fmax, uint remove) {
  for (auto it = gQ.Queue.begin(); it != gQ.Queue.end(); ++it) {
    if (MatchFilter(*it, hwnd, fmin, fmax)) {
      if (msg) *msg = *it;
      // The erase invalidates the iterator, so the function must return without advancing it.
      if (remove & PM_REMOVE) gQ.Queue.erase(it);
      return TRUE;
    }
  }
  return FALSE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, uint fmin, uint fmax) {
  for (;;) {
    if (PeekMessage(msg, hwnd, fmin, fmax, PM_REMOVE)) return msg->message != WM_QUIT;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}

// ---------------------------------------------------------------- paints
namespace pwwin {

// Paints in rounds, because one handler may invalidate another window. After eight rounds whatever
// is still due is left, and OnAboutToBlock requests a further drain for it.
void DeliverPaints() {
  for (int guard = 0; guard < 8; ++guard) {
    std::vector<PwWnd*> due;
    for (auto& [k, w] : gWindows)
      if (!w->Update.isEmpty() && !w->Destroying && !w->InPaint && !w->NoRedraw) due.push_back(w);
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [](PwWnd* a, PwWnd* b) { return a->Order < b->Order; });
    for (PwWnd* w : due) {
      HWND h = w->Handle;
      if (!Rec(h) || w->Update.isEmpty()) continue;
      QRegion before = w->Update;
      SendMessage(h, WM_PAINT, 0, 0);
      // The handler may have destroyed the window, so its record is looked up afresh.
      PwWnd* again = Rec(h);
      if (again && again->Update == before) {  // the handler did not validate
        // Left in place, the region would make the window due again in each remaining round and
        // keep requesting drains before idle.
        again->Update = QRegion();
        again->Erase = false;
      }
    }
  }
}

void Drain() {
  // Cleared before the loop so that a handler running a nested event loop can still have its
  // posted messages drained.
  gQ.DrainPosted = false;
  while (!gQ.Queue.empty()) {
    MSG m = gQ.Queue.front();
    // Removed before delivery, so a nested Drain or PeekMessage does not meet the same message
    // again.
    gQ.Queue.pop_front();
    if (m.message == WM_QUIT && !m.hwnd) {
      gQ.QuitPending = true;
      gQ.QuitCode = (int)m.wParam;
      if (gMainLoop) gMainLoop->exit(gQ.QuitCode);
      continue;
    }
    PwDeliverInput(m);
  }
  // Paints come after the queue is empty, so invalidations made by several messages merge into one
  // update region.
  DeliverPaints();
}

// Receives the event posted by RequestDrain and so runs Drain from inside Qt's event loop.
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
  if (!d && QCoreApplication::instance()) d = new PwDispatcherObject();
  return d;
}

void RequestDrain() {
  if (gQ.DrainPosted) return;
  PwDispatcherObject* d = Dispatcher();
  // DrainPosted stays false here, so a later request can succeed once the application object
  // exists.
  if (!d) return;
  gQ.DrainPosted = true;
  // Low priority lets Qt's normally posted events go first. Qt owns and deletes the event.
  QCoreApplication::postEvent(d, new QEvent(QEvent::Type(QEvent::User + 77)), Qt::LowEventPriority);
}

// Called when Qt is about to sleep. Queued messages come first, then pending paints, and only when
// neither is left does the application get an idle call. InIdle stops re-entry if the idle action
// itself runs an event loop.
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
  bool more = app->IdleAction(gQ.IdleCount++);
  gQ.InIdle = false;
  if (more) QTimer::singleShot(0, [] {});  // wake so that idle is offered again
}

}  // namespace pwwin

// Called by the application when Qt exists: hooks idle processing.
void PwInstallIdleHook() {
  static bool done = false;
  // done is set only after a dispatcher is found, so a call made too early can be repeated.
  if (done || !QCoreApplication::instance()) return;
  QAbstractEventDispatcher* ed = QAbstractEventDispatcher::instance();
  if (!ed) return;
  done = true;
  QObject::connect(ed, &QAbstractEventDispatcher::aboutToBlock, [] { OnAboutToBlock(); });
  if (!gQ.Queue.empty()) RequestDrain();
}

void PwDrainNow() { Drain(); }
bool PwQuitPending() { return gQ.QuitPending; }
int PwQuitCode() { return gQ.QuitCode; }
void PwClearQuit() { gQ.QuitPending = false; }
void PwSetMainLoop(QEventLoop* loop) { gMainLoop = loop; }
void PwResetIdle() { gQ.IdleCount = 0; }

void PwProcessEvents() {
  // Qt events can post messages and handlers can cause Qt events, so the two alternate. The count
  // is fixed; the loop does not test whether everything has settled.
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    Drain();
  }
}

// ---------------------------------------------------------------- default processing
LRESULT PwDefWindowProc(HWND hwnd, uint msg, WPARAM wp, LPARAM lp) {
  PwWnd* w = Rec(hwnd);
  if (!w) return 0;
  if (w->Ctl) {
    bool handled = false;
    LRESULT r = ControlProc(w, msg, wp, lp, &handled);
    if (handled) return r;
  }
  switch (msg) {
    // Begin and end with no drawing between them still erase and validate the region.
    case WM_PAINT: {
      QRegion r;
      bool erase;
      PwBeginPaint(hwnd, &r, &erase);
      PwEndPaint(hwnd);
      return 0;
    }
    case WM_ERASEBKGND:
      return EraseBackground(w);
    case WM_SETREDRAW:
      w->NoRedraw = !wp;
      // Updates gathered while redrawing was off were skipped by DeliverPaints, so they need a new
      // drain now.
      if (wp && !w->Update.isEmpty()) RequestDrain();
      return 0;
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_ACTIVATE:
      // An activated window takes the focus unless it already holds it.
      if (LOWORD(wp) != WA_INACTIVE && !HIWORD(wp)) {
        // Climbs from the focused window through its parents; meeting hwnd means that it or a
        // descendant already has the focus.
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
        HWND top = hwnd;
        while (GetParent(top) && (Rec(top)->Style & WS_CHILD)) top = GetParent(top);
        PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_RBUTTONUP: {
      POINT p{(int16)LOWORD(lp), (int16)HIWORD(lp)};
      ClientToScreen(hwnd, &p);
      SendMessage(hwnd, WM_CONTEXTMENU, (WPARAM)hwnd, MAKELPARAM(p.x, p.y));
      return 0;
    }
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      // Each child's default processing hands the message one level up, until a handler takes it
      // or a window without WS_CHILD or a parent is reached.
      if (w->Parent && (w->Style & WS_CHILD)) return SendMessage(w->Parent, msg, wp, lp);
      return 0;
    case WM_KEYDOWN:
      // A key posted while one of our menus is open goes to the menu, as the
      // menu's own loop would take it (the posted Return of menu help
      // chooses the highlighted item).
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        const int key = QtKeyOf((uint)wp, 0);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(menu, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        // The press may have closed the menu, so the release is sent only while it is still the
        // active popup.
        if (QApplication::activePopupWidget() == menu) QCoreApplication::sendEvent(menu, &release);
      }
      return 0;
    case WM_DROPFILES:
      DragFinish((HDROP)wp);  // nobody took the files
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
  // A new pair inserts a null pointer that the branch below fills. A known pair keeps its QTimer,
  // which is restarted with the new interval.
  QTimer*& t = gTimers[key];
  if (!t) {
    t = new QTimer();
    // Captures the handle, not the record, so a timer that outlives its window finds that out
    // through Rec and removes itself.
    QObject::connect(t, &QTimer::timeout, [hwnd, id] {
      if (!Rec(hwnd)) {
        KillTimer(hwnd, id);
        return;
      }
      for (const MSG& m : gQ.Queue)
        if (m.hwnd == hwnd && m.message == WM_TIMER && m.wParam == id) return;  // one pending at most
      PostMessage(hwnd, WM_TIMER, id, 0);
    });
  }
  t->start((int)std::max(1u, ms));
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, uint id) {
  auto it = gTimers.find(std::make_pair(hwnd, id));
  if (it == gTimers.end()) return FALSE;
  it->second->stop();
  // KillTimer can run inside this timer's own timeout handler, where deleting it at once would
  // destroy the sender during its signal.
  it->second->deleteLater();
  gTimers.erase(it);
  return TRUE;
}
