// Inserting, typing over, deleting, Backspace under auto indent, the clipboard
// commands, the deletion calls, Modified and the failure box.
#include <tuple>

#include "fixture.h"

namespace {

struct InsertCase {
    const char* name;
    Lines before;
    uint32_t caret;
    std::string text;
    Lines after;
    uint32_t caretAfter;
};

class InsertTest : public EditTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertTest, InsertsAtTheCaret)
{
    const InsertCase& c = GetParam();
    SetText(c.before);
    W->SetCaretOffset(c.caret);
    W->InsertText(c.text.data(), uint32_t(c.text.size()));
    EXPECT_EQ(Text(), c.after);
    EXPECT_EQ(Caret(), c.caretAfter);
    EXPECT_TRUE(W->Modified);
    EXPECT_FALSE(W->HasSelection);
}

const InsertCase kInserts[] = {
    {"TwoLFs", {"abcd\n"}, 2, "x\ny\nz", {"abx\n", "y\n", "zcd\n"}, 7},
    {"OneLF", {"abcd\n"}, 2, "x\ny", {"abx\n", "ycd\n"}, 5},
    {"CRDropped", {"abcd\n"}, 2, "x\r\ny\r\n", {"abx\n", "y\n", "cd\n"}, 6},
    {"EndsWithLF", {"ab\n", "cd\n"}, 2, "1\n2\n", {"ab1\n", "2\n", "\n", "cd\n"}, 6},
    {"AtEndWithoutLF", {"ab"}, 2, "c\nd\ne", {"abc\n", "d\n", "e"}, 7},
    {"Empty", {"ab\n"}, 1, "", {"ab\n"}, 1},
    {"OnlyCR", {"ab\n"}, 1, "\r\r", {"ab\n"}, 1},
};

INSTANTIATE_TEST_SUITE_P(Texts, InsertTest, ::testing::ValuesIn(kInserts),
                         [](const auto& info) { return std::string(info.param.name); });

// Text ending with LF inserted at the very end of the text (Return or a paste
// there): the caret goes after that LF, onto an empty last line, so what is
// typed next follows the LF; undo gives back exactly the lines before.
struct AtTheEndCase {
    const char* name;
    Lines before;  // one line per paragraph; re-wrapped when wrap is on
    std::string text;
    Lines plain;   // the lines after the insertion, word wrap off
    Lines wrapped; // the same at a wrap width of 10
};

class InsertAtTheEndTest : public EditTest,
                           public ::testing::WithParamInterface<std::tuple<AtTheEndCase, bool>> {};

TEST_P(InsertAtTheEndTest, CaretGoesAfterTheFinalLF)
{
    const AtTheEndCase& c = std::get<0>(GetParam());
    const bool wrap = std::get<1>(GetParam());
    SetText(c.before);
    W->VisibleCols = 10;
    W->SetWordWrap(wrap);
    const Lines stored = Text();
    std::string text = Joined();
    W->SetCaretOffset(uint32_t(text.size()));
    W->ClearUndo();
    W->InsertText(c.text.data(), uint32_t(c.text.size()));

    for (char ch : c.text)
        if (ch != '\r') text += ch;
    EXPECT_EQ(Text(), wrap ? c.wrapped : c.plain);
    EXPECT_EQ(Joined(), text);
    EXPECT_EQ(W->CaretLine, int32_t(W->Lines->size() - 1));
    EXPECT_EQ(W->CaretCol, 0);
    EXPECT_EQ(Caret(), uint32_t(text.size()));

    Type("z"); // after the LF, on the last line
    EXPECT_EQ(Joined(), text + "z");
    EXPECT_EQ(Str(W->Lines->back()), "z");

    W->Undo();
    EXPECT_EQ(Joined(), text);
    W->Undo();
    if (!wrap) {
        EXPECT_EQ(Text(), stored);
    } else {
        // The same text; the rows may break where the local re-wrap leaves
        // them, but no empty last line stays behind.
        std::string was;
        for (const std::string& l : stored) was += l;
        EXPECT_EQ(Joined(), was);
        EXPECT_EQ(W->Lines->back().empty(), stored.back().empty());
    }
    EXPECT_FALSE(W->CanUndo());
    W->Redo();
    EXPECT_EQ(Text(), wrap ? c.wrapped : c.plain);
}

