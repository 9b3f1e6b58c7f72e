// Keyboard and mouse translation, key state, caret, scroller and scroll
// bars, popup menus, message boxes and beeps.
#include <cstring>
#include <utility>
#include <vector>

#include "pwfixture.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PwResetKeyboardState();
    Win = MakeRecWindow(200, 100);
    Win->SetFocus();
    Win->Log.clear();
  }
  void TearDown() override {
    delete Win;
    PwResetKeyboardState();
  }
  TRecWindow* Win = nullptr;
};

TEST_F(InputTest, KeyPressGivesKeyDownThenCharInCodePage1252) {
  PwInputKey(Win->HWindow, 'A', true, "a");
  PwInputKey(Win->HWindow, 'A', false);
  ASSERT_EQ(Win->Log.size(), 3u);
  EXPECT_EQ(Win->Log[0].Msg, WM_KEYDOWN);
  EXPECT_EQ(Win->Log[0].W, (WPARAM)'A');
  EXPECT_EQ(LOWORD(Win->Log[0].L), 1u);  // repeat count
  EXPECT_EQ(Win->Log[1].Msg, WM_CHAR);
  EXPECT_EQ(Win->Log[1].W, (WPARAM)'a');
  EXPECT_EQ(Win->Log[2].Msg, WM_KEYUP);
  EXPECT_TRUE(HIWORD(Win->Log[2].L) & KF_UP);
  Win->Log.clear();
  PwInputKey(Win->HWindow, 'E', true, "\xC3\xA9");  // é
  ASSERT_EQ(Win->Count(WM_CHAR), 1);
  EXPECT_EQ(Win->Log.back().W, 0xE9u);
}

TEST_F(InputTest, TabAndNavigationKeysReachTheWindow) {
  struct Case {
    uint Vk;
    const char* Text;
    int Chars;
  } cases[] = {{VK_TAB, "\t", 1}, {VK_LEFT, nullptr, 0}, {VK_INSERT, nullptr, 0}, {VK_RETURN, "\r", 1},
               {VK_BACK, "\b", 1}, {VK_F3, nullptr, 0}};
  for (const Case& c : cases) {
    Win->Log.clear();
    PwInputKey(Win->HWindow, c.Vk, true, c.Text);
    ASSERT_GE(Win->Log.size(), 1u) << c.Vk;
    EXPECT_EQ(Win->Log[0].Msg, WM_KEYDOWN) << c.Vk;
    EXPECT_EQ(Win->Log[0].W, (WPARAM)c.Vk);
    EXPECT_EQ(Win->Count(WM_CHAR), c.Chars) << c.Vk;
    PwInputKey(Win->HWindow, c.Vk, false);
  }
  EXPECT_EQ(GetFocus(), Win->HWindow);  // Tab did not move the focus
}

