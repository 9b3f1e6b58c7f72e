// The line sort: the sort operations, the range of lines a selection sorts,
// the directions and case, undo and redo, word wrap, a last line without LF,
// a check against a plain sort of the same lines, and the collation.
#include "fixture.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <unistd.h>

#include "linesort.h"
#include "lstr.h"

namespace {

// Tests the line sort at three levels: the four operations on an array of lines, the command on a
// document with a selection, and the comparison and collation keys beneath them. Before gives the
// order that sorted lines are judged by. Expected results come from written-out cases and from two
// models: ModelRange works out which lines a selection sorts, and PlainSort gives the exact order,
// equal lines included. SortOptions and the collation locale are shared by the whole process, so
// they are reset around the tests that change them. The random inputs have fixed seeds, so a
// failure can be repeated.
bool Before(const std::string& x, const std::string& y, const TSortOptions& o)
{
    const int r = o.MatchCase ? lstrcmp(x.c_str(), y.c_str()) : lstrcmpi(x.c_str(), y.c_str());
    return o.Ascending ? r < 0 : r > 0;
}

// The lines are in order and hold the same texts as `from`.
void ExpectSortedPermutation(const Lines& got, Lines from, const TSortOptions& o)
{
    // Both copies are put in plain byte order, so they match only if each text occurs equally
    // often in both. This order has nothing to do with the options.
    Lines a = got;
    std::sort(a.begin(), a.end());
    std::sort(from.begin(), from.end());
    EXPECT_EQ(a, from);
    // Checking neighbours is enough for the whole order. Equal lines may stand either way round; a
    // line fails only if it belongs strictly before the one above it.
    for (size_t i = 1; i < got.size(); ++i)
        EXPECT_FALSE(Before(got[i], got[i - 1], o)) << i << ": " << got[i - 1] << " then " << got[i];
}

class SortTest : public ToolsTest {
protected:
    void SetUp() override
    {
        ToolsTest::SetUp();
        // The options outlive a test, so each one starts from the default values.
        SortOptions = TSortOptions();
    }
    void Sort(const TSortOptions& o)
    {
        // The base fixture's hook answers the options dialog with OK, so the values put here are
        // the ones the sort uses.
        SortOptions = o;
        Command(CM_SORT);
    }
};

// As an offset it stands for the end of the text, and it must differ from npos, which Place takes
// to mean no selection.
constexpr uint32_t kEnd = 0xFFFFFFF0u; // past the end of every document
// The first value is Ascending and the third is MatchCase. The checks here do not read the second.
constexpr TSortOptions kAscendingCase{1, 0, 1};
constexpr TSortOptions kAscendingNoCase{1, 0, 0};
constexpr TSortOptions kDescendingCase{0, 1, 1};
constexpr TSortOptions kDescendingNoCase{0, 1, 0};

// ---------------------------------------------------------------- operations

TEST(SortOperations, SortByMovingHandlesOnly)
{
    std::mt19937 rng(7);
    using Op = void (*)(TBPLineArray&, uint32_t, uint32_t);
    const std::pair<Op, TSortOptions> ops[] = {{SortLinesAscending, kAscendingCase},
                                               {SortLinesAscendingNoCase, kAscendingNoCase},
                                               {SortLinesDescending, kDescendingCase},
                                               {SortLinesDescendingNoCase, kDescendingNoCase}};
    // The sizes lie on both sides of 16, where PlainSort changes from insertion alone to
    // partitioning, and go down to an empty range.
    for (uint32_t n : {0u, 1u, 2u, 3u, 15u, 16u, 17u, 33u, 200u, 3000u}) {
        for (int shape = 0; shape < 4; ++shape) { // random, few values, sorted, reversed
            for (auto [op, o] : ops) {
                SCOPED_TRACE(testing::Message() << n << " lines, shape " << shape);
                std::vector<std::string> texts;
                for (uint32_t i = 0; i < n; ++i) {
                    std::string t;
                    // Shape 1 has lines of one letter, 'a' or 'A', so 3000 lines hold just two
                    // texts, and all are equal when case is ignored. That tests partitioning with
                    // many lines equal to the pivot.
                    const uint32_t len = shape == 1 ? 1 : 1 + rng() % 6;
                    for (uint32_t k = 0; k < len; ++k) t += "aAbB\xE9z"[rng() % (shape == 1 ? 2 : 6)];
                    texts.push_back(t + "\n");
                }
                if (shape == 2) std::sort(texts.begin(), texts.end());
                if (shape == 3) std::sort(texts.rbegin(), texts.rend());
                TBPLineArray lines;
                // A line on each side of the sorted range shows whether an operation reads or
                // moves lines past its ends.
                lines.push_back(_string("keep first\n"));
                for (const std::string& t : texts) lines.push_back(panetest::Bytes(t));
                lines.push_back(_string("keep last\n"));
                std::vector<const _strref*> records;
                for (const _string& s : lines) records.push_back(s.ref());

                op(lines, 1, n + 1);

                std::vector<std::string> got;
                std::vector<const _strref*> after;
                for (const _string& s : lines) {
                    after.push_back(s.ref());
                    // A count of 1 shows that no temporary handle is left over and that no line
                    // shares its record.
                    EXPECT_EQ(s.ref_count(), 1u);
                }
                for (uint32_t i = 1; i <= n; ++i) got.push_back(panetest::Str(lines[i]));
                EXPECT_EQ(panetest::Str(lines[0]), "keep first\n");
                EXPECT_EQ(panetest::Str(lines[n + 1]), "keep last\n");
                ExpectSortedPermutation(got, texts, o);
                std::sort(records.begin(), records.end());
                std::sort(after.begin(), after.end());
                EXPECT_EQ(after, records); // the same records: no text copied
            }
        }
    }
}

TEST(SortOperations, EmptyAndInvertedRangesMoveNothing)
{
    TBPLineArray lines;
    for (const char* t : {"c\n", "b\n", "a\n"}) lines.push_back(_string(t));
    // These must be caught before a length is worked out: in uint32_t, 1 - 2 is a huge number, not
    // -1.
    SortLinesAscending(lines, 2, 2);
    SortLinesAscending(lines, 2, 1);
    SortLinesAscending(lines, 1, 9); // clamped to the array
    EXPECT_EQ(panetest::Str(lines[0]), "c\n");
    EXPECT_EQ(panetest::Str(lines[1]), "a\n");
    EXPECT_EQ(panetest::Str(lines[2]), "b\n");
}

// ---------------------------------------------------------------- the command

TEST_F(SortTest, TheSelectionDecidesTheLines)
{
    const Lines nine = {"i\n", "h\n", "g\n", "f\n", "e\n", "d\n", "c\n", "b\n", "a\n"};
    struct Case {
        const char* name;
        Lines text;
        uint32_t caret, anchor;
        Lines after;
    };
    const Case cases[] = {
        {"startOfLine3ToStartOfLine7", nine, 6, 14, {"i\n", "h\n", "g\n", "c\n", "d\n", "e\n", "f\n", "b\n", "a\n"}},
        {"backwards", nine, 14, 6, {"i\n", "h\n", "g\n", "c\n", "d\n", "e\n", "f\n", "b\n", "a\n"}},
        {"partialFirstLineStays", nine, 7, 14, {"i\n", "h\n", "g\n", "f\n", "c\n", "d\n", "e\n", "b\n", "a\n"}},
        {"endJustBeforeLFStays", {"d\n", "c\n", "b\n", "a\n"}, 0, 5, {"c\n", "d\n", "b\n", "a\n"}},
        {"oneLineSortsNothing", {"b a\n", "a\n"}, 0, 3, {"b a\n", "a\n"}},
        {"insideToNextLineStartSortsNothing", {"b\n", "a\n"}, 1, 2, {"b\n", "a\n"}},
        {"selectAllKeepsLastLineWithLF", {"c\n", "b\n", "a\n"}, 0, kEnd, {"b\n", "c\n", "a\n"}},
        {"selectAllWithoutFinalLF", {"c\n", "b\n", "a"}, 0, kEnd, {"a\n", "b\n", "c"}},
        {"lastLineWithoutLFStaysLast", {"b\n", "a\n", "z"}, 0, kEnd, {"a\n", "b\n", "z"}},
        {"lastLineWithoutLFMovesUp", {"b\n", "c\n", "a"}, kEnd, 0, {"a\n", "b\n", "c"}},
        {"equalToLastWithoutLF", {"a\n", "a"}, 0, kEnd, {"a\n", "a"}},
        {"emptyLineAfterFinalLFTakesNoPart", {"c\n", "b\n", ""}, 0, kEnd, {"b\n", "c\n", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText(c.text);
        Place(c.caret, c.anchor);
        // Read back from the window, because kEnd is brought down to the real end of the text.
        const uint32_t caret = Caret(), anchor = Anchor();
        RecordingEnabler ce(CM_SORT);
        W->CeSelection(ce);
        // The command is enabled for any selection here, even one that covers no whole line.
        EXPECT_TRUE(ce.Enabled);
        Sort(kAscendingCase);
        // When the last line has no LF and moves up, it gains one, and the line that becomes last
        // gives its own up: "c\n", "b\n", "a" turns into "a\n", "b\n", "c".
        EXPECT_EQ(Text(), c.after);
        // This holds also for the cases in which no line moves.
        EXPECT_TRUE(W->Modified);
        EXPECT_TRUE(W->HasSelection);
        // The sort keeps the length of the text, so the selection stays at the same offsets, even
        // though other lines may now be under it.
        EXPECT_EQ(Caret(), caret);
        EXPECT_EQ(Anchor(), anchor);
        W->Undo();
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(Caret(), caret);
        EXPECT_EQ(Anchor(), anchor);
        W->Redo();
        EXPECT_EQ(Text(), c.after);
    }
}

TEST_F(SortTest, DirectionAndCase)
{
    const Lines text = {"b\n", "B\n", "a\n", "\xE9\n", "A\n", "e\n", "apple\n", "Apple\n", "x"};
    for (const TSortOptions& o : {kAscendingCase, kAscendingNoCase, kDescendingCase, kDescendingNoCase}) {
        SCOPED_TRACE(testing::Message() << o.Ascending << o.MatchCase);
        SetText(text);
        Place(0, kEnd);
        Sort(o);
        Lines got = Text();
        // The LF moves to the line that was last.
        for (std::string& s : got)
            if (s.back() != '\n') s += '\n';
        // The expected lines get the same final LF as the result, so that "x" is compared as a
        // full line wherever it went.
        Lines from = text;
        from.back() += '\n';
        ExpectSortedPermutation(got, from, o);
        EXPECT_NE(Text().back().back(), '\n');
    }
    // Descending with case puts every line before those lstrcmp finds lower.
    SetText({"a\n", "c\n", "b\n", "z\n"});
    // Offset 6 is the start of "z", so only three lines are sorted, and "z" stays last although
    // descending order would put it first.
    Place(0, 6);
    Sort(kDescendingCase);
    EXPECT_EQ(Text(), (Lines{"c\n", "b\n", "a\n", "z\n"}));
}

TEST_F(SortTest, SortOptionsStayForTheNextSort)
{
    SortOptions = kDescendingNoCase;
    SetText({"a\n", "b\n", "c\n", "d"});
    Place(0, kEnd);
    // Sent without Sort(), so the options come from the global as it stands, and the dialog's OK
    // must leave them unchanged.
    Command(CM_SORT);
    EXPECT_EQ(Text(), (Lines{"d\n", "c\n", "b\n", "a"}));
    EXPECT_EQ(SortOptions.Ascending, 0);
    EXPECT_EQ(SortOptions.MatchCase, 0);
}

TEST_F(SortTest, UndoAfterACaretMoveTakesTwoSteps)
{
    SetText({"c\n", "b\n", "a\n", "end"});
    Place(6, 0);
    Sort(kAscendingCase);
    // The move drops the selection and counts as a step of its own, so the first Undo takes back
    // only the move and the text stays sorted.
    Place(1);
    W->Undo();
    EXPECT_EQ(Text(), (Lines{"a\n", "b\n", "c\n", "end"}));
    W->Undo();
    EXPECT_EQ(Text(), (Lines{"c\n", "b\n", "a\n", "end"}));
    EXPECT_EQ(Caret(), 6u);
    EXPECT_EQ(Anchor(), 0u);
}

TEST_F(SortTest, WithWordWrapTheRowsAreSortedAndWrappedAgain)
{
    const Lines text = {"zz yy xx\n", "bb\n", "mm nn\n", "aa"};
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards);
        SetText(text);
        W->SetWordWrap(false);
        // Set while wrap is off, so that turning it on breaks the lines at this width.
        W->VisibleCols = 6;
        W->SetWordWrap(true);
        const Lines rows = Text();
        // Unless a line is really broken, the test would only repeat the sort without wrap.
        ASSERT_GT(rows.size(), text.size());
        if (backwards)
            Place(kEnd, 0);
        else
            Place(0, kEnd);
        const uint32_t caret = Caret(), anchor = Anchor();
        Sort(kAscendingCase);
        // The rows as lines, sorted, then joined. The last row counts as if
        // it ended with LF; the row that ends up last gives up its LF, or,
        // when it is a soft piece, the old last row gives its LF back.
        Lines sorted = rows;
        const std::string lastRow = sorted.back() + '\n';
        sorted.back() = lastRow;
        std::sort(sorted.begin(), sorted.end(),
                  [](const std::string& x, const std::string& y) { return lstrcmp(x.c_str(), y.c_str()) < 0; });
        // If "zz yy xx\n" breaks into "zz yy " and "xx\n", then "zz yy " sorts last and has no LF
        // to give up. The old last row, "aa\n", then becomes "aa" and runs into "bb". Either way
        // the number of LFs is the same as before the sort.
        if (sorted.back().back() == '\n')
            sorted.back().pop_back();
        else
            std::find(sorted.begin(), sorted.end(), lastRow)->pop_back();
        std::string joined;
        for (const std::string& s : sorted) joined += s;
        EXPECT_EQ(Joined(), joined);
        // Six columns, and one more character for the LF or for the blank at which the row was
        // broken.
        for (const std::string& row : Text()) EXPECT_LE(row.size(), 7u) << row;
        EXPECT_EQ(Caret(), caret);
        EXPECT_EQ(Anchor(), anchor);
        W->Undo();
        EXPECT_EQ(Joined(), "zz yy xx\nbb\nmm nn\naa");
        EXPECT_EQ(Caret(), caret);
        W->Redo();
        EXPECT_EQ(Joined(), joined);
    }
}

TEST_F(SortTest, WithWordWrapNoByteIsLostOrDuplicated)
{
    std::mt19937 rng(11);
    const char* words[] = {"aa", "b", "ccc", "Dd", "e", "zz", "yy"};
    for (int round = 0; round < 60; ++round) {
        std::string text;
        for (uint32_t n = 1 + rng() % 25; n > 0; --n) {
            text += words[rng() % 7];
            // Two blanks to one LF, so a line has about three words and often wraps at 5 columns.
            text += "  \n"[rng() % 3];
        }
        if (rng() % 2 && text.back() == '\n') text.pop_back();
        SCOPED_TRACE(testing::Message() << "round " << round << ": " << text);
        // Wrap has to be off while the whole text goes in as a single entry with LFs inside it,
        // which Reflow then splits.
        W->SetWordWrap(false);
        SetText({text});
        W->Reflow(0, 0, true); // one line for each LF
        W->VisibleCols = 5;
        W->SetWordWrap(true);
        const uint32_t total = uint32_t(text.size());
        uint32_t a = rng() % (total + 1), b = rng() % (total + 1);
        // Equal offsets would select nothing, so the other end moves to the start of the text, or
        // to its end when a is 0.
        if (a == b) b = a ? 0 : total;
        Place(a, b);
        Sort(TSortOptions{uint16_t(rng() % 2), 0, uint16_t(rng() % 2)});
        std::string got = Joined(), want = text;
        // Sorting may move the last row, but whether the text ends with LF must not change.
        EXPECT_EQ(got.back() == '\n', text.back() == '\n');
        // Sorting the characters of both texts compares how often each occurs, wherever the rows
        // went.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        const Lines rows = Text();
        for (size_t i = 0; i + 1 < rows.size(); ++i) {
            const std::string& r = rows[i];
            EXPECT_TRUE(r.back() == '\n' || r.back() == ' ') << "row " << i << ": " << r;
            // A longer row is accepted if its only blank is its last character. A row that lost
            // its LF can join the next one into a word wider than the window, and such a word has
            // no place to break.
            EXPECT_TRUE(r.size() <= 6 || r.find(' ') == r.size() - 1) << "row " << i << ": " << r;
        }
        W->Undo();
        EXPECT_EQ(Joined(), text);
    }
}

TEST_F(SortTest, WithoutMemoryNothingIsSorted)
{
    PwSetMessageBoxHandler([](const PwMessageBoxCall&) { return IDOK; });
    const Lines text = {"c\n", "b\n", "a"};
    // The failing allocation moves from the first to the eighth. A number beyond what the sort
    // needs lets it succeed, so both results are accepted, but nothing between them.
    for (unsigned long nth = 1; nth <= 8; ++nth) {
        SCOPED_TRACE(nth);
        SetText(text);
        Place(0, kEnd);
        HStrFailNthAllocation(nth);
        Sort(kAscendingCase);
        // Turned off before the text is read and set again, so that only the sort meets the
        // failure.
        HStrFailNthAllocation(0);
        const bool sorted = Text() == Lines{"a\n", "b\n", "c"};
        EXPECT_TRUE(sorted || Text() == text);
        // A sort that failed must not mark the document as changed.
        EXPECT_EQ(W->Modified, sorted);
        if (sorted) {
            W->Undo();
            EXPECT_EQ(Text(), text);
        }
    }
}

TEST_F(SortTest, WhileAFileIsOpeningNothingChanges)
{
    for (uint id : {CM_SORT, CM_TOANSI}) {
        SetText({"b\n", "\x80\n", "a"});
        Place(0, kEnd);
        PwClearMessageBoxCalls();
        // The flag is up only while the command runs. The selection is one the sort accepts at
        // other times, so the refusal comes from the flag.
        W->Opening = true;
        Command(id);
        W->Opening = false;
        EXPECT_EQ(Text(), (Lines{"b\n", "\x80\n", "a"})) << id;
        ASSERT_EQ(PwMessageBoxCalls().size(), 1u) << id;
        EXPECT_EQ(PwMessageBoxCalls()[0].Text, "Still opening the current file!");
        EXPECT_FALSE(W->Modified);
    }
}

// ---------------------------------------------------------------- against a plain sort

// The lines a selection sorts, worked out from the offsets and the texts.
void ModelRange(const Lines& text, uint32_t lo, uint32_t hi, uint32_t& first, uint32_t& last)
{
    // Takes line lengths off the offset until it falls inside a line. The column stops before an
    // LF, so it can equal the line's size only when there is no LF. No line may be empty, because
    // back() is called on it.
    auto lineOf = [&](uint32_t off, uint32_t& col) {
        uint32_t line = 0;
        while (line + 1 < text.size() && off >= text[line].size()) {
            if (text[line].back() == '\n' && off == text[line].size() - 1) break;
            off -= uint32_t(text[line].size());
            ++line;
        }
        col = std::min<uint32_t>(off, uint32_t(text[line].size()) - (text[line].back() == '\n' ? 1 : 0));
        return line;
    };
    uint32_t c1, c2;
    const uint32_t l1 = lineOf(lo, c1), l2 = lineOf(hi, c2);
    first = l1 + (c1 > 0);
    last = l2 + (c2 == text[l2].size() ? 1 : 0);
}

// Sorts random documents and checks that lines outside the model's range are untouched and that
// the block holds the same texts in order. The order among equal lines is not checked here; the
// comparison with PlainSort does that.
void CheckAgainstModel(ToolsTest& t, TPenwright* w, std::mt19937& rng, int rounds)
{
    const char* pieces[] = {"a", "A", "b", "B", "\xE9", "e", "E", "\xC9", " ", "zz", "ab", "Ab", "-", "1"};
    for (int round = 0; round < rounds; ++round) {
        Lines text;
        const uint32_t n = 1 + rng() % 60;
        for (uint32_t i = 0; i < n; ++i) {
            std::string s;
            for (uint32_t k = rng() % 5; k > 0; --k) s += pieces[rng() % (sizeof pieces / sizeof *pieces)];
            text.push_back(s + "\n");
        }
        if (rng() % 2) text.back().pop_back();
        // ModelRange reads the last character of every line, so an empty last line is replaced.
        if (text.back().empty()) text.back() = "q";
        uint32_t total = 0;
        for (const std::string& s : text) total += uint32_t(s.size());
        uint32_t a = rng() % (total + 1), b = rng() % (total + 1);
        if (a == b) b = a ? 0 : total;
        const TSortOptions o{uint16_t(rng() % 2), 0, uint16_t(rng() % 2)};
        SCOPED_TRACE(testing::Message() << "round " << round << " sel " << a << "-" << b << " options "
                                        << o.Ascending << o.MatchCase);
        panetest::SetLines(*w, text);
        w->SetSelectionOffsets(a, b);
        // The offsets are taken back from the window: the end of a text with a final LF is moved
        // to before that LF, and the model has to see the same selection as the sort.
        const uint32_t lo = std::min(w->LineColToOffset(w->CaretLine, w->CaretCol),
                                     w->LineColToOffset(w->AnchorLine, w->AnchorCol));
        const uint32_t hi = std::max(w->LineColToOffset(w->CaretLine, w->CaretCol),
                                     w->LineColToOffset(w->AnchorLine, w->AnchorCol));
        uint32_t first, last;
        ModelRange(text, lo, hi, first, last);
        SortOptions = o;
        w->CmSort();
        const Lines got = panetest::LinesOf(*w);
        ASSERT_EQ(got.size(), text.size());
        for (uint32_t i = 0; i < text.size(); ++i)
            if (i < first || i >= last) {
                EXPECT_EQ(got[i], text[i]) << "line " << i << " is outside";
            }
        // With an empty range, the loop above has already compared every line.
        if (first >= last) continue;
        Lines block(got.begin() + first, got.begin() + last), from(text.begin() + first, text.begin() + last);
        // The sorted block holds the last line, which has no LF, so whichever line comes last must
        // lack it now. Both sides then get one, to be compared as full lines.
        const bool lfMoved = last == text.size() && text.back().back() != '\n';
        if (lfMoved) {
            EXPECT_NE(block.back().back(), '\n');
            block.back() += '\n';
            from.back() += '\n';
        }
        ExpectSortedPermutation(block, from, o);
        (void)t;
    }
}

TEST_F(SortTest, AgreesWithAPlainSortOfTheSameLines)
{
    std::mt19937 rng(2024);
    CheckAgainstModel(*this, W, rng, 400);
}

// ---------------------------------------------------------------- collation

TEST(Collation, CodePointOrderOfCodePage1252)
{
    ASSERT_TRUE(PwSetCollationLocale("C"));
    EXPECT_TRUE(PwCollationIsCodePoint());
    struct Case {
        const char* a;
        const char* b;
        int cs, ci; // signs of lstrcmp and lstrcmpi
    };
    // The order is by Unicode character, not by byte: 0x80 is U+20AC and comes after 0xA0, which
    // is U+00A0, and 0x9F is U+0178, after the U+00FF of 0xFF. Without case the last two are
    // equal, as are the accented letter pairs.
    const Case cases[] = {
        {"a", "a", 0, 0},           {"A", "a", -1, 0},         {"apple", "Apple", 1, 0},
        {"B", "a", -1, 1},          {"ab", "abc", -1, -1},     {"", "a", -1, -1},
        {"\x80", "\xA0", 1, 1},     // the euro sign is U+20AC
        {"\x8A", "\x9A", -1, 0},    // Š and š
        {"\x9F", "\xFF", 1, 0},     // Ÿ is U+0178
        {"\xC9", "\xE9", -1, 0},    {"z", "\xE9", -1, -1},     {"\xD7", "\xF7", -1, -1}, // × and ÷ have no case
    };
    // Only the sign of a comparison is fixed, not its size.
    auto sign = [](int r) { return (r > 0) - (r < 0); };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(sign(lstrcmp(c.a, c.b)), c.cs);
        EXPECT_EQ(sign(lstrcmp(c.b, c.a)), -c.cs);
        EXPECT_EQ(sign(lstrcmpi(c.a, c.b)), c.ci);
    }
    // The locale outlasts the test, so it is put back for those that follow.
    PwSetCollationLocale("");
}

