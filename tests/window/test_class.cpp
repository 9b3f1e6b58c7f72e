// The edit window object: construction, context menu, class data, styles,
// emptying the document and the failure box.
#include <cstring>
#include <sstream>

#include "bpsearch.h"
#include "fixture.h"
#include "menu.h"

namespace {

// Expected pixel sizes are worked out from the real screen resolution, so the tests do not depend
// on 96 ppi.
int ScreenPpi()
{
    TScreenDC dc;
    return dc.GetDeviceCaps(LOGPIXELSY);
}

// Copies by the stored length instead of stopping at the first NUL, so a stray NUL in a line would
// show in a comparison.
std::string LineText(TBulkpane* w, uint32_t i)
{
    const _string& s = (*w->Lines)[i];
    return std::string(s.c_str(), s.length());
}

} // namespace

// The window is never created here, so all these values must come from the constructor alone.
TEST_F(WindowTest, NewWindowHoldsOneEmptyLineAndDefaults)
{
    ASSERT_NE(W->Lines, nullptr);
    ASSERT_EQ(W->Lines->size(), 1u);
    // An empty document is still one line holding just its newline, which gives the caret at 0, 0
    // a line to stand on.
    EXPECT_EQ(LineText(W, 0), "\n");
    EXPECT_EQ(W->CaretLine, 0);
    EXPECT_EQ(W->CaretCol, 0);
    EXPECT_EQ(W->AnchorLine, 0);
    EXPECT_EQ(W->AnchorCol, 0);
    EXPECT_FALSE(W->HasSelection);
    EXPECT_FALSE(W->Modified);
    EXPECT_FALSE(W->WordWrap);
    EXPECT_FALSE(W->Busy);
    EXPECT_FALSE(W->AutoIndent);
    EXPECT_FALSE(W->ReadOnly);
    ASSERT_NE(W->UndoStack, nullptr);
    ASSERT_NE(W->RedoStack, nullptr);
    EXPECT_TRUE(W->UndoStack->IsEmpty());
    EXPECT_TRUE(W->RedoStack->IsEmpty());
    EXPECT_EQ(W->UndoStack->Limit, 500);
    EXPECT_EQ(W->RedoStack->Limit, 500);
    // A current undo record exists from the start: a position record with caret and anchor at 0
    // and no text.
    ASSERT_NE(W->CurrentUndo, nullptr);
    EXPECT_EQ(W->CurrentUndo->Offset, 0);
    EXPECT_EQ(W->CurrentUndo->Anchor, 0);
    EXPECT_TRUE(W->CurrentUndo->Content.empty());

    EXPECT_EQ(W->TextColor, TColor::SysWindowText);
    EXPECT_EQ(W->BkColor, TColor::SysWindow);
    EXPECT_STREQ(W->FaceName, "Courier New");
    EXPECT_EQ(W->TabSize, 3);
    // Points become pixels through the resolution: 12 points at 96 ppi are 12 * 96 / 72 = 16
    // pixels.
    EXPECT_EQ(W->FontHeight, MulDiv(12, ScreenPpi(), 72));
    EXPECT_EQ(W->LineHeight, W->FontHeight);
    EXPECT_GT(W->CharWidth, 0);
    EXPECT_EQ(W->LeftMargin, W->CharWidth);
    EXPECT_EQ(W->TopMargin, W->CharWidth);
    ASSERT_NE(W->Font, nullptr);
    EXPECT_TRUE(W->Font->IsFixedPitch());

    // Compared with both flags, since a plain test for non-zero would pass with only one scroll
    // bar.
    EXPECT_EQ(W->Attr.Style & (WS_VSCROLL | WS_HSCROLL), WS_VSCROLL | WS_HSCROLL);
    ASSERT_NE(W->Scroller, nullptr);
    EXPECT_FALSE(W->Scroller->AutoOrg);
    EXPECT_EQ(W->Scroller->XUnit, W->CharWidth);
    EXPECT_EQ(W->Scroller->YUnit, W->LineHeight);
    EXPECT_EQ(W->Scroller->XRange, 0);
    EXPECT_EQ(W->Scroller->YRange, 1);

    EXPECT_STREQ(W->GetClassName(), "TBulkpane");
}

