// Windows of the class library: event handlers with response tables,
// command enablers, TWindow and TFrameWindow.
//
// Response tables, in a class declaration:
//     DECLARE_RESPONSE_TABLE(TMyWindow);     // leaves the access at public
// and in its .cpp:
//     DEFINE_RESPONSE_TABLE1(TMyWindow, TWindow)
//       EV_COMMAND(CM_EDITCOPY, CmEditCopy),
//       EV_COMMAND_ENABLE(CM_EDITCOPY, CeSelection),
//       EV_WM_CHAR,
//       EV_MESSAGE(0, EvMouseWheel),         // row patched at start-up
//     END_RESPONSE_TABLE;
// Rows are searched in order, then the base classes' tables (Find is
// virtual). The rows are a public, mutable static array TMyWindow::__entries;
// PwSetResponseMessage changes the message number of a row.
#pragma once

#include <type_traits>

#include "dc.h"
#include "windows.h"

class TEventHandler;
class TWindow;
class TFrameWindow;
class TApplication;
class TModule;
class TScroller;
class TPopupMenu;
class TMenu;

// ---------------------------------------------------------------- response tables
typedef LRESULT (*TPwDispatcher)(TEventHandler* object, WPARAM wParam, LPARAM lParam);

// One row: a message (Id unused), a command (Msg WM_COMMAND, Id the command,
// Code PW_ANY_CODE), a child notification (Msg WM_COMMAND, Id, Code the
// notification) or a command enabler (Msg WM_COMMAND_ENABLE, Id).
struct TResponseTableEntry {
  uint Msg;
  uint Id;
  uint Code;
  TPwDispatcher Dispatcher;
};
const uint PW_ANY_CODE = 0xFFFFFFFFu;

// What is looked up: a message, or for WM_COMMAND / WM_COMMAND_ENABLE the id
// (and notification code of a control's WM_COMMAND). On success Find sets
// Entry and Object.
struct TEventInfo {
  TEventInfo(uint msg, uint id = 0, uint code = PW_ANY_CODE)
      : Msg(msg), Id(id), Code(code), Entry(nullptr), Object(nullptr) {}
  uint Msg;
  uint Id;
  uint Code;
  const TResponseTableEntry* Entry;
  TEventHandler* Object;
};

typedef bool (*TEqualOperator)(const TResponseTableEntry& entry, const TEventInfo& info);

// Row matching used by Find: same message; for commands same id and the
// row's code PW_ANY_CODE or equal to the info's code.
bool PwEntryMatches(const TResponseTableEntry& entry, const TEventInfo& info);
// Searches a table ended by a row without dispatcher; sets info on success.
bool PwSearchEntries(const TResponseTableEntry* entries, TEventInfo& info, TEqualOperator equal,
                     TEventHandler* object);
// Sets the message number of every row of a table whose message is oldMsg
// (and that is not a command row); returns how many rows changed.
int PwSetResponseMessage(TResponseTableEntry* entries, uint oldMsg, uint newMsg);

class TEventHandler {
 public:
  virtual ~TEventHandler() {}
  // Looks the event up: own rows in order, then the bases'. True when found.
  virtual bool Find(TEventInfo& info, TEqualOperator equal = nullptr);
  // Calls the row found by Find.
  LRESULT Dispatch(TEventInfo& info, WPARAM wParam, LPARAM lParam);
};

#define DECLARE_RESPONSE_TABLE(cls)                                        \
 public:                                                                   \
  typedef cls TMyClass;                                                    \
  static TResponseTableEntry __entries[];                                  \
  bool Find(TEventInfo& info, TEqualOperator equal = nullptr) override

#define DEFINE_RESPONSE_TABLE_FIND0(cls)                                   \
  bool cls::Find(TEventInfo& info, TEqualOperator equal) {                 \
    return PwSearchEntries(__entries, info, equal, this);                  \
  }
