// Event handlers and response tables, TWindow and TFrameWindow.
#include "window.h"

#include "shellapi.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "applicat.h"
#include "menu.h"
#include "scroller.h"

// Defined in wincore.cpp.
HWND PwCreateWindowFor(TWindow* object, HWND parent, const char* title, uint32 style, int x, int y,
                       int w, int h, const WNDCLASS& wc);
void PwFinishCreate(HWND hwnd);
void PwDestroyWindowRecord(HWND hwnd);
LRESULT PwDefWindowProc(HWND hwnd, uint msg, WPARAM wp, LPARAM lp);
TWindow* PwWindowOf(HWND hwnd);
void PwDrainNow();
bool PwQuitPending();
unsigned long long PwCaptureEndSerial();
void PwWaitEvents(int ms);

// ---------------------------------------------------------------- response tables
bool PwEntryMatches(const TResponseTableEntry& e, const TEventInfo& info) {
  if (e.Msg != info.Msg) return false;
  // Command rows must also match by id and notification code. A search made with PW_ANY_CODE finds
  // only rows that accept any code, so rows for a control's particular notification stay out of
  // the menu route.
  if (info.Msg == WM_COMMAND || info.Msg == WM_COMMAND_ENABLE) {
    if (e.Id != info.Id) return false;
    return e.Code == PW_ANY_CODE || e.Code == info.Code;
  }
  return true;
}

bool PwSearchEntries(const TResponseTableEntry* entries, TEventInfo& info, TEqualOperator equal,
                     TEventHandler* object) {
  // A row without a dispatcher ends the table. The first match wins, and info is changed only when
  // a row is found.
  for (const TResponseTableEntry* e = entries; e->Dispatcher; ++e) {
    if (equal ? equal(*e, info) : PwEntryMatches(*e, info)) {
      info.Entry = e;
      info.Object = object;
      return true;
    }
  }
  return false;
}

int PwSetResponseMessage(TResponseTableEntry* entries, uint oldMsg, uint newMsg) {
  int n = 0;
  for (TResponseTableEntry* e = entries; e->Dispatcher; ++e)
    if (e->Msg == oldMsg && e->Msg != WM_COMMAND && e->Msg != WM_COMMAND_ENABLE) {
      e->Msg = newMsg;
      ++n;
    }
  return n;
}

bool TEventHandler::Find(TEventInfo&, TEqualOperator) { return false; }

LRESULT TEventHandler::Dispatch(TEventInfo& info, WPARAM wParam, LPARAM lParam) {
  // A search that found nothing leaves these unset, and the answer is then 0.
  if (!info.Entry || !info.Object) return 0;
  return info.Entry->Dispatcher(info.Object, wParam, lParam);
}

// ---------------------------------------------------------------- window private data
struct PwCurrentMsg {
  uint Msg;
  WPARAM W;
  LPARAM L;
};

struct PwWindowPrivate {
  // Child objects in the order they were added; the window's destructor deletes them.
  std::vector<TWindow*> Children;
  // A stack, because a handler can send this window another message before it returns. The last
  // entry is the message now being handled.
  std::vector<PwCurrentMsg> Current;
  // The object was deleted by a handler of a message it is still
  // dispatching: the record goes when that dispatch ends.
  bool Orphaned = false;
};

// Ends the dispatch of a window's current message.
static void PwPopCurrent(PwWindowPrivate* p) {
  p->Current.pop_back();
  // Only the outermost dispatch may free the record, since the outer ones still have to pop their
  // own entries.
  if (p->Orphaned && p->Current.empty()) delete p;
}

// Gives the free functions in this file access to the window's Private pointer.
struct PwWindowAccess {
  static PwWindowPrivate* P(const TWindow* w) { return static_cast<PwWindowPrivate*>(w->Private); }
};

namespace {

PwWindowPrivate* Priv(const TWindow* w) { return PwWindowAccess::P(w); }

// Dispatches a row found on window w with w's current message set, so that
// DefaultProcessing inside the handler refers to it.
LRESULT DispatchOn(TWindow* w, TEventInfo& info, uint msg, WPARAM wp, LPARAM lp) {
  // Held in a local because the handler may delete w; the record itself outlives the object until
  // the last pop.
  PwWindowPrivate* p = Priv(w);
  p->Current.push_back(PwCurrentMsg{msg, wp, lp});
  LRESULT r = 0;
  try {
    r = w->Dispatch(info, wp, lp);
  } catch (...) {
    // An exception must pop the entry too, or DefaultProcessing would later refer to a stale
    // message.
    PwPopCurrent(p);
    throw;
  }
  PwPopCurrent(p);
  return r;
}

}  // namespace

// ---------------------------------------------------------------- TWindow
DEFINE_RESPONSE_TABLE0(TWindow)
  EV_WM_PAINT,
  EV_WM_SIZE,
  EV_WM_MOVE,
  EV_WM_HSCROLL,
  EV_WM_VSCROLL,
  EV_WM_LBUTTONDOWN,
  EV_WM_LBUTTONUP,
  EV_WM_LBUTTONDBLCLK,
  EV_WM_MOUSEMOVE,
  EV_WM_RBUTTONDOWN,
  EV_WM_RBUTTONUP,
  EV_WM_CONTEXTMENU,
  EV_WM_CHAR,
  EV_WM_KEYDOWN,
  EV_WM_KEYUP,
  EV_WM_SYSKEYDOWN,
  EV_WM_ACTIVATE,
  EV_WM_SETFOCUS,
  EV_WM_KILLFOCUS,
  EV_WM_CLOSE,
  EV_WM_DESTROY,
  EV_WM_TIMER,
