// The program's pictures as the layer loads them (tool-button glyphs and
// their grey twins, logo, search-bar buttons, font kinds, icon, help
// cursor), the application cursor over the windows, the frame's icon and
// the moves over a frame's menu bar reaching the message filter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "../../res/pictures.h"
#include "applicat.h"
#include "cursor.h"
#include "dc.h"
#include "menu.h"
#include "testseam.h"
#include "window.h"
#include "windows.h"

namespace {

// The application object of these tests: its message filter can be steered.
class TFilterApp : public TApplication {
public:
    TFilterApp() : TApplication("Penwright") {}
    std::function<bool(MSG&)> Filter;
    bool ProcessAppMsg(MSG& msg) override
    {
        if (Filter && Filter(msg)) return true;
        return TApplication::ProcessAppMsg(msg);
    }
};

TFilterApp& App()
{
    if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static TFilterApp* app = new TFilterApp;
    return *app;
}

HINSTANCE Instance() { return App().GetInstance(); }

std::vector<uint32> BitmapPixels(const TBitmap& bmp)
{
    TMemoryDC mem;
    mem.SelectObject(bmp);
    std::vector<uint32> v;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) {
            const COLORREF c = mem.GetPixel(x, y);
            v.push_back((uint32)GetRValue(c) << 16 | (uint32)GetGValue(c) << 8 | GetBValue(c));
        }
    mem.RestoreBitmap();
    return v;
}

bool IsGrey(uint32 p) { return (p >> 16) == ((p >> 8) & 0xFF) && (p >> 16) == (p & 0xFF); }

const int kToolButtons[] = {24331, 24332, 24333, 3231, 24322, 24323, 24324,
                            24321, 24351, 24352, 3233,  3234,  2001};

class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override { App(); }
    void TearDown() override
    {
        App().Filter = nullptr;
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
    }
};

// ---------------------------------------------------------------- bitmaps

TEST_F(PicturesTest, EveryToolButtonHasAColourAndAGreyGlyphOfOneSize)
{
    for (int id : kToolButtons) {
        SCOPED_TRACE(id);
        TBitmap colour(Instance(), TResId(id));
        TBitmap grey(Instance(), TResId(id + 1000));
        ASSERT_TRUE(colour.IsGdiObject());
        ASSERT_TRUE(grey.IsGdiObject());
        EXPECT_EQ(colour.Size(), TSize(16, 15));
        EXPECT_EQ(grey.Size(), TSize(16, 15));

        const std::vector<uint32> c = BitmapPixels(colour), g = BitmapPixels(grey);
        for (uint32 p : g) ASSERT_TRUE(IsGrey(p)) << std::hex << p;
        // Both show a picture, not just the face colour.
        EXPECT_GT(std::set<uint32>(c.begin(), c.end()).size(), 1u);
        EXPECT_GT(std::set<uint32>(g.begin(), g.end()).size(), 1u);
    }
}

TEST_F(PicturesTest, ColourGlyphsAreNotAllGrey)
{
    // Most commands have colour in their glyph (New and Copy are white
    // sheets, black on white by design).
    int coloured = 0;
    for (int id : kToolButtons) {
        const std::vector<uint32> c = BitmapPixels(TBitmap(Instance(), TResId(id)));
        for (uint32 p : c)
            if (!IsGrey(p)) {
                ++coloured;
                break;
            }
    }
    EXPECT_GE(coloured, 10);
}