const AtTheEndCase kAtTheEnd[] = {
    {"ReturnAfterLastLineWithoutLF", {"ab"}, "\n", {"ab\n", ""}, {"ab\n", ""}},
    {"ReturnOnEmptyLastLine", {"ab\n", ""}, "\n", {"ab\n", "\n", ""}, {"ab\n", "\n", ""}},
    {"ReturnOnOnlyEmptyLine", {""}, "\n", {"\n", ""}, {"\n", ""}},
    {"LineEndingWithLF", {"ab"}, "cd\n", {"abcd\n", ""}, {"abcd\n", ""}},
    {"CRLFDropsCR", {"ab"}, "c\r\n", {"abc\n", ""}, {"abc\n", ""}},
    {"TwoLines", {"ab"}, "c\nd\n", {"abc\n", "d\n", ""}, {"abc\n", "d\n", ""}},
    {"WrappedParagraph", {"aaaa bbbb cccc"}, "\n", {"aaaa bbbb cccc\n", ""},
     {"aaaa bbbb ", "cccc\n", ""}},
    {"LFMakesTheRowTooWide", {"aaaa bbbbb"}, "\n", {"aaaa bbbbb\n", ""}, {"aaaa ", "bbbbb\n", ""}},
};

INSTANTIATE_TEST_SUITE_P(Texts, InsertAtTheEndTest,
                         ::testing::Combine(::testing::ValuesIn(kAtTheEnd), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Wrapped" : "Plain");
                         });

TEST_F(EditTest, ReturnAtTheEndKeepsTypingAfterTheLF)
{
    for (const bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "wrap" : "no wrap");
        SetText({"ab"});
        W->VisibleCols = 10;
        W->SetWordWrap(wrap);
        W->SetCaretOffset(2);
        Key(VK_RETURN);
        Type("c");
        EXPECT_EQ(Text(), (Lines{"ab\n", "c"}));
        EXPECT_EQ(Caret(), 4u);
        // Not at the end: an ordinary line split, no extra line.
        SetText({"ab"});
        W->SetWordWrap(wrap);
        W->SetCaretOffset(1);
        Key(VK_RETURN);
        EXPECT_EQ(Text(), (Lines{"a\n", "b"}));
        EXPECT_EQ(Caret(), 2u);
    }
}

TEST_F(EditTest, EmptyInsertionStillRecordsAStep)
{
    SetText({"ab\n"});
    W->SetCaretOffset(1);
    const uint32_t before = W->UndoStack->Count();
    W->InsertText("");
    EXPECT_EQ(W->UndoStack->Count(), before + 2);
    EXPECT_TRUE(W->Modified);
}

TEST_F(EditTest, TypeOver)
{
    SetText({"abc\n", "def\n"});
    W->SetCaretOffset(2);
    W->TypeOverText("X");
    EXPECT_EQ(Text(), (Lines{"abX\n", "def\n"}));
    W->TypeOverText("Y"); // over the LF: the next line joins
    EXPECT_EQ(Text(), (Lines{"abXYdef\n"}));
    EXPECT_EQ(Caret(), 4u);

    SetText({"ab"});
    W->SetCaretOffset(2);
    W->TypeOverText("c"); // the end of a last line without LF: appended
    EXPECT_EQ(Text(), (Lines{"abc"}));

    SetText({"abcd\n"});
    W->SetSelectionOffsets(1, 3);
    W->TypeOverText("Z"); // with a selection: replaces it
    EXPECT_EQ(Text(), (Lines{"aZd\n"}));
    EXPECT_EQ(Caret(), 2u);
}

