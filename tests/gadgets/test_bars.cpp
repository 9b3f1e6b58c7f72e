// The bars: layout in the frame, the tool bar's edges and separator, the
// status bar's panes and key indicators, hints in the message area.
#include "fixture.h"

#include <cstring>

using namespace gadgettest;

namespace {

class BarTest : public GadgetTest {};

// Whether a gadget shows dark text pixels.
bool ShowsText(GadgetTest& t, std::vector<uint32> pixels)
{
    (void)t;
    for (uint32 p : pixels)
        if (((p >> 16) & 0xFF) < 0x60 && ((p >> 8) & 0xFF) < 0x60 && (p & 0xFF) < 0x60)
            return true;
    return false;
}

} // namespace

// The tool bar along the top, the status bar along the bottom, the client
// between them; the gadgets left to right with the spacer taking the rest,
// so that the logo ends at the bar's right margin.
TEST_F(BarTest, LayoutOfFrameAndBars)
{
    const TRect c = Frame->GetClientRect();
    TSize want;
    Bar->GetDesiredSize(want);
    EXPECT_EQ(want.cy, 27 + 4);  // the separator's height and the margins
    const TRect bar = Bar->GetWindowRect(), status = Status->GetWindowRect(), client = Client->GetWindowRect();
    EXPECT_EQ(bar.Height(), want.cy);
    EXPECT_EQ(bar.Width(), c.Width());
    EXPECT_EQ(client.top, bar.bottom);
    EXPECT_EQ(status.top, client.bottom);
    EXPECT_EQ(status.bottom - bar.top, c.Height());

    std::vector<int> ids;
    int x = 2;
    for (TGadget* g = Bar->FirstGadget(); g; g = Bar->NextGadget(*g)) {
        ids.push_back(g->GetId());
        EXPECT_EQ(g->GetBounds().left, x);
        x = g->GetBounds().right;
    }
    EXPECT_EQ(ids, (std::vector<int>{kCmdA, kCmdToggle, 0, kCmdNoGrey, kCmdNoRoute, 0, kLogo}));
    EXPECT_EQ(Logo->GetBounds().right, Bar->GetClientRect().Width() - 2);
    EXPECT_EQ(Logo->GetBounds().Width(), 4);
    EXPECT_GT(Spacer->GetBounds().Width(), 100);

    // A wider frame gives the spacer the difference.
    const int spacer = Spacer->GetBounds().Width();
    const TRect fr = Frame->GetWindowRect();
    Frame->MoveWindow(fr.left, fr.top, fr.Width() + 40, fr.Height(), true);
    PwProcessEvents();
    const int grown = Bar->GetClientRect().Width() - c.Width();
    EXPECT_GT(grown, 0);
    EXPECT_EQ(Bar->GetClientRect().Width(), Frame->GetClientRect().Width());
    EXPECT_EQ(Spacer->GetBounds().Width(), spacer + grown);
    EXPECT_EQ(Logo->GetBounds().right, Bar->GetClientRect().Width() - 2);
}

// Only a child of the frame can be a bar.
TEST_F(BarTest, InsertRefusesAWindowOfAnotherParent)
{
    TWindow stranger(nullptr, "stranger");
    EXPECT_FALSE(Frame->Insert(stranger, TDecoratedFrame::Top));
}

// Insert before and after a given gadget, and at either end without one.
TEST_F(BarTest, InsertBeforeAndAfterAGadget)
{
    TGadgetWindow w(nullptr);
    auto* a = new TGadget(1);
    auto* b = new TGadget(2);
    w.Insert(*a);
    w.Insert(*b);                                     // last
    w.Insert(*new TGadget(3), TGadgetWindow::Before);  // first
    w.Insert(*new TGadget(4), TGadgetWindow::Before, b);
    w.Insert(*new TGadget(5), TGadgetWindow::After, a);
    std::vector<int> ids;
    for (TGadget* g = w.FirstGadget(); g; g = w.NextGadget(*g))
        ids.push_back(g->GetId());
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 5, 4, 2}));
    delete w.Remove(*a);
    EXPECT_EQ(w.GadgetCount(), 4);
    EXPECT_EQ(w.GadgetWithId(1), nullptr);
}

