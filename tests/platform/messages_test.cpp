// Messages, the queue, response tables, command routing and enabling, idle.
#include <cstring>

#include "pwfixture.h"

namespace {

// A base and a derived window to see the order of table rows and bases.
class TBaseWin : public TWindow {
 public:
  TBaseWin(TWindow* parent = nullptr) : TWindow(parent, "base") {}
  LRESULT OnUser(WPARAM w, LPARAM) { Hits.push_back("base-user:" + std::to_string(w)); return 10; }
  LRESULT OnUser2(WPARAM, LPARAM) { Hits.push_back("base-user2"); return 20; }
  void CmBase() { Hits.push_back("base-cmd"); }
  std::vector<std::string> Hits;
  DECLARE_RESPONSE_TABLE(TBaseWin);
};

class TDerivedWin : public TBaseWin {
 public:
  TDerivedWin(TWindow* parent = nullptr) : TBaseWin(parent) {}
  LRESULT OnUserFirst(WPARAM, LPARAM) { Hits.push_back("derived-first"); return 1; }
  LRESULT OnUserSecond(WPARAM, LPARAM) { Hits.push_back("derived-second"); return 2; }
  LRESULT OnPatched(WPARAM, LPARAM) { Hits.push_back("patched"); return 3; }
  DECLARE_RESPONSE_TABLE(TDerivedWin);
};

DEFINE_RESPONSE_TABLE1(TBaseWin, TWindow)
  EV_MESSAGE(WM_USER + 1, OnUser),
  EV_MESSAGE(WM_USER + 2, OnUser2),
  EV_COMMAND(500, CmBase),
END_RESPONSE_TABLE;

DEFINE_RESPONSE_TABLE1(TDerivedWin, TBaseWin)
  EV_MESSAGE(WM_USER + 1, OnUserFirst),
  EV_MESSAGE(WM_USER + 1, OnUserSecond),
  EV_MESSAGE(0, OnPatched),
END_RESPONSE_TABLE;

TEST(Messages, DocumentedNumbers) {
  EXPECT_EQ(WM_CHAR, 0x102u);
  EXPECT_EQ(WM_KEYDOWN, 0x100u);
  EXPECT_EQ(WM_USER, 0x400u);
  EXPECT_EQ(WM_USER + 1, 0x401u);
  EXPECT_EQ(WM_MOUSEWHEEL, 0x20Au);
  EXPECT_EQ(SB_ENDSCROLL, 8u);
  EXPECT_EQ(MB_YESNOCANCEL | MB_ICONEXCLAMATION, 0x33u);
  EXPECT_EQ(MB_TASKMODAL, 0x2000u);
  EXPECT_EQ(IDYES, 6);
  EXPECT_EQ(IDNO, 7);
  EXPECT_EQ(WS_VSCROLL, 0x00200000u);
  EXPECT_EQ(CS_DBLCLKS, 8u);
  EXPECT_EQ(LOWORD(GetVersion()) & 0xFF, 4u);
  EXPECT_EQ((LOWORD(GetVersion()) >> 8) & 0xFF, 0u);
}

TEST(Messages, RegisterWindowMessageIsStableAndCaseInsensitive) {
  uint a = RegisterWindowMessage("MSWHEEL_ROLLMSG");
  uint b = RegisterWindowMessage("commdlg_FindReplace");
  EXPECT_GE(a, 0xC000u);
  EXPECT_GE(b, 0xC000u);
  EXPECT_NE(a, b);
  EXPECT_EQ(RegisterWindowMessage("mswheel_rollmsg"), a);
  EXPECT_EQ(RegisterWindowMessage("commdlg_FindReplace"), b);
}

TEST(ResponseTable, OwnRowsInOrderThenBases) {
  PwTestApp();
  TDerivedWin w;
  w.Create();
  // First matching own row wins over the later one and over the base's.
  EXPECT_EQ(SendMessage(w.HWindow, WM_USER + 1, 0, 0), 1);
  // Not in the derived table: the base's row.
  EXPECT_EQ(SendMessage(w.HWindow, WM_USER + 2, 0, 0), 20);
  EXPECT_EQ(w.Hits, (std::vector<std::string>{"derived-first", "base-user2"}));
  // Find is virtual: a base pointer finds the derived rows.
  TWindow* asBase = &w;
  TEventInfo info(WM_USER + 1);
  ASSERT_TRUE(asBase->Find(info));
  EXPECT_EQ(info.Object, static_cast<TEventHandler*>(&w));
}

TEST(ResponseTable, RowMessageCanBePatched) {
  PwTestApp();
  uint wheel = RegisterWindowMessage("test_patched_row");
  EXPECT_EQ(PwSetResponseMessage(TDerivedWin::__entries, 0, wheel), 1);
  TDerivedWin w;
  w.Create();
  EXPECT_EQ(SendMessage(w.HWindow, wheel, 0, 0), 3);
  EXPECT_EQ(w.Hits.back(), "patched");
  PwSetResponseMessage(TDerivedWin::__entries, wheel, 0);
}

TEST(Queue, PostedMessagesArriveInOrderThroughProcessAppMsg) {
  PwTestApp();
  TBaseWin w;
  w.Create();
  PwProcessEvents();
  PostMessage(w.HWindow, WM_USER + 1, 1, 0);
  PostMessage(w.HWindow, WM_USER + 1, 2, 0);
  EXPECT_TRUE(w.Hits.empty());  // nothing before the queue is served
  EXPECT_TRUE(PwTestApp().PumpWaitingMessages());
  EXPECT_EQ(w.Hits, (std::vector<std::string>{"base-user:1", "base-user:2"}));
}

TEST(Queue, PeekAndQuit) {
  PwTestApp();
  TBaseWin w;
  w.Create();
  PwProcessEvents();
  PostMessage(w.HWindow, WM_USER + 7, 3, 4);
  MSG m{};
  ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_USER + 7u);
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_EQ(m.lParam, 4);
  ASSERT_TRUE(PeekMessage(&m, w.HWindow, WM_USER + 7, WM_USER + 7, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
  // A quit found by the pump stays pending for the main loop.
  PostQuitMessage(5);
  EXPECT_FALSE(PwTestApp().PumpWaitingMessages());
  EXPECT_EQ(PwTestApp().MessageLoop(), 5);
  // And the loop can run again afterwards.
  PostQuitMessage(6);
  EXPECT_EQ(PwTestApp().MessageLoop(), 6);
}

// ---- command routing and enabling

class TClientWin : public TWindow {
 public:
  TClientWin(TWindow* parent) : TWindow(parent, "client") {}
  void CmOwn() { Hits.push_back("client-own"); }
  void CeOwn(TCommandEnabler& ce) { ce.Enable(EnableOwn); }
  void CmNoEnabler() { Hits.push_back("client-noenabler"); }
  void CeCheckOnly(TCommandEnabler& ce) { ce.SetCheck(TCommandEnabler::Checked); }
  void CmChecked() { Hits.push_back("client-checked"); }
  bool EnableOwn = false;
  std::vector<std::string> Hits;
  DECLARE_RESPONSE_TABLE(TClientWin);
};

DEFINE_RESPONSE_TABLE1(TClientWin, TWindow)
  EV_COMMAND(601, CmOwn),
  EV_COMMAND_ENABLE(601, CeOwn),
  EV_COMMAND(602, CmNoEnabler),
  EV_COMMAND(604, CmChecked),
  EV_COMMAND_ENABLE(604, CeCheckOnly),
  EV_COMMAND_ENABLE(605, CeCheckOnly),
  EV_COMMAND_ENABLE(606, CeCheckOnly),
END_RESPONSE_TABLE;

class TMyFrame : public TFrameWindow {
 public:
  TMyFrame(TWindow* client) : TFrameWindow(nullptr, "frame", client) {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.W = 300;
    Attr.H = 200;
  }
  void CmFrame() { Hits.push_back("frame"); }
  void CmOwnToo() { Hits.push_back("frame-601"); }
  std::vector<std::string> Hits;
  DECLARE_RESPONSE_TABLE(TMyFrame);
};

DEFINE_RESPONSE_TABLE1(TMyFrame, TFrameWindow)
  EV_COMMAND(601, CmOwnToo),
  EV_COMMAND(603, CmFrame),
  EV_COMMAND(606, CmFrame),
END_RESPONSE_TABLE;

struct RecordingEnabler : TCommandEnabler {
  explicit RecordingEnabler(uint id) : TCommandEnabler(id) {}
  void Enable(bool e) override {
    TCommandEnabler::Enable(e);
    Enabled = e;
    Calls++;
  }
  void SetCheck(int s) override { Check = s; }
  void SetText(const char* t) override { Text = t; }
  bool Enabled = false;
  int Calls = 0;
  int Check = -1;
  std::string Text;
};

TEST(Commands, RouteFromFocusThroughFrame) {
  PwTestApp();
  auto* client = new TClientWin(nullptr);
  TMyFrame frame(client);
  ASSERT_TRUE(frame.Create());
  ASSERT_TRUE(client->HWindow);
  client->SetFocus();
  // The client handles 601 before the frame does.
  SendMessage(frame.HWindow, WM_COMMAND, MAKEWPARAM(601, 0), 0);
  // 603 only exists on the frame.
  SendMessage(frame.HWindow, WM_COMMAND, MAKEWPARAM(603, 0), 0);
  EXPECT_EQ(client->Hits, (std::vector<std::string>{"client-own"}));
  EXPECT_EQ(frame.Hits, (std::vector<std::string>{"frame"}));
  // A command sent to the client goes up to the frame when the client lacks it.
  SendMessage(client->HWindow, WM_COMMAND, MAKEWPARAM(603, 0), 0);
  EXPECT_EQ(frame.Hits.size(), 2u);
}

TEST(Commands, EnablerRules) {
  PwTestApp();
  auto* client = new TClientWin(nullptr);
  TMyFrame frame(client);
  ASSERT_TRUE(frame.Create());
  client->SetFocus();
  struct Case {
    uint Id;
    bool ClientEnables;
    bool Expected;
  } cases[] = {
      {601, false, false},  // the client's enabler decides, even though the frame handles it too
      {601, true, true},
      {602, false, true},   // a handler without an enabler: enabled
      {603, false, true},   // handled by the frame only
      {699, false, false},  // no handler anywhere: disabled
      // An enabler that only sets the check leaves the state to the route:
      {604, false, true},   // a handler beside it: enabled
      {605, false, false},  // no handler on the route: disabled
      {606, false, true},   // the frame's handler: enabled
  };
  for (const Case& c : cases) {
    client->EnableOwn = c.ClientEnables;
    RecordingEnabler ce(c.Id);
    frame.EvCommandEnable(ce);
    EXPECT_EQ(ce.Calls, 1) << c.Id;
    EXPECT_EQ(ce.Enabled, c.Expected) << c.Id;
  }
}

TEST(Commands, IdleRunsMenuEnablers) {
  PwTestApp();
  auto* client = new TClientWin(nullptr);
  TMyFrame frame(client);
  TMenu bar;
  HMENU edit = CreatePopupMenu();
  AppendMenu(edit, MF_STRING, 601, "&Own");
  AppendMenu(edit, MF_STRING | MF_GRAYED, 602, "&No enabler");
  AppendMenu(edit, MF_SEPARATOR, 0, nullptr);
  AppendMenu(edit, MF_STRING, 699, "&Nobody");
  bar.AppendMenu(MF_POPUP, (uintptr_t)edit, "&Edit");
  frame.SetMenu(bar.Release());
  ASSERT_TRUE(frame.Create());
  client->SetFocus();
  PwTestApp().SetMainWindow(&frame);
  client->EnableOwn = false;
  PwTestApp().IdleAction(0);
  EXPECT_EQ(GetMenuState(edit, 601, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  EXPECT_EQ(GetMenuState(edit, 602, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_EQ(GetMenuState(edit, 699, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
  client->EnableOwn = true;
  PwTestApp().IdleAction(0);
  EXPECT_EQ(GetMenuState(edit, 601, MF_BYCOMMAND) & MF_GRAYED, 0u);
  PwTestApp().SetMainWindow(nullptr);
}

TEST(Frame, ClientFillsClientAreaAndCaption) {
  PwTestApp();
  auto* client = new TClientWin(nullptr);
  TMyFrame frame(client);
  ASSERT_TRUE(frame.Create());
  TRect fc = frame.GetClientRect();
  TRect cw = client->GetClientRect();
  EXPECT_EQ(fc.Width(), 300);
  EXPECT_EQ(cw.Width(), fc.Width());
  EXPECT_EQ(cw.Height(), fc.Height());
  frame.SetCaption("doc.txt - Penwright");
  char buf[64];
  GetWindowText(frame.HWindow, buf, sizeof buf);
  EXPECT_STREQ(buf, "doc.txt - Penwright");
  // Resizing the frame (by its outer size) resizes the client.
  frame.MoveWindow(0, 0, 400, 250, true);
  EXPECT_EQ(frame.GetWindowRect().Width(), 400);
  EXPECT_GT(client->GetClientRect().Width(), 300);
  EXPECT_EQ(client->GetClientRect().Width(), frame.GetClientRect().Width());
}

TEST(Windows, DestroyClearsHandleAndChildren) {
  PwTestApp();
  auto* parent = new TBaseWin(nullptr);
  auto* child = new TBaseWin(parent);
  child->Attr.W = 10;
  child->Attr.H = 10;
  ASSERT_TRUE(parent->Create());
  HWND ph = parent->HWindow, ch = child->HWindow;
  ASSERT_TRUE(IsWindow(ch));
  EXPECT_EQ(GetParent(ch), ph);
  parent->Destroy();
  EXPECT_FALSE(IsWindow(ph));
  EXPECT_FALSE(IsWindow(ch));
  EXPECT_EQ(child->HWindow, nullptr);
  EXPECT_EQ(SendMessage(ch, WM_USER + 1, 0, 0), 0);  // a stale handle reaches nobody
  delete parent;  // deletes the child object too
}

// A child that takes its sibling down with it when its window goes.
class TSiblingKiller : public TWindow {
 public:
  explicit TSiblingKiller(TWindow* parent) : TWindow(parent, "sibling") {
    Attr.W = 10;
    Attr.H = 10;
  }
  void EvDestroy() {
    ++Destroyed;
    if (Other && Other->HWindow) Other->Destroy();
    TWindow::EvDestroy();
  }
  TWindow* Other = nullptr;
  int Destroyed = 0;
  DECLARE_RESPONSE_TABLE(TSiblingKiller);
};

DEFINE_RESPONSE_TABLE1(TSiblingKiller, TWindow)
  EV_WM_DESTROY,
END_RESPONSE_TABLE;

// Destroying a parent destroys children whose own destruction frees the
// records of siblings; each child goes exactly once, by Destroy or by delete.
TEST(Windows, ParentGoesWhileChildrenDestroyEachOther) {
  PwTestApp();
  for (bool byDelete : {false, true}) {
    SCOPED_TRACE(byDelete ? "delete" : "Destroy");
    auto* parent = new TBaseWin(nullptr);
    auto* a = new TSiblingKiller(parent);
    auto* b = new TSiblingKiller(parent);
    auto* plain = new TBaseWin(parent);
    plain->Attr.W = plain->Attr.H = 10;
    a->Other = b;
    b->Other = a;
    ASSERT_TRUE(parent->Create());
    HWND ah = a->HWindow, bh = b->HWindow, ph = plain->HWindow;
    ASSERT_TRUE(IsWindow(ah) && IsWindow(bh) && IsWindow(ph));
    if (byDelete) {
      delete parent;
    } else {
      parent->Destroy();
      EXPECT_EQ(a->Destroyed, 1);
      EXPECT_EQ(b->Destroyed, 1);
      EXPECT_EQ(a->HWindow, nullptr);
      EXPECT_EQ(b->HWindow, nullptr);
      EXPECT_EQ(plain->HWindow, nullptr);
      delete parent;
    }
    EXPECT_FALSE(IsWindow(ah));
    EXPECT_FALSE(IsWindow(bh));
    EXPECT_FALSE(IsWindow(ph));
  }
}

}  // namespace

namespace {

// The main window of the idle test: counts idle calls, quits on a timer.
class TIdleFrame : public TFrameWindow {
 public:
  TIdleFrame() : TFrameWindow(nullptr, "idle") {
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.W = 100;
    Attr.H = 100;
  }
  bool IdleAction(long idleCount) override {
    ++Calls;
    if (idleCount == 0) ++FirstCalls;
    return TFrameWindow::IdleAction(idleCount);
  }
  void EvTimer(uint id) {
    if (id == 1) {
      ++Ticks;
      if (Ticks == 3) PostQuitMessage(9);
    }
  }
  int Calls = 0, FirstCalls = 0, Ticks = 0;
  DECLARE_RESPONSE_TABLE(TIdleFrame);
};

DEFINE_RESPONSE_TABLE1(TIdleFrame, TFrameWindow)
  EV_WM_TIMER,
END_RESPONSE_TABLE;

TEST(Idle, RunsWhenTheQueueEmptiesWithoutSpinning) {
  PwTestApp();
  TIdleFrame frame;
  ASSERT_TRUE(frame.Create());
  PwTestApp().SetMainWindow(&frame);
  frame.SetTimer(1, 40);
  EXPECT_EQ(PwTestApp().MessageLoop(), 9);
  frame.KillTimer(1);
  PwTestApp().SetMainWindow(nullptr);
  // Idle came after each timer message (the count restarts at 0), and the
  // loop slept between them instead of calling idle over and over.
  EXPECT_GE(frame.FirstCalls, 2);
  EXPECT_LT(frame.Calls, 200);
}

}  // namespace
