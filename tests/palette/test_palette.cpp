// The character palette, its grid, the search bar and the search dialog on
// the offscreen platform: layout through the backing image and the
// gadgets' bounds, the close requests and their codes, the controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "applicat.h"
#include "dialog_support.h"
#include "controlb.h"
#include "ctrlgadg.h"
#include "decframe.h"
#include "pick.h"
#include "resdata.h"
#include "searchbar.h"
#include "testseam.h"
#include "toolbox.h"
#include "window.h"

namespace {

uint32 SysPixel(int index)
{
    const COLORREF c = GetSysColor(index);
    return (uint32)GetRValue(c) << 16 | (uint32)GetGValue(c) << 8 | GetBValue(c);
}

// The palette's owner: its close check can refuse, and it can delete the
// palette object when its own window goes.
class TOwner : public TFrameWindow {
public:
    TOwner() : TFrameWindow(nullptr, "Owner") {}
    bool CanClose() override { return !Refuse && TFrameWindow::CanClose(); }
    void CleanupWindow() override
    {
        if (DeleteWithMe) {
            TWindow* w = DeleteWithMe;
            DeleteWithMe = nullptr;
            delete w;
        }
        TFrameWindow::CleanupWindow();
    }
    // Records whether the owner takes input when the probe message comes.
    LRESULT Probe(WPARAM, LPARAM)
    {
        EnabledAtProbe = ::IsWindowEnabled(HWindow);
        return 0;
    }
    bool Refuse = false;
    TWindow* DeleteWithMe = nullptr;
    int EnabledAtProbe = -1;

    DECLARE_RESPONSE_TABLE(TOwner);
};
const uint kProbe = WM_USER + 5;
DEFINE_RESPONSE_TABLE1(TOwner, TFrameWindow)
    EV_MESSAGE(kProbe, Probe),
END_RESPONSE_TABLE;

// The result a window was destroyed with; -1 while it has none.
int ResultOf(HWND h)
{
    int r = -1;
    return PwGetWindowResult(h, &r) ? r : -1;
}

class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PwTestApp();
        PwResetKeyboardState();
        Owner = new TOwner();
        Owner->Attr.X = Owner->Attr.Y = 0;
        Owner->Attr.W = 500;
        Owner->Attr.H = 300;
        ASSERT_TRUE(Owner->Create());
        Owner->ShowWindow(SW_SHOWNORMAL);
        OwnerH = Owner->HWindow;
        PwProcessEvents();
    }
    void TearDown() override
    {
        Owner->DeleteWithMe = nullptr;
        delete Owner;  // deletes the palette objects it owns
        PwProcessEvents();
        PwResetKeyboardState();
    }

    // A palette without a client, made and shown.
    TPick* MakePick()
    {
        auto* pick = new TPick(Owner, "Characters");
        EXPECT_TRUE(pick->Create());
        PwProcessEvents();
        return pick;
    }
    static TCharacterPick* Grid(TPick* pick) { return dynamic_cast<TCharacterPick*>(pick->GetClientWindow()); }

    TOwner* Owner = nullptr;
    HWND OwnerH = nullptr;
};