// Status bar: left to right the pane inserted before the first gadget, the
// message area (as wide as possible), then CAPS, NUM and OVR.
TEST_F(BarTest, StatusBarOrder)
{
    std::vector<int> ids;
    for (TGadget* g = Status->FirstGadget(); g; g = Status->NextGadget(*g))
        ids.push_back(g->GetId());
    ASSERT_EQ(ids.size(), 5u);
    EXPECT_EQ(ids[0], kPane);
    EXPECT_EQ(ids[1], IDG_MESSAGE);
    TGadget* message = Status->GadgetWithId(IDG_MESSAGE);
    EXPECT_GT(message->GetBounds().Width(), 200);
    EXPECT_EQ(message->GetBorderStyle(), TGadget::Recessed);
    // The last indicator ends at the right margin.
    TGadget* last = Status->GadgetWithId(ids[4]);
    EXPECT_EQ(last->GetBounds().right, Status->GetClientRect().Width() - 2);
}

// The key indicators follow the toggles of Caps Lock, Num Lock and Insert.
TEST_F(BarTest, KeyIndicatorsFollowTheToggles)
{
    struct {
        uint Vk;
        TStatusBar::TModeIndicator Mode;
        int Position;  // in the bar
    } const keys[] = {
        {VK_CAPITAL, TStatusBar::CapsLock, 2},
        {VK_NUMLOCK, TStatusBar::NumLock, 3},
        {VK_INSERT, TStatusBar::Overtype, 4},
    };
    Idle();
    for (const auto& k : keys) {
        SCOPED_TRACE(k.Vk);
        TGadget* g = Status->FirstGadget();
        for (int i = 0; i < k.Position; ++i)
            g = Status->NextGadget(*g);
        Repaint();
        EXPECT_FALSE(Status->GetModeIndicator(k.Mode));
        EXPECT_FALSE(ShowsText(*this, Pixels(g)));
        PwInputKey(Client->HWindow, k.Vk, true);
        PwInputKey(Client->HWindow, k.Vk, false);
        Idle();
        EXPECT_TRUE(Status->GetModeIndicator(k.Mode));
        EXPECT_TRUE(ShowsText(*this, Pixels(g)));
        PwInputKey(Client->HWindow, k.Vk, true);
        PwInputKey(Client->HWindow, k.Vk, false);
        Idle();
        EXPECT_FALSE(Status->GetModeIndicator(k.Mode));
        EXPECT_FALSE(ShowsText(*this, Pixels(g)));
    }
    EXPECT_EQ(std::strcmp(dynamic_cast<TTextGadget*>(Status->GadgetWithId(IDG_MESSAGE + 1))->GetText(), ""), 0);
}

// A status pane takes its text from the client's enabler at idle and shows it.
TEST_F(BarTest, PaneTextFromTheEnablerAtIdle)
{
    EXPECT_STREQ(Pane->GetText(), "");
    Idle();
    EXPECT_STREQ(Pane->GetText(), "Line 1");
    EXPECT_TRUE(ShowsText(*this, Pixels(Pane)));
    Client->PaneText = "";
    Idle();
    EXPECT_STREQ(Pane->GetText(), "");
    EXPECT_FALSE(ShowsText(*this, Pixels(Pane)));
    // The recessed border: shadow at the top left, highlight at the bottom right.
    const int w = Pane->GetBounds().Width(), h = Pane->GetBounds().Height();
    EXPECT_EQ(Pixel(Pane, 0, 0), SysPixel(COLOR_BTNSHADOW));
    EXPECT_EQ(Pixel(Pane, w - 1, h - 1), SysPixel(COLOR_BTNHIGHLIGHT));
}

// The tool bar's etched edges, across its whole width, and the separator:
// 27 pixels high with a groove of shadow and highlight in its middle.
TEST_F(BarTest, EdgesAndSeparator)
{
    Idle();
    Repaint();
    const int w = Bar->GetClientRect().Width(), h = Bar->GetClientRect().Height();
    for (int x : {0, w / 2, w - 1}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(PwGetWindowPixel(Bar->HWindow, x, 0), SysPixel(COLOR_BTNSHADOW));
        EXPECT_EQ(PwGetWindowPixel(Bar->HWindow, x, 1), SysPixel(COLOR_BTNHIGHLIGHT));
        EXPECT_EQ(PwGetWindowPixel(Bar->HWindow, x, h - 2), SysPixel(COLOR_BTNSHADOW));
        EXPECT_EQ(PwGetWindowPixel(Bar->HWindow, x, h - 1), kBlack);
    }
    TSize s;
    Separator->GetDesiredSize(s);
    EXPECT_EQ(s.cy, 27);
    EXPECT_EQ(Separator->GetBounds().Height(), 27);
    EXPECT_EQ(Separator->GetBounds().Width(), 10);
    for (int y : {0, 13, 26}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(Pixel(Separator, 4, y), SysPixel(COLOR_BTNFACE));
        EXPECT_EQ(Pixel(Separator, 5, y), SysPixel(COLOR_BTNSHADOW));
        if (y > 0) {
            EXPECT_EQ(Pixel(Separator, 6, y), SysPixel(COLOR_BTNHIGHLIGHT));
        }
        EXPECT_EQ(Pixel(Separator, 7, y), SysPixel(COLOR_BTNFACE));
    }
}

