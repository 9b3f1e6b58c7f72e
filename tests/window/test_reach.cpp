// The view keeps the caret on screen and every column in reach: the
// horizontal range follows caret moves, wheel scrolls and the word-wrap
// switch, seen through the scroll-bar state and the caret's place.
#include "fixture.h"

#include <functional>

namespace {

std::vector<std::string> ShortThenLong(int shortLines, int longLines, int width)
{
    std::vector<std::string> v(shortLines, "short line\n");
    for (int i = 0; i < longLines; ++i)
        v.push_back(std::string(width - 1, char('a' + i % 26)) + "\n");
    return v;
}

} // namespace

class ReachTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        Open(300, 300);
        SendMessage(W->HWindow, WM_SETFOCUS, 0, 0);
    }
    void Load(const std::vector<std::string>& lines)
    {
        SetText(lines);
        W->UpdateScrollRanges();
        W->UpdateCaret(true);
    }
    // A key as the keyboard gives it, Ctrl held when asked.
    void Key(uint vk, bool ctrl = false)
    {
        const uint mods = ctrl ? MK_CONTROL : 0;
        PwInputKey(W->HWindow, vk, true, nullptr, mods);
        PwInputKey(W->HWindow, vk, false, nullptr, mods);
        PwProcessEvents();
    }
    // The widest line in view, or the caret's line, decides the range; the
    // bar is live whenever that line is wider than the view.
    void ExpectCaretShownAndColumnsReachable()
    {
        const TRect client = W->GetClientRect();
        const PwCaretState c = PwGetCaretState();
        EXPECT_GE(c.X, 0);
        EXPECT_LE(c.X, client.right - W->CharWidth) << "caret right of the view";
        EXPECT_GE(c.Y, 0);
        EXPECT_LE(c.Y, client.bottom - W->LineHeight) << "caret below the view";
        int64_t widest = 0;
        for (int64_t l = W->Scroller->YPos; l <= W->Scroller->YPos + W->VisibleLines && l < W->Lines->size(); ++l)
            widest = std::max<int64_t>(widest, (*W->Lines)[uint32_t(l)].length());
        widest = std::max<int64_t>(widest, (*W->Lines)[uint32_t(W->CaretLine)].length());
        EXPECT_EQ(W->Scroller->XRange, std::max<int64_t>(0, widest - W->VisibleCols));
        int lo = 0, hi = 0;
        GetScrollRange(W->HWindow, SB_HORZ, &lo, &hi);
        EXPECT_EQ(hi, int(std::min<long>(W->Scroller->XRange, 32767))) << "horizontal bar out of step";
    }
};

TEST_F(ReachTest, CtrlEndOntoALongLastLine)
{
    Load(ShortThenLong(50, 1, 230));
    Key(VK_END, true);
    EXPECT_EQ(W->CaretLine, 50);
    EXPECT_EQ(W->CaretCol, 229);
    EXPECT_GT(W->Scroller->XPos, 0);
    ExpectCaretShownAndColumnsReachable();
}

// Ctrl+Home back and Ctrl+End again, End and Home on the long line.
TEST_F(ReachTest, LineAndTextEndsKeepTheCaretShown)
{
    Load(ShortThenLong(50, 3, 230));
    for (auto [vk, ctrl] : {std::pair{VK_END, true}, {VK_HOME, true}, {VK_END, true}, {VK_HOME, false},
                            {VK_END, false}, {VK_UP, false}, {VK_HOME, true}}) {
        SCOPED_TRACE(testing::Message() << vk << (ctrl ? " with Ctrl" : ""));
        Key(vk, ctrl);
        ExpectCaretShownAndColumnsReachable();
    }
}