TEST_F(WindowTest, ContextMenuItemsInOrder)
{
    TPopupMenu* menu = W->GetContextMenu();
    ASSERT_NE(menu, nullptr);
    struct Item {
        uint id;
        const char* text; // nullptr: separator
    };
    // The order counts, because the loop below asks the menu by position.
    const Item items[] = {
        {CM_EDITUNDO, "&Undo"}, {CM_EDITREDO, "&Redo"},   {0, nullptr},
        {CM_EDITCUT, "Cut"},    {CM_EDITCOPY, "&Copy"},   {CM_EDITPASTE, "&Paste"},
        {CM_EDITDELETE, "&Delete"}, {0, nullptr},          {CM_WORDWRAP, "&Word Wrap"},
    };
    // Must hold before the loop, which uses the same index for the table and the menu.
    ASSERT_EQ(menu->GetMenuItemCount(), int(std::size(items)));
    for (int i = 0; i < int(std::size(items)); ++i) {
        SCOPED_TRACE(i);
        const uint state = menu->GetMenuState(i, MF_BYPOSITION);
        // A separator has neither text nor a command to compare, so only its flag is checked.
        if (!items[i].text) {
            EXPECT_TRUE(state & MF_SEPARATOR);
            continue;
        }
        EXPECT_EQ(menu->GetMenuItemID(i), items[i].id);
        EXPECT_EQ(menu->GetMenuString(i, MF_BYPOSITION), items[i].text);
        EXPECT_EQ(state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR), 0u);
    }
}

TEST_F(WindowTest, WindowClassHasDoubleClicksIBeamAndNoBrush)
{
    WNDCLASS wc;
    std::memset(&wc, 0, sizeof wc);
    // A non-null brush is put in first: after the memset alone, the null check below would pass
    // even if GetWindowClass never touched the field. Without a class brush, Windows does not
    // erase the background by itself.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    W->GetWindowClass(wc);
    EXPECT_TRUE(wc.style & CS_DBLCLKS);
    EXPECT_EQ(wc.hCursor, LoadCursor(nullptr, IDC_IBEAM));
    EXPECT_EQ(wc.hbrBackground, nullptr);
}

TEST_F(WindowTest, ResponseTableFindsOwnRowsAndPatchedWheelRow)
{
    TEventInfo wheel(WM_MOUSEWHEEL);
    EXPECT_TRUE(W->Find(wheel));
    TEventInfo copy(WM_COMMAND, CM_EDITCOPY);
    EXPECT_TRUE(W->Find(copy));
    TEventInfo copyEnabler(WM_COMMAND_ENABLE, CM_EDITCOPY);
    EXPECT_TRUE(W->Find(copyEnabler));
    // Delete has a handler and no enabler.
    for (const TResponseTableEntry* e = TBulkpane::__entries; e->Dispatcher; ++e)
        EXPECT_FALSE(e->Msg == WM_COMMAND_ENABLE && e->Id == CM_EDITDELETE);
    // No row is left with message 0 once the wheel row was patched.
    int rows = 0;
    // The table ends at the row without a dispatcher. The count is used again below to bound the
    // class's own rows.
    for (const TResponseTableEntry* e = TBulkpane::__entries; e->Dispatcher; ++e, ++rows)
        EXPECT_NE(e->Msg, 0u) << "row " << rows;
    // The rows of the class, and the right button's release (the press
    // shows the context menu; the release must not show it again).
    EXPECT_EQ(rows, 28);
    TEventInfo release(WM_RBUTTONUP);
    EXPECT_TRUE(W->Find(release));
    // Find could also succeed through a row of a base class, so the entry's address must lie
    // inside this class's table.
    EXPECT_TRUE(release.Entry >= TBulkpane::__entries && release.Entry < TBulkpane::__entries + rows);
    EXPECT_EQ(WheelMessageId(), WM_MOUSEWHEEL);
}

// ---- styles