// Hints: a highlighted menu item's hint up to its first line break, gone
// when the menu closes; a tool button's while the pointer is on it.
TEST_F(BarTest, HintsInTheMessageArea)
{
    Status->SetText("Ready");
    EXPECT_EQ(MessageText(), "Ready");
    struct {
        uint Id;
        const char* Hint;
    } const items[] = {{500, "A menu item"}, {kCmdA, "Does the first thing"}, {kCmdToggle, "Turns it on or off"},
                       {777, ""}};
    for (const auto& it : items) {
        SCOPED_TRACE(it.Id);
        Frame->HandleMessage(WM_MENUSELECT, MAKEWPARAM(it.Id, 0), (LPARAM)1);
        EXPECT_EQ(MessageText(), it.Hint);
    }
    Frame->HandleMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(MessageText(), "Ready");

    // The hint is painted in the message area.
    TGadget* message = Status->GadgetWithId(IDG_MESSAGE);
    Status->SetText("");
    Repaint();
    EXPECT_FALSE(ShowsText(*this, Pixels(message)));
    TIEButtonGadget* b = Button(kCmdToggle);
    Mouse(WM_MOUSEMOVE, b, 12, 12);
    PwProcessEvents();
    EXPECT_EQ(MessageText(), "Turns it on or off");
    EXPECT_TRUE(ShowsText(*this, Pixels(message)));
    Mouse(WM_MOUSEMOVE, Button(kCmdA), 12, 12);
    EXPECT_EQ(MessageText(), "Does the first thing");
    Mouse(WM_MOUSEMOVE, Logo, 1, 1);
    EXPECT_EQ(MessageText(), "");
    PwProcessEvents();
    EXPECT_FALSE(ShowsText(*this, Pixels(message)));
}

// Without menu-selection tracking the frame shows no hints.
TEST_F(BarTest, NoHintsWithoutTracking)
{
    auto* frame = new TDecoratedFrame(nullptr, "plain", nullptr, false);
    auto* status = new TStatusBar(frame);
    frame->Insert(*status, TDecoratedFrame::Bottom);
    ASSERT_TRUE(frame->Create());
    frame->HandleMessage(WM_MENUSELECT, MAKEWPARAM(500, 0), (LPARAM)1);
    EXPECT_STREQ(status->GetMessageText(), "");
    delete frame;
}

// The gadget window font: 10 points at 96 pixels per inch, neither bold nor
// italic.
TEST_F(BarTest, GadgetWindowFont)
{
    LOGFONT lf;
    ASSERT_TRUE(Bar->GetFont().GetObject(lf));
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
    EXPECT_EQ(lf.lfItalic, 0);
    TGadgetWindowFont bold(8, true, true);
    ASSERT_TRUE(bold.GetObject(lf));
    EXPECT_EQ(lf.lfHeight, -11);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_NE(lf.lfItalic, 0);
}

// A bar deleted while the frame lives is left out of the layout: the client
// takes its room.
TEST_F(BarTest, DeletedBarLeavesTheLayout)
{
    const int bottom = Frame->GetClientRect().Height();
    delete Status;
    Status = nullptr;
    Frame->Layout();
    TPoint p(0, Client->GetWindowRect().bottom);
    Frame->ScreenToClient(p);
    EXPECT_EQ(p.y, bottom);
    EXPECT_EQ(Frame->GetMessageBar(), nullptr);
    Frame->HandleMessage(WM_MENUSELECT, MAKEWPARAM(500, 0), (LPARAM)1);  // no bar to show it: nothing happens
}