TEST_F(PaletteTest, WithoutAClientThePaletteShowsEightRowsOfSixteenCharacters)
{
    TPick* pick = MakePick();
    TCharacterPick* grid = Grid(pick);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(grid->HWindow);
    EXPECT_EQ(GetParent(grid->HWindow), pick->HWindow);
    EXPECT_EQ(GetParent(pick->HWindow), OwnerH);  // owned, not a child
    EXPECT_FALSE(pick->Attr.Style & WS_CHILD);

    int columns = 0, rows = 0;
    grid->GetGrid(columns, rows);
    EXPECT_EQ(columns, 16);
    EXPECT_EQ(rows, 8);

    // 128 text gadgets, ids and texts 128 to 255 in order, in a grid of
    // equal cells, row by row.
    const TSize cell = grid->GetCellSize();
    ASSERT_GT(cell.cx, 0);
    ASSERT_GT(cell.cy, 0);
    const TRect first = grid->FirstGadget()->GetBounds();
    int code = 128;
    for (TGadget* g = grid->FirstGadget(); g; g = grid->NextGadget(*g), ++code) {
        SCOPED_TRACE(code);
        auto* text = dynamic_cast<TTextGadget*>(g);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(g->GetId(), code);
        EXPECT_EQ(std::string(text->GetText()), std::string(1, (char)code));
        EXPECT_EQ(text->GetBorderStyle(), TGadget::None);
        EXPECT_EQ(text->GetNumChars(), 1u);
        EXPECT_EQ(text->GetAlign(), TTextGadget::Left);
        const int i = code - 128;
        const TRect want(first.left + i % 16 * cell.cx, first.top + i / 16 * cell.cy,
                         first.left + (i % 16 + 1) * cell.cx, first.top + (i / 16 + 1) * cell.cy);
        EXPECT_EQ(g->GetBounds(), want);
    }
    EXPECT_EQ(code, 256);

    // The frame fits the grid: its client area is the grid's desired size.
    TSize want;
    grid->GetDesiredSize(want);
    const TRect client = pick->GetClientRect();
    EXPECT_EQ(client.Width(), want.cx);
    EXPECT_EQ(client.Height(), want.cy);
    EXPECT_EQ(grid->GetClientRect(), client);

    // On the screen: ink in the cells of visible characters, none in the
    // no-break space's cell nor around the grid.
    grid->Invalidate(true);
    PwProcessEvents();
    int width = 0, height = 0;
    const std::vector<uint32> px = PwGetWindowPixels(grid->HWindow, &width, &height);
    const uint32 face = SysPixel(COLOR_BTNFACE);
    auto ink = [&](const TRect& r) {
        int n = 0;
        for (int y = std::max(0, r.top); y < std::min(height, r.bottom); ++y)
            for (int x = std::max(0, r.left); x < std::min(width, r.right); ++x)
                n += px[(size_t)y * width + x] != face;
        return n;
    };
    int inked = 0;
    for (TGadget* g = grid->FirstGadget(); g; g = grid->NextGadget(*g))
        inked += ink(g->GetBounds()) > 0;
    EXPECT_GE(inked, 120);  // a few codes of the code page have no glyph
    for (int c : {0x80, 0xC0, 0xE9, 0xFF}) {
        SCOPED_TRACE(c);
        EXPECT_GT(ink(grid->GadgetWithId(c)->GetBounds()), 0);
    }
    EXPECT_EQ(ink(grid->GadgetWithId(0xA0)->GetBounds()), 0);
    const TRect all(first.left, first.top, first.left + 16 * cell.cx, first.top + 8 * cell.cy);
    EXPECT_EQ(ink(TRect(0, 0, width, height)), ink(all));
}

// Escape, as a key or as a character, in the grid closes the grid's parent
// (the palette) with IDCANCEL; other keys leave it.
TEST_F(PaletteTest, EscapeInTheGridClosesThePaletteWithCancel)
{
    struct Case {
        uint Msg;
        WPARAM Key;
        bool Closes;
    };
    const Case cases[] = {
        {WM_KEYDOWN, VK_ESCAPE, true},
        {WM_CHAR, 27, true},
        {WM_KEYDOWN, 'A', false},
        {WM_CHAR, 'a', false},
        {WM_CHAR, VK_ESCAPE + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Msg << " " << c.Key);
        TPick* pick = MakePick();
        const HWND h = pick->HWindow;
        SendMessage(Grid(pick)->HWindow, c.Msg, c.Key, 1);
        PwProcessEvents();
        EXPECT_EQ(IsWindow(h), !c.Closes);
        EXPECT_EQ(ResultOf(h), c.Closes ? IDCANCEL : -1);
        EXPECT_TRUE(IsWindow(OwnerH));
        if (!c.Closes)
            pick->Destroy(0);
    }
}