// The characters each key gives, whatever text Qt attaches to it (the texts
// here are those Qt gives on X11): keys that move, edit or command give
// none; Backspace, Tab, Return and Escape their control codes; Ctrl with a
// letter or one of a few punctuation keys its control code; typing keys
// their character in code page 1252, or none when it has no such character.
TEST_F(InputTest, KeysGiveCharactersOnlyWhereTheKeyboardTypesOne) {
  const uint S = MK_SHIFT, C = MK_CONTROL, A = PW_MK_ALT, K = PW_MK_KEYPAD;
  struct Case {
    uint Vk;
    const char* Text;
    uint Mods;
    std::vector<uint> Chars;
  };
  std::vector<Case> cases = {
      {VK_BACK, "\b", 0, {8}},
      {VK_BACK, "\b", S, {8}},
      {VK_BACK, "\b", C, {}},
      {VK_BACK, "\b", C | S, {}},
      {VK_TAB, "\t", 0, {9}},
      {VK_TAB, nullptr, S, {9}},
      {VK_TAB, nullptr, C, {}},
      {VK_RETURN, "\r", 0, {13}},
      {VK_RETURN, "\r", S, {13}},
      {VK_RETURN, "\r", C, {10}},
      {VK_RETURN, "\r", K, {13}},
      {VK_ESCAPE, "\x1b", 0, {27}},
      {VK_ESCAPE, "\x1b", S, {27}},
      {VK_ESCAPE, "\x1b", C, {27}},
      {VK_SPACE, " ", 0, {' '}},
      {VK_SPACE, " ", S, {' '}},
      {VK_SPACE, nullptr, C, {' '}},
      {'A', "\x01", C, {1}},
      {'A', "\x01", C | S, {1}},
      {'M', "\r", C, {13}},
      {'Z', "\x1a", C, {26}},
      {'Z', "\x1a", C | S, {26}},
      {VK_OEM_4, "\x1b", C, {27}},
      {VK_OEM_5, "\x1c", C, {28}},
      {VK_OEM_6, "\x1d", C, {29}},
      {'6', "\x1e", C | S, {30}},
      {VK_OEM_MINUS, "\x1f", C | S, {31}},
      {'1', "1", C, {}},
      {VK_OEM_PERIOD, ".", C, {}},
      {VK_NUMPAD5, "5", K | C, {}},
      {'F', "\x06", C | A, {}},
      {'A', "a", 0, {'a'}},
      {'A', "A", S, {'A'}},
      {'7', "7", 0, {'7'}},
      {VK_OEM_2, "?", S, {'?'}},
      {'E', "\xC3\xA9", 0, {0xE9}},        // é
      {'E', "\xE2\x82\xAC", 0, {0x80}},    // € (AltGr+E)
      {'S', "\xC3\x9F", 0, {0xDF}},        // ß
      {0, "\xC5\x93", 0, {0x9C}},          // œ
      {'W', "\xCF\x89", 0, {}},            // ω: not in the code page
      {'W', "\xF0\x9F\x98\x80", 0, {}},    // outside the 16-bit range
      {0, "\xC2\x81", 0, {}},              // a C1 control code
      {VK_NUMPAD5, "5", K, {'5'}},
      {VK_DECIMAL, ".", K, {'.'}},
  };
  // The keys that type nothing, with the texts Qt gives them.
  const std::pair<uint, const char*> silent[] = {
      {VK_DELETE, "\x7f"}, {VK_INSERT, nullptr}, {VK_LEFT, nullptr}, {VK_RIGHT, nullptr},
      {VK_UP, nullptr},    {VK_DOWN, nullptr},   {VK_HOME, nullptr}, {VK_END, nullptr},
      {VK_PRIOR, nullptr}, {VK_NEXT, nullptr},   {VK_F1, nullptr},   {VK_F5, nullptr},
      {VK_F12, nullptr},   {VK_PAUSE, nullptr},  {VK_CLEAR, nullptr}};
  for (const auto& [vk, text] : silent)
    for (uint mods : {0u, S, C, C | S, A})
      cases.push_back({vk, text, mods, {}});
  cases.push_back({VK_DELETE, "\x7f", K, {}});  // the keypad's Delete, Num Lock off
  for (const Case& c : cases) {
    Win->Log.clear();
    PwInputKey(Win->HWindow, c.Vk, true, c.Text, c.Mods);
    PwInputKey(Win->HWindow, c.Vk, false, nullptr, c.Mods);
    std::vector<uint> got;
    for (const RecordedMsg& m : Win->Log)
      if (m.Msg == WM_CHAR || m.Msg == WM_SYSCHAR) got.push_back((uint)m.W);
    EXPECT_EQ(got, c.Chars) << "vk " << c.Vk << " mods " << std::hex << c.Mods;
    PwResetKeyboardState();
  }
}

