// Allocation failures part way through every editing operation. For each
// operation, each starting place and word wrap off and on, the Nth string
// allocation fails, for every N until the operation gets through. After each
// run: the storage rules hold, the caret and the selection lie in the text,
// the text is as before or as the operation leaves it without a failure (for
// Undo and Redo also half a step: one record of two replayed), then editing
// goes on and undoing everything gives back the starting lines (with word
// wrap: the text and its last line), and redoing everything the edited text.
//
// The short form (the default) starts each operation at a few places; with
// PENWRIGHT_ALLOC_FULL=1 every offset of the document is a starting place,
// with selections of every length from it.
#include <cstdlib>
#include <functional>
#include <sstream>

#include "editing/fixture.h"

namespace {

using Action = std::function<void(TBulkpane&)>;

struct Op {
    const char* Name;
    Action Run;
    uint32_t Span = 0;         // selected characters after the caret, 0: none
    std::string Clipboard;     // put on the clipboard first
    bool AutoIndent = false;
    Action Prepare = nullptr;  // done before the failures are armed (for Undo/Redo)
};

Op MakeOp(const char* name, Action run, uint32_t span = 0, std::string clipboard = "", bool autoIndent = false,
          Action prepare = nullptr)
{
    return Op{name, std::move(run), span, std::move(clipboard), autoIndent, std::move(prepare)};
}

void Key(TBulkpane& w, uint vk) { SendMessage(w.HWindow, WM_KEYDOWN, vk, 1); }

const std::vector<Op>& Ops()
{
    static const std::vector<Op> ops = {
        MakeOp("Insert", [](TBulkpane& w) { w.InsertText("xyz"); }),
        MakeOp("InsertLines", [](TBulkpane& w) { w.InsertText("1\n2\n3"); }),
        MakeOp("InsertWithNul", [](TBulkpane& w) { w.InsertText("p\0q\nr", 5); }),
        MakeOp("InsertWithCR", [](TBulkpane& w) { w.InsertText("a\r\nb\r\n"); }),
        MakeOp("InsertOverSelection", [](TBulkpane& w) { w.InsertText("u\nv"); }, 4),
        MakeOp("TypeOver", [](TBulkpane& w) { w.TypeOverText("Q"); }),
        MakeOp("TypeOverAcrossLines", [](TBulkpane& w) { w.TypeOverText("QRSTUVWXYZ\nK"); }),
        MakeOp("Return", [](TBulkpane& w) { Key(w, VK_RETURN); }),
        MakeOp("ReturnAutoIndent", [](TBulkpane& w) { Key(w, VK_RETURN); }, 0, "", true),
        MakeOp("Backspace", [](TBulkpane& w) { Key(w, VK_BACK); }),
        MakeOp("BackspaceUnindent", [](TBulkpane& w) { Key(w, VK_BACK); }, 0, "", true),
        MakeOp("Delete", [](TBulkpane& w) { Key(w, VK_DELETE); }),
        MakeOp("DeleteSelection", [](TBulkpane& w) { Key(w, VK_DELETE); }, 3),
        MakeOp("DeleteSelectionLines", [](TBulkpane& w) { Key(w, VK_DELETE); }, 14),
        MakeOp("Cut", [](TBulkpane& w) { w.CutSelection(); }, 14),
        MakeOp("PasteOverSelection", [](TBulkpane& w) { w.PasteClipboard(); }, 5, "xy\r\nzw"),
        MakeOp("Paste100", [](TBulkpane& w) { w.PasteClipboard(); }, 0, std::string(100, 'p')),
        MakeOp("PasteLinesWithCR", [](TBulkpane& w) { w.PasteClipboard(); }, 0, "l1\r\nl2\r\nl3\r\n"),
        MakeOp("DeleteLine", [](TBulkpane& w) { w.DeleteLine(w.CaretLine); }),
        MakeOp("DeleteSubText",
         [](TBulkpane& w) {
             const uint32_t c = w.LineColToOffset(w.CaretLine, w.CaretCol);
             w.DeleteSubText(c, c + 12);
         }),
        MakeOp("UndoPasteOverSelection", [](TBulkpane& w) { w.Undo(); }, 5, "xy\r\nzw",
         false, [](TBulkpane& w) { w.PasteClipboard(); }),
        MakeOp("UndoTypeOver", [](TBulkpane& w) { w.Undo(); }, 0, "", false,
         [](TBulkpane& w) { w.TypeOverText("QRSTUVWXYZ\nK"); }),
        MakeOp("UndoCut", [](TBulkpane& w) { w.Undo(); }, 14, "", false, [](TBulkpane& w) { w.CutSelection(); }),
        MakeOp("RedoPasteOverSelection", [](TBulkpane& w) { w.Redo(); }, 5, "xy\r\nzw", false,
         [](TBulkpane& w) {
             w.PasteClipboard();
             w.Undo();
         }),
        MakeOp("RedoCut", [](TBulkpane& w) { w.Redo(); }, 14, "", false,
         [](TBulkpane& w) {
             w.CutSelection();
             w.Undo();
         }),
    };
    return ops;
}

const std::vector<Lines> kDocuments = {
    {"abcdefgh\n", "  second line\n", "\tthird\n"},
    {"ab\n", "cd\n", ""},
    {"one two three four five six\n", "last"},
};

bool IsFull()
{
    const char* v = std::getenv("PENWRIGHT_ALLOC_FULL");
    return v && *v && std::string(v) != "0";
}

std::string JoinLines(const Lines& lines)
{
    std::string t;
    for (const std::string& l : lines) t += l;
    return t;
}

std::string Shown(const std::string& s)
{
    std::string out;
    for (const char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == 0)
            out += "\\0";
        else
            out += c;
    }
    return out;
}