TEST_F(PaletteTest, EscapeTypedInThePaletteClosesItWithCancel)
{
    TPick* pick = MakePick();
    const HWND h = pick->HWindow;
    // Typed: the grid has the focus.
    PwInputKey(Grid(pick)->HWindow, VK_ESCAPE, true, "\x1b");
    PwInputKey(Grid(pick)->HWindow, VK_ESCAPE, false, "\x1b");
    PwProcessEvents();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(ResultOf(h), IDCANCEL);

    // Sent to the frame itself.
    pick = MakePick();
    const HWND h2 = pick->HWindow;
    SendMessage(h2, WM_KEYDOWN, 'X', 1);
    EXPECT_TRUE(IsWindow(h2));
    SendMessage(h2, WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_FALSE(IsWindow(h2));
    EXPECT_EQ(ResultOf(h2), IDCANCEL);
    EXPECT_TRUE(IsWindow(OwnerH));
}

TEST_F(PaletteTest, ADoubleClickInTheGridClosesThePaletteWithOk)
{
    TPick* pick = MakePick();
    const HWND h = pick->HWindow;
    TCharacterPick* grid = Grid(pick);
    const TRect b = grid->GadgetWithId(0xE9)->GetBounds();
    const int x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
    PwInputMouse(grid->HWindow, WM_LBUTTONDOWN, x, y);
    PwInputMouse(grid->HWindow, WM_LBUTTONUP, x, y);
    PwProcessEvents();
    EXPECT_TRUE(IsWindow(h));  // a single click chooses nothing
    PwInputMouse(grid->HWindow, WM_LBUTTONDBLCLK, x, y);
    PwInputMouse(grid->HWindow, WM_LBUTTONUP, x, y);
    PwProcessEvents();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(ResultOf(h), IDOK);
    // The owner finds the character under the pointer.
    EXPECT_EQ(grid->GadgetFromPoint(TPoint(x, y))->GetId(), 0xE9);
}

// The close box (the window manager's close request) and the system menu's
// Close close the owner with IDCANCEL first; the palette goes with it.
TEST_F(PaletteTest, ClosingThePaletteClosesItsOwnerFirst)
{
    TPick* pick = MakePick();
    const HWND h = pick->HWindow;
    PwInputClose(h);
    PwProcessEvents();
    EXPECT_FALSE(IsWindow(OwnerH));
    EXPECT_EQ(ResultOf(OwnerH), IDCANCEL);
    EXPECT_FALSE(IsWindow(h));
    EXPECT_EQ(Owner->GetClientWindow(), nullptr);
}

TEST_F(PaletteTest, AnOwnerThatRefusesLeavesThePaletteToCloseItself)
{
    Owner->Refuse = true;
    TPick* pick = MakePick();
    const HWND h = pick->HWindow;
    SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_TRUE(IsWindow(OwnerH));
    EXPECT_FALSE(IsWindow(h));  // the frame's own handling
    EXPECT_EQ(ResultOf(h), 0);
    EXPECT_EQ(ResultOf(OwnerH), -1);
}

// The grid reacts to SC_CLOSE only exactly; the palette also with other low
// four bits. Either passes the command on to the platform, which closes the
// window itself.
TEST_F(PaletteTest, SystemCloseCommandsWithOtherLowBits)
{
    for (uint cmd : {SC_CLOSE, SC_CLOSE | 1u, SC_CLOSE | 0xFu}) {
        SCOPED_TRACE(cmd);
        {
            TPick* pick = MakePick();
            const HWND h = pick->HWindow, g = Grid(pick)->HWindow;
            SendMessage(g, WM_SYSCOMMAND, cmd, 0);
            EXPECT_FALSE(IsWindow(g));
            EXPECT_EQ(IsWindow(h), cmd != SC_CLOSE);
            EXPECT_EQ(ResultOf(h), cmd == SC_CLOSE ? IDCANCEL : -1);
            EXPECT_TRUE(IsWindow(OwnerH));
            pick->Destroy(0);
        }
        {
            // A palette of an owner of its own, which it closes first.
            TOwner* other = new TOwner();
            ASSERT_TRUE(other->Create());
            const HWND o = other->HWindow;
            auto* pick = new TPick(other);
            ASSERT_TRUE(pick->Create());
            const HWND h = pick->HWindow;
            SendMessage(h, WM_SYSCOMMAND, cmd, 0);
            EXPECT_FALSE(IsWindow(o));
            EXPECT_EQ(ResultOf(o), IDCANCEL);
            EXPECT_FALSE(IsWindow(h));
            delete other;
        }
    }
    // Other system commands reach neither.
    TPick* pick = MakePick();
    SendMessage(pick->HWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    SendMessage(Grid(pick)->HWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsWindow(OwnerH));
    EXPECT_TRUE(IsWindow(pick->HWindow));
}

// The owner deletes the palette object while its window goes: the
// palette's handler must not touch it afterwards.
TEST_F(PaletteTest, AnOwnerThatDeletesThePaletteWhenItCloses)
{
    TPick* pick = MakePick();
    const HWND h = pick->HWindow;
    Owner->DeleteWithMe = pick;
    SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    PwProcessEvents();
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(IsWindow(OwnerH));
    EXPECT_EQ(ResultOf(OwnerH), IDCANCEL);
}

TEST_F(PaletteTest, AModalRunReturnsTheCodeOfTheCloseRequest)
{
    struct Case {
        uint Msg;
        WPARAM Key;
        int Code;
    };
    for (const Case& c : {Case{WM_KEYDOWN, VK_ESCAPE, IDCANCEL}, Case{WM_LBUTTONDBLCLK, 0, IDOK}}) {
        TPick* pick = MakePick();
        TCharacterPick* grid = Grid(pick);
        const TRect b = grid->FirstGadget()->GetBounds();
        Owner->EnabledAtProbe = -1;
        PostMessage(OwnerH, kProbe, 0, 0);
        PostMessage(grid->HWindow, c.Msg, c.Key, c.Msg == WM_KEYDOWN ? 1 : MAKELPARAM(b.left + 1, b.top + 1));
        EXPECT_EQ(PwRunModalWindow(pick->HWindow), c.Code);
        EXPECT_EQ(Owner->EnabledAtProbe, 0);  // the owner waited
        EXPECT_TRUE(IsWindowEnabled(OwnerH));
    }
    // Not a window: no run.
    EXPECT_EQ(PwRunModalWindow((HWND)(uintptr_t)0x4), -1);
}

// ---------------------------------------------------------------- tool box
TEST(ToolBoxTest, GridsOfColumnsAndRows)
{
    PwTestApp();
    struct Case {
        int Columns, Rows;
        TGadgetWindow::TTileDirection Direction;
        int WantColumns, WantRows;
        int Col5, Row5;  // where the sixth gadget goes
    };
    const Case cases[] = {
        {4, TToolBox::AsManyAsNeeded, TGadgetWindow::Horizontal, 4, 3, 1, 1},
        {TToolBox::AsManyAsNeeded, 4, TGadgetWindow::Vertical, 3, 4, 1, 1},
        {3, 4, TGadgetWindow::Vertical, 3, 4, 1, 1},
        {10, TToolBox::AsManyAsNeeded, TGadgetWindow::Horizontal, 10, 1, 5, 0},
        {TToolBox::AsManyAsNeeded, TToolBox::AsManyAsNeeded, TGadgetWindow::Horizontal, 1, 10, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Columns << " x " << c.Rows);
        TFrameWindow frame(nullptr, "Box");
        auto* box = new TToolBox(nullptr, c.Columns, c.Rows, c.Direction);
        for (int i = 0; i < 10; ++i)
            box->Insert(*new TSeparatorGadget(4 + i % 3));  // cells as large as the largest
        frame.SetClientWindow(box);
        ASSERT_TRUE(frame.Create());
        int columns, rows;
        box->GetGrid(columns, rows);
        EXPECT_EQ(columns, c.WantColumns);
        EXPECT_EQ(rows, c.WantRows);
        EXPECT_EQ(box->GetCellSize(), TSize(6, 6));
        TSize size;
        box->GetDesiredSize(size);
        const TGadget::TMargins m = box->GetMargins();
        EXPECT_EQ(size, TSize(columns * 6 + m.Left + m.Right, rows * 6 + m.Top + m.Bottom));
        TGadget* sixth = box->FirstGadget();
        for (int i = 0; i < 5; ++i)
            sixth = box->NextGadget(*sixth);
        EXPECT_EQ(sixth->GetBounds(), TRect(m.Left + c.Col5 * 6, m.Top + c.Row5 * 6, m.Left + c.Col5 * 6 + 6,
                                            m.Top + c.Row5 * 6 + 6));
    }
}

// A frame hands its focus to its client; a gadget window there keeps it
// instead of handing it back (which would hand it down again, and so on).
TEST(ToolBoxTest, AGadgetWindowAsAFramesClientKeepsTheFocus)
{
    PwTestApp();
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        TFrameWindow frame(nullptr, "Focus");
        TGadgetWindow* client = kind ? (TGadgetWindow*)new TToolBox(nullptr, 4) : new TControlBar(nullptr);
        client->Insert(*new TSeparatorGadget(8));
        frame.SetClientWindow(client);
        frame.Attr.W = 200;
        frame.Attr.H = 100;
        ASSERT_TRUE(frame.Create());
        frame.ShowWindow(SW_SHOWNORMAL);
        PwProcessEvents();
        frame.SetFocus();
        EXPECT_EQ(GetFocus(), client->HWindow);
    }
}

// ---------------------------------------------------------------- search bar
class SearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PwTestApp();
        Frame = new TDecoratedFrame(nullptr, "Search", new TWindow(nullptr, "client"), true);
        Bar = new TSearchBar(Frame);
        ASSERT_TRUE(Frame->Insert(*Bar, TDecoratedFrame::Top));
        Frame->Attr.X = Frame->Attr.Y = 0;
        Frame->Attr.W = 700;
        Frame->Attr.H = 200;
        ASSERT_TRUE(Frame->Create());
        Frame->ShowWindow(SW_SHOWNORMAL);
        PwProcessEvents();
    }
    void TearDown() override
    {
        delete Frame;
        PwProcessEvents();
    }
    TDecoratedFrame* Frame = nullptr;
    TSearchBar* Bar = nullptr;
};