TEST_F(WindowTest, SetStyleFontOnlySetsFaceAndSizeAndResetsSpacing)
{
    Open(400, 300);
    TTextStyle s;
    // Gives the window a spacing for the font change below to reset: at 96 ppi, 6 points add 8
    // pixels to the line height.
    s.Mask = TS_SPACING;
    s.LineSpacing = 6;
    W->SetStyle(s);
    const int ppi = ScreenPpi();
    EXPECT_EQ(W->LineHeight, W->FontHeight + MulDiv(6, ppi, 72));

    const TColor text = W->TextColor;
    const int32_t left = W->LeftMargin;
    TTextStyle f;
    // Only the font bit is set; the colour, margin and tab size filled in below must be ignored.
    f.Mask = TS_FONT;
    std::strcpy(f.FaceName, "DejaVu Sans Mono");
    f.FontSize = 20;
    f.TextColor = TColor(1, 2, 3);
    f.LeftMargin = 77;
    f.TabSize = 9;
    W->SetStyle(f);
    EXPECT_STREQ(W->FaceName, "DejaVu Sans Mono");
    EXPECT_EQ(W->FontHeight, MulDiv(20, ppi, 72));
    // The spacing bit is not in the mask, so the earlier 6 points are dropped and not carried over
    // to the new font.
    EXPECT_EQ(W->LineHeight, W->FontHeight);
    EXPECT_EQ(W->TextColor, text);
    EXPECT_EQ(W->LeftMargin, left);
    EXPECT_EQ(W->TabSize, 3);
    EXPECT_EQ(W->Scroller->YUnit, W->LineHeight);
    EXPECT_EQ(W->Scroller->XUnit, W->CharWidth);
}

TEST_F(WindowTest, SetStyleWithEmptyMaskKeepsFieldsButRebuildsAndRepaints)
{
    Open(400, 300);
    TTextStyle s;
    s.Mask = TS_ALL;
    s.TextColor = TColor(10, 20, 30);
    s.BkColor = TColor(200, 210, 220);
    s.LeftMargin = 5;
    s.TopMargin = 7;
    s.TabSize = 4;
    std::strcpy(s.FaceName, "Courier New");
    s.FontSize = 12;
    s.LineSpacing = 3;
    W->SetStyle(s);
    // Without a visible spacing here, the later check that an empty mask resets it would pass for
    // nothing.
    ASSERT_GT(W->LineHeight, W->FontHeight);
    // Kept only to compare addresses; after the next SetStyle it must not be dereferenced. A
    // rebuild that freed the old font before making the new one could get the same address back
    // and fail the check.
    TFont* before = W->Font;
    PwProcessEvents();
    // Pending events are handled first and the log is then emptied, so what it holds later comes
    // from the second SetStyle.
    PwClearInvalidationLog(W->HWindow);

    TTextStyle none;
    none.Mask = 0;
    none.TextColor = TColor(0, 0, 0);
    none.LeftMargin = 99;
    none.TabSize = 8;
    W->SetStyle(none);
    EXPECT_EQ(W->TextColor, TColor(10, 20, 30));
    EXPECT_EQ(W->BkColor, TColor(200, 210, 220));
    EXPECT_EQ(W->LeftMargin, 5);
    EXPECT_EQ(W->TopMargin, 7);
    EXPECT_EQ(W->TabSize, 4);
    EXPECT_STREQ(W->FaceName, "Courier New");
    EXPECT_EQ(W->LineHeight, W->FontHeight);
    EXPECT_NE(W->Font, nullptr);
    EXPECT_NE(W->Font, before);
    // Visible counts from the client area and the new metrics.
    EXPECT_EQ(W->VisibleCols, (400 - 2 * 5) / W->CharWidth);
    // The top margin is not taken off, and one is added for a line only partly in view: with
    // 16-pixel lines, 300 / 16 + 1 = 19.
    EXPECT_EQ(W->VisibleLines, 300 / W->LineHeight + 1);
    // The whole client area is invalidated with erasing.
    bool whole = false;
    // One matching record is enough; smaller invalidations may stand beside it in the log.
    for (const PwInvalidation& inv : PwGetInvalidationLog(W->HWindow))
        whole |= inv.Erase && inv.Rect == TRect(0, 0, 400, 300);
    EXPECT_TRUE(whole);
}

