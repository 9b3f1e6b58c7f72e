// Reflow after edits, with and without word wrap, its repaint rectangles and
// the counter that bounds how far a pass runs, and switching word wrap.
#include "fixture.h"

namespace {

struct ReflowCase {
    const char* name;
    bool wrap;
    int32_t width;
    Lines before; // the lines as an edit left them
    int32_t line, col;
    bool all;
    Lines after;
};

class ReflowTest : public EditTest, public ::testing::WithParamInterface<ReflowCase> {};

TEST_P(ReflowTest, RepairsTheLines)
{
    const ReflowCase& c = GetParam();
    SetText(c.before);
    W->WordWrap = c.wrap;
    W->VisibleCols = c.width;
    W->Reflow(c.line, c.col, c.all);
    EXPECT_EQ(Text(), c.after);
    EXPECT_TRUE(PwMessageBoxCalls().empty());
}

const ReflowCase kCases[] = {
    // Word wrap off.
    {"SplitsAtInsertedLF", false, 0, {"abx\nycd\n"}, 0, 2, false, {"abx\n", "ycd\n"}},
    {"JoinsLineThatLostItsLF", false, 0, {"1\n", "2", "3\n", "4\n", "5\n"}, 1, 1, false,
     {"1\n", "23\n", "4\n", "5\n"}},
    {"LastLineKeepsNoLF", false, 0, {"a\n", "b"}, 1, 1, false, {"a\n", "b"}},
    {"EmptyLineJoinsNext", false, 0, {"a\n", "", "b\n"}, 1, 0, false, {"a\n", "b\n"}},
    {"JoinsUntilAnLF", false, 0, {"a", "b", "c\n", "d"}, 0, 1, false, {"abc\n", "d"}},
    {"OnlyEmptyLineStays", false, 0, {""}, 0, 0, false, {""}},
    {"EmptyLastLineAfterLFStays", false, 0, {"j\n", ""}, 1, 0, false, {"j\n", ""}},
    {"AllSplitsEveryLine", false, 0, {"a\nb\n", "c\nd\n"}, 0, 0, true, {"a\n", "b\n", "c\n", "d\n"}},
    // Word wrap on, W = 10.
    {"BreaksAfterFullPiece", true, 10, {"aaaa bbbb cccc\n"}, 0, 0, true, {"aaaa bbbb ", "cccc\n"}},
    {"NineBeforeLFFits", true, 10, {"aaaa bbbb\n"}, 0, 0, true, {"aaaa bbbb\n"}},
    {"TenBeforeLFBreaks", true, 10, {"aaaa bbbbb\n"}, 0, 0, true, {"aaaa ", "bbbbb\n"}},
    {"BlankMayStandPastWidth", true, 10, {"aaaa bbbbb cc\n"}, 0, 0, true, {"aaaa bbbbb ", "cc\n"}},
    {"TakesWordsUp", true, 10, {"aaaa ", "bb cc\n"}, 0, 0, true, {"aaaa bb ", "cc\n"}},
    {"TakesWholeHardLineUp", true, 10, {"aaaa ", "bb\n"}, 0, 0, true, {"aaaa bb\n"}},
    // A pass begun a line early meets an LF not yet split off: only the
    // text up to it moves up.
    {"TakesUpNoTextPastAnLF", true, 40, {"i2t ", "_-a\n sw losok"}, 1, 1, false, {"i2t _-a\n", " sw losok"}},
    {"TakesUpOneBlank", true, 10, {"aaaa bbb ", " cc\n"}, 0, 0, true, {"aaaa bbb  ", "cc\n"}},
    {"SoftPieceAtEndEndsPass", true, 10, {"aaaa "}, 0, 0, false, {"aaaa "}},
    {"JoinsPieceCutInAWord", true, 10, {"aa", "aa bb\n"}, 0, 2, false, {"aaaa bb\n"}},
    {"RemovesEmptyLine", true, 10, {"ab\n", "", "cd\n"}, 1, 0, false, {"ab\n", "cd\n"}},
    {"KeepsOnlyLineEvenEmpty", true, 10, {""}, 0, 0, false, {""}},
    // An empty last line after a hard line is the place after the final LF.
    {"KeepsEmptyLastLineAfterLF", true, 10, {"j\n", ""}, 1, 0, false, {"j\n", ""}},
    {"KeepsEmptyLastLineAfterLFAll", true, 10, {"aaaa bbbb cccc\n", ""}, 0, 0, true,
     {"aaaa bbbb ", "cccc\n", ""}},
    {"RemovesEmptyLastLineAfterSoftPiece", true, 10, {"aaaa ", ""}, 1, 0, false, {"aaaa "}},
    {"LostLFJoinsEmptyLastLine", true, 10, {"ab", ""}, 0, 2, false, {"ab"}},
    {"LostLFOnBreakDropsEmptyLastLine", true, 10, {"ab ", ""}, 0, 3, false, {"ab "}},
    {"RemovesEmptyLineBeforeLast", true, 10, {"ab\n", "", ""}, 1, 0, false, {"ab\n", ""}},
    // Breaking the document's last line adds no empty line after it.
    {"BreakingLastHardLineAddsNoLine", true, 10, {"aaaa bbbbb\n"}, 0, 7, false, {"aaaa ", "bbbbb\n"}},
    {"BreakingLastSoftLine", true, 10, {"aaaa bbbbb cc"}, 0, 0, true, {"aaaa bbbbb ", "cc"}},
    {"SplitsInsertedLF", true, 10, {"ab\ncd\n"}, 0, 2, false, {"ab\n", "cd\n"}},
    {"TabsCountToTheirStop", true, 10, {"a\tb\tc dd\n"}, 0, 0, true, {"a\tb\tc ", "dd\n"}},
    // W = 5: a long word stays whole; no break character: the line stays.
    {"LongWordStaysWhole", true, 5, {"abcdefgh ij\n"}, 0, 0, true, {"abcdefgh ", "ij\n"}},
    {"NoBreakCharacter", true, 5, {"abcdefghijklmnopqrst\n"}, 0, 0, true, {"abcdefghijklmnopqrst\n"}},
    // A negative width counts as 0: every word on a row of its own.
    {"NegativeWidth", true, -4, {"aa bb-cc\n"}, 0, 0, true, {"aa ", "bb-", "cc\n"}},
};

INSTANTIATE_TEST_SUITE_P(Forms, ReflowTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The counter: an edit after the line's first break stops at its paragraph's
// fitting hard line; one whose pass began a line early runs on.
TEST_F(EditTest, WrapPassStopsWhereTheCounterSays)
{
    const Lines doc = {"aaaa bbbb ", "cccc\n", "xxxxxxxxxxxx yy\n"};
    W->WordWrap = true;
    W->VisibleCols = 10;

    SetText(doc);
    W->Reflow(0, 7, false);
    EXPECT_EQ(Text(), doc) << "stopped at the fitting hard line";

    SetText(doc);
    W->Reflow(1, 0, false); // before the first break: begins at line 0 with k = 1
    EXPECT_EQ(Text(), (Lines{"aaaa bbbb ", "cccc\n", "xxxxxxxxxxxx ", "yy\n"}));
}

// Taking words up measures them from the next line's start; a TAB taken up
// may then reach a later stop and make the line too wide: it is broken again.
TEST_F(EditTest, TakenUpTabThatOverrunsIsBrokenAgain)
{
    W->WordWrap = true;
    W->VisibleCols = 6;
    W->TabSize = 4;
    SetText({"\t", "\t 4w \n"});
    W->Reflow(1, 0, false);
    EXPECT_EQ(Text(), (Lines{"\t\t", " 4w \n"}));
}

TEST_F(EditTest, PlainReflowRepaintsChangedLineAndRowsBelow)
{
    SetText({"1\n", "22", "3\n", "4\n", "5\n"}); // the LF of the second line deleted
    W->Scroller->XPos = 0;
    W->Scroller->YPos = 0;
    PwProcessEvents();
    PwClearInvalidationLog(W->HWindow);
    W->Reflow(1, 2, false);
    const auto log = PwGetInvalidationLog(W->HWindow);
    ASSERT_GE(log.size(), 2u);
    const TRect client = W->GetClientRect();
    const int top1 = W->LineHeight + W->TopMargin;
    EXPECT_EQ(log[0].Rect, TRect(2 * W->CharWidth + W->LeftMargin, top1, client.right, top1 + W->LineHeight));
    EXPECT_TRUE(log[0].Erase);
    EXPECT_EQ(log[1].Rect, TRect(client.left, 2 * W->LineHeight + W->TopMargin, client.right, client.bottom));
    EXPECT_TRUE(log[1].Erase);
}

TEST_F(EditTest, ReflowFailureShowsBoxAndSkipsRepaint)
{
    SetText({"abx\nycd\n"});
    PwClearInvalidationLog(W->HWindow);
    HStrFailNthAllocation(1);
    W->Reflow(0, 2, false);
    HStrFailNthAllocation(0);
    ASSERT_EQ(PwMessageBoxCalls().size(), 1u);
    EXPECT_EQ(PwMessageBoxCalls()[0].Text.rfind("string allocation error In file: src/bulkpane line: ", 0), 0u);
    EXPECT_TRUE(PwGetInvalidationLog(W->HWindow).empty());
}

TEST_F(EditTest, SwitchingWordWrapKeepsTextCaretAndSelection)
{
    SetText({"aaaa bbbb cccc dddd\n", "ee\n", "ffff gggg hhhh"});
    W->VisibleCols = 10;
    W->SetSelectionOffsets(27, 12);
    const std::string text = Joined();

    W->SetWordWrap(true);
    EXPECT_TRUE(W->WordWrap);
    EXPECT_EQ(Text(), (Lines{"aaaa bbbb ", "cccc dddd\n", "ee\n", "ffff gggg ", "hhhh"}));
    EXPECT_EQ(Joined(), text);
    EXPECT_TRUE(W->HasSelection);
    EXPECT_EQ(Caret(), 27u);
    EXPECT_EQ(Anchor(), 12u);

    W->SetWordWrap(false);
    EXPECT_FALSE(W->WordWrap);
    EXPECT_EQ(Text(), (Lines{"aaaa bbbb cccc dddd\n", "ee\n", "ffff gggg hhhh"}));
    EXPECT_EQ(Caret(), 27u);
    EXPECT_EQ(Anchor(), 12u);

    // The state already set: no line changes, everything repainted, caret kept.
    W->SetCaretOffset(5);
    PwClearInvalidationLog(W->HWindow);
    W->SetWordWrap(false);
    EXPECT_EQ(Text(), (Lines{"aaaa bbbb cccc dddd\n", "ee\n", "ffff gggg hhhh"}));
    EXPECT_EQ(Caret(), 5u);
    bool whole = false;
    for (const auto& inv : PwGetInvalidationLog(W->HWindow))
        whole = whole || (inv.Erase && inv.Rect.left <= 0 && inv.Rect.top <= 0 &&
                          inv.Rect.right >= W->GetClientRect().right && inv.Rect.bottom >= W->GetClientRect().bottom);
    EXPECT_TRUE(whole);
}

// With word wrap the position after the text's final LF stays where it is
// without: edits, undo and redo there keep the text in order.
TEST_F(EditTest, WordWrapKeepsThePlaceAfterTheFinalLF)
{
    for (const bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "wrap" : "no wrap");
        SetText({"j\n", "dxx"});
        W->WordWrap = wrap;
        W->VisibleCols = 10;
        W->SetSelectionOffsets(2, 5);
        Type("t");
        EXPECT_EQ(Text(), (Lines{"j\n", "t"}));
        EXPECT_EQ(Caret(), 3u);

        // Deleting the last line's text, then undoing and redoing it.
        W->SetSelectionOffsets(2, 3);
        W->DeleteSelection();
        EXPECT_EQ(Text(), (Lines{"j\n", ""}));
        EXPECT_EQ(Caret(), 2u);
        W->Undo();
        EXPECT_EQ(Joined(), "j\nt");
        W->Redo();
        EXPECT_EQ(Text(), (Lines{"j\n", ""}));
        W->Undo();
        EXPECT_EQ(Joined(), "j\nt");
        W->Redo();

        // Typing there, then undoing and redoing it.
        W->ClearUndo();
        Type("u");
        EXPECT_EQ(Text(), (Lines{"j\n", "u"}));
        W->Undo();
        EXPECT_EQ(Text(), (Lines{"j\n", ""}));
        W->Redo();
        EXPECT_EQ(Text(), (Lines{"j\n", "u"}));
    }
}

// Deleting the last line's text and then the LF before it takes the empty
// last line too; undoing both puts the text back after that LF.
TEST_F(EditTest, UndoRestoresThePlaceAfterTheFinalLF)
{
    for (const bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "wrap" : "no wrap");
        SetText({"ab\n", "cd"});
        W->WordWrap = wrap;
        W->VisibleCols = 10;
        W->SetSelectionOffsets(5, 3);
        W->ClearUndo();
        Key(VK_BACK);
        ASSERT_EQ(Text(), (Lines{"ab\n", ""}));
        Key(VK_BACK);
        ASSERT_EQ(Text(), (Lines{"ab"}));
        W->Undo();
        EXPECT_EQ(Joined(), "ab\n");
        W->Undo();
        EXPECT_EQ(Text(), (Lines{"ab\n", "cd"}));
        W->Redo();
        W->Redo();
        EXPECT_EQ(Text(), (Lines{"ab"}));
        W->Undo();
        W->Undo();
        EXPECT_EQ(Text(), (Lines{"ab\n", "cd"}));
        EXPECT_FALSE(W->CanUndo());
    }
}