END_RESPONSE_TABLE;

TWindow::TWindow(TWindow* parent, const char* title, TModule* module)
    : HWindow(nullptr), Title(nullptr), Parent(parent), Scroller(nullptr), Module(module),
      ContextPopupMenu(nullptr), Private(new PwWindowPrivate()) {
  // Title is this object's own copy, released with free in the destructor.
  if (title) Title = strdup(title);
  Attr.ExStyle = 0;
  Attr.X = Attr.Y = Attr.W = Attr.H = CW_USEDEFAULT;
  Attr.Id = 0;
  Attr.Param = nullptr;
  if (parent) {
    // A child starts visible with no size, to be placed by its parent or by MoveWindow; a
    // top-level window lets the system choose its place.
    Attr.Style = WS_CHILD | WS_VISIBLE;
    Attr.X = Attr.Y = Attr.W = Attr.H = 0;
    // Registering here makes the parent the owner: it deletes this object in its own destructor.
    Priv(parent)->Children.push_back(this);
    // A child uses its parent's module unless given one; the application object is the last
    // choice.
    if (!Module) Module = parent->Module;
  } else {
    Attr.Style = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
  }
  if (!Module) Module = GetApplicationObject();
}

TWindow::~TWindow() {
  if (HWindow) {
    HWND h = HWindow;
    // Reached only when Destroy was not called before. CleanupWindow is not run on this path.
    PwDestroyWindowRecord(h);
    HWindow = nullptr;
  }
  // Children objects belong to their parent.
  std::vector<TWindow*> kids = Priv(this)->Children;
  for (TWindow* c : kids) {
    // Without a parent, the child's destructor does not try to remove itself from this object's
    // list.
    c->Parent = nullptr;
    delete c;
  }
  if (Parent) {
    auto& v = Priv(Parent)->Children;
    // Taken out of the parent's list, or the parent would delete this object a second time.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
  }
  if (TApplication* app = GetApplicationObject())
    if ((TWindow*)app->GetMainWindow() == this) app->SetMainWindow(nullptr);
  // The scroller's destructor clears the window's Scroller pointer itself, which works because
  // this object still exists.
  delete Scroller;
  delete ContextPopupMenu;
  free(Title);
  // When a handler deletes its own window, the dispatch functions on the stack still use the
  // record, so it is only marked and PwPopCurrent frees it later.
  if (Priv(this)->Current.empty()) delete Priv(this);
  else Priv(this)->Orphaned = true;
}

void TWindow::GetWindowClass(WNDCLASS& wc) {
  // Clearing first lets an override call this version and then change only the fields it cares
  // about, as TToolBox does.
  std::memset(&wc, 0, sizeof wc);
  wc.style = CS_DBLCLKS;
  wc.hInstance = Module ? Module->GetInstance() : nullptr;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // Windows takes a system color number plus one in place of a brush handle.
  wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_WINDOW + 1);
  wc.lpszClassName = GetClassName();
}

const char* TWindow::GetClassName() { return "TWindow"; }

bool TWindow::Create() {
  if (HWindow) return true;
  HWND parent = nullptr;
  if (Parent) {
    // A child window cannot be made before its parent's; the parent's CreateChildren makes it
    // later.
    if (!Parent->HWindow) return false;
    parent = Parent->HWindow;
  }
  WNDCLASS wc;
  GetWindowClass(wc);
  if (!PwCreateWindowFor(this, parent, Title, Attr.Style, Attr.X, Attr.Y, Attr.W, Attr.H, wc)) return false;
  HWND h = HWindow;
  // The style bit alone does not register the window for dropped files, so that is done here.
  if (Attr.ExStyle & WS_EX_ACCEPTFILES) DragAcceptFiles(h, TRUE);
  SetupWindow();
  // SetupWindow is virtual and may destroy the window, or replace it, so the handle is compared
  // before the creation is finished.
  if (HWindow != h) return false;
  PwFinishCreate(h);
  // Finishing may also close the window, and success is reported only if it still exists.
  return HWindow != nullptr;
}

void TWindow::SetupWindow() { CreateChildren(); }

void TWindow::CreateChildren() {
  // A copy, because a child's setup may add more children, which could move the vector's storage.
  // Children that already have a window are skipped, and one that fails does not stop the rest.
  std::vector<TWindow*> kids = Priv(this)->Children;
  for (TWindow* c : kids)
    if (!c->HWindow) c->Create();
}

void TWindow::CleanupWindow() {}

void TWindow::Destroy(int retVal) {
  if (!HWindow) return;
  HWND h = HWindow;
  // The result has to be set while the window's record still exists.
  PwSetWindowResult(h, retVal);  // the window's result, for a modal run
  // The cleanup hook runs with the window still present, so an override can use HWindow.
  CleanupWindow();
  // Releasing the capture also lets a capture loop in EvLButtonDown end.
  if (::GetCapture() == h) ::ReleaseCapture();
  PwDestroyWindowRecord(h);
  // The object remains and can be created again.
  HWindow = nullptr;
}