TEST_F(WindowTest, GetStyleReportsPointsThroughTheScreenResolution)
{
    TTextStyle s;
    s.Mask = TS_FONT | TS_SPACING;
    std::strcpy(s.FaceName, "Courier New");
    s.FontSize = 10;
    s.LineSpacing = 2;
    W->SetStyle(s);
    const int ppi = ScreenPpi();
    EXPECT_EQ(W->FontHeight, MulDiv(10, ppi, 72));

    TTextStyle got;
    W->GetStyle(got);
    // GetStyle fills in every field, so it reports the full mask whatever the last SetStyle was
    // given.
    EXPECT_EQ(got.Mask, TS_ALL);
    EXPECT_EQ(got.FontSize, 10); // at 96 ppi: 13 pixels, back to 9.75 points
    // Both conversions round, so the expected value takes the same two steps: at 96 ppi, 2 points
    // become 3 pixels, and these 2.25 points, rounded to 2.
    EXPECT_EQ(got.LineSpacing, MulDiv(MulDiv(2, ppi, 72), 72, ppi));
    EXPECT_STREQ(got.FaceName, "Courier New");
    EXPECT_EQ(got.TabSize, W->TabSize);
    EXPECT_EQ(got.LeftMargin, W->LeftMargin);
    EXPECT_EQ(got.TopMargin, W->TopMargin);
    EXPECT_EQ(got.TextColor, W->TextColor);
    EXPECT_EQ(got.BkColor, W->BkColor);
    if (ppi == 96) {
        EXPECT_EQ(W->FontHeight, 13);
    }
}

TEST_F(WindowTest, StyleRoundTripsThroughGetAndSet)
{
    TTextStyle s;
    s.Mask = TS_ALL;
    s.TextColor = TColor(1, 2, 3);
    s.BkColor = TColor(250, 251, 252);
    s.LeftMargin = 11;
    s.TopMargin = 13;
    s.TabSize = 5;
    std::strcpy(s.FaceName, "Courier New");
    // At 96 ppi, 12 points are exactly 16 pixels and the spacing of 3 points exactly 4, so both
    // come back without rounding.
    s.FontSize = 12;
    s.LineSpacing = 3;
    W->SetStyle(s);
    TTextStyle got;
    W->GetStyle(got);
    EXPECT_EQ(got.TextColor, s.TextColor);
    EXPECT_EQ(got.BkColor, s.BkColor);
    EXPECT_EQ(got.LeftMargin, 11);
    EXPECT_EQ(got.TopMargin, 13);
    EXPECT_EQ(got.TabSize, 5);
    EXPECT_EQ(got.FontSize, 12);
    EXPECT_EQ(got.LineSpacing, 3);
}

TEST_F(WindowTest, LongFaceNameIsCutTo127Characters)
{
    TTextStyle s;
    s.Mask = TS_FONT;
    // The style's own field holds at least 201 characters, more than the window keeps, so the cut
    // has to happen in SetStyle.
    std::memset(s.FaceName, 'F', 200);
    s.FaceName[200] = 0;
    s.FontSize = 12;
    W->SetStyle(s);
    EXPECT_EQ(std::strlen(W->FaceName), 127u);
    EXPECT_EQ(std::string(W->FaceName), std::string(127, 'F'));
    TTextStyle got;
    W->GetStyle(got);
    EXPECT_EQ(std::strlen(got.FaceName), 127u);
}

// A spacing that would make the line height zero or negative keeps it at one
// pixel, so that the view's divisions stay defined.
TEST_F(WindowTest, NegativeSpacingKeepsLineHeightPositive)
{
    Open(300, 200);
    TTextStyle s;
    s.Mask = TS_SPACING;
    // At 96 ppi this is -133 pixels, far more than the 16 of the default font, so the plain sum
    // would be negative.
    s.LineSpacing = -100;
    W->SetStyle(s);
    EXPECT_GE(W->LineHeight, 1);
    Repaint();
    EXPECT_GT(W->VisibleLines, 0);
}

TEST_F(WindowTest, SyncInsertToggleFollowsOverwrite)
{
    W->Overwrite = true;
    W->SyncInsertToggle();
    // The low bit of GetKeyState is the key's toggle state, not whether it is held down.
    EXPECT_EQ(GetKeyState(VK_INSERT) & 1, 1);
    W->Overwrite = false;
    W->SyncInsertToggle();
    EXPECT_EQ(GetKeyState(VK_INSERT) & 1, 0);
}