TEST(Collation, TheCUtf8LocaleIsCodePointOrder)
{
    if (!PwSetCollationLocale("C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
    EXPECT_TRUE(PwCollationIsCodePoint());
    EXPECT_LT(lstrcmp("B", "a"), 0);
    PwSetCollationLocale("");
}

// Language collations from locales compiled once for the tests, into a
// folder of their own that goes at exit (a locale that cannot be made is
// left out).
char LocaleDir[] = "/tmp/pwlocaleXXXXXX";

// The folder is filled at the first call and kept in a static, so the compilers run once in a
// process. An empty result means that no folder could be made.
const std::string& CompiledLocales()
{
    static const std::string dir = [] {
        if (!mkdtemp(LocaleDir)) return std::string();
        // atexit takes a plain function, so the lambda cannot capture anything; the folder's name
        // is in a global for that reason.
        std::atexit([] { std::system((std::string("rm -rf ") + LocaleDir).c_str()); });
        // Each localedef runs in the background of one subshell, and the wait at its end holds the
        // call until all five are done. Their results are not looked at: UseLocale checks whether
        // a locale's folder is there.
        std::string cmd = "(";
        for (const char* l : {"en_US", "de_DE", "cs_CZ", "da_DK", "fr_FR"})
            cmd += std::string("localedef -i ") + l + " -f UTF-8 " + LocaleDir + "/" + l + ".UTF-8 >/dev/null 2>&1 & ";
        cmd += "wait)";
        std::system(cmd.c_str());
        return std::string(LocaleDir);
    }();
    return dir;
}

// Uses locale `name` for the collation, from the compiled ones where it is
// one of them; false when it does not load.
bool UseLocale(const std::string& name)
{
    const std::string& dir = CompiledLocales();
    // LOCPATH sends the C library to the test folder, so it is set only for a locale compiled
    // there. Otherwise a value left by an earlier call is removed, or a locale of the system would
    // be looked for in the wrong place.
    if (!dir.empty() && access((dir + "/" + name).c_str(), F_OK) == 0)
        setenv("LOCPATH", dir.c_str(), 1);
    else
        unsetenv("LOCPATH");
    return PwSetCollationLocale(name.c_str());
}

void UseUsersLocale()
{
    // This comes before the locale is set, so that the user's locale is not looked for in the test
    // folder.
    unsetenv("LOCPATH");
    PwSetCollationLocale("");
}

// A real language collation.
class LocaleCollation : public SortTest {
protected:
    void SetUp() override
    {
        SortTest::SetUp();
        // A skip here leaves out the test's body, but TearDown still runs and puts the user's
        // locale back.
        if (!UseLocale("en_US.UTF-8")) GTEST_SKIP() << "no en_US locale could be made";
    }
    void TearDown() override
    {
        UseUsersLocale();
        SortTest::TearDown();
    }
};

TEST_F(LocaleCollation, FollowsTheLanguageNotTheCodePoints)
{
    EXPECT_FALSE(PwCollationIsCodePoint());
    // By code point 'B' is 66 and 'a' is 97, so this holds only in a language order; the same goes
    // for the accented word before "f".
    EXPECT_LT(lstrcmp("apple", "Banana"), 0);
    EXPECT_LT(lstrcmp("\xE9t\xE9", "f"), 0); // été before f
    EXPECT_NE(lstrcmp("apple", "Apple"), 0);
    EXPECT_EQ(lstrcmpi("APPLE", "apple"), 0);
    EXPECT_EQ(lstrcmpi("\xC9T\xC9", "\xE9t\xE9"), 0);
    SetText({"Banana\n", "cherry\n", "apple\n", "end"});
    // 7 + 7 + 6 characters: offset 20 is the start of "end", which stays outside the sort.
    Place(0, 20);
    Sort(kAscendingCase);
    EXPECT_EQ(Text(), (Lines{"apple\n", "Banana\n", "cherry\n", "end"}));
    std::mt19937 rng(99);
    CheckAgainstModel(*this, W, rng, 60);
}


// ---------------------------------------------------------------- keys

// The collations the keys are checked under: the code point order and
// whichever language collations load here (Czech has the contraction "ch",
// Danish "aa"; French is German's and English's neighbour with other rules).
std::vector<std::string> KeyLocales()
{
    std::vector<std::string> names;
    // Loading is the only test of whether a locale can be used, so each try changes the current
    // one, and the user's has to be put back after the loop.
    for (const char* l : {"C", "C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "cs_CZ.UTF-8", "da_DK.UTF-8", "fr_FR.UTF-8"})
        if (UseLocale(l)) names.push_back(l);
    UseUsersLocale();
    return names;
}

// Texts that press on the keys: high code page 1252 bytes, accents, case
// variants, contractions, ignorable characters, equal starts, empty texts,
// NUL bytes (the text ends there) and common starts longer than a key holds.
std::string KeyText(std::mt19937& rng)
{
    static const char* pieces[] = {
        "a", "A", "b", "B", "c", "C", "h", "H", "ch", "CH", "Ch", "aa", "Aa", "e", "E", "\xE9", "\xC9", "\xE8",
        "\xEA", "\xE5", "\xC5", "\xE6", "\xDF", "ss", "\x80", "\x8A", "\x9A", "\x8C", "\x9C", "\x9F", "\xFF",
        "\xD7", "\xF7", "\xA0", "\x81", "\x8D", " ", "\t", "-", "'", ".", "1", "2", "z", "Z", "o", "\xF6", "\xD6",
    };
    // Three of the seven starts are empty. The others give many texts a long common beginning, so
    // that the difference may lie past what a key holds.
    static const char* starts[] = {"", "", "", "the quick brown fox jumps over ", "the quick brown fox jumps over the lazy dog ",
                                   "\t\t", "abcdefghijklmnopqrstuvwxyz"};
    std::string t = starts[rng() % (sizeof starts / sizeof *starts)];
    for (uint32_t k = rng() % 7; k > 0; --k) t += pieces[rng() % (sizeof pieces / sizeof *pieces)];
    // The NUL stays inside the std::string, but c_str() ends there for the comparison and the
    // keys, so the piece after it must make no difference.
    if (rng() % 10 == 0) t += std::string(1, '\0') + pieces[rng() % (sizeof pieces / sizeof *pieces)];
    if (rng() % 8 != 0) t += "\n";
    return t;
}

int Sign(int r) { return (r > 0) - (r < 0); }

TEST(CollationKeys, NeverContradictTheComparison)
{
    std::mt19937 rng(5);
    // The places matter: texts 4 and 6, "apple" and "banana", are compared by number below. The
    // length 3 keeps the NUL inside the last text.
    std::vector<std::string> texts = {"", "\n", "a", "A", "apple\n", "Apple\n", "banana\n", std::string("a\0b", 3)};
    while (texts.size() < 260) texts.push_back(KeyText(rng));
    for (const std::string& locale : KeyLocales()) {
        ASSERT_TRUE(UseLocale(locale));
        for (bool fold : {false, true}) {
            SCOPED_TRACE(testing::Message() << locale << (fold ? ", no case" : ", case"));
            // Keys are made anew for each locale and case rule, because both decide the order that
            // the keys have to follow.
            TCollationKeyMaker maker(fold);
            std::vector<TCollationKey> keys;
            for (const std::string& t : texts) keys.push_back(maker.Make(t.c_str()));
            // The keys tell apart texts that differ at their first letter.
            EXPECT_LT(PwCompareCollationKeys(keys[4], keys[6]), 0);
            // Every ordered pair is tried, so a key comparison that depends on which text comes
            // first is found too.
            for (size_t i = 0; i < texts.size(); ++i)
                for (size_t j = 0; j < texts.size(); ++j) {
                    const int byKeys = PwCompareCollationKeys(keys[i], keys[j]);
                    // 0 means that the keys cannot decide and the texts must be compared. Keys may
                    // leave a pair open, but where they decide, they must agree with the texts.
                    if (!byKeys) continue;
                    const int byTexts = Sign(fold ? lstrcmpi(texts[i].c_str(), texts[j].c_str())
                                                  : lstrcmp(texts[i].c_str(), texts[j].c_str()));
                    ASSERT_EQ(byKeys, byTexts) << testing::PrintToString(texts[i]) << " vs "
                                               << testing::PrintToString(texts[j]);
                }
        }
    }
    UseUsersLocale();
}

// The specified sort of texts by index, with the comparison of the texts
// alone: the order the sort operations must give.
template <class Before>
void PlainSort(std::vector<uint32_t>& v, Before before)
{
    // Parts of up to 16 are left to the insertion at the end. This number, the choice of the pivot
    // and the way of the scans decide where equal lines land, so a change here or in the sort
    // operations must be made in both.
    const uint32_t threshold = 16;
    // Walks down with no check for the start of the array, so an element that does not belong
    // after x must stand somewhere below it.
    auto insert = [&](uint32_t at, uint32_t x) {
        while (before(x, v[at - 1])) {
            v[at] = v[at - 1];
            --at;
        }
        v[at] = x;
    };
    auto insertion = [&](uint32_t first, uint32_t last) {
        for (uint32_t i = first + 1; i < last; ++i) {
            const uint32_t x = v[i];
            // An x that belongs before the first element would run past the start in insert(), so
            // it is put in front by moving the whole sorted part up by one.
            if (before(x, v[first])) {
                std::copy_backward(v.begin() + first, v.begin() + i, v.begin() + i + 1);
                v[first] = x;
            } else {
                insert(i, x);
            }
        }
    };
    std::function<void(uint32_t, uint32_t)> loop = [&](uint32_t first, uint32_t last) {
        while (last - first > threshold) {
            // The pivot is the middle one of three values, copied so that the swaps below cannot
            // change it. For 3, 1, 2 the first and second tests fail, 1 is before 2, and c, the 2,
            // is taken.
            const uint32_t a = v[first], b = v[first + (last - first) / 2], c = v[last - 1];
            const uint32_t pivot = before(a, b) ? (before(b, c) ? b : before(a, c) ? c : a)
                                                : (before(a, c) ? a : before(b, c) ? c : b);
            uint32_t lo = first, hi = last;
            // The scans have no bounds: the pivot itself is in the range and stops the first ones,
            // and swapped elements stop those after. Both stop at elements equal to the pivot, so
            // equal ones are swapped too.
            for (;;) {
                while (before(v[lo], pivot)) ++lo;
                --hi;
                while (before(pivot, v[hi])) --hi;
                if (!(lo < hi)) break;
                std::swap(v[lo], v[hi]);
                ++lo;
            }
            // The smaller part goes into the recursion and the larger stays in the loop, so the
            // depth grows only with the logarithm of the length.
            if (lo - first >= last - lo) {
                loop(lo, last);
                last = lo;
            } else {
                loop(first, lo);
                first = lo;
            }
        }
    };
    const uint32_t n = uint32_t(v.size());
    loop(0, n);
    if (n > threshold) {
        // After the partitioning no part belongs before an earlier one, and the first has at most
        // 16 elements, so a smallest element is among these. Once they are in order it is at the
        // front and stops insert() for all the rest.
        insertion(0, threshold);
        for (uint32_t i = threshold; i < n; ++i) insert(i, v[i]);
    } else if (n) {
        insertion(0, n);
    }
}

TEST(CollationKeys, TheSortMovesTheLinesAsThePlainSortDoes)
{
    using Op = void (*)(TBPLineArray&, uint32_t, uint32_t);
    const std::pair<Op, TSortOptions> ops[] = {{SortLinesAscending, kAscendingCase},
                                               {SortLinesAscendingNoCase, kAscendingNoCase},
                                               {SortLinesDescending, kDescendingCase},
                                               {SortLinesDescendingNoCase, kDescendingNoCase}};
    std::mt19937 rng(11);
    for (const std::string& locale : KeyLocales()) {
        ASSERT_TRUE(UseLocale(locale));
        for (uint32_t n : {5u, 17u, 40u, 300u}) {
            for (int round = 0; round < 4; ++round) {
                std::vector<std::string> texts;
                for (uint32_t i = 0; i < n; ++i) texts.push_back(KeyText(rng));
                if (round == 0) { // lines too long for keys
                    // These two differ only after 70000 equal letters, and then only in case, so
                    // without case they are equal.
                    texts[0] = std::string(70000, 'b') + "a\n";
                    texts[1] = std::string(70000, 'b') + "A\n";
                }
                for (auto [op, o] : ops) {
                    SCOPED_TRACE(testing::Message() << locale << ", " << n << " lines, round " << round << ", options "
                                                    << o.Ascending << o.MatchCase);
                    std::vector<uint32_t> want(n);
                    for (uint32_t i = 0; i < n; ++i) want[i] = i;
                    // The model sorts numbers, not texts, so the result tells where each line came
                    // from.
                    PlainSort(want, [&](uint32_t x, uint32_t y) { return Before(texts[x], texts[y], o); });

                    TBPLineArray lines;
                    lines.push_back(_string("keep\n"));
                    for (const std::string& t : texts) lines.push_back(panetest::Bytes(t));
                    std::vector<const _strref*> records;
                    // Taken before the sort and without the line at 0, so that record i - 1
                    // belongs to the text of the same number.
                    for (uint32_t i = 1; i <= n; ++i) records.push_back(lines[i].ref());
                    op(lines, 1, n + 1);
                    std::vector<uint32_t> got;
                    // Looking up a line's record gives the number its text had before the sort.
                    // Equal texts have records of their own, so this shows their order too, which
                    // comparing the texts would hide.
                    for (uint32_t i = 1; i <= n; ++i)
                        got.push_back(uint32_t(std::find(records.begin(), records.end(), lines[i].ref()) - records.begin()));
                    EXPECT_EQ(got, want);
                    EXPECT_EQ(panetest::Str(lines[0]), "keep\n");
                }
            }
        }
    }
    UseUsersLocale();
}

} // namespace
