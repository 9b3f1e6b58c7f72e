// The flat tool buttons: their looks in each state through the backing
// image, clicks posting commands, and their state from the enablers.
#include "fixture.h"

using namespace gadgettest;

namespace {

// The glyph's square lies at (8..15, 8..15) of a 24 x 24 button: 2 pixels
// of border and 2 of margin around the 16 x 16 glyph.
constexpr int kSq = 8, kSqEnd = 16;

class ButtonTest : public GadgetTest {};

struct LookCase {
    const char* Name;
    bool Hot, Pressed, Disabled, Down;
    // Expected: the square's colour, whether it is shifted one pixel, the
    // ring pixels (0,0), (1,1), (w-2,h-2), (w-1,h-1).
    uint32 Square;
    bool Shifted;
    int Ring[4];  // system colour indexes; -1: black
};

} // namespace

TEST_F(ButtonTest, LooksInEachState)
{
    const int F = COLOR_BTNFACE, S = COLOR_BTNSHADOW, H = COLOR_BTNHIGHLIGHT, K = -1;
    const LookCase cases[] = {
        {"rest: grey glyph, no border", false, false, false, false, SysPixel(S), false, {F, F, F, F}},
        {"hot: colour glyph, raised", true, false, false, false, kRed, false, {F, H, S, K}},
        {"pressed: colour glyph shifted, sunken", true, true, false, false, kRed, true, {K, S, F, H}},
        {"down toggle, mouse away: sunken", false, false, false, true, kRed, true, {K, S, F, H}},
        {"down toggle under the mouse: sunken", true, false, false, true, kRed, true, {K, S, F, H}},
        {"disabled: embossed colour glyph", false, false, true, false, SysPixel(S), false, {F, F, F, F}},
        {"disabled under the mouse: no border", true, false, true, false, SysPixel(S), false, {F, F, F, F}},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Client->EnableA = !c.Disabled;
        Client->ToggleOn = c.Down;
        const int id = c.Down ? kCmdToggle : kCmdA;
        Idle();
        TIEButtonGadget* b = Button(id);
        ASSERT_TRUE(b);
        ASSERT_EQ(b->GetBounds().Width(), 24);
        ASSERT_EQ(b->GetBounds().Height(), 24);
        if (c.Hot || c.Pressed)
            Mouse(WM_MOUSEMOVE, b, 12, 12);
        if (c.Pressed)
            Mouse(WM_LBUTTONDOWN, b, 12, 12);
        Repaint();
        EXPECT_EQ(b->IsHot(), c.Hot);
        const int w = b->GetBounds().Width(), h = b->GetBounds().Height();
        auto ring = [&](int i) { return c.Ring[i] < 0 ? kBlack : SysPixel(c.Ring[i]); };
        EXPECT_EQ(Pixel(b, 0, 0), ring(0));
        EXPECT_EQ(Pixel(b, 1, 1), ring(1));
        EXPECT_EQ(Pixel(b, w - 2, h - 2), ring(2));
        EXPECT_EQ(Pixel(b, w - 1, h - 1), ring(3));
        const int s = c.Shifted ? 1 : 0;
        EXPECT_EQ(Pixel(b, kSq + s, kSq + s), c.Square);
        EXPECT_EQ(Pixel(b, kSqEnd - 1 + s, kSqEnd - 1 + s), c.Square);
        // Just outside the square: never the square's colour.
        EXPECT_NE(Pixel(b, kSq + s - 1, kSq + s + 3), c.Square);
        const std::vector<uint32> all = Pixels(b);
        if (c.Disabled) {
            // The disabled look never shows the colours of either glyph: the
            // shape in shadow, its highlight one pixel down and right.
            EXPECT_EQ(CountOf(all, kRed), 0);
            EXPECT_EQ(Pixel(b, kSqEnd, kSqEnd), SysPixel(H));
            EXPECT_EQ(Pixel(b, kSqEnd, kSq + 3), SysPixel(H));
        }
        if (c.Down && !c.Pressed) {
            // The checked face: face and highlight alternate.
            EXPECT_NE(Pixel(b, 5, 5), Pixel(b, 6, 5));
            EXPECT_EQ(Pixel(b, 5, 5), Pixel(b, 6, 6));
        }
        if (c.Pressed)
            Mouse(WM_LBUTTONUP, b, 100, 100);
        Mouse(WM_MOUSEMOVE, Logo, 0, 0);
        PwProcessEvents();
    }
}

