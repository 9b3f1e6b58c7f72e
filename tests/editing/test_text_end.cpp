// The end of the text: changes at or over the final LF, undone and redone,
// give back the lines as they were (whether an empty line after the final
// LF holds the place after it), not only the characters; and the limit of
// 4,294,967,295 characters refuses a change that would pass it.
#include "fixture.h"

namespace {

struct EndCase {
    const char* Name;
    Lines Start;
    uint32_t Caret;
    uint32_t Anchor; // == Caret: no selection
    enum { kDelete, kBackspace, kTypeOver, kCut } Action;
    Lines After;         // without word wrap
    std::string TypedAtEnd; // Ctrl+End and "x" once the change is undone
};

const EndCase kEndCases[] = {
    {"DeleteFinalLF", {"ab\n", "cd\n"}, 5, 5, EndCase::kDelete, {"ab\n", "cd"}, "ab\ncdx\n"},
    {"TypeOverFinalLF", {"ab\n", "cd\n"}, 5, 5, EndCase::kTypeOver, {"ab\n", "cdQ"}, "ab\ncdx\n"},
    // A selection by offsets ends before the final LF.
    {"DeleteSelectionToTheEnd", {"ab\n", "cd\n"}, 6, 4, EndCase::kDelete, {"ab\n", "c\n"}, "ab\ncdx\n"},
    {"CutAll", {"ab\n", "cd\n"}, 0, 6, EndCase::kCut, {"\n"}, "ab\ncdx\n"},
    // With the empty line after the final LF, the place after it comes back.
    {"DeleteLFBeforeEmptyLastLine", {"ab\n", ""}, 2, 2, EndCase::kDelete, {"ab"}, "ab\nx"},
    {"BackspaceFromEmptyLastLine", {"ab\n", ""}, 3, 3, EndCase::kBackspace, {"ab"}, "ab\nx"},
    {"TypeOverLFBeforeEmptyLastLine", {"ab\n", ""}, 2, 2, EndCase::kTypeOver, {"abQ"}, "ab\nx"},
};

class TextEndTest : public EditTest, public ::testing::WithParamInterface<std::tuple<EndCase, bool>> {};

TEST_P(TextEndTest, UndoGivesBackTheLines)
{
    const EndCase& c = std::get<0>(GetParam());
    const bool wrap = std::get<1>(GetParam());
    SetText(c.Start);
    W->VisibleCols = 10;
    W->SetWordWrap(wrap); // these lines are the same wrapped
    if (c.Anchor != c.Caret)
        W->SetSelectionOffsets(c.Caret, c.Anchor);
    else
        W->SetCaretOffset(c.Caret);
    auto act = [&] {
        switch (c.Action) {
        case EndCase::kDelete: Key(VK_DELETE); break;
        case EndCase::kBackspace: Key(VK_BACK); break;
        case EndCase::kTypeOver: W->TypeOverText("Q"); break;
        case EndCase::kCut: W->CutSelection(); break;
        }
    };
    act();
    ASSERT_EQ(Text(), c.After);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round ? "after Redo" : "first Undo");
        W->Undo();
        EXPECT_EQ(Text(), c.Start);
        W->Redo();
        EXPECT_EQ(Text(), c.After);
    }
    W->Undo();
    W->MoveTextEnd();
    Type("x");
    EXPECT_EQ(Joined(), c.TypedAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextEndTest, ::testing::Combine(::testing::ValuesIn(kEndCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) +
                                    (std::get<1>(info.param) ? "Wrapped" : "Plain");
                         });

// ---------------------------------------------------------------------------
// The length limit

class TextLimitTest : public EditTest {
protected:
    void TearDown() override
    {
        BPPretendTextLength(0);
        EditTest::TearDown();
    }
    // The document counts as `free` characters short of the limit.
    void Near(uint32_t free) { BPPretendTextLength(kMaxTextLength - free - Joined().size()); }
};

const char kTooLarge[] = "This change would make the document larger than 4,294,967,295 characters.";