TEST_F(EditTest, SwitchingWordWrapKeepsEmptyLastLine)
{
    SetText({"aaaa bbbb cccc\n", ""});
    W->VisibleCols = 10;
    W->SetCaretOffset(15); // after the final LF
    ASSERT_EQ(W->CaretLine, 1);

    W->SetWordWrap(true);
    EXPECT_EQ(Text(), (Lines{"aaaa bbbb ", "cccc\n", ""}));
    EXPECT_EQ(W->CaretLine, 2);
    EXPECT_EQ(W->CaretCol, 0);

    W->SetWordWrap(false);
    EXPECT_EQ(Text(), (Lines{"aaaa bbbb cccc\n", ""}));
    EXPECT_EQ(W->CaretLine, 1);

    W->SetWordWrap(true);
    EXPECT_EQ(Text(), (Lines{"aaaa bbbb ", "cccc\n", ""}));
    EXPECT_EQ(Caret(), 15u);

    // Without the empty last line the end of the text stays before the LF.
    SetText({"j\n"});
    W->SetWordWrap(false);
    W->SetWordWrap(true);
    EXPECT_EQ(Text(), (Lines{"j\n"}));
}

TEST_F(EditTest, EditsUnderWordWrapKeepOffsetsAndRows)
{
    SetText({"one two three four five six\n"});
    W->VisibleCols = 10;
    W->SetWordWrap(true);
    W->SetCaretOffset(3);
    Type(" and");
    EXPECT_EQ(Joined(), "one and two three four five six\n");
    for (uint32_t i = 0; i + 1 < W->Lines->size(); ++i)
        EXPECT_EQ((*W->Lines)[i].c_str()[(*W->Lines)[i].length() - 1], ' ') << i;
    EXPECT_EQ(Caret(), 7u);
    W->DeleteSubText(0, 0xFFFFFFFF); // up to the last LF
    EXPECT_EQ(Text(), (Lines{"\n"}));
    W->DeleteSelection(); // the last LF: the only line becomes empty and stays
    EXPECT_EQ(Text(), (Lines{""}));
    Type("x");
    EXPECT_EQ(Text(), (Lines{"x"}));
}

