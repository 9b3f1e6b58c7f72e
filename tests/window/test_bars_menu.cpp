// The edit window's scroll-bar thumbs as drawn, and the context menu of one
// right-button press.
#include "fixture.h"

class BarsMenuTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Open(300, 300);
    }
};

// Short documents have the smallest vertical range: the thumb stays a small
// box at the top of the track, not half of it.
TEST_F(BarsMenuTest, ShortDocumentHasSmallThumbAtTheTop)
{
    for (int lines : {1, 2, 30}) {
        SCOPED_TRACE(lines);
        SetText(std::vector<std::string>(lines, "text\n"));
        W->UpdateScrollRanges();
        PwProcessEvents();
        const PwThumb t = PwGetScrollThumb(W->HWindow, SB_VERT);
        ASSERT_GT(t.Track, 100);
        EXPECT_EQ(t.Offset, 0);
        EXPECT_LE(t.Length, t.Track / 4);
        EXPECT_GT(t.Length, 0);
    }
    // At the end of a long document it sits at the end of the track.
    SetText(std::vector<std::string>(500, "text\n"));
    W->UpdateScrollRanges();
    W->Scroller->ScrollTo(0, W->Scroller->YRange);
    PwProcessEvents();
    const PwThumb t = PwGetScrollThumb(W->HWindow, SB_VERT);
    EXPECT_EQ(t.Offset + t.Length, t.Track);
}

// One press and release of the right button shows the menu once, also when
// the menu closed (Escape) before the button came up.
TEST_F(BarsMenuTest, RightClickShowsTheContextMenuOnce)
{
    SetText({"abcdef\n"});
    PwClearPopupMenuCalls();
    PwInputMouse(W->HWindow, WM_RBUTTONDOWN, 30, 10);
    PwInputMouse(W->HWindow, WM_RBUTTONUP, 30, 10);
    PwProcessEvents();
    EXPECT_EQ(PwPopupMenuCalls().size(), 1u);
}