// ---- Clear

TEST_F(WindowTest, ClearLeavesOneLineAndNoHistory)
{
    std::vector<std::string> lines(5000, "some text\n");
    SetText(lines);
    // Fifty records stay below the stacks' limit of 500, so the stacks are still filled when Clear
    // runs.
    for (int i = 0; i < 50; ++i) {
        W->UndoStack->Push(new TBPUndoItem(TBPUndoItem::kInserted, "x"));
        W->RedoStack->Push(new TBPUndoItem(i, -1));
    }
    // The fields are set directly, each to something other than its cleared value, so that a field
    // Clear forgets shows up.
    W->CaretLine = 4000;
    W->CaretCol = 3;
    W->AnchorLine = 10;
    W->AnchorCol = 1;
    W->HasSelection = true;
    W->Modified = true;
    // The window holds this record through a plain pointer, so the old one is deleted before a
    // text record takes its place. Clear must turn it back into an empty position record.
    delete W->CurrentUndo;
    W->CurrentUndo = new TBPUndoItem(TBPUndoItem::kDeleted, "abc");

    W->Clear();
    ASSERT_EQ(W->Lines->size(), 1u);
    EXPECT_EQ(LineText(W, 0), "\n");
    EXPECT_TRUE(W->UndoStack->IsEmpty());
    EXPECT_TRUE(W->RedoStack->IsEmpty());
    EXPECT_FALSE(W->HasSelection);
    EXPECT_EQ(W->CaretLine, 0);
    EXPECT_EQ(W->CaretCol, 0);
    EXPECT_EQ(W->AnchorLine, 0);
    EXPECT_EQ(W->AnchorCol, 0);
    ASSERT_NE(W->CurrentUndo, nullptr);
    EXPECT_EQ(W->CurrentUndo->Offset, 0);
    EXPECT_EQ(W->CurrentUndo->Anchor, 0);
    EXPECT_TRUE(W->CurrentUndo->Content.empty());
    EXPECT_TRUE(W->Modified); // Clear leaves Modified to its callers
    EXPECT_TRUE(PwMessageBoxCalls().empty());
}

