// Hit testing, mouse press/drag/release/double click, the context menu, and
// the keys that edit: typed characters, Backspace, Delete, Return, Tab and
// the Insert toggle.
#include "pane_fixture.h"

using namespace pane;

namespace {

// ------------------------------------------------------------ hit testing

struct HitCase {
    const char* name;
    std::vector<std::string> lines;
    long xPos, yPos;      // scroller positions
    int32_t viewLine;     // line row in the view (before YPos is applied)
    // Counted in the view after scrolling: with xPos 5, cell 2 shows display column 7.
    int32_t cellX;        // pixel offset from the left edge of display column 0, in cells
    // A negative number counts back from the cell's right edge, so -1 in cell 2 is the last pixel
    // before cell 3.
    int pixel;            // extra pixels within the cell
    // wantCol counts the characters of the stored line, not display columns. In \tab the tab fills
    // columns 0 to 3 and the letter a is in column 4, so a hit on the right half of a gives 2.
    int32_t wantLine, wantCol;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class HitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTest, NearestPosition)
{
    const HitCase& c = GetParam();
    Pane p;
    p->TabSize = 4;
    p.SetLines(c.lines);
    // Written straight into the scroller, so a case can use a position without a text long enough
    // to scroll there. It comes after SetLines, which works the ranges out anew.
    p->Scroller->XPos = c.xPos;
    p->Scroller->YPos = c.yPos;
    // Cell 2 with pixel -1 gives x = LeftMargin + 3 * cw - 1, which is nearer to column 3 than to
    // column 2. y is the middle of the row, away from the edges where rounding could pick a
    // neighbour.
    const int cw = p->CharWidth;
    // The pixel of the view: column cellX of the row viewLine.
    const TPoint pt(p->LeftMargin + c.cellX * cw + (c.pixel < 0 ? cw + c.pixel : c.pixel),
                    p->TopMargin + c.viewLine * p->LineHeight + p->LineHeight / 2);
    int32_t line = -1, col = -1;
    p->PointToLineCol(pt, line, col);
    EXPECT_EQ(line, c.wantLine);
    EXPECT_EQ(col, c.wantCol);
    p->Scroller->XPos = p->Scroller->YPos = 0;
}

// pixel: 1 = the left edge of a cell (left half), -1 = its right edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, HitTest,
    ::testing::Values(
        HitCase{"LeftHalfBefore", {"abcdef\n"}, 0, 0, 0, 2, 1, 0, 2},
        HitCase{"RightHalfAfter", {"abcdef\n"}, 0, 0, 0, 2, -1, 0, 3},
        HitCase{"PastLFLineEnd", {"abc\n"}, 0, 0, 0, 20, 1, 0, 3},
        HitCase{"PastLastLineWithoutLF", {"x\n", "abc"}, 0, 0, 1, 20, 1, 1, 3},
        HitCase{"PastSoftPiece", {"hello ", "world\n"}, 0, 0, 0, 20, 1, 0, 6},
        HitCase{"BelowLastLine", {"ab\n", "cd\n"}, 0, 0, 9, 1, 1, 1, 1},
        HitCase{"LeftOfMargin", {"ab\n"}, 0, 0, 0, -1, 1, 0, 0},
        // A TAB from column 0 to 4: the position before it until x reaches
        // the stop, nearest display column rounding by half a cell.
        HitCase{"InsideTabStart", {"\tab\n"}, 0, 0, 0, 1, 1, 0, 0},
        HitCase{"InsideTabLastCellLeftHalf", {"\tab\n"}, 0, 0, 0, 3, 1, 0, 0},
        HitCase{"InsideTabLastCellRightHalf", {"\tab\n"}, 0, 0, 0, 3, -1, 0, 1},
        HitCase{"AfterTab", {"\tab\n"}, 0, 0, 0, 4, -1, 0, 2},
        HitCase{"TabAfterText", {"ab\tc\n"}, 0, 0, 0, 4, 1, 0, 3},
        // Scroll positions: the view's first column and line shift the hit.
        HitCase{"HorizontallyScrolled", {"0123456789abcdef\n"}, 5, 0, 0, 2, 1, 0, 7},
        HitCase{"VerticallyScrolled", {"a\n", "b\n", "c\n", "dddd\n", "e\n"}, 0, 3, 0, 2, 1, 3, 2},
        HitCase{"ScrolledWithTab", {"\t\tXY\n"}, 6, 0, 0, 2, 1, 0, 2},
        HitCase{"EmptyLastLine", {"ab\n", ""}, 0, 0, 1, 3, 1, 1, 0}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------------ mouse

TEST(Mouse, ClickPlacesCaretWithoutSelection)
{
    Pane p;
    p.SetLines({"abcdef\n", "ghijkl\n"});
    p.Click(p.CellPoint(1, 3, 1));
    EXPECT_EQ(p->CaretLine, 1);
    EXPECT_EQ(p->CaretCol, 3);
    EXPECT_FALSE(p->HasSelection);
    EXPECT_FALSE(p->Busy);
}

TEST(Mouse, DragSelectsFromPressToRelease)
{
    Pane p;
    p.SetLines({"abcdef\n", "ghijkl\n", "mnopqr\n"});
    // Drag queues the moves and the release first and sends the press last, because the press runs
    // the capture loop and does not come back until the drag is over.
    p.Drag(p.CellPoint(0, 2, 1), {p.CellPoint(1, 1, 1), p.CellPoint(2, 4, 1)});
    EXPECT_FALSE(p->Busy);
    ASSERT_TRUE(p->HasSelection);
    EXPECT_EQ(p->AnchorLine, 0);
    EXPECT_EQ(p->AnchorCol, 2);
    EXPECT_EQ(p->CaretLine, 2);
    EXPECT_EQ(p->CaretCol, 4);
    uint32_t caret, anchor;
    p->GetSelection(caret, anchor);
    EXPECT_EQ(caret, 18u);
    EXPECT_EQ(anchor, 2u);
}

TEST(Mouse, DragBackToStartLeavesNoSelectionOrHighlight)
{
    Pane p;
    p.SetLines({"abcdef\n", "ghijkl\n"});
    PwProcessEvents();
    int w = 0, h = 0;
    const std::vector<uint32> before = PwGetWindowPixels(p.Hwnd(), &w, &h);
    const TPoint start = p.CellPoint(0, 2, 1);
    // The path selects into the next line, shrinks back into the first one and ends where it
    // began, so highlight drawn on the way has to be taken off again.
    p.Drag(start, {p.CellPoint(1, 4, 1), p.CellPoint(0, 5, 1), start});
    EXPECT_FALSE(p->HasSelection);
    EXPECT_EQ(p->CaretCol, 2);
    PwProcessEvents();
    EXPECT_EQ(PwGetWindowPixels(p.Hwnd(), &w, &h), before);
}

TEST(Mouse, DragRecordsOnlyTheReleasePosition)
{
    Pane p;
    p.SetLines({"abcdef\n", "ghijkl\n"});
    p.Drag(p.CellPoint(0, 1, 1), {p.CellPoint(0, 3, 1), p.CellPoint(1, 2, 1), p.CellPoint(1, 4, 1)});
    // One step: Undo goes straight back to where the caret was before.
    ASSERT_TRUE(p->CanUndo());
    p.Command(CM_EDITUNDO);
    // Undo leads to (0, 0), where SetLines left the caret, and not to the press at column 1 or one
    // of the moves.
    EXPECT_EQ(p->CaretLine, 0);
    EXPECT_EQ(p->CaretCol, 0);
}

TEST(Mouse, ShiftClickExtendsFromCaret)
{
    Pane p;
    p.SetLines({"abcdef\n", "ghijkl\n"});
    p.Caret(0, 1);
    // Shift reaches the pane through the key-state table that Drag sets; the button message itself
    // carries MK_LBUTTON alone.
    p.Click(p.CellPoint(1, 2, 1), Shift);
    ASSERT_TRUE(p->HasSelection);
    EXPECT_EQ(p->AnchorLine, 0);
    EXPECT_EQ(p->AnchorCol, 1);
    EXPECT_EQ(p->CaretLine, 1);
    EXPECT_EQ(p->CaretCol, 2);
    // A plain click drops it.
    p.Click(p.CellPoint(0, 4, 1));
    EXPECT_FALSE(p->HasSelection);
    EXPECT_EQ(p->CaretCol, 4);
}

TEST(Mouse, MoveWithoutButtonEndsTheDrag)
{
    Pane p;
    p.SetLines({"abcdef\n", "ghijkl\n"});
    const TPoint a = p.CellPoint(0, 1, 1), b = p.CellPoint(1, 3, 1);
    // The move says that no button is down and no release follows, so the capture loop has to end
    // by this message. Its point still counts: the selection reaches to (1, 3).
    PostMessage(p.Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(b.x, b.y));
    SendMessage(p.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
    PwProcessEvents();
    EXPECT_FALSE(p->Busy) << "a lost release must not leave the window busy";
    ASSERT_TRUE(p->HasSelection);
    EXPECT_EQ(p->CaretLine, 1);
    EXPECT_EQ(p->CaretCol, 3);
    // Presses work again.
    p.Click(p.CellPoint(0, 5, 1));
    EXPECT_EQ(p->CaretCol, 5);
    EXPECT_FALSE(p->HasSelection);
}

TEST(Mouse, LostReleaseEndsTheDrag)
{
    Pane p;
    p.SetLines({"abcdef\n", "ghijkl\n"});
    const TPoint a = p.CellPoint(1, 2, 1);
    // Nothing is queued here, neither move nor release. The press must return all the same, with
    // the caret set where it hit.
    SendMessage(p.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
    PwProcessEvents();
    EXPECT_FALSE(p->Busy);
    EXPECT_FALSE(p->HasSelection);
    EXPECT_EQ(p->CaretLine, 1);
    EXPECT_EQ(p->CaretCol, 2);
    // The release that arrives late changes nothing.
    SendMessage(p.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(0, 0));
    EXPECT_EQ(p->CaretCol, 2);
    p.Click(p.CellPoint(0, 4, 1));
    EXPECT_EQ(p->CaretLine, 0);
    EXPECT_EQ(p->CaretCol, 4);
}

TEST(Mouse, TypingDuringADragIsIgnored)
{
    Pane p;
    p.SetLines({"abcdef\n"});
    const TPoint a = p.CellPoint(0, 1, 1), b = p.CellPoint(0, 4, 1);
    // The loop reads the queue in this order, so the character and the Delete arrive after the
    // move and before the release, in the middle of the drag.
    PostMessage(p.Hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(b.x, b.y));
    PostMessage(p.Hwnd(), WM_CHAR, 'X', 1);
    PostMessage(p.Hwnd(), WM_KEYDOWN, VK_DELETE, 1);
    PostMessage(p.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(b.x, b.y));
    SendMessage(p.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(a.x, a.y));
    PwProcessEvents();
    EXPECT_EQ(p.Text(), "abcdef\n");
    ASSERT_TRUE(p->HasSelection);
    EXPECT_EQ(p->AnchorCol, 1);
    EXPECT_EQ(p->CaretCol, 4);
    // After the release keys work, and the edit is undoable.
    p.Char('X');
    EXPECT_EQ(p.Text(), "aXef\n");
    p.Command(CM_EDITUNDO);
    EXPECT_EQ(p.Text(), "abcdef\n");
}

TEST(Mouse, PressWhileBusyIsIgnored)
{
    Pane p;
    p.SetLines({"abcdef\n"});
    p.Caret(0, 1);
    p->Busy = true;
    const TPoint at = p.CellPoint(0, 4, 1);
    SendMessage(p.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessage(p.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    p->Busy = false;
    EXPECT_EQ(p->CaretCol, 1);
    EXPECT_FALSE(p->HasSelection);
}

TEST(Mouse, DragBelowTheWindowScrollsTowardThePointer)
{
    Pane p(300, 200);
    std::vector<std::string> lines(300, "line of text\n");
    p.SetLines(lines);
    ASSERT_EQ(p->Scroller->YPos, 0);
    ASSERT_TRUE(p->Scroller->AutoMode);
    const TRect client = p->GetClientRect();
    const TPoint below(40, client.bottom + 100);
    TPoint screen = below;
    p->ClientToScreen(screen);
    // A single move message is queued below, so the cursor itself is placed there too, in screen
    // coordinates, for the passes that come after it.
    SetCursorPos(screen.x, screen.y);

    // The pointer stays below the window with the button held: every pass
    // of the capture loop scrolls toward it. The layer's clock moves on by
    // each wait for messages; the release comes once the view is at the end.
    uint32 clock = 0;
    PwSetClockHook([&clock] { return clock; });
    PwSetWaitHook([&](int ms) {
        // Time goes on by the waits asked for and nothing else, so the result does not depend on
        // the speed of the machine.
        clock += uint32(ms);
        // The second condition is a way out: after 600000 ms of this clock the release comes even
        // if the view stopped short, and the test fails on YPos instead of running on.
        if (p->Scroller->YPos == p->Scroller->YRange || clock > 600000)
            PostMessage(p.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(below.x, below.y));
    });
    PostMessage(p.Hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(below.x, below.y));
    const TPoint from = p.CellPoint(0, 1, 1);
    SendMessage(p.Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    // Both hooks refer to local variables of this test, so they are removed before it ends.
    PwSetWaitHook(nullptr);
    PwSetClockHook(nullptr);
    PwProcessEvents();

    EXPECT_FALSE(p->Busy);
    EXPECT_GT(p->Scroller->YPos, 0);
    EXPECT_EQ(p->Scroller->YPos, p->Scroller->YRange);
    ASSERT_TRUE(p->HasSelection);
    EXPECT_EQ(p->AnchorLine, 0);
    EXPECT_EQ(p->AnchorCol, 1);
    // The caret follows the pointer below the first view.
    EXPECT_GT(p->CaretLine, client.Height() / p->LineHeight);
}

TEST(Mouse, DoubleClickSelectsWord)
{
    Pane p;
    p.SetLines({"foo_bar baz\n"});
    const TPoint at = p.CellPoint(0, 4, 1);  // the left half of 'b'
    p.Click(at);
    SendMessage(p.Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessage(p.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    ASSERT_TRUE(p->HasSelection);
    // The selection holds bar: it starts at the click, before the b, and ends with the word at 7.
    // The caret is at the start and the anchor at the end.
    EXPECT_EQ(p->CaretCol, 4);
    EXPECT_EQ(p->AnchorCol, 7);
    EXPECT_FALSE(p->Busy);
}

TEST(Mouse, DoubleClickBetweenBlanksSelectsNothing)
{
    Pane p;
    p.SetLines({"a   b\n"});
    const TPoint at = p.CellPoint(0, 2, 1);
    p.Click(at);
    SendMessage(p.Hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessage(p.Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_FALSE(p->HasSelection);
    EXPECT_EQ(p->CaretCol, 2);
}

TEST(Mouse, RightButtonShowsContextMenuAtScreenPoint)
{
    Pane p;
    p.SetLines({"abcdef\n"});
    // SetSelection takes the caret first and then the anchor, so the caret is at column 1 and the
    // anchor at 3.
    p->SetSelection(0, 1, 0, 3);
    PwClearPopupMenuCalls();
    const TPoint at = p.CellPoint(0, 5, 1);
    SendMessage(p.Hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    ASSERT_EQ(PwPopupMenuCalls().size(), 1u);
    const PwPopupMenuCall& call = PwPopupMenuCalls()[0];
    TPoint screen = at;
    p->ClientToScreen(screen);
    EXPECT_EQ(call.X, screen.x);
    EXPECT_EQ(call.Y, screen.y);
    EXPECT_EQ(call.Owner, p.Hwnd());
    EXPECT_EQ(call.Menu, p->GetContextMenu()->GetHandle());
    EXPECT_TRUE(call.Flags & TPM_RIGHTBUTTON);
    // The caret and the selection stay.
    EXPECT_TRUE(p->HasSelection);
    EXPECT_EQ(p->CaretCol, 1);
    EXPECT_EQ(p->AnchorCol, 3);
}

TEST(Mouse, ContextMenuCommandComesBackToTheWindow)
{
    Pane p;
    p.SetLines({"abcdef\n"});
    p->SetSelection(0, 1, 0, 3);
    // The handler answers in place of the user and picks Delete. It is taken off again before the
    // check, or later menus in this process would delete too.
    PwSetPopupMenuHandler([](const PwPopupMenuCall&) -> uint { return CM_EDITDELETE; });
    SendMessage(p.Hwnd(), WM_CONTEXTMENU, (WPARAM)p.Hwnd(), MAKELPARAM(10, 10));
    PwProcessEvents();
    PwClearPopupMenuHandler();
    EXPECT_EQ(p.Text(), "adef\n");
}

// ------------------------------------------------------------ keys that edit

TEST(Keys, TypedCharacters)
{
    Pane p;
    p.SetLines({"\n"});
    p.Type("ab");
    p.Char(127);
    p.Char('\t');
    // These codes are dropped, Backspace (8) and Return (13) among them: those keys work through
    // WM_KEYDOWN, and acting on the character as well would do the edit twice.
    for (unsigned code = 1; code < 32; ++code)
        if (code != '\t')
            p.Char(code);
    p.Char(0xE9);
    EXPECT_EQ(p.Text(), "ab\x7f\t\xE9\n");
    EXPECT_EQ(p->CaretCol, 5);
}

TEST(Keys, BackspaceDeleteReturn)
{
    Pane p;
    p.SetLines({"abc\n", "def\n"});
    p.Caret(0, 0);
    // Taken after Caret, so the comparison shows whether the key itself added a record. A key that
    // does nothing must not leave an empty undo step.
    const uint32_t records = p->UndoStack->Count();
    p.Key(VK_BACK);  // at (0, 0): nothing
    EXPECT_EQ(p.Text(), "abc\ndef\n");
    EXPECT_EQ(p->UndoStack->Count(), records);

    p.Caret(1, 0);
    p.Key(VK_BACK);  // joins the lines
    EXPECT_EQ(p.Text(), "abcdef\n");
    EXPECT_EQ(p->CaretLine, 0);
    EXPECT_EQ(p->CaretCol, 3);

    p.Key(VK_DELETE);
    EXPECT_EQ(p.Text(), "abcef\n");
    p.Key(VK_RETURN);
    EXPECT_EQ(p.LinesNow(), (std::vector<std::string>{"abc\n", "ef\n"}));
    EXPECT_EQ(p->CaretLine, 1);
    EXPECT_EQ(p->CaretCol, 0);

    // Shift+Backspace is a plain Backspace.
    p.Key(VK_BACK, Shift);
    EXPECT_EQ(p.Text(), "abcef\n");
    EXPECT_FALSE(p->HasSelection);

    // One Undo per key: back through Shift+Backspace, Return, Delete.
    p.Command(CM_EDITUNDO);
    EXPECT_EQ(p.Text(), "abc\nef\n");
    p.Command(CM_EDITUNDO);
    EXPECT_EQ(p.Text(), "abcef\n");
    p.Command(CM_EDITUNDO);
    EXPECT_EQ(p.Text(), "abcdef\n");
}

TEST(Keys, BackspaceAndDeleteWithSelection)
{
    Pane p;
    p.SetLines({"abcdef\n"});
    p->SetSelection(0, 0, 0, 2);  // caret at (0, 0)
    p.Key(VK_BACK);
    EXPECT_EQ(p.Text(), "cdef\n");
    p->SetSelection(0, 3, 0, 1);
    p.Key(VK_DELETE);
    EXPECT_EQ(p.Text(), "cf\n");
    EXPECT_FALSE(p->HasSelection);
    // Delete at the end of a text without final LF does nothing.
    p.SetLines({"ab"});
    p.Caret(0, 2);
    const uint32_t records = p->UndoStack->Count();
    p.Key(VK_DELETE);
    EXPECT_EQ(p.Text(), "ab");
    EXPECT_EQ(p->UndoStack->Count(), records);
}

TEST(Keys, ReturnWithAutoIndentCopiesLeadingBlanks)
{
    Pane p;
    p.SetLines({" \t  abc def\n"});
    p->AutoIndent = true;
    // Column 8 is just before def. The new line starts with a copy of the four leading blanks,
    // which puts the caret at column 4.
    p.Caret(0, 8);
    p.Key(VK_RETURN);
    EXPECT_EQ(p.LinesNow(), (std::vector<std::string>{" \t  abc \n", " \t  def\n"}));
    EXPECT_EQ(p->CaretLine, 1);
    EXPECT_EQ(p->CaretCol, 4);
    // From inside the blanks too: the run is the whole leading run.
    p.Caret(0, 1);
    // The line breaks after the first blank, and the new line gets all four leading blanks before
    // the three that were behind the caret, seven in all.
    p.Key(VK_RETURN);
    EXPECT_EQ(p.Text(), " \n \t  \t  abc \n \t  def\n");
}

TEST(Keys, ReturnReplacesSelection)
{
    Pane p;
    p.SetLines({"abcdef\n"});
    p->SetSelection(0, 4, 0, 2);
    p.Key(VK_RETURN);
    EXPECT_EQ(p.LinesNow(), (std::vector<std::string>{"ab\n", "ef\n"}));
}

TEST(Keys, ReadOnlyBlocksEditsButNotMoves)
{
    Pane p;
    p.SetLines({"abc\n"});
    p->ReadOnly = true;
    p.Caret(0, 1);
    p.Char('x');
    p.Key(VK_BACK);
    p.Key(VK_DELETE);
    p.Key(VK_RETURN);
    EXPECT_EQ(p.Text(), "abc\n");
    EXPECT_EQ(p->CaretCol, 1);
    // With AutoIndent on and the caret behind the leading blanks, Backspace must still do nothing
    // and leave no selection. SetLines works on a read-only pane because it stores the lines
    // directly.
    p->AutoIndent = true;
    p.SetLines({"    abc\n"});
    p.Caret(0, 4);
    p.Key(VK_BACK);
    EXPECT_EQ(p.Text(), "    abc\n");
    EXPECT_FALSE(p->HasSelection);
    EXPECT_EQ(p->CaretCol, 4);
    p.Caret(0, 1);
    p.Key(VK_RIGHT, Shift);
    EXPECT_TRUE(p->HasSelection);
    EXPECT_EQ(p->CaretCol, 2);
    p->ReadOnly = false;
}

TEST(Keys, InsertTogglesOvertypeAndCaretShape)
{
    Pane p;
    p.SetLines({"abc\n", "de\n"});
    p->SetFocus();
    PwProcessEvents();
    p.Caret(0, 2);

    // Overwrite follows the toggle bit in the key-state table. The messages that Key sends do not
    // change the bit, so it is set first.
    SetInsertToggle(true);
    p.Key(VK_INSERT);
    EXPECT_TRUE(p->Overwrite);
    PwCaretState caret = PwGetCaretState();
    EXPECT_EQ(caret.Owner, p.Hwnd());
    EXPECT_EQ(caret.Width, p->CharWidth);
    EXPECT_EQ(caret.Height, p->FontHeight);

    p.Char('X');  // over the c
    EXPECT_EQ(p.Text(), "abX\nde\n");
    p.Char('Y');  // over the LF: the next line joins
    EXPECT_EQ(p.Text(), "abXYde\n");

    SetInsertToggle(false);
    p.Key(VK_INSERT);
    EXPECT_FALSE(p->Overwrite);
    // The state is a copy, so it is fetched again. A caret narrower than a cell means inserting;
    // overtype had one of full cell width.
    caret = PwGetCaretState();
    EXPECT_LT(caret.Width, p->CharWidth);
    EXPECT_EQ(caret.Height, p->FontHeight);
    p.Char('Z');
    EXPECT_EQ(p.Text(), "abXYZde\n");
}

TEST(Keys, OvertypeReplacesASelection)
{
    Pane p;
    p.SetLines({"abcdef\n"});
    p->Overwrite = true;
    p->SetSelection(0, 1, 0, 4);
    // Q takes the place of bcd alone. Overtype does not also swallow the e behind the selection.
    p.Char('Q');
    EXPECT_EQ(p.Text(), "aQef\n");
    p->Overwrite = false;
}

TEST(Keys, OtherKeysChangeNothing)
{
    Pane p;
    p.SetLines({"abc\n"});
    p.Caret(0, 1);
    // The cast gives the list one element type. Tab as a key press inserts nothing, since its
    // character comes in WM_CHAR, which Key does not send.
    for (uint vk : {VK_F5, VK_ESCAPE, VK_TAB, VK_SHIFT, VK_CONTROL, (uint)'A'})
        p.Key(vk, Ctrl);
    EXPECT_EQ(p.Text(), "abc\n");
    EXPECT_EQ(p->CaretCol, 1);
}

// A failure while building the auto-indent text shows the edit control's box
// and inserts nothing.
TEST(Keys, ReturnAllocationFailureShowsBox)
{
    Pane p;
    p.SetLines({"    abc\n"});
    p->AutoIndent = true;
    p.Caret(0, 6);
    PwClearMessageBoxCalls();
    PwSetMessageBoxHandler([](const PwMessageBoxCall&) { return IDOK; });
    // Switched on right before the key and off right after it, so the failure hits an allocation
    // of Return and not one of the setup or the checks.
    HStrFailNthAllocation(1);
    p.Key(VK_RETURN);
    HStrFailNthAllocation(0);
    PwClearMessageBoxHandler();
    ASSERT_EQ(PwMessageBoxCalls().size(), 1u);
    const std::string& text = PwMessageBoxCalls()[0].Text;
    EXPECT_EQ(text.rfind("string allocation error In file: ", 0), 0u) << text;
    EXPECT_NE(text.find(". Type = const xmsg"), std::string::npos) << text;
    EXPECT_EQ(p.Text(), "    abc\n");
    EXPECT_EQ(p->CaretCol, 6);
}

} // namespace