bool TWindow::CanClose() {
  for (TWindow* c : Priv(this)->Children)
    if (c->HWindow && !c->CanClose()) return false;
  return true;
}

void TWindow::CloseWindow(int retVal) {
  TApplication* app = GetApplicationObject();
  if (app && (TWindow*)app->GetMainWindow() == this) {
    // The main window leaves the question to the application, since closing it ends the program;
    // other windows ask their own CanClose.
    if (app->CanClose()) Destroy(retVal);
  } else if (CanClose()) {
    Destroy(retVal);
  }
}

void TWindow::ShutDownWindow(int retVal) {
  // Nobody is asked here. The object must have been made with new, and the caller must not use it
  // afterwards.
  Destroy(retVal);
  delete this;
}

void TWindow::Paint(TDC&, bool, TRect&) {}

LRESULT TWindow::WindowProc(uint msg, WPARAM wp, LPARAM lp) {
  PwWindowPrivate* p = Priv(this);
  p->Current.push_back(PwCurrentMsg{msg, wp, lp});
  // A guard object pops the message on every return and on an exception. It holds only the record,
  // because the handler may have deleted this window.
  struct Pop {
    PwWindowPrivate* P;
    ~Pop() { PwPopCurrent(P); }
  } pop{p};
  // Commands have their own route through focus window, parents and application, so they skip the
  // plain table search below.
  if (msg == WM_COMMAND) return EvCommand(LOWORD(wp), (HWND)lp, HIWORD(wp));
  if (msg == WM_COMMAND_ENABLE) {
    // The enabler travels as a pointer in lParam and the handler writes its answer into it, so the
    // message has to be sent, never posted.
    if (lp) EvCommandEnable(*(TCommandEnabler*)lp);
    return 0;
  }
  TEventInfo info(msg);
  if (Find(info)) return Dispatch(info, wp, lp);
  // The main window offers what its tables do not handle to the application.
  TApplication* app = GetApplicationObject();
  if (app && (TWindow*)app->GetMainWindow() == this) {
    TEventInfo ai(msg);
    if (app->Find(ai)) return app->Dispatch(ai, wp, lp);
  }
  return DefWindowProc(msg, wp, lp);
}

LRESULT TWindow::HandleMessage(uint msg, WPARAM wp, LPARAM lp) {
  // With a window the message goes through the system call; before creation it goes straight to
  // WindowProc.
  if (HWindow) return ::SendMessage(HWindow, msg, wp, lp);
  return WindowProc(msg, wp, lp);
}

LRESULT TWindow::SendMessage(uint msg, WPARAM wp, LPARAM lp) { return HandleMessage(msg, wp, lp); }

bool TWindow::PostMessage(uint msg, WPARAM wp, LPARAM lp) {
  return HWindow && ::PostMessage(HWindow, msg, wp, lp);
}

LRESULT TWindow::DefaultProcessing() {
  PwWindowPrivate* p = Priv(this);
  // Outside a dispatch there is no message to pass on.
  if (p->Current.empty()) return 0;
  PwCurrentMsg c = p->Current.back();
  // Commands have no default action, so a handler that calls this for one just gets 0.
  if (c.Msg == WM_COMMAND || c.Msg == WM_COMMAND_ENABLE) return 0;
  return DefWindowProc(c.Msg, c.W, c.L);
}

LRESULT TWindow::DefWindowProc(uint msg, WPARAM wp, LPARAM lp) {
  // A handler may have destroyed the window before asking for the default.
  if (!HWindow) return 0;
  return PwDefWindowProc(HWindow, msg, wp, lp);
}

bool TWindow::PreProcessMsg(MSG&) { return false; }

namespace {

// The window commands start at.
TWindow* CommandStart(TWindow* w, HWND ctl) {
  // A command without a control, from a menu or an accelerator, starts at the frame's command
  // target. If that window has no object here, the route starts at the frame itself.
  if (!ctl)
    if (auto* f = dynamic_cast<TFrameWindow*>(w))
      if (TWindow* t = PwWindowOf(f->GetCommandTarget())) return t;
  return w;
}

}  // namespace

LRESULT TWindow::EvCommand(uint id, HWND hWndCtl, uint notifyCode) {
  // Handlers get the original parameters when a message is being handled; a direct call has none,
  // so they are rebuilt from the arguments.
  PwCurrentMsg cur = Priv(this)->Current.empty() ? PwCurrentMsg{WM_COMMAND, MAKEWPARAM(id, notifyCode), (LPARAM)hWndCtl}
                                                 : Priv(this)->Current.back();
  if (hWndCtl) {
    // A control's notification: this window's tables.
    TEventInfo info(WM_COMMAND, id, notifyCode);
    // DispatchOn sets the command as current for the window that handles it, which may be a
    // different one from the receiver further down.
    if (Find(info)) return DispatchOn(this, info, WM_COMMAND, cur.W, cur.L);
    return 0;
  }
  // From the focus window up through its parents, the first table with the id takes the command. A
  // view can so handle a command that its frame would otherwise get.
  for (TWindow* w = CommandStart(this, hWndCtl); w; w = w->Parent) {
    TEventInfo info(WM_COMMAND, id, PW_ANY_CODE);
    if (w->Find(info)) return DispatchOn(w, info, WM_COMMAND, cur.W, cur.L);
  }
  if (TApplication* app = GetApplicationObject()) {
    TEventInfo info(WM_COMMAND, id, PW_ANY_CODE);
    // The application is no window and has no current-message stack, so it is dispatched to
    // directly.
    if (app->Find(info)) return app->Dispatch(info, cur.W, cur.L);
  }
  return 0;
}

