// Automatic scrolling while a selection is dragged beyond the window: the
// passes are paced by the clock (about 20 a second), each scrolls by a tenth
// of the pointer's distance, and the loop waits for messages in between.
// Time is the layer's clock driven by the test: each wait for messages moves
// it on by as long as the wait may last.
#include "fixture.h"

class AutoScrollTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Open(300, 200);
        SetText(std::vector<std::string>(674, "a line of the licence text\n"));
        W->UpdateScrollRanges();
        PwSetClockHook([this] { return Clock; });
    }
    void TearDown() override
    {
        PwSetWaitHook(nullptr);
        PwSetClockHook(nullptr);
        WindowTest::TearDown();
    }

    // Presses at line 1, holds the button with the pointer `below` pixels
    // under the client area, and releases after `holdMs` of the layer's time
    // (or after very many waits, so that a loop that never lets time pass
    // still ends).
    void DragBelow(int below, uint32 holdMs)
    {
        const TRect client = W->GetClientRect();
        const TPoint at(40, client.bottom + below);
        TPoint screen = at;
        W->ClientToScreen(screen);
        SetCursorPos(screen.x, screen.y);
        PwSetWaitHook([this, at, holdMs](int timeoutMs) {
            Waits.push_back(timeoutMs);
            ScrollsAtWait.push_back(PwGetScrollLog(W->HWindow).size());
            Clock += uint32(timeoutMs);
            if ((Clock >= holdMs || Waits.size() > 100000) && !Released) {
                Released = true;
                PostMessage(W->HWindow, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
            }
        });
        PwClearScrollLog(W->HWindow);
        const int y = W->TopMargin + W->LineHeight + 1;
        SendMessage(W->HWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(W->LeftMargin, y));
        PwSetWaitHook(nullptr);
        PwProcessEvents();
    }

    uint32 Clock = 1000;
    bool Released = false;
    std::vector<int> Waits;
    std::vector<size_t> ScrollsAtWait; // scroll records made before each wait

    // The scrolls between two waits, one group per pass that scrolled.
    std::vector<std::vector<PwScrollRecord>> Passes()
    {
        const std::vector<PwScrollRecord> log = PwGetScrollLog(W->HWindow);
        std::vector<std::vector<PwScrollRecord>> passes;
        size_t from = 0;
        for (size_t to : ScrollsAtWait) {
            if (to > from)
                passes.emplace_back(log.begin() + long(from), log.begin() + long(to));
            from = to;
        }
        return passes; // what the release did after the last wait is no pass
    }
};

TEST_F(AutoScrollTest, PassesArePacedAndScrollATenthOfTheDistance)
{
    struct Case {
        int below;
        long linesPerPass;
    };
    for (Case c : {Case{6, 1}, Case{24, 2}, Case{65, 6}}) {
        SCOPED_TRACE(c.below);
        W->Scroller->ScrollTo(0, 0);
        W->SetCaret(0, 0);
        Waits.clear();
        ScrollsAtWait.clear();
        Released = false;
        const uint32 start = Clock;
        DragBelow(c.below, start + 1000);

        EXPECT_FALSE(W->Busy);
        // One second of holding: about 20 passes, each first scrolling by a
        // tenth of the distance in lines (the caret, moved to the line under
        // the pointer, may then pull the view on a little).
        const auto passes = Passes();
        EXPECT_GE(passes.size(), 18u);
        EXPECT_LE(passes.size(), 22u);
        for (const auto& pass : passes)
            EXPECT_EQ(pass.front().Dy, -c.linesPerPass * W->LineHeight);
        EXPECT_LT(W->Scroller->YPos, W->Scroller->YRange / 2);
        // The selection followed the view down.
        ASSERT_TRUE(W->HasSelection);
        EXPECT_EQ(W->AnchorLine, 1);
        EXPECT_GT(W->CaretLine, W->Scroller->YPos);
        // Between passes the loop waited for messages, never longer than
        // until the next pass was due.
        ASSERT_FALSE(Waits.empty());
        for (int ms : Waits) {
            EXPECT_GT(ms, 0);
            EXPECT_LE(ms, 50);
        }
    }
}

// With the pointer back inside the window the loop still only waits: no
// pass scrolls, and the drag ends at the release.
TEST_F(AutoScrollTest, PointerInsideWaitsWithoutScrolling)
{
    DragBelow(-40, Clock + 500);
    EXPECT_FALSE(W->Busy);
    EXPECT_TRUE(PwGetScrollLog(W->HWindow).empty());
    EXPECT_EQ(W->Scroller->YPos, 0);
    EXPECT_GE(Waits.size(), 5u);
    EXPECT_LE(Waits.size(), 12u);
}