TEST_F(WindowTest, ClearOutOfMemoryKeepsTheDocumentAndShowsFatalBox)
{
    Open(300, 200);
    SetText({"abc\n", "def\n"});
    W->UndoStack->Push(new TBPUndoItem(TBPUndoItem::kInserted, "x"));
    W->RedoStack->Push(new TBPUndoItem(3, -1));
    W->CaretLine = 1;
    W->CaretCol = 2;
    W->AnchorLine = 0;
    W->AnchorCol = 1;
    W->HasSelection = true;
    // The pointers are compared after the failure: Clear must build the new document before it
    // gives up the old one, since refilling the old objects could not be undone.
    TBPLineArray* const lines = W->Lines;
    TBPUndoItem* const current = W->CurrentUndo;
    const uint32_t undoCount = W->UndoStack->Count();
    const TBPUndoItem* const undoTop = W->UndoStack->Top();
    PwClearMessageBoxCalls();

    // The new document's line (a position record makes no text of its own).
    for (unsigned long nth : {1ul}) {
        SCOPED_TRACE(nth);
        // Makes the first string allocation from here on fail; 0 switches this off again right
        // after the call, before the checks make strings of their own.
        HStrFailNthAllocation(nth);
        W->Clear();
        HStrFailNthAllocation(0);
        EXPECT_TRUE(W->LastClearFailed());
        EXPECT_EQ(W->Lines, lines);
        ASSERT_EQ(W->Lines->size(), 2u);
        EXPECT_EQ(LineText(W, 0), "abc\n");
        EXPECT_EQ(LineText(W, 1), "def\n");
        EXPECT_EQ(W->CurrentUndo, current);
        EXPECT_EQ(W->UndoStack->Count(), undoCount);
        EXPECT_EQ(W->UndoStack->Top(), undoTop);
        // The redo record must survive too: a Clear that emptied the stacks before allocating
        // would already have lost it.
        EXPECT_EQ(W->RedoStack->Count(), 1u);
        EXPECT_TRUE(W->HasSelection);
        EXPECT_EQ(W->CaretLine, 1);
        EXPECT_EQ(W->CaretCol, 2);
        EXPECT_EQ(W->AnchorLine, 0);
        EXPECT_EQ(W->AnchorCol, 1);
        ASSERT_EQ(PwMessageBoxCalls().size(), 1u);
        const PwMessageBoxCall& box = PwMessageBoxCalls()[0];
        EXPECT_EQ(box.Text, "Fatal out of memory error");
        EXPECT_EQ(box.Caption, "Penwright");
        EXPECT_EQ(box.Flags, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(box.Owner, W->HWindow);
        PwClearMessageBoxCalls();
    }

    // The window goes on with the old document.
    Repaint();
    // Each line has 4 characters with its newline, so offset 8 is the very end of the text. The
    // insertion still lands in front of the last newline, giving "defg".
    W->SetCaretOffset(8);
    W->InsertText("g");
    EXPECT_EQ(LineText(W, 1), "defg\n");

    // A later Clear empties it.
    W->Clear();
    // The failure flag describes the latest Clear only, so a successful one resets it.
    EXPECT_FALSE(W->LastClearFailed());
    ASSERT_NE(W->Lines, nullptr);
    ASSERT_EQ(W->Lines->size(), 1u);
    EXPECT_EQ(LineText(W, 0), "\n");
    ASSERT_NE(W->CurrentUndo, nullptr);
    EXPECT_TRUE(W->UndoStack->IsEmpty());
    EXPECT_TRUE(W->RedoStack->IsEmpty());
    EXPECT_TRUE(PwMessageBoxCalls().empty());
}

// New and a load begin with Clear: when it runs out of memory they stop
// there, leaving the old document, its name and its Modified flag.
TEST_F(WindowTest, FileCallersStopWhenClearFails)
{
    TBulkpaneSearch s(nullptr);
    s.Attr.W = 300;
    s.Attr.H = 200;
    ASSERT_TRUE(s.Create());
    s.Lines->clear();
    s.Lines->push_back(_string("abc\n"));
    // The last line has no newline, so an unwanted repair of the old text would also be noticed.
    s.Lines->push_back(_string("def"));
    std::strcpy(s.FileData.FileName, "/tmp/kept.txt");

    for (int call = 0; call < 2; ++call) {
        SCOPED_TRACE(call == 0 ? "New" : "Read");
        // The flag is clear for New and set for Read, so the check below catches a caller that
        // forces it either way.
        s.Modified = call == 1;
        // Answers No to every box, so a question about saving cannot stop the call before it
        // reaches Clear.
        PwSetMessageBoxHandler([](const PwMessageBoxCall&) { return IDNO; }); // not saved
        PwClearMessageBoxCalls();
        HStrFailNthAllocation(1);
        if (call == 0) {
            s.New();
        } else {
            std::istringstream in("new text\n");
            s.Read(in);
        }
        HStrFailNthAllocation(0);
        ASSERT_EQ(s.Lines->size(), 2u);
        EXPECT_EQ(LineText(&s, 0), "abc\n");
        EXPECT_EQ(LineText(&s, 1), "def");
        EXPECT_STREQ(s.FileData.FileName, "/tmp/kept.txt");
        EXPECT_EQ(s.Modified, call == 1);
        // Read must leave no loading state behind when it gives up early.
        EXPECT_FALSE(s.Opening);
        EXPECT_FALSE(s.ReadOnly);
        ASSERT_FALSE(PwMessageBoxCalls().empty());
        // Looks at the last box, since a question about saving may come before it.
        EXPECT_EQ(PwMessageBoxCalls().back().Text, "Fatal out of memory error");
    }
    PwClearMessageBoxHandler();
}

// ---- the failure box

TEST_F(WindowTest, FailureBoxTexts)
{
    Open(200, 100);
    xmsg failure("string allocation error");
    BulkpaneFailureBox(W, &failure, BP_SOURCE_BULKPANE, 1234);
    // Without an exception object there is no message to show, and the source and line are left
    // out of the text as well.
    BulkpaneFailureBox(W, nullptr, BP_SOURCE_BPSEAR, 5);
    ASSERT_EQ(PwMessageBoxCalls().size(), 2u);
    EXPECT_EQ(PwMessageBoxCalls()[0].Text,
              "string allocation error In file: src/bulkpane line: 1234. Type = const xmsg");
    EXPECT_EQ(PwMessageBoxCalls()[1].Text, "Unknown C++ exception");
    for (const PwMessageBoxCall& c : PwMessageBoxCalls()) {
        EXPECT_EQ(c.Caption, "Penwright");
        EXPECT_EQ(c.Flags, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_EQ(c.Owner, W->HWindow);
    }
}

TEST_F(WindowTest, GuardTurnsFailuresIntoTheBox)
{
    // The result is true only when the body ran to its end; a caught exception gives false and one
    // box.
    EXPECT_TRUE(BulkpaneGuard(W, BP_SOURCE_BULKPANE, 1, [] {}));
    EXPECT_TRUE(PwMessageBoxCalls().empty());
    EXPECT_FALSE(BulkpaneGuard(W, BP_SOURCE_BPSEAR, 77,
                               [] { throw xalloc("string allocation error", 100); }));
    EXPECT_FALSE(BulkpaneGuard(W, BP_SOURCE_BULKPANE, 78, [] { throw 42; }));
    ASSERT_EQ(PwMessageBoxCalls().size(), 2u);
    // An xalloc was thrown, but the box names the type as const xmsg, the base class through which
    // it is reported.
    EXPECT_EQ(PwMessageBoxCalls()[0].Text,
              "string allocation error In file: src/bpsear line: 77. Type = const xmsg");
    // An int is no xmsg, so the guard has no text to show and uses the general message without
    // file or line.
    EXPECT_EQ(PwMessageBoxCalls()[1].Text, "Unknown C++ exception");
}

// ---- queries

TEST_F(WindowTest, QueriesForwardToTheLineArray)
{
    SetText({"ab\n", "cd"});
    EXPECT_EQ(W->GetNumLines(), 2);
    EXPECT_EQ(W->LineColToOffset(1, 0), 3u);
    int32_t line = -1, col = -1;
    W->OffsetToLineCol(5, line, col);
    EXPECT_EQ(line, 1);
    EXPECT_EQ(col, 2);
    // Here a line end counts as two characters and the closing NUL is included: 2 + 2 + 2 + 1 = 7.
    EXPECT_EQ(W->TextLengthCRLF(), 7u);
    W->CaretLine = 1;
    // -1 stands for the caret's line, set to 1 just above. The length includes the NUL, so "cd"
    // gives 3; a line past the end gives 0.
    EXPECT_EQ(W->GetLineLength(-1), 3u);
    EXPECT_EQ(W->GetLineLength(0), 4u);
    EXPECT_EQ(W->GetLineLength(2), 0u);
    char buf[8] = {};
    // The buffer size must cover the NUL: "ab" and its newline need 4, so 3 is refused.
    EXPECT_FALSE(W->GetLine(buf, 3, 0));
    EXPECT_TRUE(W->GetLine(buf, 4, 0));
    EXPECT_STREQ(buf, "ab\n");
    EXPECT_EQ(W->GetLineIndex(5), 5u);
    EXPECT_EQ(W->GetLineFromPos(3), 1);
    char sub[8] = {};
    // This form is given the end before the start, the string form below the start before the end.
    // Both take offsets 1 to 4 with the end left out.
    W->GetSubText(sub, 4, 1);
    EXPECT_STREQ(sub, "b\nc");
    const _string s = W->GetSubText(1, 4);
    EXPECT_EQ(std::string(s.c_str(), s.length()), "b\nc");
}

TEST_F(WindowTest, SubTextFailureShowsTheBoxAndGivesNothing)
{
    SetText({"abc\n", "def\n", "ghi\n"});
    HStrFailNthAllocation(1);
    // The range covers two whole lines and the "g" of the third. A failure must give an empty
    // string and not the part collected so far.
    const _string s = W->GetSubText(0, 9);
    HStrFailNthAllocation(0);
    EXPECT_TRUE(s.empty());
    ASSERT_EQ(PwMessageBoxCalls().size(), 1u);
    // The line number itself is not compared, because it changes whenever the source above it
    // does.
    EXPECT_NE(PwMessageBoxCalls()[0].Text.find(" In file: src/bulkpane line: "), std::string::npos);
}