// Without a grey glyph resource the button shows its colour glyph at rest.
TEST_F(ButtonTest, MissingGreyGlyphShowsColourGlyphAtRest)
{
    Idle();
    TIEButtonGadget* b = Button(kCmdNoGrey);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetGreyGlyph(), nullptr);
    EXPECT_NE(Button(kCmdA)->GetGreyGlyph(), nullptr);
    Repaint();
    EXPECT_EQ(Pixel(b, 11, 11), kRed);
    EXPECT_EQ(Pixel(b, 0, 0), SysPixel(COLOR_BTNFACE));
}

// The mouse leaving the button, also onto another window of the program,
// takes the raised look away again.
TEST_F(ButtonTest, LeavingTheButtonEndsTheHotLook)
{
    Idle();
    TIEButtonGadget* b = Button(kCmdA);
    Mouse(WM_MOUSEMOVE, b, 12, 12);
    PwProcessEvents();
    ASSERT_TRUE(b->IsHot());
    EXPECT_EQ(Pixel(b, 11, 11), kRed);
    // Onto the client: the bar holds the capture and sees the pointer leave.
    PwInputMouse(Client->HWindow, WM_MOUSEMOVE, 50, 50);
    PwProcessEvents();
    EXPECT_FALSE(b->IsHot());
    EXPECT_EQ(Pixel(b, 11, 11), SysPixel(COLOR_BTNSHADOW));
    EXPECT_NE(GetCapture(), Bar->HWindow);
    // Repainted without erasing: the two face-coloured rings cover the
    // raised border.
    const int w = b->GetBounds().Width(), h = b->GetBounds().Height();
    for (int i : {0, 1}) {
        EXPECT_EQ(Pixel(b, i, i), SysPixel(COLOR_BTNFACE)) << i;
        EXPECT_EQ(Pixel(b, w - 1 - i, h - 1 - i), SysPixel(COLOR_BTNFACE)) << i;
    }
}

// Released after a press, the glyph goes back to its place and leaves no
// trail of the shifted one.
TEST_F(ButtonTest, ReleaseLeavesNoShiftedTrail)
{
    Idle();
    TIEButtonGadget* b = Button(kCmdA);
    Mouse(WM_MOUSEMOVE, b, 12, 12);
    Mouse(WM_LBUTTONDOWN, b, 12, 12);
    PwProcessEvents();
    ASSERT_EQ(Pixel(b, kSqEnd, kSqEnd), kRed);
    Mouse(WM_LBUTTONUP, b, 12, 12);
    PwProcessEvents();
    EXPECT_EQ(Pixel(b, kSqEnd, kSqEnd), SysPixel(COLOR_BTNFACE));
    EXPECT_EQ(Pixel(b, kSq, kSq), kRed);
}

// A click posts the command through the queue; the client gets it and
// keeps the focus.
TEST_F(ButtonTest, ClickPostsTheCommand)
{
    Idle();
    TIEButtonGadget* b = Button(kCmdA);
    Mouse(WM_MOUSEMOVE, b, 12, 12);
    Mouse(WM_LBUTTONDOWN, b, 12, 12);
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(GetCapture(), Bar->HWindow);
    Mouse(WM_LBUTTONUP, b, 12, 12);
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(Client->CountA, 0);
    MSG m{};
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_COMMAND, WM_COMMAND, PM_NOREMOVE));
    EXPECT_EQ(LOWORD(m.wParam), kCmdA);
    EXPECT_EQ(m.lParam, 0);
    PwProcessEvents();
    EXPECT_EQ(Client->CountA, 1);
    EXPECT_EQ(GetFocus(), Client->HWindow);
}

