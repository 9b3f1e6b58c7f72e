// Undo and redo: steps of the edit window's own changes, the replay rules of
// records without a start offset, limits and whole-step trimming, groups
// recorded by outside callers, and NUL bytes.
#include <algorithm>
#include <cctype>

#include "fixture.h"

namespace {

TEST_F(EditTest, TypingUndoesOneCharacterPerStep)
{
    SetText({"xy\n"});
    W->SetCaretOffset(1);
    Type("abc");
    EXPECT_EQ(Joined(), "xabcy\n");
    W->Undo();
    EXPECT_EQ(Joined(), "xaby\n");
    EXPECT_EQ(Caret(), 3u);
    W->Undo();
    W->Undo();
    EXPECT_EQ(Joined(), "xy\n");
    EXPECT_EQ(Caret(), 1u);
    EXPECT_TRUE(W->Modified);
    W->Redo();
    W->Redo();
    W->Redo();
    EXPECT_EQ(Joined(), "xabcy\n");
    EXPECT_EQ(Caret(), 4u);
}

TEST_F(EditTest, CaretMovesAreStepsAndRedoEndsWithANewMove)
{
    SetText({"abcdef\n"});
    W->SetCaretOffset(2);
    W->SetCaretOffset(5);
    W->SetCaretOffset(5); // the same place records nothing
    W->Modified = false;
    W->Undo();
    EXPECT_EQ(Caret(), 2u);
    EXPECT_FALSE(W->Modified);
    W->Redo();
    EXPECT_EQ(Caret(), 5u);
    W->Undo();
    TestEnabler redo(CM_EDITREDO);
    W->CeEditRedo(redo);
    EXPECT_TRUE(redo.Enabled);
    W->SetCaretOffset(2); // where Undo put it: Redo stays
    W->CeEditRedo(redo);
    EXPECT_TRUE(redo.Enabled);
    W->SetCaretOffset(4);
    W->CeEditRedo(redo);
    EXPECT_FALSE(redo.Enabled);
}

TEST_F(EditTest, FirstPlacementAfterClearGivesUndoToEmptySelection)
{
    W->Clear();
    TestEnabler undo(CM_EDITUNDO);
    W->CeEditUndo(undo);
    EXPECT_FALSE(undo.Enabled);
    W->Undo(); // nothing to undo
    W->SetCaretOffset(0);
    ASSERT_TRUE(W->CanUndo());
    W->Undo();
    EXPECT_TRUE(W->HasSelection);
    EXPECT_EQ(Caret(), 0u);
    EXPECT_EQ(Anchor(), 0u);
}

TEST_F(EditTest, DeletedSelectionComesBackWithItsCaretEnd)
{
    SetText({"hello world\n"});
    W->SetSelectionOffsets(2, 8); // caret at 2, anchor at 8
    W->DeleteSelection();
    EXPECT_EQ(Joined(), "herld\n");
    W->Undo();
    EXPECT_EQ(Joined(), "hello world\n");
    EXPECT_TRUE(W->HasSelection);
    EXPECT_EQ(Caret(), 2u);
    EXPECT_EQ(Anchor(), 8u);
    W->Redo();
    EXPECT_EQ(Joined(), "herld\n");
    EXPECT_FALSE(W->HasSelection);
    EXPECT_EQ(Caret(), 2u);
}

TEST_F(EditTest, BackspaceUndoAndRedo)
{
    SetText({"abcdefgh\n"});
    W->SetCaretOffset(6);
    Key(VK_BACK);
    EXPECT_EQ(Joined(), "abcdegh\n");
    EXPECT_EQ(Caret(), 5u);
    W->Undo();
    EXPECT_EQ(Joined(), "abcdefgh\n");
    EXPECT_EQ(Caret(), 6u);
    W->Redo();
    EXPECT_EQ(Joined(), "abcdegh\n");
    EXPECT_EQ(Caret(), 5u);
}

TEST_F(EditTest, ReplacingASelectionIsOneStep)
{
    SetText({"one two\n"});
    W->SetSelectionOffsets(4, 7);
    W->InsertText("2\n2");
    EXPECT_EQ(Text(), (Lines{"one 2\n", "2\n"}));
    W->Undo();
    EXPECT_EQ(Joined(), "one two\n");
    EXPECT_TRUE(W->HasSelection);
    EXPECT_EQ(Caret(), 4u);
    EXPECT_EQ(Anchor(), 7u);
    W->Redo();
    EXPECT_EQ(Joined(), "one 2\n2\n");
    EXPECT_EQ(Caret(), 7u);
}

TEST_F(EditTest, OvertypeUndoesBothRecords)
{
    SetText({"abc\n", "de\n"});
    W->SetCaretOffset(2);
    W->TypeOverText("XYZ");
    EXPECT_EQ(Text(), (Lines{"abXYZe\n"}));
    W->Undo();
    EXPECT_EQ(Text(), (Lines{"abc\n", "de\n"}));
    EXPECT_EQ(Caret(), 2u);
    W->Redo();
    EXPECT_EQ(Text(), (Lines{"abXYZe\n"}));
    EXPECT_EQ(Caret(), 5u);
}

// Records made without a start offset replay relative to the caret: an
// insertion ends at it, a deletion is redone by the first of three rules.
TEST_F(EditTest, RecordsWithoutStartFollowTheCaretRules)
{
    struct Case {
        const char* name;
        uint32_t caret, anchor; // position before the change (anchor npos: none)
        uint32_t from, to;      // removed range
        uint32_t after;         // caret after the change
    };
    const Case cases[] = {
        {"backwards", 6, npos, 5, 6, 5},
        {"selection", 1, 4, 1, 4, 1},
        {"forwards", 2, npos, 2, 3, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText({"abcdefgh\n"});
        if (c.anchor == npos)
            W->SetCaretOffset(c.caret);
        else
            W->SetSelectionOffsets(c.caret, c.anchor);
        // An outside change recorded through the caret-relative form.
        const std::string removed = Joined().substr(c.from, c.to - c.from);
        (*W->Lines)[0].replace(c.from, c.to - c.from, "", 0, 0, 0);
        W->RecordEdit(TBPUndoItem::kDeleted, removed.c_str());
        W->SetCaretOffset(c.after);
        W->RecordPosition(int32_t(c.after), -1);
        const std::string changed = Joined();

        W->Undo();
        EXPECT_EQ(Joined(), "abcdefgh\n");
        EXPECT_EQ(Caret(), c.caret);
        W->Redo();
        EXPECT_EQ(Joined(), changed);
        EXPECT_EQ(Caret(), c.after);
    }
}

TEST_F(EditTest, LimitsCountRecords)
{
    SetText({"abcdefgh\n"});
    W->SetUndoLimit(0);
    EXPECT_EQ(W->GetUndoLimit(), 0);
    Type("xy");
    EXPECT_EQ(Joined(), "xyabcdefgh\n");
    EXPECT_FALSE(W->CanUndo());
    W->Undo();
    EXPECT_EQ(Joined(), "xyabcdefgh\n");

    SetText({"abcdefgh\n"});
    W->SetUndoLimit(-1);
    for (uint32_t i = 1; i <= 600; ++i) W->SetCaretOffset(i % 2 ? 1 : 2);
    EXPECT_EQ(W->UndoStack->Count(), 600u);

    SetText({"abcdefgh\n"});
    W->SetUndoLimit(500);
    for (uint32_t i = 1; i <= 40; ++i) W->SetCaretOffset(i % 2 ? 1 : 2);
    ASSERT_EQ(W->UndoStack->Count(), 40u);
    W->SetUndoLimit(10);
    EXPECT_EQ(W->UndoStack->Count(), 40u);
    EXPECT_EQ(W->RedoStack->Limit, 10);
    W->SetCaretOffset(3);
    EXPECT_EQ(W->UndoStack->Count(), 10u);
}

// Trimming cuts whole steps: no text record is left without the position
// record that opens its step, so undoing everything left stays consistent.
TEST_F(EditTest, TrimmingKeepsWholeSteps)
{
    for (int32_t limit = 1; limit <= 9; ++limit) {
        SCOPED_TRACE(limit);
        SetText({"abcdef\n"});
        W->SetUndoLimit(limit);
        W->SetCaretOffset(6);
        W->TypeOverText("X"); // step: deletion of the LF, insertion
        W->SetSelectionOffsets(1, 3);
        W->InsertText("yz"); // step: deletion, insertion
        Type("q");
        const TBPUndoItem* oldest = W->UndoStack->Oldest();
        if (oldest) {
            EXPECT_TRUE(oldest->IsPosition());
        }
        std::vector<std::string> seen = {Joined()};
        while (W->CanUndo()) {
            W->Undo();
            seen.push_back(Joined());
        }
        // Each state undone to is one the document really had.
        const std::vector<std::string> history = {"ayzqdefX", "ayzdefX", "abcdefX", "abcdefX", "abcdef\n"};
        for (const std::string& s : seen)
            EXPECT_NE(std::find(history.begin(), history.end(), s), history.end()) << "[" << s << "]";
        while (!W->RedoStack->IsEmpty()) {
            W->Redo();
            EXPECT_NE(std::find(history.begin(), history.end(), Joined()), history.end()) << "[" << Joined() << "]";
        }
    }
}

// A caller that changes Lines directly records old text, new text and the
// caret; one Undo restores text and caret wherever the caret stood, one Redo
// makes the change again.
TEST_F(EditTest, OutsideGroupIsOneStepWhereverTheCaretStands)
{
    struct Case {
        const char* name;
        uint32_t caret, anchor; // npos: no selection
    };
    const Case cases[] = {{"caretAtStart", 0, npos},   {"caretInside", 9, npos},
                          {"caretAtEnd", 20, npos},    {"selectionForward", 4, 12},
                          {"selectionBackward", 12, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText({"ab cd\n", "ef gh\n", "ij kl\n", "mn"});
        if (c.anchor == npos)
            W->SetCaretOffset(c.caret);
        else
            W->SetSelectionOffsets(c.caret, c.anchor);
        const uint32_t start = 3, end = 14;
        const std::string before = Joined();
        const std::string oldText = before.substr(start, end - start);
        std::string newText = oldText;
        for (char& ch : newText) ch = char(std::toupper(ch));
        // Rewrite the bytes in place, as a character-set conversion does.
        uint32_t off = 0;
        for (_string& line : *W->Lines) {
            for (uint32_t i = 0; i < line.length(); ++i, ++off)
                if (off >= start && off < end) line.writable_data()[i] = newText[off - start];
        }
        W->RecordEdit(TBPUndoItem::kDeleted, oldText.data(), uint32_t(oldText.size()), int32_t(start));
        W->RecordEdit(TBPUndoItem::kInserted, newText.data(), uint32_t(newText.size()), int32_t(start));
        W->RecordPosition(int32_t(Caret()), W->HasSelection ? int32_t(Anchor()) : -1);
        const std::string after = Joined();

        W->Undo();
        EXPECT_EQ(Joined(), before);
        EXPECT_EQ(Caret(), c.caret);
        EXPECT_EQ(W->HasSelection, c.anchor != npos);
        if (c.anchor != npos) {
            EXPECT_EQ(Anchor(), c.anchor);
        }
        EXPECT_TRUE(W->UndoStack->IsEmpty() || W->UndoStack->Top()->IsPosition());
        W->Redo();
        EXPECT_EQ(Joined(), after);
        EXPECT_EQ(Caret(), c.caret);
        W->Undo();
        EXPECT_EQ(Joined(), before);
    }
}

// Ranges that end after the text's last LF: the offset conversion alone
// would stop before it.
TEST_F(EditTest, ReplayReachesPastTheLastLF)
{
    SetText({"ab\n", "cd\n"});
    W->SetCaretOffset(4);
    const std::string oldText = Joined(), newText = "AB\nCD\n";
    for (uint32_t i = 0; i < 2; ++i) (*W->Lines)[i] = Bytes(newText.substr(3 * i, 3));
    W->RecordEdit(TBPUndoItem::kDeleted, oldText.data(), 6, 0);
    W->RecordEdit(TBPUndoItem::kInserted, newText.data(), 6, 0);
    W->RecordPosition(4, -1);
    W->Undo();
    EXPECT_EQ(Joined(), oldText);
    W->Redo();
    EXPECT_EQ(Joined(), newText);
    W->Undo();
    EXPECT_EQ(Joined(), oldText);

    // Return at the end of a last line without LF leaves the empty last line
    // after the new LF, with the caret on it; undo takes both away again and
    // redo brings both back.
    SetText({"ab"});
    W->SetCaretOffset(2);
    W->InsertText("\n");
    EXPECT_EQ(Text(), (Lines{"ab\n", ""}));
    EXPECT_EQ(W->CaretLine, 1);
    EXPECT_EQ(W->CaretCol, 0);
    W->Undo();
    EXPECT_EQ(Text(), (Lines{"ab"}));
    EXPECT_EQ(Caret(), 2u);
    W->Redo();
    EXPECT_EQ(Text(), (Lines{"ab\n", ""}));
    EXPECT_EQ(W->CaretLine, 1);
    W->InsertText("c");
    EXPECT_EQ(Text(), (Lines{"ab\n", "c"}));
    W->Undo();
    EXPECT_EQ(Text(), (Lines{"ab\n", ""}));
    W->Undo();
    EXPECT_EQ(Text(), (Lines{"ab"}));
}

TEST_F(EditTest, LinesWithNulBytesComeBackWhole)
{
    SetText({std::string("a\0b\n", 4), std::string("c\0\0d\n", 5)});
    const std::string before = Joined();
    ASSERT_TRUE(W->DeleteLine(0));
    EXPECT_EQ(Joined(), std::string("c\0\0d\n", 5));
    W->DeleteSubText(0, 0xFFFFFFFF); // up to the last LF
    EXPECT_EQ(Joined(), "\n");
    W->Undo(); // the deletion of everything
    W->Undo(); // the caret move after the line's deletion
    W->Undo(); // the line's deletion
    EXPECT_EQ(Joined(), before);
    W->SetCaretOffset(0);
    W->InsertText("x\0y", 3);
    EXPECT_EQ(Joined().substr(0, 3), std::string("x\0y", 3));
    W->Undo();
    W->Redo();
    EXPECT_EQ(Joined(), std::string("x\0y", 3) + before);
    // The C-string form ends at the NUL.
    W->InsertText("p\0q");
    EXPECT_EQ(Joined().substr(3, 2), "pa");
}

TEST_F(EditTest, ReadOnlyBlocksChangesAndRecords)
{
    SetText({"abc\n"});
    W->SetCaretOffset(1);
    const uint32_t records = W->UndoStack->Count();
    W->ReadOnly = true;
    W->InsertText("x");
    W->TypeOverText("y");
    W->DeleteSelection();
    W->SetSelectionOffsets(0, 2);
    W->CutSelection();
    EXPECT_EQ(Joined(), "abc\n");
    EXPECT_FALSE(W->Modified);
    EXPECT_EQ(GetClipboard(), "ab");
    EXPECT_EQ(W->UndoStack->Count(), records + 1); // only the selection's position
}

} // namespace