// With Alt the same characters come as WM_SYSCHAR; Ctrl+Alt gives none.
TEST_F(InputTest, AltCharactersComeAsSysChar) {
  struct Case {
    uint Vk;
    const char* Text;
    uint Mods;
    int Char;  // -1: none
  } cases[] = {{'F', "f", PW_MK_ALT, 'f'},
               {VK_BACK, "\b", PW_MK_ALT, 8},
               {'F', "\x06", PW_MK_ALT | MK_CONTROL, -1},
               {VK_DELETE, "\x7f", PW_MK_ALT, -1}};
  for (const Case& c : cases) {
    Win->Log.clear();
    PwInputKey(Win->HWindow, c.Vk, true, c.Text, c.Mods);
    PwInputKey(Win->HWindow, c.Vk, false, nullptr, c.Mods);
    EXPECT_EQ(Win->Count(WM_CHAR), 0) << c.Vk;
    ASSERT_EQ(Win->Count(WM_SYSCHAR), c.Char < 0 ? 0 : 1) << c.Vk;
    for (const RecordedMsg& m : Win->Log)
      if (m.Msg == WM_SYSCHAR) {
        EXPECT_EQ(m.W, (WPARAM)c.Char);
      }
    PwResetKeyboardState();
  }
}

// Dead keys and compose sequences reach the window as the text the input
// method commits: each character in code page 1252, none for characters
// outside it or control codes. A decomposed accent is composed first.
TEST_F(InputTest, CommittedTextGivesItsCharacters) {
  struct Case {
    const char* Text;
    std::vector<uint> Chars;
  } cases[] = {
      {"\xC3\xA9", {0xE9}},                  // é
      {"\xE2\x82\xAC\xC3\x9F", {0x80, 0xDF}},  // €ß
      {"e\xCC\x81", {0xE9}},                 // e + combining acute
      {"\xCE\xA9", {}},                      // Ω
      {"a\x7f\x01z", {'a', 'z'}},
      {"", {}},
  };
  for (const Case& c : cases) {
    Win->Log.clear();
    PwInputCommit(Win->HWindow, c.Text);
    std::vector<uint> got;
    for (const RecordedMsg& m : Win->Log) {
      EXPECT_EQ(m.Msg, WM_CHAR) << c.Text;
      got.push_back((uint)m.W);
    }
    EXPECT_EQ(got, c.Chars) << c.Text;
  }
}

TEST_F(InputTest, AltGivesSysKeyDown) {
  PwInputKey(Win->HWindow, 'F', true, "f", PW_MK_ALT);
  ASSERT_FALSE(Win->Log.empty());
  EXPECT_EQ(Win->Log[0].Msg, WM_SYSKEYDOWN);
  EXPECT_TRUE(HIWORD(Win->Log[0].L) & KF_ALTDOWN);
  EXPECT_EQ(Win->Count(WM_KEYDOWN), 0);
}

TEST_F(InputTest, KeyStateAndToggles) {
  PwInputKey(Win->HWindow, VK_SHIFT, true, nullptr, MK_SHIFT);
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  PwInputKey(Win->HWindow, VK_SHIFT, false);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  // Insert, Caps Lock and Num Lock flip their toggle bit on each press.
  for (uint vk : {VK_INSERT, VK_CAPITAL, VK_NUMLOCK}) {
    EXPECT_EQ(GetKeyState((int)vk) & 1, 0) << vk;
    PwInputKey(Win->HWindow, vk, true);
    EXPECT_EQ(GetKeyState((int)vk) & 1, 1) << vk;
    EXPECT_LT(GetKeyState((int)vk), 0);
    PwInputKey(Win->HWindow, vk, false);
    EXPECT_EQ(GetKeyState((int)vk) & 1, 1) << vk;
    PwInputKey(Win->HWindow, vk, true);
    PwInputKey(Win->HWindow, vk, false);
    EXPECT_EQ(GetKeyState((int)vk) & 1, 0) << vk;
  }
  // The table can be written back (as the edit window does for Insert).
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_INSERT] |= 1;
  SetKeyboardState(keys);
  EXPECT_EQ(GetKeyState(VK_INSERT) & 1, 1);
  PwInputKey(Win->HWindow, VK_INSERT, true);
  EXPECT_EQ(GetKeyState(VK_INSERT) & 1, 0);
}