void TWindow::EvCommandEnable(TCommandEnabler& ce) {
  // Tries one object on the route; true means the item's state is settled and the walk ends. w is
  // nullptr for the application, which is dispatched without a window record.
  auto tryOn = [&](TEventHandler* h, TWindow* w) -> bool {
    // An enabler that never calls Enable (one that only sets a check) leaves
    // the state to the rest of the route.
    TEventInfo e(WM_COMMAND_ENABLE, ce.Id, PW_ANY_CODE);
    if (h->Find(e)) {
      if (w) DispatchOn(w, e, WM_COMMAND_ENABLE, 0, (LPARAM)&ce);
      else h->Dispatch(e, 0, (LPARAM)&ce);
      if (ce.GetHandled()) return true;
    }
    // An object that handles the command but has no enabler for it enables the item just by having
    // the handler.
    TEventInfo c(WM_COMMAND, ce.Id, PW_ANY_CODE);
    if (h->Find(c)) {
      ce.Enable(true);
      return true;
    }
    return false;
  };
  // The same route as EvCommand, so an item's state comes from the objects that would receive its
  // command.
  for (TWindow* w = CommandStart(this, nullptr); w; w = w->Parent)
    if (tryOn(w, w)) return;
  if (TApplication* app = GetApplicationObject())
    if (tryOn(app, nullptr)) return;
  // Nobody on the route handles the command, so the item is disabled.
  ce.Enable(false);
}

bool TWindow::IdleAction(long idleCount) {
  bool more = false;
  std::vector<TWindow*> kids = Priv(this)->Children;
  for (TWindow* c : kids)
    if (c->HWindow && c->IdleAction(idleCount)) more = true;
  return more;
}

bool TWindow::ShowWindow(int cmdShow) { return HWindow && ::ShowWindow(HWindow, cmdShow); }

bool TWindow::MoveWindow(int x, int y, int w, int h, bool repaint) {
  // Before creation the placement is only remembered, and Create uses it.
  if (!HWindow) {
    Attr.X = x;
    Attr.Y = y;
    Attr.W = w;
    Attr.H = h;
    return true;
  }
  return ::MoveWindow(HWindow, x, y, w, h, repaint);
}

bool TWindow::SetWindowPos(HWND insertAfter, int x, int y, int w, int h, uint flags) {
  if (!HWindow) {
    // Only the two flags that concern place and size matter before creation; the order among
    // windows is not kept.
    if (!(flags & SWP_NOMOVE)) { Attr.X = x; Attr.Y = y; }
    if (!(flags & SWP_NOSIZE)) { Attr.W = w; Attr.H = h; }
    return true;
  }
  return ::SetWindowPos(HWindow, insertAfter, x, y, w, h, flags);
}

TRect TWindow::GetClientRect() const {
  RECT r{0, 0, 0, 0};
  if (HWindow) ::GetClientRect(HWindow, &r);
  return TRect(r);
}

TRect TWindow::GetWindowRect() const {
  RECT r{0, 0, 0, 0};
  if (HWindow) ::GetWindowRect(HWindow, &r);
  return TRect(r);
}

void TWindow::ClientToScreen(TPoint& p) const {
  if (HWindow) ::ClientToScreen(HWindow, &p);
}

void TWindow::ScreenToClient(TPoint& p) const {
  if (HWindow) ::ScreenToClient(HWindow, &p);
}

bool TWindow::IsWindow() const { return ::IsWindow(HWindow); }
bool TWindow::IsWindowVisible() const { return ::IsWindowVisible(HWindow); }
bool TWindow::IsIconic() const { return ::IsIconic(HWindow); }
bool TWindow::IsZoomed() const { return ::IsZoomed(HWindow); }
bool TWindow::EnableWindow(bool enable) {
  if (!HWindow) {
    // Before creation the state goes into the style that Create passes on.
    if (enable) Attr.Style &= ~WS_DISABLED; else Attr.Style |= WS_DISABLED;
    return true;
  }
  return ::EnableWindow(HWindow, enable);
}
bool TWindow::IsWindowEnabled() const { return ::IsWindowEnabled(HWindow); }

void TWindow::Invalidate(bool erase) {
  if (HWindow) ::InvalidateRect(HWindow, nullptr, erase);
}

void TWindow::InvalidateRect(const TRect& rect, bool erase) {
  if (HWindow) ::InvalidateRect(HWindow, &rect, erase);
}

void TWindow::Validate() {
  if (HWindow) ::ValidateRect(HWindow, nullptr);
}

void TWindow::ValidateRect(const TRect& rect) {
  if (HWindow) ::ValidateRect(HWindow, &rect);
}

