// The edit window's view: painting the visible slice, tab stops, selection
// inversion, scroll ranges, caret placement and scrolling, focus carets and
// the mouse wheel.
#include <cstring>

#include "fixture.h"

namespace {

std::string Repeat(const std::string& s, int n)
{
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

} // namespace

class ViewTest : public WindowTest {
protected:
    // Cell of display column d (relative to XPos) and line L (relative to YPos).
    int CellX(int64_t d) { return int((d - W->Scroller->XPos) * W->CharWidth + W->LeftMargin); }
    int CellY(int64_t line) { return int((line - W->Scroller->YPos) * W->LineHeight + W->TopMargin); }
    bool InkAt(int64_t d, int64_t line) { return Ink(CellX(d), CellY(line)); }
    // Opens the window with a client area of cols x lines text cells; the
    // cell width.
    int OpenCells(int cols, int lines)
    {
        Open(200, 100);
        Resize(cols * W->CharWidth, lines * W->LineHeight);
        return W->CharWidth;
    }
    // A pixel in the middle of the cell, for inversion checks on blank text.
    uint32 Mid(int64_t d, int64_t line)
    {
        return Pixel(CellX(d) + W->CharWidth / 2, CellY(line) + W->LineHeight / 2);
    }
};

TEST_F(ViewTest, EmptyDocumentPaintsOnlyBackground)
{
    Open(300, 200);
    PlainStyle(8, 8);
    Repaint();
    int w = 0, h = 0;
    const std::vector<uint32> px = PwGetWindowPixels(W->HWindow, &w, &h);
    ASSERT_EQ(w, 300);
    ASSERT_EQ(h, 200);
    for (uint32 p : px)
        ASSERT_EQ(p, kWhite);
}

// A 10,000-character line scrolled to XPos 5,000 with 80 visible columns
// is drawn from character 4,925 to character 5,084: a left margin of 100
// cells makes the slice's both ends fall inside the client area.
TEST_F(ViewTest, LongLineDrawsOnlyTheSliceAroundTheView)
{
    const int cw = OpenCells(300, 4);
    PlainStyle(100 * cw, 0);
    SetText({std::string(10000, 'X') + "\n"});
    W->VisibleCols = 80;
    W->Scroller->XPos = 5000;
    Repaint();
    ASSERT_EQ(W->Scroller->XPos, 5000);
    EXPECT_FALSE(InkAt(4924, 0));
    EXPECT_TRUE(InkAt(4925, 0));
    EXPECT_TRUE(InkAt(5000, 0));
    EXPECT_TRUE(InkAt(5084, 0));
    EXPECT_FALSE(InkAt(5085, 0));
}

TEST_F(ViewTest, ShortLineStartsAtItsFirstCharacter)
{
    const int cw = OpenCells(120, 4);
    PlainStyle(cw, 0);
    SetText({std::string(30, 'X') + "\n"});
    Repaint();
    for (int d = 0; d < 30; ++d)
        EXPECT_TRUE(InkAt(d, 0)) << d;
    EXPECT_FALSE(InkAt(30, 0)); // the LF draws nothing
}

// A line of "\tX" pairs puts every X on a multiple of the tab size (after the
// first TAB), wherever the view is: the tab origin of the drawn slice follows
// the display columns.
TEST_F(ViewTest, TabStopsAreMultiplesOfTabSizeInAnySlice)
{
    const int cw = OpenCells(140, 3);
    struct Case {
        int16_t tab;
        long xPos;
    };
    for (Case c : {Case{3, 0}, Case{3, 5000}, Case{4, 0}, Case{4, 7001}, Case{5, 333}}) {
        SCOPED_TRACE(testing::Message() << "tab " << c.tab << " xpos " << c.xPos);
        PlainStyle(20 * cw, 0, c.tab);
        SetText({Repeat("\tX", 6000) + "\n"});
        W->VisibleCols = 80;
        W->Scroller->XPos = c.xPos;
        Repaint();
        for (long d = c.xPos; d < c.xPos + 80; ++d)
            EXPECT_EQ(InkAt(d, 0), d > 0 && d % c.tab == 0) << "display column " << d;
    }
}

TEST_F(ViewTest, LeadingTabPutsTextAtColumnTabSize)
{
    const int cw = OpenCells(60, 3);
    PlainStyle(cw, 0, 4);
    SetText({"\tabc\n"});
    Repaint();
    EXPECT_FALSE(InkAt(0, 0));
    EXPECT_FALSE(InkAt(3, 0));
    EXPECT_TRUE(InkAt(4, 0));
    EXPECT_TRUE(InkAt(6, 0));
    EXPECT_FALSE(InkAt(7, 0));
}

TEST_F(ViewTest, TabSizeZeroPaintsAsOne)
{
    const int cw = OpenCells(60, 3);
    PlainStyle(cw, 0, 0);
    SetText({"\tX\tX\n"});
    Repaint();
    EXPECT_FALSE(InkAt(0, 0));
    EXPECT_TRUE(InkAt(1, 0));
    EXPECT_FALSE(InkAt(2, 0));
    EXPECT_TRUE(InkAt(3, 0));
}

// Blank lines show the inversion alone: inverted cells are black.
TEST_F(ViewTest, SelectionOverSeveralLinesInvertsToOneCellPastEachLineEnd)
{
    const int cw = OpenCells(40, 10);
    PlainStyle(cw, 0);
    SetText({"      \n", "      \n", "      \n", "      \n", "      \n", "      \n", "      \n"});
    W->CaretLine = 5;
    W->CaretCol = 3;
    W->AnchorLine = 3;
    W->AnchorCol = 2;
    W->HasSelection = true;
    Repaint();
    for (int d = 0; d < 9; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(Mid(d, 2), kWhite);
        EXPECT_EQ(Mid(d, 3), d >= 2 && d < 7 ? kBlack : kWhite);
        EXPECT_EQ(Mid(d, 4), d < 7 ? kBlack : kWhite);
        EXPECT_EQ(Mid(d, 5), d < 3 ? kBlack : kWhite);
        EXPECT_EQ(Mid(d, 6), kWhite);
    }
    // Inverting the same range again removes the highlight.
    W->InvertRange(5, 3, 3, 2);
    for (int line = 2; line < 7; ++line)
        for (int d = 0; d < 9; ++d)
            EXPECT_EQ(Mid(d, line), kWhite) << line << "," << d;
}

TEST_F(ViewTest, SelectionEndingOnLastLineWithoutLFStopsAtEndColumn)
{
    const int cw = OpenCells(40, 6);
    PlainStyle(cw, 0);
    SetText({"    \n", "    "});
    W->InvertRange(0, 1, 1, 4);
    for (int d = 0; d < 7; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(Mid(d, 0), d >= 1 && d < 5 ? kBlack : kWhite);
        EXPECT_EQ(Mid(d, 1), d < 4 ? kBlack : kWhite);
    }
}

TEST_F(ViewTest, SelectionOnOneLineInEitherOrderAndOutOfView)
{
    const int cw = OpenCells(40, 4);
    PlainStyle(cw, 0);
    std::vector<std::string> lines(50, "        \n");
    SetText(lines);
    W->UpdateScrollRanges();
    W->InvertRange(0, 6, 0, 2);
    for (int d = 0; d < 9; ++d)
        EXPECT_EQ(Mid(d, 0), d >= 2 && d < 6 ? kBlack : kWhite) << d;
    W->InvertRange(0, 2, 0, 6);
    // Lines far below the view draw nothing.
    PwClearInvalidationLog(W->HWindow);
    W->InvertRange(30, 0, 40, 3);
    int w = 0, h = 0;
    for (uint32 p : PwGetWindowPixels(W->HWindow, &w, &h))
        ASSERT_EQ(p, kWhite);
}

TEST_F(ViewTest, VerticalRangeFromLineCountAndVisibleLines)
{
    Open(300, 200);
    struct Case {
        int lines, visible;
        long range;
    };
    for (Case c : {Case{100, 21, 81}, Case{10, 21, 1}, Case{1, 21, 1}, Case{22, 21, 3}}) {
        SCOPED_TRACE(c.lines);
        SetText(std::vector<std::string>(c.lines, "a\n"));
        W->VisibleLines = c.visible;
        W->UpdateScrollRanges();
        EXPECT_EQ(W->Scroller->YRange, c.range);
        EXPECT_TRUE(W->Scroller->TrackMode);
    }
}

TEST_F(ViewTest, HorizontalRangeOnlyFromLinesInView)
{
    Open(300, 200);
    std::vector<std::string> lines(100, "short\n");
    lines[60] = std::string(500, 'x') + "\n";
    SetText(lines);
    W->VisibleCols = 40;
    W->VisibleLines = 10;
    W->UpdateScrollRanges();
    EXPECT_EQ(W->Scroller->XRange, 0);

    // In view: its width with the LF, less the visible columns.
    W->Scroller->YPos = 55;
    W->UpdateScrollRanges();
    EXPECT_EQ(W->Scroller->XRange, 501 - 40);
    // The line just after the view counts only while the range is not 0.
    W->Scroller->YPos = 49; // view 49..59, line 60 just after it
    W->UpdateScrollRanges();
    EXPECT_EQ(W->Scroller->XRange, 501 - 40);
    W->Scroller->YPos = 0;
    W->UpdateScrollRanges();
    EXPECT_EQ(W->Scroller->XRange, 0);
    W->Scroller->YPos = 49;
    W->UpdateScrollRanges();
    EXPECT_EQ(W->Scroller->XRange, 0);
}

TEST_F(ViewTest, ThumbTrackingOffBeyond65535)
{
    Open(300, 200);
    SetText(std::vector<std::string>(70000, "a\n"));
    W->UpdateScrollRanges();
    EXPECT_GT(W->Scroller->YRange, 65535);
    EXPECT_FALSE(W->Scroller->TrackMode);
}

TEST_F(ViewTest, VerticalEndOfScrollRemeasuresHorizontalRange)
{
    Open(300, 160);
    std::vector<std::string> lines(100, "a\n");
    lines[50] = std::string(300, 'x') + "\n";
    SetText(lines);
    W->UpdateScrollRanges();
    ASSERT_EQ(W->Scroller->XRange, 0);
    W->Scroller->ScrollTo(0, 45);
    EXPECT_EQ(W->Scroller->XRange, 0);
    SendMessage(W->HWindow, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    EXPECT_EQ(W->Scroller->XRange, 301 - W->VisibleCols);
}

TEST_F(ViewTest, ScrollMessagesMoveTheView)
{
    Open(300, 160);
    SetText(std::vector<std::string>(100, std::string(200, 'y') + "\n"));
    W->UpdateScrollRanges();
    SendMessage(W->HWindow, WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
    EXPECT_EQ(W->Scroller->YPos, 1);
    SendMessage(W->HWindow, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
    EXPECT_EQ(W->Scroller->XPos, 1);
    SendMessage(W->HWindow, WM_VSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
    EXPECT_EQ(W->Scroller->YPos, W->Scroller->YRange);
}

// The example of the caret scrolling into view: client height 400,
// LineHeight 16, TopMargin 8, caret on line 25 at y 408.
TEST_F(ViewTest, UpdateCaretScrollsByWholeLines)
{
    Open(300, 400);
    PlainStyle(8, 8);
    if (W->LineHeight != 16)
        GTEST_SKIP() << "needs a 96 ppi screen (LineHeight 16)";
    SetText(std::vector<std::string>(60, "line\n"));
    W->UpdateScrollRanges();
    SendMessage(W->HWindow, WM_SETFOCUS, 0, 0);

    W->CaretLine = 10;
    W->UpdateCaret(true);
    EXPECT_EQ(W->Scroller->YPos, 0);
    EXPECT_EQ(PwGetCaretState().Y, 168);

    W->CaretLine = 25;
    W->UpdateCaret(true);
    EXPECT_EQ(W->Scroller->YPos, 2);
    EXPECT_EQ(PwGetCaretState().Y, 376);
    EXPECT_EQ(PwGetCaretState().Owner, W->HWindow);

    // Back above the view: negative distances round toward the caret too.
    W->CaretLine = 0;
    W->UpdateCaret(true);
    EXPECT_EQ(W->Scroller->YPos, 0);
    EXPECT_EQ(PwGetCaretState().Y, 8);

    // Without scrolling the caret may stand outside the client area.
    W->CaretLine = 40;
    W->UpdateCaret(false);
    EXPECT_EQ(W->Scroller->YPos, 0);
    EXPECT_EQ(PwGetCaretState().Y, 40 * 16 + 8);
}

TEST_F(ViewTest, UpdateCaretPlacesAtDisplayColumnAndScrollsSideways)
{
    const int cw = OpenCells(40, 5);
    PlainStyle(cw, 0, 4);
    SetText({"\tab" + std::string(200, 'z') + "\n"});
    W->UpdateScrollRanges();
    SendMessage(W->HWindow, WM_SETFOCUS, 0, 0);
    W->CaretCol = 2; // after TAB and 'a': display column 5
    W->UpdateCaret(false);
    EXPECT_EQ(PwGetCaretState().X, 5 * cw + cw);
    W->CaretCol = 150;
    W->UpdateCaret(true);
    EXPECT_GT(W->Scroller->XPos, 0);
    const int x = PwGetCaretState().X;
    EXPECT_GE(x, 0);
    EXPECT_LE(x, 40 * cw - cw);
}

TEST_F(ViewTest, UpdateCaretRecordsPositionUnlessBusy)
{
    Open(300, 200);
    SetText({"abc\n", "def\n"});
    W->CaretLine = 1;
    W->CaretCol = 2;
    W->Busy = true;
    W->UpdateCaret(false);
    EXPECT_EQ(W->CurrentUndo->Offset, 0);
    W->Busy = false;
    W->UpdateCaret(false);
    EXPECT_EQ(W->CurrentUndo->Offset, 6);
    EXPECT_EQ(W->CurrentUndo->Anchor, -1);
}

TEST_F(ViewTest, SizeChangeRecomputesVisibleCountsAndRanges)
{
    Open(300, 200);
    PlainStyle(10, 4);
    SetText(std::vector<std::string>(100, "abc\n"));
    Resize(500, 321);
    EXPECT_EQ(W->VisibleCols, (500 - 20) / W->CharWidth);
    EXPECT_EQ(W->VisibleLines, 321 / W->LineHeight + 1);
    EXPECT_EQ(W->Scroller->YRange, 100 - W->VisibleLines + 2);
}

TEST_F(ViewTest, FocusGivesBlockCaretInOvertypeAndThinCaretInInsert)
{
    Open(300, 200);
    BYTE keys[256] = {};
    keys[VK_INSERT] = 0x01;
    SetKeyboardState(keys);
    SendMessage(W->HWindow, WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(W->Overwrite);
    PwCaretState c = PwGetCaretState();
    EXPECT_EQ(c.Owner, W->HWindow);
    EXPECT_EQ(c.Width, W->CharWidth);
    EXPECT_EQ(c.Height, W->FontHeight);
    EXPECT_EQ(c.HideCount, 0);

    SendMessage(W->HWindow, WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(PwGetCaretState().Owner, nullptr);

    keys[VK_INSERT] = 0;
    SetKeyboardState(keys);
    SendMessage(W->HWindow, WM_SETFOCUS, 0, 0);
    EXPECT_FALSE(W->Overwrite);
    c = PwGetCaretState();
    EXPECT_EQ(c.Owner, W->HWindow);
    EXPECT_LT(c.Width, W->CharWidth);
    EXPECT_GT(c.Width, 0);
    EXPECT_EQ(c.Height, W->FontHeight);
}

TEST_F(ViewTest, WheelPostsSixLineSteps)
{
    Open(300, 160);
    SetText(std::vector<std::string>(200, "a\n"));
    W->UpdateScrollRanges();
    W->Scroller->ScrollTo(0, 20);
    struct Case {
        int16_t delta;
        long expected;
    };
    for (Case c : {Case{-120, 26}, Case{120, 20}, Case{0, 14}, Case{-1, 20}, Case{-960, 26}}) {
        SCOPED_TRACE(c.delta);
        EXPECT_EQ(SendMessage(W->HWindow, WM_MOUSEWHEEL, MAKEWPARAM(0, uint16(c.delta)), 0), 1);
        PwProcessEvents();
        EXPECT_EQ(W->Scroller->YPos, c.expected);
    }
}

// With word wrap on, a style or size change re-wraps at the new width and
// keeps the caret and the selection at their character offsets.
TEST_F(ViewTest, RewrapKeepsCaretAndSelectionOffsets)
{
    const int cw = OpenCells(42, 10);
    std::string para;
    for (int i = 0; i < 60; ++i)
        para += "word" + std::to_string(i) + " ";
    SetText({para + "\n", para + "\n"});
    W->SetWordWrap(true);
    ASSERT_TRUE(W->WordWrap);
    const uint32_t lines = W->Lines->size();
    ASSERT_GT(lines, 2u);

    W->SetCaretOffset(333);
    TTextStyle s;
    s.Mask = TS_FONT;
    std::strcpy(s.FaceName, "Courier New");
    s.FontSize = 18;
    W->SetStyle(s);
    EXPECT_GT(W->Lines->size(), lines);
    EXPECT_EQ(W->LineColToOffset(W->CaretLine, W->CaretCol), 333u);
    EXPECT_FALSE(W->HasSelection);

    W->SetSelectionOffsets(40, 500);
    const uint32_t before = W->Lines->size();
    Resize(80 * cw, 10 * W->LineHeight);
    EXPECT_LT(W->Lines->size(), before);
    ASSERT_TRUE(W->HasSelection);
    uint32_t caret = 0, anchor = 0;
    W->GetSelection(caret, anchor);
    EXPECT_EQ(caret, 40u);
    EXPECT_EQ(anchor, 500u);
    EXPECT_LT(uint32_t(W->AnchorLine), W->Lines->size());
}