// Pressed tracking: leaving the button while held releases the look, and a
// release away from it does nothing; coming back and releasing clicks.
TEST_F(ButtonTest, PressedTrackingFollowsThePointer)
{
    Idle();
    TIEButtonGadget* b = Button(kCmdA);
    Mouse(WM_MOUSEMOVE, b, 12, 12);
    Mouse(WM_LBUTTONDOWN, b, 12, 12);
    PwInputMouse(Client->HWindow, WM_MOUSEMOVE, 50, 50, MK_LBUTTON);
    PwProcessEvents();
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(GetCapture(), Bar->HWindow);
    EXPECT_EQ(Pixel(b, 0, 0), SysPixel(COLOR_BTNFACE));  // no sunken border now
    PwInputMouse(Client->HWindow, WM_LBUTTONUP, 50, 50);
    PwProcessEvents();
    EXPECT_EQ(Client->CountA, 0);

    Mouse(WM_MOUSEMOVE, b, 12, 12);
    Mouse(WM_LBUTTONDOWN, b, 12, 12);
    PwInputMouse(Client->HWindow, WM_MOUSEMOVE, 50, 50, MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, b, 10, 10, MK_LBUTTON);
    EXPECT_TRUE(b->IsPressed());
    Mouse(WM_LBUTTONUP, b, 10, 10);
    PwProcessEvents();
    EXPECT_EQ(Client->CountA, 1);
}

// A non-exclusive toggle flips between up and down and posts its command;
// the next idle pass sets the state the command route reports.
TEST_F(ButtonTest, ToggleFlipsAndTheEnablerDecides)
{
    Idle();
    TIEButtonGadget* t = Button(kCmdToggle);
    EXPECT_EQ(t->GetButtonState(), TButtonGadget::Up);
    Mouse(WM_MOUSEMOVE, t, 12, 12);
    Mouse(WM_LBUTTONDOWN, t, 12, 12);
    Mouse(WM_LBUTTONUP, t, 12, 12);
    EXPECT_EQ(t->GetButtonState(), TButtonGadget::Down);
    PwProcessEvents();
    EXPECT_EQ(Client->CountToggle, 1);
    Idle();  // the client still reports it off
    EXPECT_EQ(t->GetButtonState(), TButtonGadget::Up);
    Client->ToggleOn = true;
    Idle();
    EXPECT_EQ(t->GetButtonState(), TButtonGadget::Down);
    // Indeterminate: the glyph's shape embossed on the checked face.
    Client->ToggleMixed = true;
    Idle();
    EXPECT_EQ(t->GetButtonState(), TButtonGadget::Indeterminate);
    Mouse(WM_MOUSEMOVE, Logo, 0, 0);
    Repaint();
    EXPECT_EQ(CountOf(Pixels(t), kRed), 0);
    EXPECT_EQ(Pixel(t, kSq, kSq), SysPixel(COLOR_BTNSHADOW));
    EXPECT_NE(Pixel(t, 5, 5), Pixel(t, 6, 5));
}

// Enabling at idle through the frame's route: an enabler decides; a handler
// without an enabler enables; neither disables. A disabled button ignores
// clicks.
TEST_F(ButtonTest, EnablersAtIdle)
{
    struct {
        int Id;
        bool EnableA;
        bool Enabled;
    } const cases[] = {
        {kCmdA, true, true},        {kCmdA, false, false},       {kCmdToggle, true, true},
        {kCmdNoGrey, true, true},   {kCmdNoRoute, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Id);
        Client->EnableA = c.EnableA;
        Idle();
        EXPECT_EQ(Button(c.Id)->GetEnabled(), c.Enabled);
    }
    // Buttons start disabled until the first idle pass.
    TIEButtonGadget fresh(kCmdA, kCmdA);
    EXPECT_FALSE(fresh.GetEnabled());

    Client->EnableA = false;
    Idle();
    TIEButtonGadget* b = Button(kCmdA);
    Mouse(WM_MOUSEMOVE, b, 12, 12);
    Mouse(WM_LBUTTONDOWN, b, 12, 12);
    Mouse(WM_LBUTTONUP, b, 12, 12);
    PwProcessEvents();
    EXPECT_EQ(Client->CountA, 0);
    EXPECT_FALSE(b->IsPressed());
}

// A button disabled while it is held lets the capture go and posts nothing.
TEST_F(ButtonTest, DisabledWhileHeld)
{
    Idle();
    TIEButtonGadget* b = Button(kCmdA);
    Mouse(WM_MOUSEMOVE, b, 12, 12);
    Mouse(WM_LBUTTONDOWN, b, 12, 12);
    Client->EnableA = false;
    Idle();
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(Bar->GetCapturedGadget(), nullptr);
    Mouse(WM_LBUTTONUP, b, 12, 12);
    PwProcessEvents();
    EXPECT_EQ(Client->CountA, 0);
}