TEST_F(PicturesTest, LogoSearchButtonsAndFontKindsHaveTheirSizes)
{
    struct Case {
        int Id;
        int W, H;
    } cases[] = {
        {206, 40, 24},  // fits the 27-pixel tool bar
        {700, 25, 25},
        {701, 25, 25},
        {702, 25, 25},
        {ID_FONTGLYPH, 64, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        TBitmap bmp(Instance(), TResId(c.Id));
        ASSERT_TRUE(bmp.IsGdiObject());
        EXPECT_EQ(bmp.Size(), TSize(c.W, c.H));
    }
    // The search bar's buttons have no grey twins.
    for (int id : {1700, 1701, 1702}) EXPECT_EQ(LoadBitmap(Instance(), TResId(id)), nullptr) << id;
}

TEST_F(PicturesTest, FontKindGlyphsAreBlackOnWhiteInFourCells)
{
    TBitmap bmp(Instance(), TResId(ID_FONTGLYPH));
    const std::vector<uint32> px = BitmapPixels(bmp);
    for (uint32 p : px) ASSERT_TRUE(p == 0x000000 || p == 0xFFFFFF) << std::hex << p;
    // Each 16 x 16 cell draws something; the second T lies below and right
    // of the first.
    auto black = [&](int cell, int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += px[(size_t)y * 64 + cell * 16 + x] == 0;
        return n;
    };
    for (int cell = 0; cell < 4; ++cell) EXPECT_GT(black(cell, 0, 0, 16, 16), 10) << cell;
    EXPECT_GT(black(0, 0, 0, 8, 8), black(0, 8, 8, 16, 16));
    EXPECT_GT(black(1, 8, 8, 16, 16), black(1, 0, 0, 8, 8));
}

// ---------------------------------------------------------------- cursor

TEST_F(PicturesTest, HelpCursorIsLoadedSharedWithItsHotSpotAtTheArrowTip)
{
    HCURSOR a = LoadCursor(Instance(), TResId(24000));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(LoadCursor(Instance(), TResId(24000)), a);
    int w = 0, h = 0;
    POINT hot{-1, -1};
    const std::vector<uint32> px = PwCursorPixels(a, &w, &h, &hot);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(hot.x, 0);
    EXPECT_EQ(hot.y, 0);
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(px[0], 0x000000u);            // the tip is drawn
    EXPECT_EQ(px[31], 0xFFFFFFFFu);         // the top right corner is clear
    EXPECT_EQ(LoadCursor(Instance(), TResId(24001)), nullptr);
}

// The hook still comes first; what it does not know, the table gives.
HCURSOR HookCursor(HINSTANCE, TResId id) { return id.IsString() ? nullptr : (HCURSOR)(uintptr_t)(id.GetInt() == 5 ? IDC_CROSS : 0); }

TEST_F(PicturesTest, CursorLoaderHookComesBeforeTheTable)
{
    PwSetCursorLoader(HookCursor);
    EXPECT_EQ(LoadCursor(Instance(), TResId(5)), (HCURSOR)(uintptr_t)IDC_CROSS);
    EXPECT_NE(LoadCursor(Instance(), TResId(24000)), nullptr);
    PwSetCursorLoader(nullptr);
}

// A frame with a client whose class cursor is the I-beam.
class TIBeamWin : public TWindow {
public:
    TIBeamWin() : TWindow(nullptr, "client") {}
    const char* GetClassName() override { return "PicturesIBeam"; }
    void GetWindowClass(WNDCLASS& wc) override
    {
        TWindow::GetWindowClass(wc);
        wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    }
};

struct Frame {
    TIBeamWin* Client = new TIBeamWin;
    TFrameWindow Window{nullptr, "Pictures", Client};
    Frame()
    {
        Window.Attr.W = 300;
        Window.Attr.H = 200;
        EXPECT_TRUE(Window.Create());
        PwProcessEvents();
    }
};

TEST_F(PicturesTest, SetCursorShowsOverEveryWindowUntilTheArrowBringsBackTheClassCursors)
{
    Frame f;
    TFrameWindow other(nullptr, "Other");
    ASSERT_TRUE(other.Create());
    const HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW), ibeam = LoadCursor(nullptr, IDC_IBEAM);
    ASSERT_EQ(PwShownCursor(f.Client->HWindow), ibeam);
    ASSERT_EQ(PwShownCursor(f.Window.HWindow), arrow);

    TCursor help(Instance(), TResId(24000));
    ASSERT_TRUE(help.IsValid());
    SetCursor(help);
    for (HWND h : {f.Client->HWindow, f.Window.HWindow, other.HWindow}) EXPECT_EQ(PwShownCursor(h), (HCURSOR)help);
    EXPECT_EQ(SetCursor(arrow), (HCURSOR)help);
    EXPECT_EQ(PwShownCursor(f.Client->HWindow), ibeam);
    EXPECT_EQ(PwShownCursor(f.Window.HWindow), arrow);
    EXPECT_EQ(PwShownCursor(other.HWindow), arrow);

    // Through the window: the arrow as the window's cursor does the same.
    SetCursor(help);
    EXPECT_TRUE(f.Window.SetCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(PwShownCursor(f.Client->HWindow), ibeam);
}

// A move keeps the application's cursor only when the filter or the window
// sets one while it is delivered (help mode does on every move); any other
// move brings back the class cursors, so the help cursor does not outlive
// help mode.
TEST_F(PicturesTest, MoveWithoutACursorOfItsOwnBringsBackTheClassCursor)
{
    Frame f;
    TCursor help(Instance(), TResId(24000));
    bool helpMode = true;
    App().Filter = [&](MSG& m) {
        if (m.message != WM_MOUSEMOVE || !helpMode) return false;
        SetCursor(help);
        return true;
    };
    SetCursor(help);
    PwInputMouse(f.Client->HWindow, WM_MOUSEMOVE, 10, 10);
    EXPECT_EQ(PwShownCursor(f.Client->HWindow), (HCURSOR)help);
    EXPECT_EQ(PwShownCursor(f.Window.HWindow), (HCURSOR)help);

    helpMode = false;  // a command answered with its help topic
    PwInputMouse(f.Client->HWindow, WM_MOUSEMOVE, 12, 10);
    EXPECT_EQ(PwShownCursor(f.Client->HWindow), LoadCursor(nullptr, IDC_IBEAM));
    EXPECT_EQ(PwShownCursor(f.Window.HWindow), LoadCursor(nullptr, IDC_ARROW));

    // While a window holds the capture the cursor stays as set.
    SetCursor(help);
    SetCapture(f.Client->HWindow);
    PwInputMouse(f.Client->HWindow, WM_MOUSEMOVE, 14, 10, MK_LBUTTON);
    EXPECT_EQ(PwShownCursor(f.Client->HWindow), (HCURSOR)help);
    ReleaseCapture();
}

// Shift+F1 again replaces the help cursor object: loading the new one
// before the old one is deleted must leave the new one working.
TEST_F(PicturesTest, ReplacingTheHelpCursorObjectKeepsTheNewOneShowing)
{
    Frame f;
    auto* first = new TCursor(Instance(), TResId(24000));
    SetCursor(*first);
    auto* second = new TCursor(Instance(), TResId(24000));
    delete first;
    SetCursor(*second);
    EXPECT_EQ(PwShownCursor(f.Client->HWindow), (HCURSOR)*second);
    delete second;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(PwShownCursor(f.Client->HWindow), LoadCursor(nullptr, IDC_IBEAM));
}

TEST_F(PicturesTest, MissingCursorResourceGivesAnEmptyCursorThatRestoresTheClassCursors)
{
    Frame f;
    TCursor help(Instance(), TResId(24000));
    SetCursor(help);
    TCursor none(Instance(), TResId(24999));
    EXPECT_FALSE(none.IsValid());
    SetCursor(none);
    EXPECT_EQ(PwShownCursor(f.Client->HWindow), LoadCursor(nullptr, IDC_IBEAM));
}

// ---------------------------------------------------------------- non-client moves

TEST_F(PicturesTest, MovesOverTheMenuBarReachTheFilterAsNonClientMoves)
{
    Frame f;
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_STRING, 1, "&File");
    f.Window.SetMenu(bar);
    PwProcessEvents();

    std::vector<MSG> seen;
    TCursor help(Instance(), TResId(24000));
    App().Filter = [&](MSG& m) {
        if (m.message != WM_NCMOUSEMOVE) return false;
        seen.push_back(m);
        SetCursor(help);  // as help mode does
        return true;
    };
    PwInputMouse(f.Window.HWindow, WM_MOUSEMOVE, 5, -5);  // over the menu bar
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].hwnd, f.Window.HWindow);
    EXPECT_EQ(seen[0].wParam, (WPARAM)HTMENU);
    POINT p{5, -5};
    ClientToScreen(f.Window.HWindow, &p);
    EXPECT_EQ((int16)LOWORD(seen[0].lParam), p.x);
    EXPECT_EQ((int16)HIWORD(seen[0].lParam), p.y);
    EXPECT_EQ(PwShownCursor(f.Window.HWindow), (HCURSOR)help);

    // Over the client it is an ordinary move.
    seen.clear();
    PwInputMouse(f.Client->HWindow, WM_MOUSEMOVE, 5, 5);
    EXPECT_TRUE(seen.empty());
}