void TWindow::UpdateWindow() {
  if (HWindow) ::UpdateWindow(HWindow);
}

bool TWindow::GetUpdateRect(TRect& rect, bool erase) const {
  return HWindow && ::GetUpdateRect(HWindow, &rect, erase);
}

void TWindow::ScrollWindow(int dx, int dy, const TRect* scroll, const TRect* clip) {
  if (HWindow) ::ScrollWindow(HWindow, dx, dy, scroll, clip);
}

HWND TWindow::SetFocus() { return ::SetFocus(HWindow); }
HWND TWindow::SetCapture() { return ::SetCapture(HWindow); }
void TWindow::ReleaseCapture() { ::ReleaseCapture(); }
HWND TWindow::GetFocus() { return ::GetFocus(); }
HWND TWindow::GetCapture() { return ::GetCapture(); }

bool TWindow::SetDocTitle(const char* docName, int index) {
  // The request climbs the parents until an override handles it; a window without a parent answers
  // false.
  return Parent ? Parent->SetDocTitle(docName, index) : false;
}

void TWindow::SetCaption(const char* title) {
  // Passing Title itself only sends the present text to the window again, without copying or
  // freeing it.
  if (title != Title) {
    // Copied before the free, so title may also point into the middle of the old text.
    char* copy = title ? strdup(title) : nullptr;
    free(Title);
    Title = copy;
  }
  if (HWindow) ::SetWindowText(HWindow, Title ? Title : "");
}

int TWindow::GetWindowText(char* buffer, int size) const {
  if (HWindow) return ::GetWindowText(HWindow, buffer, size);
  if (!buffer || size <= 0) return 0;
  // Without a window the stored title is copied, cut to fit: "Report" into 4 bytes gives "Rep" and
  // returns 3.
  int n = Title ? std::min((int)std::strlen(Title), size - 1) : 0;
  if (n) std::memcpy(buffer, Title, (size_t)n);
  buffer[n] = 0;
  return n;
}

int TWindow::GetWindowTextLength() const {
  if (HWindow) return ::GetWindowTextLength(HWindow);
  return Title ? (int)std::strlen(Title) : 0;
}

void TWindow::SetScrollRange(int bar, int minPos, int maxPos, bool redraw) {
  if (HWindow) ::SetScrollRange(HWindow, bar, minPos, maxPos, redraw);
}

void TWindow::GetScrollRange(int bar, int& minPos, int& maxPos) const {
  // The outputs are defined even when there is no window.
  minPos = maxPos = 0;
  if (HWindow) ::GetScrollRange(HWindow, bar, &minPos, &maxPos);
}

int TWindow::SetScrollPos(int bar, int pos, bool redraw) {
  return HWindow ? ::SetScrollPos(HWindow, bar, pos, redraw) : 0;
}

int TWindow::GetScrollPos(int bar) const { return HWindow ? ::GetScrollPos(HWindow, bar) : 0; }

int TWindow::MessageBox(const char* text, const char* caption, uint type) {
  // The application's version is preferred, so an override there covers all windows.
  if (TApplication* app = GetApplicationObject()) return app->MessageBox(HWindow, text, caption, type);
  return ::MessageBox(HWindow, text, caption, type);
}

bool TWindow::SetCursor(TModule* module, TResId resId) {
  HCURSOR c = LoadCursor(module ? module->GetInstance() : nullptr, resId);
  // A cursor that cannot be loaded leaves the present one in place.
  if (!c) return false;
  ::SetCursor(c);
  return true;
}

uint TWindow::SetTimer(uint id, uint timeoutMs) { return HWindow ? ::SetTimer(HWindow, id, timeoutMs, nullptr) : 0; }
bool TWindow::KillTimer(uint id) { return HWindow && ::KillTimer(HWindow, id); }

void TWindow::AssignContextMenu(TPopupMenu* menu) {
  // Assigning the same menu again must not delete it. Otherwise the old menu is deleted, as this
  // object owns it.
  if (menu == ContextPopupMenu) return;
  delete ContextPopupMenu;
  ContextPopupMenu = menu;
}

TApplication* TWindow::GetApplication() const {
  // The window's own module is preferred when it is an application; a library module falls back to
  // the global object.
  if (auto* app = dynamic_cast<TApplication*>(Module)) return app;
  return GetApplicationObject();
}

HWND TWindow::GetParent() const { return Parent ? Parent->HWindow : ::GetParent(HWindow); }

TWindow* TWindow::ChildWithId(int id) const {
  // Only direct children are searched, and the first one added wins when ids repeat.
  for (TWindow* c : Priv(this)->Children)
    if (c->Attr.Id == id) return c;
  return nullptr;
}

TWindow* TWindow::GetFirstChild() const {
  auto& v = Priv(this)->Children;
  return v.empty() ? nullptr : v.front();
}

TWindow* TWindow::Next() const {
  if (!Parent) return nullptr;
  auto& v = Priv(Parent)->Children;
  auto it = std::find(v.begin(), v.end(), this);
  // The last child has no next, and the search does not wrap around.
  if (it == v.end() || ++it == v.end()) return nullptr;
  return *it;
}

int TWindow::NumChildren() const { return (int)Priv(this)->Children.size(); }