TEST(Mouse, DoubleClickOnlyWithClassStyle) {
  for (bool dbl : {true, false}) {
    TRecWindow* w = MakeRecWindow(100, 100, 0, dbl ? CS_DBLCLKS : 0);
    w->Log.clear();
    PwInputMouse(w->HWindow, WM_LBUTTONDOWN, 10, 20);
    PwInputMouse(w->HWindow, WM_LBUTTONUP, 10, 20);
    PwInputMouse(w->HWindow, WM_LBUTTONDBLCLK, 10, 20);
    PwInputMouse(w->HWindow, WM_LBUTTONUP, 10, 20);
    EXPECT_EQ(w->Count(WM_LBUTTONDBLCLK), dbl ? 1 : 0);
    EXPECT_EQ(w->Count(WM_LBUTTONDOWN), dbl ? 1 : 2);
    EXPECT_EQ(w->Count(WM_LBUTTONUP), 2);
    ASSERT_FALSE(w->Log.empty());
    EXPECT_EQ(w->Log[0].Msg, WM_LBUTTONDOWN);
    EXPECT_EQ((int16)LOWORD(w->Log[0].L), 10);
    EXPECT_EQ((int16)HIWORD(w->Log[0].L), 20);
    EXPECT_TRUE(w->Log[0].W & MK_LBUTTON);
    delete w;
  }
}

TEST_F(InputTest, WheelBecomesMouseWheelToFocus) {
  PwInputWheel(Win->HWindow, -120);
  ASSERT_EQ(Win->Count(WM_MOUSEWHEEL), 1);
  EXPECT_EQ((int16)HIWORD(Win->Log.back().W), -120);
}

TEST_F(InputTest, FocusMessagesCarryTheOtherWindow) {
  TRecWindow* other = MakeRecWindow(50, 50);  // a new top-level window takes the focus
  EXPECT_EQ(GetFocus(), other->HWindow);
  Win->SetFocus();
  other->Log.clear();
  Win->Log.clear();
  other->SetFocus();
  ASSERT_EQ(Win->Count(WM_KILLFOCUS), 1);
  EXPECT_EQ((HWND)Win->Log.back().W, other->HWindow);
  ASSERT_EQ(other->Count(WM_SETFOCUS), 1);
  EXPECT_EQ((HWND)other->Log.back().W, Win->HWindow);
  HWND oh = other->HWindow;
  delete other;
  EXPECT_NE(GetFocus(), oh);
}

// ---- caret

TEST_F(InputTest, CaretIsXorOnImageCountedAndHiddenDuringPaint) {
  PwSetCaretBlink(false);
  ASSERT_TRUE(CreateCaret(Win->HWindow, nullptr, 2, 10));
  SetCaretPos(20, 30);
  EXPECT_EQ(PwGetWindowPixel(Win->HWindow, 20, 30, true), 0xFFFFFFu);  // created hidden
  ShowCaret(Win->HWindow);
  EXPECT_EQ(PwGetWindowPixel(Win->HWindow, 20, 30, true), 0x000000u);
  EXPECT_EQ(PwGetWindowPixel(Win->HWindow, 21, 39, true), 0x000000u);
  EXPECT_EQ(PwGetWindowPixel(Win->HWindow, 22, 30, true), 0xFFFFFFu);
  EXPECT_EQ(PwGetWindowPixel(Win->HWindow, 20, 30), 0xFFFFFFu);  // without the caret
  HideCaret(Win->HWindow);
  HideCaret(Win->HWindow);
  ShowCaret(Win->HWindow);
  EXPECT_EQ(PwGetCaretState().HideCount, 1);
  EXPECT_EQ(PwGetWindowPixel(Win->HWindow, 20, 30, true), 0xFFFFFFu);
  ShowCaret(Win->HWindow);
  EXPECT_TRUE(PwGetCaretState().Drawn);
  // Painting over the caret's place hides it first, so it stays in step.
  Win->Background = TColor(0, 0, 255);
  Win->Invalidate(false);
  Win->UpdateWindow();
  EXPECT_EQ(PwGetWindowPixel(Win->HWindow, 20, 30), 0x0000FFu);
  EXPECT_EQ(PwGetWindowPixel(Win->HWindow, 20, 30, true), 0xFFFF00u);
  // Moving it restores the pixels it covered.
  SetCaretPos(50, 50);
  EXPECT_EQ(PwGetWindowPixel(Win->HWindow, 20, 30, true), 0x0000FFu);
  DestroyCaret();
  EXPECT_EQ(PwGetWindowPixel(Win->HWindow, 50, 50, true), 0x0000FFu);
  EXPECT_EQ(PwGetCaretState().Owner, nullptr);
  PwSetCaretBlink(true);
}