TEST_F(EditTest, DeleteAtTheCaret)
{
    SetText({"ab\n", "cd"});
    W->SetCaretOffset(2);
    W->DeleteSelection(); // the LF: the next line joins
    EXPECT_EQ(Text(), (Lines{"abcd"}));
    EXPECT_EQ(Caret(), 2u);

    W->SetCaretOffset(4);
    W->Modified = false;
    const uint32_t records = W->UndoStack->Count();
    W->DeleteSelection(); // the end of the text: nothing
    EXPECT_EQ(Text(), (Lines{"abcd"}));
    EXPECT_EQ(W->UndoStack->Count(), records);
    EXPECT_FALSE(W->Modified);

    W->SetSelectionOffsets(1, 1); // an empty selection: an empty step
    W->DeleteSelection();
    EXPECT_EQ(Text(), (Lines{"abcd"}));
    EXPECT_TRUE(W->Modified);
    ASSERT_NE(W->UndoStack->Top(), nullptr);
    EXPECT_EQ(W->UndoStack->Top()->Offset, TBPUndoItem::kDeleted);
    EXPECT_TRUE(W->UndoStack->Top()->Content.empty());
}

TEST_F(EditTest, DeleteSelectionAcrossLines)
{
    SetText({"one\n", "two\n", "three\n", "four"});
    W->SetSelectionOffsets(12, 2); // caret after the selection's end
    W->DeleteSelection();
    EXPECT_EQ(Text(), (Lines{"one\n", "four"}));
    EXPECT_EQ(Caret(), 2u);
    ASSERT_NE(W->UndoStack->Top(), nullptr);
    EXPECT_EQ(Str(W->UndoStack->Top()->Content), "e\ntwo\nthre");
    EXPECT_EQ(W->UndoStack->Top()->Start, 2);
}

TEST_F(EditTest, Backspace)
{
    SetText({"ab\n"});
    Key(VK_BACK); // at offset 0: nothing
    EXPECT_EQ(Text(), (Lines{"ab\n"}));
    EXPECT_FALSE(W->Modified);
    W->SetSelectionOffsets(0, 2);
    Key(VK_BACK);
    EXPECT_EQ(Text(), (Lines{"\n"}));
}

