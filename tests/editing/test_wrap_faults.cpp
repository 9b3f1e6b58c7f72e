// Switching word wrap on and off with the Nth string allocation failing, for
// every N the switch makes: the switch happens whole or not at all.
#include "fixture.h"

#include <cstring>

namespace {

struct SwitchCase {
    const char* name;
    bool on;       // switching on (the lines are plain) or off (they are wrapped)
    Lines before;  // the stored lines
    uint32_t caret, anchor;
    bool selection;
};

const SwitchCase kSwitches[] = {
    {"OnParagraphs", true, {"aaaa bbbb cccc dddd\n", "ee\n", "ffff gggg hhhh"}, 27, 12, true},
    {"OnEmptyLastLine", true, {"aaaa bbbb cccc\n", ""}, 15, 15, false},
    {"OnLongParagraph", true, {"one two three four five six seven eight nine ten eleven\n", "end"}, 40, 59, true},
    {"OnTabsHyphensLongWord", true, {"one\ttwo three-four five\n", "\n", "abcdefghijklmnop qr\n", "x"}, 20, 3, true},
    {"OffPieces", false, {"aaaa bbbb ", "cccc\n"}, 12, 12, false},
    {"OffParagraphs", false, {"aaaa bbbb ", "cccc dddd\n", "ee\n", "ffff gggg ", "hhhh"}, 27, 12, true},
    {"OffNoFinalLF", false, {"aaaa ", "bbbb ", "cccc ", "dd"}, 3, 17, true},
    // A paragraph longer than its first piece's block has room for.
    {"OffLongParagraph", false,
     {"aaaa ", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb ", "cccccccccccccccccccccccccccccccccccccccc\n", "dd"},
     30, 70, true},
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class WrapSwitchFaults : public EditTest, public ::testing::WithParamInterface<SwitchCase> {
protected:
    // The case's lines in the form they are stored in, its caret and
    // selection, no box shown.
    void Arrange()
    {
        const SwitchCase& c = GetParam();
        SetText(c.before);
        W->WordWrap = !c.on;
        W->VisibleCols = 10;
        if (c.selection)
            W->SetSelectionOffsets(c.caret, c.anchor);
        else
            W->SetCaretOffset(c.caret);
        PwClearMessageBoxCalls();
    }

    // The storage rules: at least one line; an LF only as a line's last
    // character; every line but the last ends with LF, except soft pieces
    // with word wrap on; no empty line but the last.
    void ExpectStorageRules()
    {
        const Lines lines = Text();
        ASSERT_FALSE(lines.empty());
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& s = lines[i];
            const size_t lf = s.find('\n');
            EXPECT_TRUE(lf == std::string::npos || lf + 1 == s.size()) << "LF inside line " << i;
            if (i + 1 == lines.size()) continue;
            EXPECT_FALSE(s.empty()) << "empty line " << i;
            if (!W->WordWrap) {
                EXPECT_EQ(lf, s.size() - 1) << "soft piece " << i << " with word wrap off";
            }
        }
    }

    void ExpectCaretAndSelection()
    {
        const SwitchCase& c = GetParam();
        EXPECT_EQ(Caret(), c.caret);
        EXPECT_EQ(W->HasSelection, c.selection);
        if (c.selection) {
            EXPECT_EQ(Anchor(), c.anchor);
        }
    }
};

TEST_P(WrapSwitchFaults, FailedAllocationLeavesTheOldFormOrTheNewWhole)
{
    const SwitchCase& c = GetParam();
    Arrange();
    const std::string text = Joined();
    const unsigned long long start = HStrAllocationCount();
    W->SetWordWrap(c.on);
    const unsigned long long count = HStrAllocationCount() - start;
    ASSERT_EQ(W->WordWrap, c.on);
    ASSERT_TRUE(PwMessageBoxCalls().empty());
    // Pieces joined within their first piece's block allocate nothing:
    // then there is no failure to strike.
    if (count == 0) return;
    const Lines switched = Text();
    ASSERT_EQ(Joined(), text);

    bool kept = false;
    for (unsigned long n = 1; n <= count; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(count));
        Arrange();
        HStrFailNthAllocation(n);
        bool escaped = false;
        try {
            W->SetWordWrap(c.on);
        } catch (...) {
            escaped = true;
        }
        HStrFailNthAllocation(0);

        EXPECT_FALSE(escaped) << "the failure left the switch";
        if (!escaped) {
            ASSERT_EQ(PwMessageBoxCalls().size(), 1u);
            EXPECT_EQ(PwMessageBoxCalls()[0].Text.rfind("string allocation error In file: src/bulkpane line: ", 0),
                      0u);
        }
        if (W->Lines->empty()) {
            ADD_FAILURE() << "no lines left";
            continue;
        }
        if (W->WordWrap == c.on) {
            EXPECT_EQ(Text(), switched);
        } else {
            EXPECT_EQ(Text(), c.before);
            kept = true;
        }
        ExpectStorageRules();
        EXPECT_EQ(Joined(), text);
        ExpectCaretAndSelection();
        EXPECT_FALSE(W->Modified);

        // The window goes on: the next key moves within the lines there are.
        Key(VK_END);
        EXPECT_GE(W->CaretLine, 0);
        EXPECT_LT(W->CaretLine, int32_t(W->Lines->size()));
    }
    EXPECT_TRUE(kept) << "no failure struck the switch itself";
}

INSTANTIATE_TEST_SUITE_P(Switches, WrapSwitchFaults, ::testing::ValuesIn(kSwitches),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