TEST_F(TextLimitTest, ChangesPastTheLimitAreRefused)
{
    struct Case {
        const char* Name;
        uint32_t Free;
        bool Selected; // "cd" selected
        bool Overwrite;
        std::string Clipboard;
        bool Refused;
    };
    const Case cases[] = {
        {"PasteFits", 4, false, false, "wx\r\ny", false},
        {"PastePasses", 4, false, false, "wx\r\nyz", true},
        {"PasteOverSelectionFits", 2, true, false, "wxyz", false},
        {"PasteOverSelectionPasses", 2, true, false, "wxyz!", true},
        {"TypingAtTheLimit", 0, false, false, "", true},
        {"TypingOverFits", 0, false, true, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetText({"ab\n", "cd\n"});
        W->Overwrite = c.Overwrite;
        if (c.Selected)
            W->SetSelectionOffsets(5, 3);
        else
            W->SetCaretOffset(4);
        const Lines before = Text();
        const uint32_t undoCount = W->UndoStack->Count();
        Near(c.Free);
        PwClearMessageBoxCalls();
        if (c.Clipboard.empty()) {
            SendMessage(W->HWindow, WM_CHAR, 'Q', 1);
        } else {
            PutClipboard(c.Clipboard);
            W->PasteClipboard();
        }
        if (c.Refused) {
            ASSERT_EQ(PwMessageBoxCalls().size(), 1u);
            EXPECT_EQ(PwMessageBoxCalls()[0].Text, kTooLarge);
            EXPECT_EQ(PwMessageBoxCalls()[0].Caption, "Penwright");
            EXPECT_EQ(PwMessageBoxCalls()[0].Flags, uint(MB_OK | MB_ICONEXCLAMATION));
            EXPECT_EQ(Text(), before);
            EXPECT_EQ(W->UndoStack->Count(), undoCount);
            EXPECT_EQ(W->HasSelection, c.Selected);
            EXPECT_FALSE(W->Modified);
        } else {
            EXPECT_TRUE(PwMessageBoxCalls().empty());
            EXPECT_NE(Text(), before);
        }
        W->Overwrite = false;
    }
}

// The length is kept from edit to edit: after changes of every kind (and
// lines replaced from outside) it is still right at the limit.
TEST_F(TextLimitTest, KeptLengthFollowsEveryChange)
{
    SetText({"ab\n", "cd\n"});
    W->SetCaretOffset(1);
    Type("xyz");
    Key(VK_RETURN);
    W->SetSelectionOffsets(0, 4);
    Key(VK_DELETE);
    W->TypeOverText("QQQQQQ");
    W->Undo();
    W->Undo();
    W->Redo();
    (*W->Lines)[0] = Bytes("a much longer first line\n"); // from outside, then a line added
    W->Lines->push_back(Bytes("tail"));
    W->SetCaretOffset(2);
    for (const uint32_t free : {1u, 0u}) {
        SCOPED_TRACE(free);
        Near(free);
        PwClearMessageBoxCalls();
        const std::string before = Joined();
        Type("k");
        EXPECT_EQ(PwMessageBoxCalls().size(), free ? 0u : 1u);
        EXPECT_EQ(Joined().size(), before.size() + (free ? 1 : 0));
    }
}

// ---------------------------------------------------------------------------
// Offsets use all 32 bits

TEST(UndoRecordOffsets, EveryUnsignedOffsetFits)
{
    // The end of a document of 4,294,967,295 characters is a position, not a
    // text record, and a text may start past 2^31.
    const TBPUndoItem end(int32_t(0xFFFFFFFFu), -1);
    EXPECT_TRUE(end.IsPosition());
    EXPECT_FALSE(end.IsText());
    EXPECT_FALSE(end.HasAnchor());
    const auto text = TBPUndoItem::SharingText(TBPUndoItem::kInserted, _string("x"), 0x90000000ll);
    EXPECT_TRUE(text->IsText());
    EXPECT_EQ(text->Start, 0x90000000ll);
}

TEST_F(EditTest, PositionPast2GiBReplaysAsASelection)
{
    SetText({"abc\n"});
    W->SetCaretOffset(1);
    W->RecordPosition(int32_t(0x80000002u), int32_t(0x80000001u));
    W->RecordPosition(2, -1);
    W->Undo();
    EXPECT_TRUE(W->HasSelection);
    EXPECT_EQ(Caret(), 3u); // the end of this short text
    EXPECT_EQ(Joined(), "abc\n");
}

} // namespace