#define DEFINE_RESPONSE_TABLE0(cls) \
  DEFINE_RESPONSE_TABLE_FIND0(cls)  \
  TResponseTableEntry cls::__entries[] = {
#define DEFINE_RESPONSE_TABLE1(cls, base)                                  \
  bool cls::Find(TEventInfo& info, TEqualOperator equal) {                 \
    return PwSearchEntries(__entries, info, equal, this) ||                \
           base::Find(info, equal);                                        \
  }                                                                        \
  TResponseTableEntry cls::__entries[] = {
#define DEFINE_RESPONSE_TABLE2(cls, base1, base2)                          \
  bool cls::Find(TEventInfo& info, TEqualOperator equal) {                 \
    return PwSearchEntries(__entries, info, equal, this) ||                \
           base1::Find(info, equal) || base2::Find(info, equal);           \
  }                                                                        \
  TResponseTableEntry cls::__entries[] = {
#define END_RESPONSE_TABLE \
  { 0, 0, 0, nullptr }     \
  }

// Dispatchers: crack the parameters and call the member.
template <class M> struct PwMemberClass;
template <class C, class F> struct PwMemberClass<F C::*> { typedef C Type; };

template <class T> inline T* PwCastHandler(TEventHandler* h) { return static_cast<T*>(h); }

template <auto F> LRESULT PwDispatchVoid(TEventHandler* h, WPARAM, LPARAM) {
  (PwCastHandler<typename PwMemberClass<decltype(F)>::Type>(h)->*F)();
  return 0;
}
template <auto F> LRESULT PwDispatchCommandId(TEventHandler* h, WPARAM w, LPARAM) {
  (PwCastHandler<typename PwMemberClass<decltype(F)>::Type>(h)->*F)((WPARAM)LOWORD(w));
  return 0;
}
template <auto F> LRESULT PwDispatchEnabler(TEventHandler* h, WPARAM, LPARAM l);
template <auto F> LRESULT PwDispatchMessage(TEventHandler* h, WPARAM w, LPARAM l) {
  return (LRESULT)(PwCastHandler<typename PwMemberClass<decltype(F)>::Type>(h)->*F)(w, l);
}
// (uint key, uint repeatCount, uint flags): wParam, LOWORD(lParam), HIWORD(lParam)
template <auto F> LRESULT PwDispatchKey(TEventHandler* h, WPARAM w, LPARAM l) {
  (PwCastHandler<typename PwMemberClass<decltype(F)>::Type>(h)->*F)((uint)w, (uint)LOWORD(l), (uint)HIWORD(l));
  return 0;
}
// (uint modKeys, const TPoint& point): wParam, signed LOWORD/HIWORD of lParam
template <auto F> LRESULT PwDispatchMouse(TEventHandler* h, WPARAM w, LPARAM l) {
  TPoint p((int16)LOWORD(l), (int16)HIWORD(l));
  (PwCastHandler<typename PwMemberClass<decltype(F)>::Type>(h)->*F)((uint)w, p);
  return 0;
}
// (HWND window, int x, int y): wParam, screen point in lParam
template <auto F> LRESULT PwDispatchContextMenu(TEventHandler* h, WPARAM w, LPARAM l) {
  (PwCastHandler<typename PwMemberClass<decltype(F)>::Type>(h)->*F)((HWND)w, (int)(int16)LOWORD(l), (int)(int16)HIWORD(l));
  return 0;
}
// (uint sizeType, const TSize& size)
template <auto F> LRESULT PwDispatchSize(TEventHandler* h, WPARAM w, LPARAM l) {
  TSize s(LOWORD(l), HIWORD(l));
  (PwCastHandler<typename PwMemberClass<decltype(F)>::Type>(h)->*F)((uint)w, s);
  return 0;
}
// (const TPoint& clientOrigin)
template <auto F> LRESULT PwDispatchMove(TEventHandler* h, WPARAM, LPARAM l) {
  TPoint p((int16)LOWORD(l), (int16)HIWORD(l));
  (PwCastHandler<typename PwMemberClass<decltype(F)>::Type>(h)->*F)(p);
  return 0;
}
// (uint scrollCode, uint thumbPos, HWND control)
template <auto F> LRESULT PwDispatchScroll(TEventHandler* h, WPARAM w, LPARAM l) {
  (PwCastHandler<typename PwMemberClass<decltype(F)>::Type>(h)->*F)((uint)LOWORD(w), (uint)HIWORD(w), (HWND)l);
  return 0;
}
// (uint active, bool minimized, HWND other)
template <auto F> LRESULT PwDispatchActivate(TEventHandler* h, WPARAM w, LPARAM l) {
  (PwCastHandler<typename PwMemberClass<decltype(F)>::Type>(h)->*F)((uint)LOWORD(w), HIWORD(w) != 0, (HWND)l);
  return 0;
}
// (HWND other)
template <auto F> LRESULT PwDispatchHwnd(TEventHandler* h, WPARAM w, LPARAM) {
  (PwCastHandler<typename PwMemberClass<decltype(F)>::Type>(h)->*F)((HWND)w);
  return 0;
}
// (uint id)
template <auto F> LRESULT PwDispatchUint(TEventHandler* h, WPARAM w, LPARAM) {
  (PwCastHandler<typename PwMemberClass<decltype(F)>::Type>(h)->*F)((uint)w);
  return 0;
}
// (uint source, HWND window)
template <auto F> LRESULT PwDispatchEnterIdle(TEventHandler* h, WPARAM w, LPARAM l) {
  (PwCastHandler<typename PwMemberClass<decltype(F)>::Type>(h)->*F)((uint)w, (HWND)l);
  return 0;
}
// (uint menuItemId, uint flags, HMENU menu)
template <auto F> LRESULT PwDispatchMenuSelect(TEventHandler* h, WPARAM w, LPARAM l) {
  (PwCastHandler<typename PwMemberClass<decltype(F)>::Type>(h)->*F)((uint)LOWORD(w), (uint)HIWORD(w), (HMENU)l);
  return 0;
}
// (uint cmdType, const TPoint& point)
template <auto F> LRESULT PwDispatchSysCommand(TEventHandler* h, WPARAM w, LPARAM l) {
  TPoint p((int16)LOWORD(l), (int16)HIWORD(l));
  (PwCastHandler<typename PwMemberClass<decltype(F)>::Type>(h)->*F)((uint)w, p);
  return 0;
}
// (MINMAXINFO& info)
template <auto F> LRESULT PwDispatchMinMax(TEventHandler* h, WPARAM, LPARAM l) {
  (PwCastHandler<typename PwMemberClass<decltype(F)>::Type>(h)->*F)(*(MINMAXINFO*)l);
  return 0;
}
// (bool show, uint status)
template <auto F> LRESULT PwDispatchShowWindow(TEventHandler* h, WPARAM w, LPARAM l) {
  (PwCastHandler<typename PwMemberClass<decltype(F)>::Type>(h)->*F)(w != 0, (uint)l);
  return 0;
}

#define PW_MSG_ROW(msg, disp, fn) { msg, 0, 0, &disp<&TMyClass::fn> }

#define EV_COMMAND(id, fn) { WM_COMMAND, (uint)(id), PW_ANY_CODE, &PwDispatchVoid<&TMyClass::fn> }
#define EV_COMMAND_AND_ID(id, fn) { WM_COMMAND, (uint)(id), PW_ANY_CODE, &PwDispatchCommandId<&TMyClass::fn> }
#define EV_COMMAND_ENABLE(id, fn) { WM_COMMAND_ENABLE, (uint)(id), PW_ANY_CODE, &PwDispatchEnabler<&TMyClass::fn> }
// A control's notification: WM_COMMAND from control id with the code.
#define EV_CHILD_NOTIFY(id, code, fn) { WM_COMMAND, (uint)(id), (uint)(code), &PwDispatchVoid<&TMyClass::fn> }
#define EV_CHILD_NOTIFY_AND_CODE(id, code, fn) { WM_COMMAND, (uint)(id), (uint)(code), &PwDispatchCommandIdCode<&TMyClass::fn> }
// Handler LRESULT fn(WPARAM, LPARAM).
#define EV_MESSAGE(msg, fn) PW_MSG_ROW(msg, PwDispatchMessage, fn)
#define EV_REGISTERED(name, fn) { RegisterWindowMessage(name), 0, 0, &PwDispatchMessage<&TMyClass::fn> }

#define EV_WM_CHAR PW_MSG_ROW(WM_CHAR, PwDispatchKey, EvChar)
#define EV_WM_KEYDOWN PW_MSG_ROW(WM_KEYDOWN, PwDispatchKey, EvKeyDown)
#define EV_WM_KEYUP PW_MSG_ROW(WM_KEYUP, PwDispatchKey, EvKeyUp)
#define EV_WM_SYSKEYDOWN PW_MSG_ROW(WM_SYSKEYDOWN, PwDispatchKey, EvSysKeyDown)
#define EV_WM_SYSKEYUP PW_MSG_ROW(WM_SYSKEYUP, PwDispatchKey, EvSysKeyUp)
#define EV_WM_SYSCHAR PW_MSG_ROW(WM_SYSCHAR, PwDispatchKey, EvSysChar)
#define EV_WM_LBUTTONDOWN PW_MSG_ROW(WM_LBUTTONDOWN, PwDispatchMouse, EvLButtonDown)
#define EV_WM_LBUTTONUP PW_MSG_ROW(WM_LBUTTONUP, PwDispatchMouse, EvLButtonUp)
#define EV_WM_LBUTTONDBLCLK PW_MSG_ROW(WM_LBUTTONDBLCLK, PwDispatchMouse, EvLButtonDblClk)
#define EV_WM_RBUTTONDOWN PW_MSG_ROW(WM_RBUTTONDOWN, PwDispatchMouse, EvRButtonDown)
#define EV_WM_RBUTTONUP PW_MSG_ROW(WM_RBUTTONUP, PwDispatchMouse, EvRButtonUp)
#define EV_WM_RBUTTONDBLCLK PW_MSG_ROW(WM_RBUTTONDBLCLK, PwDispatchMouse, EvRButtonDblClk)
#define EV_WM_MOUSEMOVE PW_MSG_ROW(WM_MOUSEMOVE, PwDispatchMouse, EvMouseMove)
#define EV_WM_CONTEXTMENU PW_MSG_ROW(WM_CONTEXTMENU, PwDispatchContextMenu, EvContextMenu)
#define EV_WM_SIZE PW_MSG_ROW(WM_SIZE, PwDispatchSize, EvSize)
#define EV_WM_MOVE PW_MSG_ROW(WM_MOVE, PwDispatchMove, EvMove)
#define EV_WM_HSCROLL PW_MSG_ROW(WM_HSCROLL, PwDispatchScroll, EvHScroll)
#define EV_WM_VSCROLL PW_MSG_ROW(WM_VSCROLL, PwDispatchScroll, EvVScroll)
#define EV_WM_ACTIVATE PW_MSG_ROW(WM_ACTIVATE, PwDispatchActivate, EvActivate)
#define EV_WM_KILLFOCUS PW_MSG_ROW(WM_KILLFOCUS, PwDispatchHwnd, EvKillFocus)
#define EV_WM_SETFOCUS PW_MSG_ROW(WM_SETFOCUS, PwDispatchHwnd, EvSetFocus)
#define EV_WM_PAINT PW_MSG_ROW(WM_PAINT, PwDispatchVoid, EvPaint)
#define EV_WM_CLOSE PW_MSG_ROW(WM_CLOSE, PwDispatchVoid, EvClose)
#define EV_WM_DESTROY PW_MSG_ROW(WM_DESTROY, PwDispatchVoid, EvDestroy)
#define EV_WM_TIMER PW_MSG_ROW(WM_TIMER, PwDispatchUint, EvTimer)
#define EV_WM_ENTERIDLE PW_MSG_ROW(WM_ENTERIDLE, PwDispatchEnterIdle, EvEnterIdle)
#define EV_WM_MENUSELECT PW_MSG_ROW(WM_MENUSELECT, PwDispatchMenuSelect, EvMenuSelect)
#define EV_WM_SYSCOMMAND PW_MSG_ROW(WM_SYSCOMMAND, PwDispatchSysCommand, EvSysCommand)
#define EV_WM_GETMINMAXINFO PW_MSG_ROW(WM_GETMINMAXINFO, PwDispatchMinMax, EvGetMinMaxInfo)
#define EV_WM_SHOWWINDOW PW_MSG_ROW(WM_SHOWWINDOW, PwDispatchShowWindow, EvShowWindow)

// ---------------------------------------------------------------- command enabling
// Asked for one command id along the command route at idle time. Enable,
// SetCheck and SetText change the item (menu item, tool button, status pane)
// the enabler stands for; Handled records that someone answered.
class TCommandEnabler {
 public:
  enum { Unchecked = 0, Checked = 1, Indeterminate = 2 };
  TCommandEnabler(uint id, HWND receiver = nullptr) : Id(id), HWndReceiver(receiver), Handled(false) {}
  virtual ~TCommandEnabler() {}
  uint GetId() const { return Id; }
  HWND GetReceiver() const { return HWndReceiver; }
  virtual void Enable(bool enable = true) { (void)enable; Handled = true; }
  virtual void SetText(const char* text) { (void)text; }
  virtual void SetCheck(int state) { (void)state; }
  bool GetHandled() const { return Handled; }
  void SetHandled(bool handled = true) { Handled = handled; }

  uint Id;
  HWND HWndReceiver;

 protected:
  bool Handled;
};

template <auto F> LRESULT PwDispatchEnabler(TEventHandler* h, WPARAM, LPARAM l) {
  (PwCastHandler<typename PwMemberClass<decltype(F)>::Type>(h)->*F)(*(TCommandEnabler*)l);
  return 0;
}
template <auto F> LRESULT PwDispatchCommandIdCode(TEventHandler* h, WPARAM w, LPARAM) {
  (PwCastHandler<typename PwMemberClass<decltype(F)>::Type>(h)->*F)((uint)HIWORD(w));
  return 0;
}

// ---------------------------------------------------------------- TWindow
struct TWindowAttr {
  uint32 Style;
  uint32 ExStyle;
  int X, Y, W, H;
  TResId Menu;
  int Id;
  void* Param;
  TResId AccelTable;
};

class TWindow : public TEventHandler {
 public:
  TWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
  ~TWindow() override;

  // Creation and destruction.
  virtual bool Create();  // creates the window and its children; false on failure
  virtual void Destroy(int retVal = 0);
  virtual void SetupWindow();    // after creation: creates the children
  virtual void CleanupWindow();  // before destruction
  void CreateChildren();
  virtual bool CanClose();       // asks the children too
  virtual void CloseWindow(int retVal = 0);  // CanClose, then Destroy
  virtual void ShutDownWindow(int retVal = 0);

  // Window class.
  virtual void GetWindowClass(WNDCLASS& wndClass);
  virtual const char* GetClassName();

  // Painting: called for WM_PAINT with the paint DC, the erase flag and the
  // update rectangle.
  virtual void Paint(TDC& dc, bool erase, TRect& rect);

  // Messages.
  virtual LRESULT WindowProc(uint msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(uint msg, WPARAM wParam = 0, LPARAM lParam = 0);
  LRESULT SendMessage(uint msg, WPARAM wParam = 0, LPARAM lParam = 0);
  bool PostMessage(uint msg, WPARAM wParam = 0, LPARAM lParam = 0);
  // The platform's default handling of the message being dispatched.
  LRESULT DefaultProcessing();
  virtual LRESULT DefWindowProc(uint msg, WPARAM wParam, LPARAM lParam);
  // Offered every queued/input message for this window or its children
  // before dispatch (accelerators); true when it consumed it.
  virtual bool PreProcessMsg(MSG& msg);
  // WM_COMMAND: routes menu/accelerator commands (control 0) from the focus
  // window through its parents, the frame and the application.
  virtual LRESULT EvCommand(uint id, HWND hWndCtl, uint notifyCode);
  // Command enabling along the same route. No enabler and a handler on the
  // route: enabled; neither: disabled.
  virtual void EvCommandEnable(TCommandEnabler& commandEnabler);
  // Idle processing: the base form forwards to the children.
  virtual bool IdleAction(long idleCount);

  // Showing, placing, sizing.
  bool Show(int cmdShow) { return ShowWindow(cmdShow); }
  bool ShowWindow(int cmdShow);
  bool MoveWindow(int x, int y, int w, int h, bool repaint = false);
  bool MoveWindow(const TRect& rect, bool repaint = false) {
    return MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), repaint);
  }
  bool SetWindowPos(HWND insertAfter, int x, int y, int w, int h, uint flags);
  TRect GetClientRect() const;
  void GetClientRect(TRect& rect) const { rect = GetClientRect(); }
  TRect GetWindowRect() const;
  void GetWindowRect(TRect& rect) const { rect = GetWindowRect(); }
  void ClientToScreen(TPoint& point) const;
  void ScreenToClient(TPoint& point) const;
  bool IsWindow() const;
  bool IsWindowVisible() const;
  bool IsIconic() const;
  bool IsZoomed() const;
  bool EnableWindow(bool enable);
  bool IsWindowEnabled() const;

  // Painting.
  void Invalidate(bool erase = true);
  void InvalidateRect(const TRect& rect, bool erase = true);
  void Validate();
  void ValidateRect(const TRect& rect);
  void UpdateWindow();
  bool GetUpdateRect(TRect& rect, bool erase = false) const;
  void ScrollWindow(int dx, int dy, const TRect* scroll = nullptr, const TRect* clip = nullptr);

  // Focus and capture.
  HWND SetFocus();
  HWND SetCapture();
  void ReleaseCapture();
  static HWND GetFocus();
  static HWND GetCapture();

  // Text.
  void SetCaption(const char* title);
  // Asks for a document's name to be shown: the base form passes it to the
  // parent window; a frame that shows it in its caption answers true.
  virtual bool SetDocTitle(const char* docName, int index);
  const char* GetCaption() const { return Title; }
  int GetWindowText(char* buffer, int size) const;
  int GetWindowTextLength() const;
  void SetWindowText(const char* text) { SetCaption(text); }

  // Scroll bars (WS_HSCROLL / WS_VSCROLL).
  void SetScrollRange(int bar, int minPos, int maxPos, bool redraw = true);
  void GetScrollRange(int bar, int& minPos, int& maxPos) const;
  int SetScrollPos(int bar, int pos, bool redraw = true);
  int GetScrollPos(int bar) const;

  // Misc.
  int MessageBox(const char* text, const char* caption = nullptr, uint type = MB_OK);
  bool SetCursor(TModule* module, TResId resId);
  uint SetTimer(uint id, uint timeoutMs);
  bool KillTimer(uint id);
  void AssignContextMenu(TPopupMenu* menu);  // the window owns it
  TPopupMenu* GetContextMenu() const { return ContextPopupMenu; }
  TModule* GetModule() const { return Module; }
  void SetModule(TModule* module) { Module = module; }
  TApplication* GetApplication() const;
  TWindow* GetParentO() const { return Parent; }
  HWND GetParent() const;
  HWND GetHandle() const { return HWindow; }
  operator HWND() const { return HWindow; }
  int GetId() const { return Attr.Id; }
  TWindow* ChildWithId(int id) const;
  TWindow* GetFirstChild() const;
  TWindow* Next() const;  // next sibling or nullptr
  int NumChildren() const;
  static TWindow* GetWindowPtr(HWND hwnd);

  // Base message handlers (bound by TWindow's own response table).
  void EvPaint();
  void EvSize(uint sizeType, const TSize& size);
  void EvMove(const TPoint& clientOrigin);
  void EvHScroll(uint scrollCode, uint thumbPos, HWND hWndCtl);
  void EvVScroll(uint scrollCode, uint thumbPos, HWND hWndCtl);
  // With an automatic scroller: captures the mouse and runs a local message
  // loop until the button is released, auto-scrolling toward the pointer.
  void EvLButtonDown(uint modKeys, const TPoint& point);
  void EvLButtonUp(uint modKeys, const TPoint& point);
  void EvLButtonDblClk(uint modKeys, const TPoint& point);
  void EvMouseMove(uint modKeys, const TPoint& point);
  void EvRButtonDown(uint modKeys, const TPoint& point);
  void EvRButtonUp(uint modKeys, const TPoint& point);
  // Shows the context menu (when assigned) at the screen point; else default.
  void EvContextMenu(HWND childHwnd, int x, int y);
  void EvChar(uint key, uint repeatCount, uint flags);
  void EvKeyDown(uint key, uint repeatCount, uint flags);
  void EvKeyUp(uint key, uint repeatCount, uint flags);
  void EvSysKeyDown(uint key, uint repeatCount, uint flags);
  void EvActivate(uint active, bool minimized, HWND hWndOther);
  void EvSetFocus(HWND hWndLostFocus);
  void EvKillFocus(HWND hWndGetFocus);
  void EvClose();
  void EvDestroy();
  void EvTimer(uint timerId);

  // Data, as the class library had it.
  HWND HWindow;
  char* Title;
  TWindow* Parent;
  TWindowAttr Attr;
  TScroller* Scroller;  // owned
  TModule* Module;

  DECLARE_RESPONSE_TABLE(TWindow);

 protected:
  TPopupMenu* ContextPopupMenu;  // owned

 private:
  friend struct PwWindowAccess;
  void* Private;  // the layer's per-window record
};

// ---------------------------------------------------------------- TFrameWindow
// A top-level (or child) window hosting a client window that fills its
// client area, a menu bar, and the accelerator table Attr.AccelTable.
// The class library's exit command (File Exit): closes the main window.
const uint CM_EXIT = 24310;

class TFrameWindow : public TWindow {
 public:
  TFrameWindow(TWindow* parent, const char* title = nullptr, TWindow* clientWnd = nullptr,
               bool shrinkToClient = false, TModule* module = nullptr);
  ~TFrameWindow() override;

  virtual TWindow* GetClientWindow() { return ClientWnd; }
  void CmExit();
  // Installs the bar of a menu descriptor (its popups without the group
  // separators) as the frame's menu.
  void SetMenuDescr(const class TMenuDescr& descr);
  virtual TWindow* SetClientWindow(TWindow* clientWnd);  // returns the old one
  // Loads menu resource id through the menu loader and shows it.
  virtual bool AssignMenu(TResId menuResId);
  bool SetMenu(HMENU menu);  // the frame owns the menu from then on
  HMENU GetMenu() const;
  // The frame's large and small icon from a module's icon resource; false
  // when there is none. Shown on the window now or when it is made.
  bool SetIcon(TModule* module, TResId resId);
  bool SetIconSm(TModule* module, TResId resId);
  void SetAccelerators(HACCEL accel);  // owned
  HACCEL GetAccelerators() const { return HAccel; }
  // The window commands start at: the focus window when it is this frame's
  // descendant, else the client window, else the frame.
  virtual HWND GetCommandTarget();

  bool Create() override;
  void SetupWindow() override;
  bool PreProcessMsg(MSG& msg) override;
  bool IdleAction(long idleCount) override;
  LRESULT DefWindowProc(uint msg, WPARAM wParam, LPARAM lParam) override;
  void EvSize(uint sizeType, const TSize& size);
  void EvSetFocus(HWND hWndLostFocus);
  void EvClose();

  DECLARE_RESPONSE_TABLE(TFrameWindow);

 protected:
  TWindow* ClientWnd;
  HMENU MenuHandle;
  HACCEL HAccel;
  bool ShrinkToClient;
  HICON Icon = nullptr;
  HICON IconSm = nullptr;
};