// ---- scroller and scroll bars

class ScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Win = MakeRecWindow(200, 160, WS_VSCROLL | WS_HSCROLL);
    Win->Scroller = new TScroller(Win, 10, 16, 50, 100);
    Win->Scroller->AutoOrg = false;
    Win->Scroller->SetPageSize();
    Win->Scroller->SetSBarRange();
  }
  void TearDown() override { delete Win; }
  TRecWindow* Win = nullptr;
};

TEST_F(ScrollTest, ClientExcludesScrollBarsAndPageSizes) {
  EXPECT_EQ(Win->GetClientRect(), TRect(0, 0, 200, 160));
  EXPECT_EQ(Win->Scroller->XPage, (200 + 1) / 10 - 1);
  EXPECT_EQ(Win->Scroller->YPage, (160 + 1) / 16 - 1);
  int mn, mx;
  Win->GetScrollRange(SB_VERT, mn, mx);
  EXPECT_EQ(mn, 0);
  EXPECT_EQ(mx, 100);
}

TEST_F(ScrollTest, ScrollToClampsShiftsOrInvalidates) {
  PwClearScrollLog(Win->HWindow);
  PwClearInvalidationLog(Win->HWindow);
  Win->Scroller->ScrollTo(-5, 3);  // x clamps to 0
  EXPECT_EQ(Win->Scroller->XPos, 0);
  EXPECT_EQ(Win->Scroller->YPos, 3);
  auto s = PwGetScrollLog(Win->HWindow);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].Dy, -48);  // 3 lines of 16 pixels, below a page: pixels shift
  EXPECT_TRUE(PwGetUpdateRects(Win->HWindow).empty());  // repainted at once
  EXPECT_EQ(Win->GetScrollPos(SB_VERT), 3);
  PwClearScrollLog(Win->HWindow);
  Win->Scroller->ScrollTo(0, 3);  // no change: nothing
  EXPECT_TRUE(PwGetScrollLog(Win->HWindow).empty());
  Win->Scroller->ScrollTo(0, 1000);  // a page or more: everything invalidated
  EXPECT_EQ(Win->Scroller->YPos, 100);
  EXPECT_TRUE(PwGetScrollLog(Win->HWindow).empty());
  auto log = PwGetInvalidationLog(Win->HWindow);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back().Rect, TRect(0, 0, 200, 160));
}