TWindow* TWindow::GetWindowPtr(HWND hwnd) { return PwWindowOf(hwnd); }

// ---------------------------------------------------------------- TWindow base handlers
namespace {

// A top-level window's Attr follows its outer frame while it is neither
// minimized nor maximized: its last normal placement, as settings keep it.
void KeepPlacement(TWindow* w) {
  HWND h = w->HWindow;
  // Child windows are left out because GetWindowRect gives screen coordinates, while a child's
  // Attr is relative to its parent.
  if (!h || (w->Attr.Style & WS_CHILD) || ::IsIconic(h) || ::IsZoomed(h)) return;
  RECT r;
  if (!::GetWindowRect(h, &r)) return;
  w->Attr.X = r.left;
  w->Attr.Y = r.top;
  w->Attr.W = r.right - r.left;
  w->Attr.H = r.bottom - r.top;
}

}  // namespace

void TWindow::EvPaint() {
  TPaintDC dc(HWindow);
  // This is a reference into the paint structure, so the shift in BeginView also changes
  // dc.Ps.rcPaint.
  TRect& rect = *(TRect*)&dc.Ps.rcPaint;
  if (Scroller) Scroller->BeginView(dc, rect);
  // With a scroller, the rectangle and the DC origin are both in view coordinates by now.
  Paint(dc, dc.Ps.fErase != 0, rect);
  if (Scroller) Scroller->EndView();
}

void TWindow::EvSize(uint sizeType, const TSize&) {
  // A minimized window has no useful client area, and measuring it would shrink the pages to the
  // minimum.
  if (Scroller && sizeType != SIZE_MINIMIZED) {
    Scroller->SetPageSize();
    Scroller->SetSBarRange();
  }
  KeepPlacement(this);
  DefaultProcessing();
}

void TWindow::EvMove(const TPoint&) {
  KeepPlacement(this);
  DefaultProcessing();
}

void TWindow::EvHScroll(uint scrollCode, uint thumbPos, HWND hWndCtl) {
  // Only the window's own bars drive the scroller; a scroll-bar control passes its handle and gets
  // default processing. The position arrives as 16 bits and is read as signed.
  if (!hWndCtl && Scroller) Scroller->HScroll(scrollCode, (int)(int16)thumbPos);
  else DefaultProcessing();
}

void TWindow::EvVScroll(uint scrollCode, uint thumbPos, HWND hWndCtl) {
  if (!hWndCtl && Scroller) Scroller->VScroll(scrollCode, (int)(int16)thumbPos);
  else DefaultProcessing();
}

void TWindow::EvLButtonDown(uint, const TPoint&) {
  // Without auto-scrolling there is no loop and this returns at once. With it, the call returns
  // only after the drag ends, so an override that calls it must expect the object to have changed
  // or gone by then.
  if (!(Scroller && Scroller->AutoMode) || !HWindow) {
    DefaultProcessing();
    return;
  }
  // Capture loop: everything waiting is dispatched as it comes; every
  // kAutoScrollMs the scroller auto-scrolls toward the pointer, and in
  // between the loop waits for messages. Ends after a button release, or a
  // mouse move without the left button, has been dispatched to the window
  // (or when the capture or the window goes away).
  const uint32 kAutoScrollMs = 50;  // about 20 passes a second
  HWND h = HWindow;
  ::SetCapture(h);
  // Comparing the handle alone would miss a capture that ended and was taken again by the same
  // window while messages were dispatched; the serial shows it.
  unsigned long long start = PwCaptureEndSerial();
  // Due at once, so the first pass does not wait.
  uint32 due = GetTickCount();
  while (::IsWindow(h) && ::GetCapture() == h && PwCaptureEndSerial() == start && !PwQuitPending()) {
    PwDrainNow();
    // Dispatching may have ended the drag or destroyed the window, so everything is tested again
    // before the scroller is touched.
    if (!::IsWindow(h) || ::GetCapture() != h || PwCaptureEndSerial() != start || PwQuitPending()) break;
    // A handler may have deleted this object, so the loop goes by the handle and looks the object
    // up each time.
    TWindow* self = PwWindowOf(h);
    if (!self) break;
    const uint32 now = GetTickCount();
    // The signed difference stays right when the tick count wraps: due 5 and now 0xFFFFFFFB give
    // 10 ms left.
    const int32_t left = (int32_t)(due - now);
    if (left > 0) {
      // Input (real mouse events arrive through Qt) or the next pass.
      PwWaitEvents(left);
      continue;
    }
    // Counted from now rather than from the old due time, so a slow pass is not followed by a
    // burst of catch-up passes.
    due = now + kAutoScrollMs;
    if (self->Scroller) {
      // The old position shows afterwards whether AutoScroll moved anything; at the end of the
      // range it does not.
      long ox = self->Scroller->XPos, oy = self->Scroller->YPos;
      self->Scroller->AutoScroll();
      // Scrolling repaints at once and so runs window code, which is why the object is looked up
      // again.
      if ((self = PwWindowOf(h)) && self->Scroller &&
          (self->Scroller->XPos != ox || self->Scroller->YPos != oy)) {
        // The view moved under a still pointer: report the pointer again.
        POINT p;
        ::GetCursorPos(&p);
        ::ScreenToClient(h, &p);
        // The message is made up to look like a real drag, so a handler extends its selection to
        // the newly shown part.
        uint keys = MK_LBUTTON;
        // A negative GetKeyState means the key is held down.
        if (GetKeyState(VK_SHIFT) < 0) keys |= MK_SHIFT;
        if (GetKeyState(VK_CONTROL) < 0) keys |= MK_CONTROL;
        ::PostMessage(h, WM_MOUSEMOVE, keys, MAKELPARAM(p.x, p.y));
      }
    }
  }
  // Another window may have taken the capture by now, and that one must keep it.
  if (::GetCapture() == h) ::ReleaseCapture();
}