TEST_F(SearchTest, TheBarsGadgetsInOrder)
{
    enum Kind { Text, Control, Separator, Button };
    struct Want {
        Kind K;
        int Id;
        int Size;  // separators: their size
    };
    const Want want[] = {
        {Text, 0, 0},      {Control, 699, 0}, {Separator, 0, 12}, {Button, 701, 0}, {Button, 700, 0},
        {Separator, 0, 12}, {Button, 702, 0}, {Separator, 0, 6},  {Control, 704, 0}, {Control, 705, 0},
    };
    ASSERT_EQ(Bar->GadgetCount(), 10);
    // Twice: as built, and after the idle enabling (no handler anywhere
    // keeps the buttons disabled).
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        TGadget* g = Bar->FirstGadget();
        int right = -1;
        for (const Want& w : want) {
            SCOPED_TRACE(w.Id);
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->GetId(), w.Id);
            TSize size;
            g->GetDesiredSize(size);
            if (right >= 0) {
                EXPECT_EQ(g->GetBounds().left, right);  // side by side
            }
            right = g->GetBounds().right;
            EXPECT_EQ(g->GetBounds().Width(), size.cx);
            switch (w.K) {
            case Text: {
                auto* t = dynamic_cast<TTextGadget*>(g);
                ASSERT_NE(t, nullptr);
                EXPECT_STREQ(t->GetText(), "Search For:");
                EXPECT_EQ(t->GetNumChars(), 5u);
                EXPECT_EQ(t->GetAlign(), TTextGadget::Left);
                EXPECT_EQ(t->GetBorderStyle(), TGadget::None);
                break;
            }
            case Separator:
                ASSERT_NE(dynamic_cast<TSeparatorGadget*>(g), nullptr);
                EXPECT_EQ(size.cx, w.Size);
                break;
            case Button: {
                auto* b = dynamic_cast<TButtonGadget*>(g);
                ASSERT_NE(b, nullptr);
                EXPECT_FALSE(b->GetEnabled());
                EXPECT_EQ(b->GetButtonState(), TButtonGadget::Up);
                EXPECT_EQ(b->GetButtonType(), TButtonGadget::Command);
                ASSERT_NE(b->GetGlyph(), nullptr);  // the program's bitmap of that id
                EXPECT_EQ(b->GetGlyph()->Width(), 25);
                EXPECT_EQ(b->GetGlyph()->Height(), 25);
                EXPECT_EQ(size.cx, 25 + 8);  // border and margins of 2 on each side
                break;
            }
            case Control: {
                auto* c = dynamic_cast<TControlGadget*>(g);
                ASSERT_NE(c, nullptr);
                TWindow* ctl = c->GetControl();
                ASSERT_TRUE(ctl->HWindow);
                EXPECT_EQ(GetParent(ctl->HWindow), Bar->HWindow);
                EXPECT_EQ(GetDlgCtrlID(ctl->HWindow), w.Id);
                EXPECT_TRUE(IsWindowVisible(ctl->HWindow));
                const TRect r = ctl->GetWindowRect();
                EXPECT_EQ(r.Width(), w.Id == 699 ? 80 : 100);
                EXPECT_EQ(r.Height(), 25);
                TPoint at(r.left, r.top);
                Bar->ScreenToClient(at);
                EXPECT_EQ(at, TPoint(g->GetBounds().left, g->GetBounds().top));
                break;
            }
            }
            g = Bar->NextGadget(*g);
        }
        PwTestApp().IdleAction(0);
        PwProcessEvents();
    }
    EXPECT_EQ(Bar->SearchTextEdit->GetId(), 699);
    EXPECT_EQ(Bar->SearchTextEdit->GetTextLen(), 0);
    EXPECT_EQ(Bar->SearchTextEdit->Attr.Style & ES_AUTOHSCROLL, ES_AUTOHSCROLL);  // one line
    EXPECT_EQ(Bar->WholeWordsBox->GetParentO(), Bar);
    EXPECT_EQ(Bar->MatchCaseBox->GetParentO(), Bar);
    EXPECT_EQ(PwShownWindowText(Bar->WholeWordsBox->HWindow), "Whole Words Only");
    EXPECT_EQ(PwShownWindowText(Bar->MatchCaseBox->HWindow), "Match Case");
    EXPECT_EQ(Bar->WholeWordsBox->Attr.Style & BS_TYPEMASK, (uint32)BS_AUTOCHECKBOX);
    // No text limit: a long search text is kept whole.
    const std::string longText(3000, 'q');
    SetWindowText(Bar->SearchTextEdit->HWindow, longText.c_str());
    EXPECT_EQ(Bar->SearchTextEdit->GetTextLen(), 3000);
    // The check boxes check themselves.
    SendMessage(Bar->MatchCaseBox->HWindow, BM_CLICK, 0, 0);
    EXPECT_EQ(Bar->MatchCaseBox->GetCheck(), (uint)BST_CHECKED);
}