std::string Shown(const Lines& lines)
{
    std::string out;
    for (const std::string& l : lines) out += "\"" + Shown(l) + "\" ";
    return out;
}

// The storage rules after any run, failed or not.
std::string CheckStorage(const TBulkpane& w, const std::string& text)
{
    const TBPLineArray& lines = *w.Lines;
    if (lines.size() == 0) return "no lines";
    for (uint32_t i = 0; i < lines.size(); ++i) {
        const std::string s = Str(lines[i]);
        const size_t lf = s.find('\n');
        const bool last = i + 1 == lines.size();
        if (s.find('\r') != std::string::npos) return "CR in line " + std::to_string(i);
        if (lf != std::string::npos && lf + 1 != s.size()) return "LF inside line " + std::to_string(i);
        const bool hard = lf != std::string::npos;
        if (!w.WordWrap && !hard && !last) return "soft piece without word wrap at line " + std::to_string(i);
        if (s.empty() && !last) return "empty line " + std::to_string(i);
        if (s.empty() && i > 0 && Str(lines[i - 1]).back() != '\n') return "empty last line after a soft piece";
    }
    // A text ending with LF keeps it in its last line (or in the line before
    // the empty place after it).
    if (!text.empty() && text.back() == '\n') {
        const std::string last = Str(lines[lines.size() - 1]);
        if (!(last.empty() ? lines.size() > 1 : last.back() == '\n')) return "the last line lost its LF";
    }
    // A place in the text: before a line's LF, not after it.
    auto inText = [&](int32_t line, int32_t col) {
        if (line < 0 || uint32_t(line) >= lines.size() || col < 0) return false;
        const std::string s = Str(lines[uint32_t(line)]);
        return size_t(col) <= (!s.empty() && s.back() == '\n' ? s.size() - 1 : s.size());
    };
    if (!inText(w.CaretLine, w.CaretCol)) return "caret outside the text";
    if (w.HasSelection && !inText(w.AnchorLine, w.AnchorCol)) return "anchor outside the text";
    if (w.Busy) return "left busy";
    return "";
}

class AllocSweep : public EditTest {
protected:
    // The document, word wrap, the caret (and selection), the clipboard, the
    // preparation; returns the lines that undoing everything gives back.
    Lines Start(const Lines& doc, const Op& op, bool wrap, uint32_t caret)
    {
        W->WordWrap = false; // the document is set unwrapped
        SetText(doc);
        W->SetUndoLimit(-1);
        W->VisibleCols = 10;
        W->TabSize = 4;
        W->AutoIndent = op.AutoIndent;
        if (wrap) W->SetWordWrap(true);
        const Lines original = Text();
        if (op.Span)
            W->SetSelectionOffsets(caret + op.Span, caret);
        else
            W->SetCaretOffset(caret);
        if (!op.Clipboard.empty()) PutClipboard(op.Clipboard);
        if (op.Prepare) op.Prepare(*W);
        PwClearMessageBoxCalls();
        return original;
    }

    // The texts a failed Undo or Redo may leave: its step's first record
    // replayed, the second not.
    std::vector<std::string> HalfSteps(const std::string& now, bool redo)
    {
        std::vector<std::string> texts;
        const TBPUndoItem* first = redo ? W->RedoStack->Top() : W->UndoStack->Top();
        if (!redo && W->CurrentUndo && W->CurrentUndo->IsText()) first = W->CurrentUndo;
        if (!first || !first->IsText() || first->Start < 0) return texts;
        std::string t = now;
        const std::string content = Str(first->Content);
        const bool inserts = (first->Offset == TBPUndoItem::kInserted) == redo;
        if (inserts)
            t.insert(size_t(first->Start), content);
        else
            t.erase(size_t(first->Start), content.size());
        texts.push_back(t);
        return texts;
    }