// Ten wheel notches down onto long lines: the bar becomes live and its
// arrows move the view without a click on the vertical bar first.
TEST_F(ReachTest, WheelOntoLongLinesMakesTheBarLive)
{
    Load(ShortThenLong(40, 100, 220));
    ASSERT_EQ(W->Scroller->XRange, 0);
    for (int i = 0; i < 10; ++i)
        PwInputWheel(W->HWindow, -120);
    PwProcessEvents();
    EXPECT_EQ(W->Scroller->YPos, 60);
    EXPECT_EQ(W->Scroller->XRange, 220 - W->VisibleCols);
    int lo = 0, hi = 0;
    GetScrollRange(W->HWindow, SB_HORZ, &lo, &hi);
    EXPECT_GT(hi, 0);
    SendMessage(W->HWindow, WM_HSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(W->Scroller->XPos, 1);
}

// Word wrap on, to the end, word wrap off, on a text like a licence: many
// lines wider than the window, which wrap into several pieces each.
TEST_F(ReachTest, WordWrapSwitchAfterCtrlEnd)
{
    std::string line;
    for (int i = 0; line.size() < 70; ++i)
        line += "word" + std::to_string(i) + " ";
    line += "end";
    Load(std::vector<std::string>(300, line + "\n"));
    W->SetWordWrap(true); // the Word Wrap command (Ctrl+W in the frame)
    ASSERT_TRUE(W->WordWrap);
    ASSERT_GT(W->Lines->size(), 600u);
    Key(VK_END, true);
    ExpectCaretShownAndColumnsReachable();
    W->SetWordWrap(false);
    PwProcessEvents();
    ASSERT_FALSE(W->WordWrap);
    EXPECT_EQ(W->CaretLine, 299);
    EXPECT_EQ(W->CaretCol, int32_t(line.size()));
    ExpectCaretShownAndColumnsReachable();
}

// The caret put by offset on a long line far below the view (as search and
// undo put it).
TEST_F(ReachTest, CaretPlacedByOffsetOnALineOutOfView)
{
    Load(ShortThenLong(100, 1, 400));
    W->SetCaretOffset(0xFFFFFFFFu);
    EXPECT_EQ(W->CaretLine, 100);
    ExpectCaretShownAndColumnsReachable();
}

// The scroll bars are part of the window: a notch over either of them
// scrolls as one over the text does.
TEST_F(ReachTest, WheelOverTheScrollBarsScrollsAsOverTheText)
{
    Load(std::vector<std::string>(200, std::string(300, 'w') + "\n"));
    for (int bar : {-1, SB_VERT, SB_HORZ}) {
        SCOPED_TRACE(bar);
        W->Scroller->ScrollTo(5, 20);
        PwInputWheel(W->HWindow, -120, bar);
        PwProcessEvents();
        EXPECT_EQ(W->Scroller->YPos, 26);
        EXPECT_EQ(W->Scroller->XPos, 5);
        PwInputWheel(W->HWindow, 120, bar);
        PwProcessEvents();
        EXPECT_EQ(W->Scroller->YPos, 20);
        EXPECT_EQ(W->Scroller->XPos, 5);
    }
}

// Long lines keep columns along them between measurements: after every kind
// of edit, anywhere on the line, the caret's place and the horizontal range
// are those of the line's text as it is now.
TEST_F(ReachTest, ColumnsOfALongLineFollowItsEdits)
{
    std::string line;
    for (int i = 0; line.size() < 600000; ++i) line += i % 7 == 0 ? "ab\t" : "word ";
    Load({"top\n", line + "\n", "end"});
    W->TabSize = 4;
    auto expectColumns = [&](const char* step) {
        SCOPED_TRACE(step);
        W->UpdateCaret(true);
        Repaint();
        const TBPLineArray& lines = *W->Lines;
        int64_t widest = 0;
        for (uint32_t l = 0; l < lines.size(); ++l)
            widest = std::max<int64_t>(widest, DisplayWidth(lines[l].c_str(), lines[l].length(), W->TabSize));
        EXPECT_EQ(W->Scroller->XRange, std::max<int64_t>(0, widest - W->VisibleCols));
        const _string& at = lines[uint32_t(W->CaretLine)];
        const int64_t column = DisplayWidth(at.c_str(), uint32_t(W->CaretCol), W->TabSize);
        EXPECT_EQ(PwGetCaretState().X, (column - W->Scroller->XPos) * W->CharWidth + W->LeftMargin);
    };
    struct Edit {
        const char* name;
        uint32_t offset; // where the caret goes first (0xFFFFFFFF: the end)
        std::function<void()> change;
    };
    const uint32_t lineStart = 4;
    const std::vector<Edit> edits = {
        {"measure at the end", 0xFFFFFFFFu, [] {}},
        {"type at the end", 0xFFFFFFFFu, [&] { W->InsertText("x\ty"); }},
        {"TAB near the start", lineStart + 3, [&] { W->InsertText("\t"); }},
        {"delete in the middle", lineStart + 300001, [&] {
             W->SetSelectionOffsets(lineStart + 300001, lineStart + 300004);
             W->DeleteSelection();
         }},
        {"type over a TAB", lineStart + 2, [&] { W->TypeOverText("z"); }},
        {"undo", 0xFFFFFFFFu, [&] { W->Undo(); }},
        {"redo", 0xFFFFFFFFu, [&] { W->Redo(); }},
        {"split with an LF", lineStart + 200000, [&] { W->InsertText("\n"); }},
        {"join again", lineStart + 200000, [&] {
             W->SetSelectionOffsets(lineStart + 200000, lineStart + 200001);
             W->DeleteSelection();
         }},
        {"other tab size", 0xFFFFFFFFu, [&] { W->TabSize = 3; }},
    };
    for (const Edit& e : edits) {
        W->SetCaretOffset(e.offset);
        expectColumns(e.name); // measured before the change
        e.change();
        expectColumns(e.name);
        W->SetCaretOffset(lineStart + 100000);
        expectColumns(e.name);
    }
}