TEST_F(ScrollTest, ScrollBarRequestsAndThumbTracking) {
  struct Case {
    uint Msg, Code;
    int Pos;
    long X, Y;
  } cases[] = {
      {WM_VSCROLL, SB_LINEDOWN, 0, 0, 1},  {WM_VSCROLL, SB_PAGEDOWN, 0, 0, 1 + 9},
      {WM_VSCROLL, SB_LINEUP, 0, 0, 9},    {WM_VSCROLL, SB_BOTTOM, 0, 0, 100},
      {WM_VSCROLL, SB_TOP, 0, 0, 0},       {WM_VSCROLL, SB_THUMBPOSITION, 42, 0, 42},
      {WM_VSCROLL, SB_THUMBTRACK, 7, 0, 7}, {WM_VSCROLL, SB_ENDSCROLL, 0, 0, 7},
      {WM_HSCROLL, SB_LINERIGHT, 0, 1, 7}, {WM_HSCROLL, SB_BOTTOM, 0, 50, 7},
  };
  for (const Case& c : cases) {
    SendMessage(Win->HWindow, c.Msg, MAKEWPARAM(c.Code, c.Pos), 0);
    EXPECT_EQ(Win->Scroller->XPos, c.X) << c.Msg << "/" << c.Code;
    EXPECT_EQ(Win->Scroller->YPos, c.Y) << c.Msg << "/" << c.Code;
  }
  Win->Scroller->TrackMode = false;
  SendMessage(Win->HWindow, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 30), 0);
  EXPECT_EQ(Win->Scroller->YPos, 7);
}

TEST_F(ScrollTest, LargeRangesAreScaledOnTheBar) {
  Win->Scroller->SetRange(0, 1000000);
  Win->Scroller->ScrollTo(0, 500000);
  EXPECT_EQ(Win->GetScrollPos(SB_VERT), 16383);
  SendMessage(Win->HWindow, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 32767), 0);
  EXPECT_EQ(Win->Scroller->YPos, 1000000);
}

// A load grows a scaled range under a view off the top: the bar's value
// changes at every step, its thumb only now and then. The bar repaints
// exactly when its thumb moves, and at the end of its track.
TEST_F(ScrollTest, ScaledBarRepaintsOnlyWhenItsThumbMoves) {
  Win->Scroller->SetRange(0, 1000000);
  Win->Scroller->ScrollTo(0, 400000);
  PwProcessEvents();
  PwThumb thumb = PwGetScrollThumb(Win->HWindow, SB_VERT);
  ASSERT_GT(thumb.Track, 0);
  const int paints = PwScrollBarPaints(Win->HWindow, SB_VERT);
  int moves = 0, steps = 0;
  for (long range = 1001000; range <= 1100000; range += 1000, ++steps) {
    const int value = Win->GetScrollPos(SB_VERT);
    Win->Scroller->SetRange(0, range);
    PwProcessEvents();
    EXPECT_NE(Win->GetScrollPos(SB_VERT), value);
    const PwThumb now = PwGetScrollThumb(Win->HWindow, SB_VERT);
    if (now.Offset != thumb.Offset) ++moves;
    thumb = now;
    EXPECT_EQ(PwScrollBarPaints(Win->HWindow, SB_VERT) - paints, moves) << "range " << range;
  }
  EXPECT_GT(moves, 0);
  EXPECT_LT(moves, steps / 4);
  // The end of the track: painted, the thumb at the far end.
  const int before = PwScrollBarPaints(Win->HWindow, SB_VERT);
  Win->Scroller->ScrollTo(0, 1100000);
  PwProcessEvents();
  EXPECT_EQ(PwScrollBarPaints(Win->HWindow, SB_VERT), before + 1);
  thumb = PwGetScrollThumb(Win->HWindow, SB_VERT);
  EXPECT_EQ(thumb.Offset + thumb.Length, thumb.Track);
}

TEST_F(ScrollTest, SettingRangeKeepsPositionWithin) {
  Win->Scroller->ScrollTo(20, 80);
  Win->Scroller->SetRange(10, 30);
  EXPECT_EQ(Win->Scroller->XPos, 10);
  EXPECT_EQ(Win->Scroller->YPos, 30);
}