// A parentless control hosted by a gadget lives and goes with the gadget.
TEST_F(SearchTest, AControlGadgetRemovedTakesItsAdoptedControlsWindowAlong)
{
    auto* g = dynamic_cast<TControlGadget*>(Bar->GadgetWithId(699));
    ASSERT_NE(g, nullptr);
    const HWND edit = g->GetControl()->HWindow;
    ASSERT_TRUE(IsWindow(edit));
    Bar->Remove(*g);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(g->GetControl()->GetParentO(), nullptr);
    Bar->Insert(*g, TGadgetWindow::After, Bar->FirstGadget());
    ASSERT_TRUE(g->GetControl()->HWindow);
    EXPECT_EQ(GetParent(g->GetControl()->HWindow), Bar->HWindow);
    EXPECT_EQ(Bar->NextGadget(*Bar->FirstGadget()), g);
}

TEST_F(SearchTest, TheSearchDialogsControlsAtTheirTemplatePositions)
{
    auto* dlg = new TSearchDlg(Frame->GetClientWindow());
    ASSERT_TRUE(dlg->Create());
    const HWND d = dlg->HWindow;
    EXPECT_EQ(GetParent(d), Frame->GetClientWindow()->HWindow);
    EXPECT_TRUE(IsWindowVisible(d));
    RECT size{0, 0, 165, 28};
    MapDialogRect(d, &size);
    const TRect client = dlg->GetClientRect();
    EXPECT_EQ(client.Width(), size.right);
    EXPECT_EQ(client.Height(), size.bottom);
    struct Item {
        int Id;
        const char* Text;
        int X, Y, W, H;
    };
    const Item items[] = {
        {201, "", 52, 0, 108, 16},
        {65535, "Search Text:", 0, 2, 48, 12},
        {302, "Whole Words Only", 4, 16, 80, 12},
        {303, "Match Case", 92, 16, 60, 12},
    };
    for (const Item& it : items) {
        dlgtest::ExpectAtTemplatePlace(d, it.Id, it.X, it.Y, it.W, it.H);
        EXPECT_EQ(PwShownWindowText(GetDlgItem(d, it.Id)), it.Text) << it.Id;
    }
    SendDlgItemMessage(d, 302, BM_CLICK, 0, 0);
    EXPECT_EQ(SendDlgItemMessage(d, 302, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendDlgItemMessage(d, 303, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

} // namespace