// Switching word wrap on gives the lines of the documented steps (each old
// line appended to the new array, then a pass from its line to the end),
// over random documents: words, blanks, TABs and hyphens, long words, long
// paragraphs, empty lines, a last line with and without LF, every width.
TEST_F(EditTest, SwitchingWordWrapOnGivesTheLinesOfOnePassPerLine)
{
    const std::string pieces[] = {"a", "bb", "ccc", "ddddd", "eeeeeeeeeeeee", " ", "  ", "\t", "-", "x-y"};
    uint64_t seed = 99;
    auto next = [&](uint32_t n) {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(seed >> 33) % n;
    };
    for (int round = 0; round < 300; ++round) {
        Lines lines;
        const uint32_t count = 1 + next(6);
        for (uint32_t i = 0; i < count; ++i) {
            std::string l;
            const uint32_t parts = next(5) == 0 ? next(60) : next(8);
            for (uint32_t k = 0; k < parts; ++k) l += pieces[next(10)];
            if (i + 1 < count || next(2) || l.empty()) l += "\n";
            lines.push_back(l);
        }
        if (lines.back().back() == '\n' && next(3) == 0) lines.push_back(""); // the place after a final LF
        const int32_t width = int32_t(next(14));
        const int16_t tab = int16_t(1 + next(5));
        SCOPED_TRACE(testing::Message() << "round " << round << " width " << width << " tab " << tab);

        SetText(lines);
        W->VisibleCols = width;
        W->TabSize = tab;
        W->SetWordWrap(true);
        const Lines wrapped = Text();

        W->SetWordWrap(false);
        EXPECT_EQ(Text(), lines);
        panetest::SetLines(*W, {lines[0]});
        W->WordWrap = true;
        W->Reflow(0, 0, true);
        for (size_t i = 1; i < lines.size(); ++i) {
            W->Lines->push_back(panetest::Bytes(lines[i]));
            W->Reflow(int32_t(W->Lines->size() - 1), 0, true);
        }
        ASSERT_EQ(Text(), wrapped);
        W->WordWrap = false;
    }
}

// A long paragraph broken into rows: every row has a block of its own size,
// not one as large as the rest of its paragraph, whether the switch or a
// re-wrap of the whole document breaks it.
TEST_F(EditTest, BrokenRowsHaveBlocksOfTheirOwnSize)
{
    std::string paragraph;
    while (paragraph.size() < 20000) paragraph += "word\tand more ";
    struct Case {
        const char* name;
        bool rewrap; // the re-wrap of the whole document after a width change
    };
    for (const Case& c : {Case{"switch", false}, Case{"re-wrap", true}}) {
        SCOPED_TRACE(c.name);
        SetText({paragraph + "\n", "end"});
        W->VisibleCols = 30;
        W->SetWordWrap(true);
        if (c.rewrap) {
            W->VisibleCols = 25;
            W->Reflow(0, 0, true);
        }
        ASSERT_GT(W->Lines->size(), 500u);
        EXPECT_EQ(Joined(), paragraph + "\nend");
        for (uint32_t i = 0; i < W->Lines->size(); ++i)
            ASSERT_LE((*W->Lines)[i].capacity(), 2 * ((*W->Lines)[i].length() + 1 + kStringSlack)) << i;
    }
}

} // namespace