// ---------------------------------------------------------------- icon

TEST_F(PicturesTest, ProgramIconHasBothSizes)
{
    HICON icon = LoadIcon(Instance(), TResId(1001));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(LoadIcon(Instance(), TResId(1001)), icon);
    for (int size : {32, 16}) {
        int w = 0, h = 0;
        const std::vector<uint32> px = PwIconPixels(icon, size, &w, &h);
        EXPECT_EQ(w, size);
        EXPECT_EQ(h, size);
        EXPECT_GT(std::set<uint32>(px.begin(), px.end()).size(), 3u) << size;
    }
    EXPECT_EQ(LoadIcon(Instance(), TResId(1002)), nullptr);
}

TEST_F(PicturesTest, FrameShowsItsIconSetBeforeOrAfterCreation)
{
    HICON icon = LoadIcon(Instance(), TResId(1001));
    int w = 0, h = 0;
    const std::vector<uint32> big = PwIconPixels(icon, 32, &w, &h);
    const std::vector<uint32> small = PwIconPixels(icon, 16, &w, &h);

    TFrameWindow before(nullptr, "Before");
    EXPECT_TRUE(before.SetIcon(&App(), 1001));
    EXPECT_TRUE(before.SetIconSm(&App(), 1001));
    ASSERT_TRUE(before.Create());
    EXPECT_EQ(PwWindowIconPixels(before.HWindow, 32, &w, &h), big);
    EXPECT_EQ(PwWindowIconPixels(before.HWindow, 16, &w, &h), small);

    TFrameWindow after(nullptr, "After");
    ASSERT_TRUE(after.Create());
    EXPECT_TRUE(PwWindowIconPixels(after.HWindow, 32, &w, &h).empty());
    EXPECT_TRUE(after.SetIcon(&App(), 1001));
    EXPECT_EQ(PwWindowIconPixels(after.HWindow, 32, &w, &h), big);
    // An icon the program does not have changes nothing.
    EXPECT_FALSE(after.SetIcon(&App(), 1002));
    EXPECT_EQ(PwWindowIconPixels(after.HWindow, 32, &w, &h), big);
}

}  // namespace