    void Sweep(const Lines& doc, const Op& op, bool wrap, uint32_t caret)
    {
        // The run without failures gives the result.
        Start(doc, op, wrap, caret);
        const std::string before = Joined();
        op.Run(*W);
        ASSERT_TRUE(PwMessageBoxCalls().empty()) << PwMessageBoxCalls()[0].Text;
        const std::string after = Joined();
        const Lines afterLines = Text();

        for (unsigned long nth = 1;; ++nth) {
            SCOPED_TRACE("allocation " + std::to_string(nth) + " fails");
            ASSERT_LT(nth, 400u) << "never got through";
            const Lines original = Start(doc, op, wrap, caret);
            std::vector<std::string> allowed = {before, after};
            const bool replay = op.Prepare != nullptr;
            if (replay) {
                const std::vector<std::string> half = HalfSteps(Joined(), std::string(op.Name).rfind("Redo", 0) == 0);
                allowed.insert(allowed.end(), half.begin(), half.end());
            }
            uint32_t caretBefore = 0, anchorBefore = 0;
            W->GetSelection(caretBefore, anchorBefore);
            const bool selectedBefore = W->HasSelection;
            HStrFailNthAllocation(nth);
            op.Run(*W);
            HStrFailNthAllocation(0);
            const bool failed = !PwMessageBoxCalls().empty();
            for (const PwMessageBoxCall& box : PwMessageBoxCalls())
                EXPECT_EQ(box.Text.rfind("string allocation error", 0), 0u) << box.Text;

            const std::string text = Joined();
            ASSERT_EQ(CheckStorage(*W, text), "") << Shown(Text());
            ASSERT_NE(std::find(allowed.begin(), allowed.end(), text), allowed.end())
                << "text \"" << Shown(text) << "\" from \"" << Shown(before) << "\"";
            if (!failed) {
                EXPECT_EQ(Text(), afterLines);
            } else if (!replay && text == before) {
                // Nothing done: the caret and the selection stay too.
                uint32_t caretNow = 0, anchorNow = 0;
                W->GetSelection(caretNow, anchorNow);
                EXPECT_EQ(W->HasSelection, selectedBefore);
                EXPECT_EQ(caretNow, caretBefore);
                if (selectedBefore) EXPECT_EQ(anchorNow, anchorBefore);
            }

            // Editing goes on; undoing everything gives back the start, and
            // redoing everything the edited text again.
            W->SetCaretOffset(0);
            W->InsertText("Q");
            ASSERT_EQ(Joined(), "Q" + text);
            for (int i = 0; i < 100 && W->CanUndo(); ++i) W->Undo();
            // Wrapped, the rows an edit and its undo leave need not be those
            // of a fresh wrap (a pass takes words up only where they fit
            // with a column to spare), nor are those of a failed re-wrap:
            // the text and its last line are.
            if (wrap) {
                EXPECT_EQ(Joined(), JoinLines(original));
                EXPECT_EQ(Text().back(), original.back());
            } else {
                EXPECT_EQ(Text(), original) << Shown(Text()) << "| " << Shown(original);
            }
            for (int i = 0; i < 100 && !W->RedoStack->IsEmpty(); ++i) W->Redo();
            EXPECT_EQ(Joined(), "Q" + text);
            ASSERT_EQ(CheckStorage(*W, Joined()), "") << Shown(Text());
            EXPECT_TRUE(PwMessageBoxCalls().size() <= 1u) << "later steps failed too";
            if (!failed) break;
        }
    }
};

TEST_F(AllocSweep, EveryOperationFailingAtEveryAllocation)
{
    const bool full = IsFull();
    for (const Lines& doc : kDocuments) {
        const uint32_t length = uint32_t(JoinLines(doc).size());
        std::vector<uint32_t> places;
        if (full) {
            for (uint32_t c = 0; c <= length; ++c) places.push_back(c);
        } else {
            // The start, inside the indented line's blanks, before the last LF.
            places = {0, std::min<uint32_t>(11, length - 1), length - 1};
        }
        for (const Op& base : Ops()) {
            // In full, a selection of every length from each place too.
            std::vector<Op> variants = {base};
            for (uint32_t span = 1; full && base.Span && span <= length; ++span) {
                if (span == base.Span) continue;
                variants.push_back(base);
                variants.back().Span = span;
            }
            for (const Op& op : variants) {
                for (const bool wrap : {false, true}) {
                    for (const uint32_t caret : places) {
                        SCOPED_TRACE(std::string(op.Name) + (wrap ? " wrapped" : "") + " at " +
                                     std::to_string(caret) + " selecting " + std::to_string(op.Span) + " in \"" +
                                     Shown(JoinLines(doc)) + "\"");
                        Sweep(doc, op, wrap, caret);
                        if (HasFatalFailure()) return;
                    }
                }
            }
        }
    }
}

} // namespace
