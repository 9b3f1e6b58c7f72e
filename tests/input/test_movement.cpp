// Caret movement by keys: the key map with Ctrl, every movement operation on
// hard lines, last lines with and without LF and word-wrapped soft pieces,
// Shift selection, and the positioning operations.
#include "pane_fixture.h"

using namespace pane;

namespace {

// One key press and the position it must lead to. Lines and columns count from 0, and a column is
// a byte index into its line, where the LF, if there is one, takes the last index.
struct MoveCase {
    const char* name;
    std::vector<std::string> lines;
    // With wrap set, an entry that does not end in LF is a soft piece continued by the next entry;
    // without it, such an entry stands only at the end of the list.
    bool wrap;
    int32_t line, col;  // caret before
    uint key;
    unsigned mods;
    int32_t wantLine, wantCol;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of its
// type; without it a failing case would be printed as raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class Movement : public ::testing::TestWithParam<MoveCase> {};

// The text goes in before the caret, since the caret position refers to those lines. Besides the
// landing position, each case is held to two rules of a plain move: it leaves no selection and
// does not change the text.
TEST_P(Movement, LandsOnExpectedPosition)
{
    const MoveCase& c = GetParam();
    Pane p;
    p.SetLines(c.lines, c.wrap);
    p.Caret(c.line, c.col);
    p.Key(c.key, c.mods);
    EXPECT_EQ(p->CaretLine, c.wantLine);
    EXPECT_EQ(p->CaretCol, c.wantCol);
    EXPECT_FALSE(p->HasSelection);
    EXPECT_EQ(p.LinesNow(), c.lines) << "a move changed the text";
}

// Even the empty document has one line, a lone LF, so (0, 0) is the one place where the caret can
// stand.
const std::vector<std::string> kEmpty = {"\n"};
// The last line has no LF, so its end is column 3, one past its last byte, whereas a line with LF
// ends on the LF itself.
const std::vector<std::string> kNoFinalLF = {"hello!\n", "abc"};
const std::vector<std::string> kEmptyLast = {"ab\n", ""};
const std::vector<std::string> kThree = {"one\n", "two2\n", "x\n"};
const std::vector<std::string> kWords = {"foo  bar\n"};
// Word wrap: two paragraphs, the first in three soft pieces.
const std::vector<std::string> kWrapped = {"para one\n", "soft ", "piece ", "end\n", "x yz\n"};

// Up, Down and the page keys keep the column but limit it to the new line's last byte: from column
// 5 of "hello!\n" Down reaches "abc" at min(5, 3 - 1) = 2, although End gets to 3 there.
// Ctrl+Right goes to the start of the next word, across lines if needed, and with no word left to
// the last byte of the last line, column 8 in "foo  bar\n". Underscore, hash, tab and high bytes
// separate words, so in "foo_bar\n" it goes from 0 to 4.
INSTANTIATE_TEST_SUITE_P(
    Keys, Movement,
    ::testing::Values(
        // The empty document: every key stays at (0, 0).
        MoveCase{"EmptyLeft", kEmpty, false, 0, 0, VK_LEFT, None, 0, 0},
        MoveCase{"EmptyRight", kEmpty, false, 0, 0, VK_RIGHT, None, 0, 0},
        MoveCase{"EmptyUp", kEmpty, false, 0, 0, VK_UP, None, 0, 0},
        MoveCase{"EmptyDown", kEmpty, false, 0, 0, VK_DOWN, None, 0, 0},
        MoveCase{"EmptyEnd", kEmpty, false, 0, 0, VK_END, None, 0, 0},
        MoveCase{"EmptyPageDown", kEmpty, false, 0, 0, VK_NEXT, None, 0, 0},
        MoveCase{"EmptyCtrlDown", kEmpty, false, 0, 0, VK_DOWN, Ctrl, 0, 0},
        MoveCase{"EmptyCtrlRight", kEmpty, false, 0, 0, VK_RIGHT, Ctrl, 0, 0},
        MoveCase{"EmptyCtrlLeft", kEmpty, false, 0, 0, VK_LEFT, Ctrl, 0, 0},
        // A last line without LF.
        MoveCase{"NoLFEnd", kNoFinalLF, false, 1, 0, VK_END, None, 1, 3},
        MoveCase{"NoLFCtrlEnd", kNoFinalLF, false, 0, 2, VK_END, Ctrl, 1, 3},
        MoveCase{"NoLFCtrlPageDown", kNoFinalLF, false, 0, 2, VK_NEXT, Ctrl, 1, 3},
        MoveCase{"NoLFRightToEnd", kNoFinalLF, false, 1, 2, VK_RIGHT, None, 1, 3},
        MoveCase{"NoLFRightAtEnd", kNoFinalLF, false, 1, 3, VK_RIGHT, None, 1, 3},
        MoveCase{"NoLFDownClamps", kNoFinalLF, false, 0, 5, VK_DOWN, None, 1, 2},
        MoveCase{"NoLFPageDownClamps", kNoFinalLF, false, 0, 5, VK_NEXT, None, 1, 2},
        MoveCase{"NoLFCtrlRight", kNoFinalLF, false, 1, 0, VK_RIGHT, Ctrl, 1, 2},
        // An empty last line.
        MoveCase{"EmptyLastDown", kEmptyLast, false, 0, 1, VK_DOWN, None, 1, 0},
        MoveCase{"EmptyLastPageDown", kEmptyLast, false, 0, 1, VK_NEXT, None, 1, 0},
        MoveCase{"EmptyLastEnd", kEmptyLast, false, 1, 0, VK_END, None, 1, 0},
        MoveCase{"EmptyLastCtrlEnd", kEmptyLast, false, 0, 0, VK_END, Ctrl, 1, 0},
        MoveCase{"EmptyLastCtrlRight", kEmptyLast, false, 0, 0, VK_RIGHT, Ctrl, 1, 0},
        MoveCase{"EmptyLastCtrlRightOn", kEmptyLast, false, 1, 0, VK_RIGHT, Ctrl, 1, 0},
        MoveCase{"EmptyLastUp", kEmptyLast, false, 1, 0, VK_UP, None, 0, 0},
        // Line ends: one offset either way.
        MoveCase{"LeftOverLineStart", kThree, false, 1, 0, VK_LEFT, None, 0, 3},
        MoveCase{"RightOverLF", kThree, false, 0, 3, VK_RIGHT, None, 1, 0},
        MoveCase{"LeftAtOrigin", kThree, false, 0, 0, VK_LEFT, None, 0, 0},
        MoveCase{"RightOnLastLineWithLF", kThree, false, 2, 0, VK_RIGHT, None, 2, 1},
        MoveCase{"RightAtLastLF", kThree, false, 2, 1, VK_RIGHT, None, 2, 1},
        MoveCase{"UpKeepsIndexClamped", kThree, false, 1, 4, VK_UP, None, 0, 3},
        MoveCase{"DownOnLastStays", kThree, false, 2, 0, VK_DOWN, None, 2, 0},
        MoveCase{"UpOnFirstStays", kThree, false, 0, 2, VK_UP, None, 0, 2},
        MoveCase{"Home", kThree, false, 1, 3, VK_HOME, None, 1, 0},
        MoveCase{"EndBeforeLF", kThree, false, 1, 1, VK_END, None, 1, 4},
        MoveCase{"CtrlHome", kThree, false, 2, 1, VK_HOME, Ctrl, 0, 0},
        MoveCase{"CtrlPageUp", kThree, false, 2, 1, VK_PRIOR, Ctrl, 0, 0},
        MoveCase{"CtrlEndWithFinalLF", kThree, false, 0, 0, VK_END, Ctrl, 2, 1},
        MoveCase{"CtrlDownPlain", kThree, false, 0, 2, VK_DOWN, Ctrl, 1, 0},
        MoveCase{"CtrlDownOnLastIsTextEnd", kThree, false, 2, 0, VK_DOWN, Ctrl, 2, 1},
        MoveCase{"CtrlUpPlain", kThree, false, 1, 2, VK_UP, Ctrl, 1, 0},
        MoveCase{"CtrlUpAtStartOfLine1", kThree, false, 1, 0, VK_UP, Ctrl, 0, 0},
        MoveCase{"CtrlUpOnLine0", kThree, false, 0, 2, VK_UP, Ctrl, 0, 0},
        // Word moves.
        MoveCase{"WordLeftInsideWord", kWords, false, 0, 6, VK_LEFT, Ctrl, 0, 5},
        MoveCase{"WordLeftOverBlanks", kWords, false, 0, 5, VK_LEFT, Ctrl, 0, 0},
        MoveCase{"WordRightOverBlanks", kWords, false, 0, 0, VK_RIGHT, Ctrl, 0, 5},
        MoveCase{"WordRightToLastLF", kWords, false, 0, 5, VK_RIGHT, Ctrl, 0, 8},
        MoveCase{"WordRightUnderscore", {"foo_bar\n"}, false, 0, 0, VK_RIGHT, Ctrl, 0, 4},
        MoveCase{"WordRightHash", {"foo#bar\n"}, false, 0, 0, VK_RIGHT, Ctrl, 0, 4},
        MoveCase{"WordRightTab", {"foo\tbar\n"}, false, 0, 0, VK_RIGHT, Ctrl, 0, 4},
        MoveCase{"WordRightHighByte", {"foo\xE9" "bar\n"}, false, 0, 0, VK_RIGHT, Ctrl, 0, 4},
        MoveCase{"WordLeftHighByte", {"foo\xE9" "bar\n"}, false, 0, 7, VK_LEFT, Ctrl, 0, 4},
        MoveCase{"WordLeftUnderscore", {"foo_bar\n"}, false, 0, 4, VK_LEFT, Ctrl, 0, 0},
        MoveCase{"WordLeftCrossesLines", {"ab\n", "  cd\n"}, false, 1, 2, VK_LEFT, Ctrl, 0, 0},
        MoveCase{"WordRightCrossesLines", {"ab  \n", "\n", "  cd\n"}, false, 0, 1, VK_RIGHT, Ctrl, 2, 2},
        MoveCase{"WordRightOntoLastBlankLine", {"3 \n", "\n"}, false, 0, 0, VK_RIGHT, Ctrl, 1, 0},
        MoveCase{"WordRightOntoLastLineOfBlanks", {"ab\n", " -\n"}, false, 0, 0, VK_RIGHT, Ctrl, 1, 2},
        MoveCase{"WordRightDigits", {"12 34\n"}, false, 0, 0, VK_RIGHT, Ctrl, 0, 3},
        // Word wrap: soft pieces.
        MoveCase{"SoftLeftFromPieceStart", {"hello ", "world\n"}, true, 1, 0, VK_LEFT, None, 0, 5},
        MoveCase{"SoftRightToNextPiece", {"hello ", "world\n"}, true, 0, 5, VK_RIGHT, None, 1, 0},
        MoveCase{"SoftEnd", {"hello ", "world\n"}, true, 0, 1, VK_END, None, 0, 5},
        MoveCase{"SoftDownKeepsIndex", {"hello ", "wo\n"}, true, 0, 4, VK_DOWN, None, 1, 2},
        MoveCase{"WrapCtrlDownSkipsPieces", kWrapped, true, 1, 2, VK_DOWN, Ctrl, 4, 0},
        MoveCase{"WrapCtrlDownFromHard", kWrapped, true, 0, 0, VK_DOWN, Ctrl, 1, 0},
        MoveCase{"WrapCtrlDownLastParagraph", kWrapped, true, 4, 1, VK_DOWN, Ctrl, 4, 4},
        MoveCase{"WrapCtrlUpToParagraphStart", kWrapped, true, 3, 2, VK_UP, Ctrl, 1, 0},
        MoveCase{"WrapCtrlUpOnHardLine", kWrapped, true, 4, 3, VK_UP, Ctrl, 4, 0},
        MoveCase{"WrapCtrlUpToPreviousParagraph", kWrapped, true, 4, 0, VK_UP, Ctrl, 1, 0},
        MoveCase{"WrapCtrlUpFromPieceStart", kWrapped, true, 2, 0, VK_UP, Ctrl, 1, 0},
        MoveCase{"WrapCtrlUpIntoFirstParagraph", kWrapped, true, 1, 0, VK_UP, Ctrl, 0, 0},
        MoveCase{"WrapWordLeftStopsAtPieceStart", {"well-", "known\n"}, true, 1, 5, VK_LEFT, Ctrl, 1, 0},
        MoveCase{"WrapWordRightAcrossPiece", {"hello ", "world\n"}, true, 0, 0, VK_RIGHT, Ctrl, 1, 0}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// Moves with Shift extend a selection from the caret; the highlighted span is
// exactly anchor to caret.
struct ShiftCase {
    const char* name;
    std::vector<std::string> lines;
    int32_t line, col;
    // Virtual key and modifier bits, pressed in this order on the same pane, so a press starts
    // from the caret and selection that the one before it left.
    std::vector<std::pair<uint, unsigned>> keys;
    int32_t caretLine, caretCol;
    bool selection;
    // Compared only when selection is true; the cases that drop the selection leave 0, 0 here.
    int32_t anchorLine, anchorCol;
};

void PrintTo(const ShiftCase& c, std::ostream* os) { *os << c.name; }

class ShiftSelection : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftSelection, ExtendsAndDrops)
{
    const ShiftCase& c = GetParam();
    Pane p;
    p.SetLines(c.lines);
    p.Caret(c.line, c.col);
    for (auto [vk, mods] : c.keys)
        p.Key(vk, mods);
    EXPECT_EQ(p->CaretLine, c.caretLine);
    EXPECT_EQ(p->CaretCol, c.caretCol);
    ASSERT_EQ(p->HasSelection, c.selection);
    if (c.selection) {
        EXPECT_EQ(p->AnchorLine, c.anchorLine);
        EXPECT_EQ(p->AnchorCol, c.anchorCol);
    }
}

// Plain Left and Right on a shown selection go to its earlier or later end and take no further
// step: from column 1 two Shift+Rights give anchor 1 and caret 3, then Left lands on 1 and Right
// on 3, not 4. Up starts from the caret instead, here (1, 3), and lands on (0, 3). A Shift move
// that comes back to the anchor, or cannot move at all, still shows a selection of no length.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShiftSelection,
    ::testing::Values(
        ShiftCase{"TwoRightsThenLeftCollapsesToStart", {"abcdef\n"}, 0, 1,
                  {{VK_RIGHT, Shift}, {VK_RIGHT, Shift}, {VK_LEFT, None}}, 0, 1, false, 0, 0},
        ShiftCase{"TwoRightsThenRightCollapsesToEnd", {"abcdef\n"}, 0, 1,
                  {{VK_RIGHT, Shift}, {VK_RIGHT, Shift}, {VK_RIGHT, None}}, 0, 3, false, 0, 0},
        ShiftCase{"BackwardSelectionLeftGoesToEarlierEnd", {"abcdef\n"}, 0, 4,
                  {{VK_LEFT, Shift}, {VK_LEFT, Shift}, {VK_LEFT, None}}, 0, 2, false, 0, 0},
        ShiftCase{"BackwardSelectionRightGoesToLaterEnd", {"abcdef\n"}, 0, 4,
                  {{VK_LEFT, Shift}, {VK_LEFT, Shift}, {VK_RIGHT, None}}, 0, 4, false, 0, 0},
        ShiftCase{"TwoRightsThenUpDropsAndMovesFromCaret", {"abcdef\n", "ghijkl\n"}, 1, 1,
                  {{VK_RIGHT, Shift}, {VK_RIGHT, Shift}, {VK_UP, None}}, 0, 3, false, 0, 0},
        ShiftCase{"ShiftDownThenShiftEnd", {"abc\n", "defgh\n"}, 0, 1,
                  {{VK_DOWN, Shift}, {VK_END, Shift}}, 1, 5, true, 0, 1},
        ShiftCase{"ShiftCtrlRightByWord", {"foo bar baz\n"}, 0, 0,
                  {{VK_RIGHT, Shift | Ctrl}, {VK_RIGHT, Shift | Ctrl}}, 0, 8, true, 0, 0},
        ShiftCase{"ShiftCtrlEnd", {"ab\n", "cd"}, 0, 1, {{VK_END, Shift | Ctrl}}, 1, 2, true, 0, 1},
        ShiftCase{"ShiftCtrlHomeBackToAnchorKeepsEmpty", {"ab\n", "cd\n"}, 0, 0,
                  {{VK_DOWN, Shift}, {VK_HOME, Shift | Ctrl}}, 0, 0, true, 0, 0},
        ShiftCase{"ShiftRightOnEmptyDocumentShowsEmpty", {"\n"}, 0, 0, {{VK_RIGHT, Shift}}, 0, 0,
                  true, 0, 0},
        ShiftCase{"ShiftLeftAcrossLineStart", {"ab\n", "cd\n"}, 1, 0, {{VK_LEFT, Shift}}, 0, 2,
                  true, 1, 0},
        ShiftCase{"PlainHomeDropsSelection", {"abcd\n"}, 0, 1,
                  {{VK_RIGHT, Shift}, {VK_HOME, None}}, 0, 0, false, 0, 0}),
    [](const ::testing::TestParamInfo<ShiftCase>& info) { return std::string(info.param.name); });

// The highlight is exactly the span between anchor and caret: after a series
// of Shift moves and a drop, the backing image is what it was before.
TEST(SelectionHighlight, DroppedSelectionLeavesNoInvertedPixels)
{
    Pane p;
    p.SetLines({"abcdef\n", "ghijkl\n", "mnop\n"});
    p.Caret(0, 2);
    PwProcessEvents();
    int w = 0, h = 0;
    const std::vector<uint32> before = PwGetWindowPixels(p.Hwnd(), &w, &h);
    // The caret goes from (0, 2) to (0, 3), (1, 3), by word to (2, 0), back over the line start to
    // (1, 6) and up to (0, 6). The selection grows over line ends and shrinks again, so highlight
    // has to be both added and taken away.
    p.Key(VK_RIGHT, Shift);
    p.Key(VK_DOWN, Shift);
    p.Key(VK_RIGHT, Shift | Ctrl);
    p.Key(VK_LEFT, Shift);
    p.Key(VK_UP, Shift);
    // Guards the last comparison: if no highlight were ever drawn, the images would match and
    // prove nothing.
    EXPECT_NE(PwGetWindowPixels(p.Hwnd(), &w, &h), before) << "a selection should show";
    // End drops the selection with the caret at column 6, not at the starting column 2, so the
    // images can be equal only if the caret itself is not in the pixels read.
    p.Key(VK_END, None);
    PwProcessEvents();
    EXPECT_EQ(PwGetWindowPixels(p.Hwnd(), &w, &h), before);
}

TEST(PageMoves, MoveByThePageAndScrollTheView)
{
    Pane p(300, 200);
    std::vector<std::string> lines;
    // Line i holds i % 7 letters, so lengths from 0 to 6 repeat and the column limit depends on
    // the line a page move lands on.
    for (int i = 0; i < 100; ++i)
        lines.push_back(std::string(i % 7, 'x') + "\n");
    p.SetLines(lines);
    const long page = p->Scroller->YPage;
    ASSERT_GE(page, 1);

    p.Caret(0, 5);
    p.Key(VK_NEXT);
    EXPECT_EQ(p->CaretLine, page);
    // The LF is the last index of a line, so the limit is page % 7: a page of 8 lines would give
    // min(5, 1) = 1, a page of 12 min(5, 5) = 5.
    EXPECT_EQ(p->CaretCol, std::min<int32_t>(5, int32_t(lines[page].size()) - 1));
    EXPECT_EQ(p->Scroller->YPos, page);

    p.Key(VK_NEXT);
    p.Key(VK_PRIOR);
    EXPECT_EQ(p->CaretLine, page);
    EXPECT_EQ(p->Scroller->YPos, page);

    p.Key(VK_PRIOR);
    p.Key(VK_PRIOR);
    EXPECT_EQ(p->CaretLine, 0);
    EXPECT_EQ(p->Scroller->YPos, 0);

    // Page Down near the end stops at the last line.
    p.Caret(98, 0);
    p.Key(VK_NEXT);
    EXPECT_EQ(p->CaretLine, 99);

    // Shift+Page Down extends by a page.
    p.Caret(0, 0);
    p.Key(VK_NEXT, Shift);
    EXPECT_TRUE(p->HasSelection);
    EXPECT_EQ(p->AnchorLine, 0);
    EXPECT_EQ(p->CaretLine, page);
}

TEST(TextStart, CtrlHomeScrollsToOrigin)
{
    Pane p(300, 200);
    std::vector<std::string> lines(200, "some text\n");
    p.SetLines(lines);
    p.Caret(150, 3);
    p.Key(VK_END, Ctrl);
    ASSERT_GT(p->Scroller->YPos, 0);
    p.Key(VK_UP, Ctrl);  // a paragraph up: plain line moves, no origin
    EXPECT_GT(p->Scroller->YPos, 0);
    // Ctrl+Home resets both scroll positions besides moving the caret, whereas Ctrl+Up above
    // leaves the view scrolled.
    p.Key(VK_HOME, Ctrl);
    EXPECT_EQ(p->Scroller->YPos, 0);
    EXPECT_EQ(p->Scroller->XPos, 0);
    EXPECT_EQ(p->CaretLine, 0);
}

// ------------------------------------------------------------ positioning

TEST(Positioning, SelectionOffsetsWholeText)
{
    Pane p;
    p.SetLines({"abc\n", "de\n", "f"});
    // The lines hold 4, 3 and 1 bytes, so offsets run from 0 to 8. The largest 32-bit value is cut
    // to 8, which is (2, 1), past the last byte because the last line has no LF.
    p->SetSelectionOffsets(0, 0xFFFFFFFFu);
    EXPECT_TRUE(p->HasSelection);
    EXPECT_EQ(p->CaretLine, 0);
    EXPECT_EQ(p->CaretCol, 0);
    EXPECT_EQ(p->AnchorLine, 2);
    EXPECT_EQ(p->AnchorCol, 1);
    uint32_t caret = 1, anchor = 1;
    p->GetSelection(caret, anchor);
    EXPECT_EQ(caret, 0u);
    EXPECT_EQ(anchor, 8u);

    // The first value is the caret's end, not the smaller one.
    p->SetSelectionOffsets(5, 2);
    p->GetSelection(caret, anchor);
    EXPECT_EQ(caret, 5u);
    EXPECT_EQ(anchor, 2u);

    // Taken as a signed 32-bit number this offset would be -16; it must still count as past the
    // end and give offset 8.
    p->SetCaretOffset(0xFFFFFFF0u);
    EXPECT_FALSE(p->HasSelection);
    EXPECT_EQ(p->CaretLine, 2);
    EXPECT_EQ(p->CaretCol, 1);
    p->GetSelection(caret, anchor);
    EXPECT_EQ(caret, 8u);
    EXPECT_EQ(anchor, 8u);
}

TEST(Positioning, HugeOffsetStopsBeforeFinalLF)
{
    Pane p;
    p.SetLines({"abc\n", "de\n"});
    // The text is 7 bytes long, but the caret stops at offset 6, since no line follows the final
    // LF for it to stand on.
    p->SetCaretOffset(1000);
    EXPECT_EQ(p->CaretLine, 1);
    EXPECT_EQ(p->CaretCol, 2);
}

struct ClampCase {
    const char* name;
    int32_t line, col;
    int32_t wantLine, wantCol;
};

class SetCaretClamps : public ::testing::TestWithParam<ClampCase> {};

TEST_P(SetCaretClamps, ToTheDocument)
{
    const ClampCase& c = GetParam();
    Pane p;
    p.SetLines({"abc\n", "hello", });
    p->SetCaret(c.line, c.col);
    EXPECT_EQ(p->CaretLine, c.wantLine);
    EXPECT_EQ(p->CaretCol, c.wantCol);
    EXPECT_FALSE(p->HasSelection);

    // The first pair is the caret, the second the anchor. The caret is limited as in SetCaret, and
    // where it comes out at (0, 1), as for line -3, the selection is empty yet still shown.
    p->SetSelection(c.line, c.col, 0, 1);
    EXPECT_TRUE(p->HasSelection);
    EXPECT_EQ(p->CaretLine, c.wantLine);
    EXPECT_EQ(p->CaretCol, c.wantCol);
    EXPECT_EQ(p->AnchorLine, 0);
    EXPECT_EQ(p->AnchorCol, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetCaretClamps,
    ::testing::Values(ClampCase{"Inside", 0, 2, 0, 2},
                      ClampCase{"ColumnAtLF", 0, 3, 0, 3},
                      ClampCase{"ColumnPastLine", 0, 4, 0, 3},
                      ClampCase{"NegativeColumn", 0, -1, 0, 3},
                      ClampCase{"LinePastEnd", 7, 1, 1, 1},
                      ClampCase{"LinePastEndBigColumn", 7, 99, 1, 5},
                      ClampCase{"LastLineEndWithoutLF", 1, 5, 1, 5},
                      ClampCase{"NegativeLine", -3, 1, 0, 1}),
    [](const ::testing::TestParamInfo<ClampCase>& info) { return std::string(info.param.name); });

TEST(Positioning, SetSelectionWithEqualEndsShowsEmptySelection)
{
    Pane p;
    p.SetLines({"abc\n"});
    p->SetSelection(0, 1, 0, 1);
    // An explicit SetSelection shows a selection even of no length, so HasSelection does not tell
    // whether there is selected text.
    EXPECT_TRUE(p->HasSelection);
    p->SetCaret(0, 2);
    EXPECT_FALSE(p->HasSelection);
}

// ------------------------------------------------------------ word selection

struct WordCase {
    const char* name;
    std::string line;
    int32_t col;
    bool selected;
    // Caret and anchor column after SelectWord. When nothing is selected, start is the unchanged
    // caret column and end is not checked.
    int32_t start, end;
};

class SelectWordCases : public ::testing::TestWithParam<WordCase> {};

TEST_P(SelectWordCases, CaretAtStartAnchorAfterEnd)
{
    const WordCase& c = GetParam();
    Pane p;
    p.SetLines({c.line});
    p.Caret(0, c.col);
    p->SelectWord();
    ASSERT_EQ(p->HasSelection, c.selected);
    EXPECT_EQ(p->CaretCol, c.start);
    if (c.selected) {
        EXPECT_EQ(p->AnchorCol, c.end);
    }
}

// The caret may stand inside a word or touch either of its ends: in "foo bar\n" column 3 picks
// columns 0 to 3 and column 4 picks 4 to 7. With blanks on both sides nothing is selected. The end
// column is one past the word's last byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectWordCases,
    ::testing::Values(WordCase{"UnderscoreEndsWord", "foo_bar\n", 5, true, 4, 7},
                      WordCase{"AtWordStart", "foo bar\n", 4, true, 4, 7},
                      WordCase{"AtWordEnd", "foo bar\n", 3, true, 0, 3},
                      WordCase{"BetweenBlanks", "a   b\n", 2, false, 2, 2},
                      WordCase{"BeforeLF", "abc\n", 3, true, 0, 3},
                      WordCase{"LastLineWithoutLF", "xy", 2, true, 0, 2},
                      WordCase{"HighBytesAreNotWords", "\xE4\xE4" "ab\xE4\n", 3, true, 2, 4},
                      WordCase{"DigitsAreWords", "a 123 b\n", 3, true, 2, 5}),
    [](const ::testing::TestParamInfo<WordCase>& info) { return std::string(info.param.name); });

TEST(SelectWordCases, ReplacesAShownSelection)
{
    Pane p;
    p.SetLines({"one two three\n"});
    p->SetSelection(0, 0, 0, 12);
    p->SetCaret(0, 5);
    p->SetSelection(0, 5, 0, 1);
    // The caret at column 5 decides the word, "two" at 4 to 7, and the old anchor at 1 is replaced
    // rather than extended from.
    p->SelectWord();
    EXPECT_TRUE(p->HasSelection);
    EXPECT_EQ(p->CaretCol, 4);
    EXPECT_EQ(p->AnchorCol, 7);
}

} // namespace