// A disabled scroll bar hands its mouse events up to the window's widget;
// they are no clicks into the client area. Under the capture the window
// still follows the pointer outside.
TEST_F(ScrollTest, PressOnDisabledBarOrCornerIsNoClientClick) {
  Win->Scroller->SetRange(0, 100);  // the horizontal bar is disabled
  Win->Log.clear();
  PwInputMouse(Win->HWindow, WM_LBUTTONDOWN, 100, 160 + 5);  // on the horizontal bar
  PwInputMouse(Win->HWindow, WM_LBUTTONUP, 100, 160 + 5);
  PwInputMouse(Win->HWindow, WM_LBUTTONDOWN, 200 + 5, 160 + 5);  // the corner square
  PwInputMouse(Win->HWindow, WM_LBUTTONUP, 200 + 5, 160 + 5);
  PwInputMouse(Win->HWindow, WM_MOUSEMOVE, 100, 160 + 5);
  PwProcessEvents();
  EXPECT_EQ(Win->Count(WM_LBUTTONDOWN), 0);
  EXPECT_EQ(Win->Count(WM_LBUTTONUP), 0);
  EXPECT_EQ(Win->Count(WM_MOUSEMOVE), 0);

  PwInputMouse(Win->HWindow, WM_LBUTTONDOWN, 100, 50);  // inside the client area
  PwProcessEvents();
  ASSERT_EQ(Win->Count(WM_LBUTTONDOWN), 1);
  Win->SetCapture();
  PwInputMouse(Win->HWindow, WM_MOUSEMOVE, 100, 160 + 5, MK_LBUTTON);
  PwInputMouse(Win->HWindow, WM_LBUTTONUP, 100, 160 + 5);
  PwProcessEvents();
  ::ReleaseCapture();
  EXPECT_EQ(Win->Count(WM_MOUSEMOVE), 1);
  ASSERT_EQ(Win->Count(WM_LBUTTONUP), 1);
  EXPECT_EQ((int16)HIWORD(Win->Log.back().L), 160 + 5);
}

TEST_F(ScrollTest, CaptureLoopAutoScrollsTowardPointerAndEndsOnRelease) {
  Win->CallBaseDown = true;
  Win->SetFocus();
  Win->Scroller->ScrollTo(0, 0);
  // The pointer 55 pixels below the client area: 5 lines per pass (at most a page).
  PostMessage(Win->HWindow, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 160 + 55));
  PostMessage(Win->HWindow, WM_USER + 9, 0, 0);
  PostMessage(Win->HWindow, WM_LBUTTONUP, 0, MAKELPARAM(20, 160 + 55));
  Win->Log.clear();
  SendMessage(Win->HWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Win->Count(WM_LBUTTONUP), 1);
  EXPECT_GE(Win->Count(WM_MOUSEMOVE), 1);
  // Everything was dispatched before the drag ended; no auto-scroll ran
  // after the release was seen.
  EXPECT_EQ(Win->Scroller->YPos, 0);

  // Now the pointer stays below while the loop passes: each pass scrolls by
  // 5 lines until a timer releases the button.
  Win->Scroller->ScrollTo(0, 0);
  POINT below{20, 160 + 55};
  ClientToScreen(Win->HWindow, &below);
  SetCursorPos(below.x, below.y);
  Win->ReleaseOnTimer = 77;
  SetTimer(Win->HWindow, 77, 150, nullptr);
  SendMessage(Win->HWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
  KillTimer(Win->HWindow, 77);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_GE(Win->Scroller->YPos, 5);
  EXPECT_EQ(Win->Scroller->YPos % 5, 0);
  // The loop reported the still pointer after each step.
  EXPECT_GE(Win->Count(WM_MOUSEMOVE), 2);
}