void TWindow::EvLButtonUp(uint, const TPoint&) { DefaultProcessing(); }
void TWindow::EvLButtonDblClk(uint, const TPoint&) { DefaultProcessing(); }
void TWindow::EvMouseMove(uint, const TPoint&) { DefaultProcessing(); }
void TWindow::EvRButtonDown(uint, const TPoint&) { DefaultProcessing(); }
void TWindow::EvRButtonUp(uint, const TPoint&) { DefaultProcessing(); }

void TWindow::EvContextMenu(HWND, int x, int y) {
  if (ContextPopupMenu && HWindow) {
    // The menu opens at the position that came with the message; without a menu the default
    // applies.
    ContextPopupMenu->TrackPopupMenu(TPM_RIGHTBUTTON, x, y, 0, HWindow);
    return;
  }
  DefaultProcessing();
}

void TWindow::EvChar(uint, uint, uint) { DefaultProcessing(); }
void TWindow::EvKeyDown(uint, uint, uint) { DefaultProcessing(); }
void TWindow::EvKeyUp(uint, uint, uint) { DefaultProcessing(); }
void TWindow::EvSysKeyDown(uint, uint, uint) { DefaultProcessing(); }
void TWindow::EvActivate(uint, bool, HWND) { DefaultProcessing(); }
void TWindow::EvSetFocus(HWND) { DefaultProcessing(); }
void TWindow::EvKillFocus(HWND) {
  // Losing the focus ends a drag, and with it the loop in EvLButtonDown.
  if (::GetCapture() == HWindow) ::ReleaseCapture();
  DefaultProcessing();
}

void TWindow::EvClose() { CloseWindow(0); }

void TWindow::EvDestroy() {
  TApplication* app = GetApplicationObject();
  // The end of the main window ends the message loop; other windows just go.
  if (app && (TWindow*)app->GetMainWindow() == this) PostQuitMessage(0);
  DefaultProcessing();
}

void TWindow::EvTimer(uint) { DefaultProcessing(); }

// ---------------------------------------------------------------- TFrameWindow
DEFINE_RESPONSE_TABLE1(TFrameWindow, TWindow)
  EV_WM_SIZE,
  EV_WM_SETFOCUS,
  EV_WM_CLOSE,
  EV_COMMAND(CM_EXIT, CmExit),
END_RESPONSE_TABLE;

TFrameWindow::TFrameWindow(TWindow* parent, const char* title, TWindow* clientWnd, bool shrinkToClient,
                           TModule* module)
    : TWindow(parent, title, module), ClientWnd(nullptr), MenuHandle(nullptr), HAccel(nullptr),
      ShrinkToClient(shrinkToClient) {
  // Without WS_VISIBLE, a top-level frame stays hidden until it is shown.
  if (!parent) Attr.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  if (clientWnd) SetClientWindow(clientWnd);
}

TFrameWindow::~TFrameWindow() {
  // Destroyed here rather than in TWindow's destructor, so the window is gone before its menu is
  // freed.
  if (HWindow) Destroy(0);
  if (MenuHandle) DestroyMenu(MenuHandle);
  if (HAccel) DestroyAcceleratorTable(HAccel);
}

TWindow* TFrameWindow::SetClientWindow(TWindow* clientWnd) {
  TWindow* old = ClientWnd;
  // The previous client is returned as it is: its window is not hidden, and it stays among the
  // children.
  ClientWnd = clientWnd;
  if (clientWnd) {
    if (clientWnd->Parent != this) {
      // Adopt: move the object into this frame's children.
      if (clientWnd->Parent) {
        auto& v = Priv(clientWnd->Parent)->Children;
        // Removed from the old parent first, or two parents would delete the same object.
        v.erase(std::remove(v.begin(), v.end(), clientWnd), v.end());
      }
      clientWnd->Parent = this;
      Priv(this)->Children.push_back(clientWnd);
      if (!clientWnd->Module) clientWnd->Module = Module;
    }
    clientWnd->Attr.Style |= WS_CHILD | WS_VISIBLE;
    // A client fills the frame, so it loses its own caption, sizing border and system menu. This
    // acts on the stored style and so counts when the window is created.
    clientWnd->Attr.Style &= ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU);
    if (HWindow && !clientWnd->HWindow) clientWnd->Create();
    if (HWindow) {
      // A client set on an existing frame is sized here, as no size message need follow.
      TRect r = GetClientRect();
      clientWnd->MoveWindow(r, true);
    }
  }
  return old;
}