TEST_F(EditTest, UnindentBackspaceStepsToTabStops)
{
    struct Case {
        std::string line;
        uint32_t caret;
        std::string after;
    };
    const Case cases[] = {
        {"        x\n", 8, "    x\n"},   // inside the blanks: back to the previous stop
        {"        x\n", 9, "        \n"}, // after the first non-blank: plain
        {"      x\n", 6, "    x\n"},     // six blanks: two first...
        {"    x\n", 4, "x\n"},           // ...then four
        {"  \t x\n", 4, "  \tx\n"},      // the TAB reaches column 4
        {"    \n", 4, "\n"},             // blanks only, caret before the LF
        {"ab\n", 2, "a\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SetText({c.line});
        W->TabSize = 4;
        W->AutoIndent = true;
        W->SetCaretOffset(c.caret);
        Key(VK_BACK);
        EXPECT_EQ(Joined(), c.after);
        EXPECT_FALSE(W->Busy);
    }
}

TEST_F(EditTest, CopyWritesCRLFAndPasteDropsCR)
{
    SetText({"ab\n", "cd\n"});
    W->SetSelectionOffsets(1, 4);
    W->CopySelection();
    EXPECT_EQ(GetClipboard(), "b\r\nc");
    TestEnabler paste(CM_EDITPASTE);
    W->CeEditPaste(paste);
    EXPECT_TRUE(paste.Enabled);

    PutClipboard("one\r\ntwo");
    SetText({"\n"});
    W->PasteClipboard();
    EXPECT_EQ(Text(), (Lines{"one\n", "two\n"}));
    EXPECT_EQ(Caret(), 7u);

    PutClipboard(std::string("x\0y", 3)); // CF_TEXT ends at its NUL
    SetText({"\n"});
    W->PasteClipboard();
    EXPECT_EQ(Text(), (Lines{"x\n"}));

    // An empty selection copies an empty text; pasting it records a step.
    W->SetSelectionOffsets(0, 0);
    TestEnabler copy(CM_EDITCOPY);
    W->CeSelection(copy);
    EXPECT_TRUE(copy.Enabled);
    W->CopySelection();
    EXPECT_EQ(GetClipboard(), "");
    W->SetCaretOffset(1);
    const uint32_t records = W->UndoStack->Count();
    W->PasteClipboard();
    EXPECT_EQ(W->UndoStack->Count(), records + 2);
}

TEST_F(EditTest, CopyStopsAtNulAndLeavesClipboardClosed)
{
    SetText({std::string("a\0b\n", 4)});
    W->SetSelectionOffsets(0, 4);
    W->CopySelection();
    EXPECT_EQ(GetClipboard(), "a");
    // The clipboard held open elsewhere: Cut keeps the text.
    ASSERT_TRUE(OpenClipboard(nullptr));
    W->CutSelection();
    CloseClipboard();
    EXPECT_EQ(Joined(), std::string("a\0b\n", 4));
}

TEST_F(EditTest, CutCommands)
{
    SetText({"abc\n"});
    W->SetSelectionOffsets(0, 2);
    SendMessage(W->HWindow, WM_COMMAND, MAKEWPARAM(CM_EDITCUT, 0), 0);
    EXPECT_EQ(Text(), (Lines{"c\n"}));
    EXPECT_EQ(GetClipboard(), "ab");
    TestEnabler cut(CM_EDITCUT);
    W->CeSelection(cut);
    EXPECT_FALSE(cut.Enabled);
    W->CutSelection(); // no selection: copies nothing, deletes at the caret
    EXPECT_EQ(Text(), (Lines{"\n"}));
    EXPECT_EQ(GetClipboard(), "ab");
    SendMessage(W->HWindow, WM_COMMAND, MAKEWPARAM(CM_EDITPASTE, 0), 0);
    EXPECT_EQ(Text(), (Lines{"ab\n"}));
    SendMessage(W->HWindow, WM_COMMAND, MAKEWPARAM(CM_EDITDELETE, 0), 0);
    EXPECT_EQ(Text(), (Lines{"ab"}));
}

TEST_F(EditTest, DeletionCalls)
{
    SetText({"a\n", "b\n", "c"});
    EXPECT_FALSE(W->DeleteLine(-1));
    EXPECT_FALSE(W->DeleteLine(3));
    EXPECT_TRUE(W->DeleteLine(2)); // the last line: nothing deleted
    EXPECT_EQ(Text(), (Lines{"a\n", "b\n", "c"}));
    EXPECT_TRUE(W->DeleteLine(0));
    EXPECT_EQ(Text(), (Lines{"b\n", "c"}));
    EXPECT_TRUE(W->DeleteSubText(3, 1));
    EXPECT_EQ(Text(), (Lines{"b"}));
    EXPECT_FALSE(W->DeleteSelectionIfAny());
    W->SetSelectionOffsets(0, 1);
    EXPECT_TRUE(W->DeleteSelectionIfAny());
    EXPECT_EQ(Text(), (Lines{""}));
}

TEST_F(EditTest, AllocationFailureShowsTheBoxAndChangesNothingAfter)
{
    SetText({"abc\n"});
    W->SetCaretOffset(1);
    HStrFailNthAllocation(1);
    W->InsertText("xyz");
    HStrFailNthAllocation(0);
    ASSERT_EQ(PwMessageBoxCalls().size(), 1u);
    const PwMessageBoxCall& box = PwMessageBoxCalls()[0];
    const std::string head = "string allocation error In file: src/bulkpane line: ";
    ASSERT_EQ(box.Text.rfind(head, 0), 0u) << box.Text;
    const std::string rest = box.Text.substr(head.size());
    const size_t digits = rest.find_first_not_of("0123456789");
    EXPECT_GT(digits, 0u);
    EXPECT_EQ(rest.substr(digits), ". Type = const xmsg");
    EXPECT_EQ(box.Flags, uint(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_EQ(box.Owner, W->HWindow);
    EXPECT_EQ(Text(), (Lines{"abc\n"}));
    EXPECT_EQ(Caret(), 1u);
    EXPECT_FALSE(W->Modified);
}

} // namespace