TEST_F(ScrollTest, AutoScrollStepIsTenthOfDistanceBoundedByPage) {
  Win->SetCapture();
  struct Case {
    int Y;
    long Expect;
  } cases[] = {{160 + 55, 5}, {160 + 3, 1}, {160 + 1000, 9}, {-25, -2}};
  for (const Case& c : cases) {
    Win->Scroller->ScrollTo(0, 50);
    POINT p{20, c.Y};
    ClientToScreen(Win->HWindow, &p);
    SetCursorPos(p.x, p.y);
    Win->Scroller->AutoScroll();
    EXPECT_EQ(Win->Scroller->YPos - 50, c.Expect) << c.Y;
  }
  Win->ReleaseCapture();
  Win->Scroller->ScrollTo(0, 50);
  Win->Scroller->AutoScroll();  // without the capture nothing happens
  EXPECT_EQ(Win->Scroller->YPos, 50);
}

// ---- menus, message boxes, beeps

TEST(Menus, PopupItemsReadBackAndTrackPostsCommand) {
  TRecWindow* w = MakeRecWindow(100, 100);
  auto* menu = new TPopupMenu();
  menu->AppendMenu(MF_STRING, 24321, "&Undo");
  menu->AppendMenu(MF_SEPARATOR, 0, nullptr);
  menu->AppendMenu(MF_STRING | MF_GRAYED, 24322, "Cut");
  w->AssignContextMenu(menu);
  EXPECT_EQ(menu->GetMenuItemCount(), 3);
  EXPECT_EQ(menu->GetMenuItemID(0), 24321u);
  EXPECT_EQ(menu->GetMenuState(1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
  EXPECT_EQ(menu->GetMenuString(2, MF_BYPOSITION), "Cut");
  EXPECT_EQ(menu->GetMenuState(24322, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);

  uint got = 0;
  PwClearPopupMenuCalls();
  PwSetPopupMenuHandler([](const PwPopupMenuCall& c) {
    EXPECT_EQ(c.X, 33);
    EXPECT_EQ(c.Y, 44);
    return 24321u;
  });
  // WM_CONTEXTMENU reaches the base handler, which shows the window's menu.
  SendMessage(w->HWindow, WM_CONTEXTMENU, (WPARAM)w->HWindow, MAKELPARAM(33, 44));
  PwClearPopupMenuHandler();
  ASSERT_EQ(PwPopupMenuCalls().size(), 1u);
  EXPECT_EQ(PwPopupMenuCalls()[0].Menu, menu->GetHandle());
  EXPECT_EQ(PwPopupMenuCalls()[0].Owner, w->HWindow);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, w->HWindow, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  got = LOWORD(m.wParam);
  EXPECT_EQ(got, 24321u);
  delete w;  // deletes the context menu
}

TEST(MessageBoxes, SeamRecordsAndAnswers) {
  PwTestApp();
  PwClearMessageBoxCalls();
  PwSetMessageBoxHandler([](const PwMessageBoxCall& c) { return (c.Flags & MB_TYPEMASK) == MB_YESNOCANCEL ? IDNO : IDOK; });
  EXPECT_EQ(MessageBox(nullptr, "Save changes to a.txt?", "Save File?", MB_YESNOCANCEL | MB_ICONEXCLAMATION), IDNO);
  EXPECT_EQ(PwTestApp().MessageBox(nullptr, "text"), IDOK);
  PwClearMessageBoxHandler();
  ASSERT_EQ(PwMessageBoxCalls().size(), 2u);
  EXPECT_EQ(PwMessageBoxCalls()[0].Caption, "Save File?");
  EXPECT_EQ(PwMessageBoxCalls()[0].Text, "Save changes to a.txt?");
  EXPECT_EQ(PwMessageBoxCalls()[0].Flags, 0x33u);
  EXPECT_EQ(PwMessageBoxCalls()[1].Caption, "Penwright");  // the application's name
  // Without a handler on offscreen the box answers its first button.
  EXPECT_EQ(MessageBox(nullptr, "q", "c", MB_YESNO), IDYES);
  PwClearBeeps();
  MessageBeep(0);
  ASSERT_EQ(PwBeeps().size(), 1u);
}

}  // namespace