bool TFrameWindow::AssignMenu(TResId menuResId) {
  // Stored even if loading fails now; Create tries again while there is no menu.
  Attr.Menu = menuResId;
  HMENU m = LoadMenu(Module ? Module->GetInstance() : nullptr, menuResId);
  if (!m) return false;
  return SetMenu(m);
}

bool TFrameWindow::SetMenu(HMENU menu) {
  // The same handle is only attached again; going on would destroy the menu in use.
  if (menu == MenuHandle) {
    if (HWindow) ::SetMenu(HWindow, menu);
    return true;
  }
  HMENU old = MenuHandle;
  MenuHandle = menu;
  if (HWindow) ::SetMenu(HWindow, menu);
  // The old menu is destroyed only after the window has the new one. The frame owns each menu it
  // is given.
  if (old) DestroyMenu(old);
  return true;
}

HMENU TFrameWindow::GetMenu() const { return MenuHandle; }

void TFrameWindow::SetMenuDescr(const TMenuDescr& descr) { SetMenu(descr.MakeMenuBar()); }

namespace {
bool SetFrameIcon(HWND hwnd, HICON* slot, int which, TModule* module, TResId resId) {
  HICON icon = LoadIcon(module ? module->GetInstance() : nullptr, resId);
  if (!icon) return false;
  *slot = icon;
  // Without a window the icon is only remembered, and SetupWindow sets it later.
  if (hwnd) PwSetWindowIcon(hwnd, which, icon);
  return true;
}
}  // namespace

bool TFrameWindow::SetIcon(TModule* module, TResId resId) {
  return SetFrameIcon(HWindow, &Icon, ICON_BIG, module, resId);
}

bool TFrameWindow::SetIconSm(TModule* module, TResId resId) {
  return SetFrameIcon(HWindow, &IconSm, ICON_SMALL, module, resId);
}

void TFrameWindow::SetAccelerators(HACCEL accel) {
  // The frame owns the table, and setting the same one again must not destroy it.
  if (HAccel && HAccel != accel) DestroyAcceleratorTable(HAccel);
  HAccel = accel;
}

HWND TFrameWindow::GetCommandTarget() {
  HWND f = ::GetFocus();
  for (HWND h = f; h; h = ::GetParent(h))
    if (h == HWindow) return f;
  // With the focus elsewhere, for example in another top-level window, commands go to the client.
  if (ClientWnd && ClientWnd->HWindow) return ClientWnd->HWindow;
  return HWindow;
}

bool TFrameWindow::Create() {
  // A table set earlier through SetAccelerators takes precedence over the resource.
  if (!HAccel && !Attr.AccelTable.IsNull())
    HAccel = LoadAccelerators(Module ? Module->GetInstance() : nullptr, Attr.AccelTable);
  if (!MenuHandle && !Attr.Menu.IsNull()) {
    HMENU m = LoadMenu(Module ? Module->GetInstance() : nullptr, Attr.Menu);
    if (m) MenuHandle = m;
  }
  return TWindow::Create();
}

void TFrameWindow::SetupWindow() {
  // Attached before the base class creates the children, so the client area they see already
  // allows for the menu bar.
  if (MenuHandle) ::SetMenu(HWindow, MenuHandle);
  if (Icon) PwSetWindowIcon(HWindow, ICON_BIG, Icon);
  if (IconSm) PwSetWindowIcon(HWindow, ICON_SMALL, IconSm);
  TWindow::SetupWindow();
}

bool TFrameWindow::PreProcessMsg(MSG& msg) {
  if (HAccel && (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN || msg.message == WM_CHAR ||
                 msg.message == WM_SYSCHAR))
    if (TranslateAccelerator(HWindow, HAccel, &msg)) return true;
  return TWindow::PreProcessMsg(msg);
}

bool TFrameWindow::IdleAction(long idleCount) {
  // Menu states are brought up to date on the first pass of each idle period, not on every pass.
  if (idleCount == 0 && MenuHandle && HWindow) PwEnableMenuItems(MenuHandle, this);
  return TWindow::IdleAction(idleCount);
}

LRESULT TFrameWindow::DefWindowProc(uint msg, WPARAM wp, LPARAM lp) {
  return TWindow::DefWindowProc(msg, wp, lp);
}

void TFrameWindow::EvSize(uint sizeType, const TSize& size) {
  // The base class comes first, so the frame's own placement and scroller are settled before the
  // client is fitted.
  TWindow::EvSize(sizeType, size);
  if (sizeType != SIZE_MINIMIZED && ClientWnd && ClientWnd->HWindow) {
    TRect r = GetClientRect();
    ClientWnd->MoveWindow(r, true);
  }
}

void TFrameWindow::EvSetFocus(HWND) {
  // The frame has nothing to type into, so it hands the focus on to its client.
  if (ClientWnd && ClientWnd->HWindow) ::SetFocus(ClientWnd->HWindow);
  else DefaultProcessing();
}

void TFrameWindow::EvClose() { CloseWindow(0); }

// File Exit: the main window closes as through its close box (the close
// check runs); another frame closes itself.
void TFrameWindow::CmExit() {
  TApplication* app = GetApplicationObject();
  TWindow* main = app ? (TWindow*)app->GetMainWindow() : nullptr;
  ::SendMessage(main && main->HWindow ? main->HWindow : HWindow, WM_CLOSE, 0, 0);
}
