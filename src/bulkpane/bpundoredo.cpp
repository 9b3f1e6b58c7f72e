// TBulkpane: recording and replaying the undo history.
//
// The history is a sequence of steps: a position record (where the caret
// stood) followed by the text records of the change made from there; the
// position after the change opens the next step. Two rules keep every step
// whole:
// - Each text record carries Start, the offset at which its text begins in the
//   document. Undo and Redo place the caret there before replaying it, so a
//   group recorded by code that changes Lines directly (old text deleted, new
//   text inserted, then the caret wherever the user left it) undoes and redoes
//   as one step wherever the caret stands. A record without a Start (-1) is
//   replayed relative to the caret: an insertion ends at the caret; a deletion
//   is redone backwards to the next position record, over the selection it
//   was made from, or forwards from the caret.
// - Trimming by Limit cuts whole steps: when a push drops the oldest records,
//   the text records left without their position record go as well.
#include "bulkpane.h"

#include <climits>
#include <memory>

namespace {

// Restores Busy when a replay ends, also by a failure.
class BusyScope {
public:
    explicit BusyScope(bool& busy) : Busy(busy), Saved(busy) { Busy = true; }
    ~BusyScope() { Busy = Saved; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& Busy;
    bool Saved;
};

bool EndsWithLF(const _string& s) { return !s.empty() && s[s.length() - 1] == '\n'; }

// Places the caret for replaying an insertion at `offset`. An offset after
// the text's final LF names the place after it: the caret stands after that
// LF, and the insertion starts a new last line there.
void CaretForReplay(TBulkpane& w, uint32_t offset)
{
    w.SetCaretOffset(offset);
    const TBPLineArray& lines = *w.Lines;
    const uint32_t last = lines.size() - 1;
    const _string& line = lines[last];
    if (!EndsWithLF(line)) return;
    if (offset < w.LineColToOffset(int32_t(last), int32_t(line.length()))) return;
    w.CaretLine = int32_t(last);
    w.CaretCol = int32_t(line.length());
}

} // namespace

void TBulkpane::PushUndoRecord(TBPUndoStack* stack, TBPUndoItem* item)
{
    if (!item) return;
    const uint32_t before = stack->Count();
    stack->Push(item);
    if (stack->Count() > before) return;
    while (stack->Oldest() && stack->Oldest()->IsText()) stack->DeleteOldest();
}

// ---------------------------------------------------------------------------
// Recording

void TBulkpane::RecordPosition(int32_t offset, int32_t anchor)
{
    if (Busy) return;
    if (CurrentUndo && CurrentUndo->Offset == offset && CurrentUndo->Anchor == anchor) return;
    auto item = std::make_unique<TBPUndoItem>(offset, anchor);
    PushUndoRecord(UndoStack, CurrentUndo);
    CurrentUndo = item.release();
    RedoStack->Flush();
}

void TBulkpane::RecordEdit(int32_t kind, const char* text)
{
    RecordEdit(kind, text, hstrlen(text), -1);
}

void TBulkpane::RecordEdit(int32_t kind, const char* text, uint32_t length, int32_t start)
{
    if (Busy) return;
    RecordText(kind, text && length ? _string(text, text + length) : _string(), start);
}

void TBulkpane::RecordText(int32_t kind, const _string& text, int64_t start)
{
    if (Busy) return;
    if (kind != TBPUndoItem::kInserted && kind != TBPUndoItem::kDeleted) return;
    RecordItems(TBPUndoItem::SharingText(kind, text, start), nullptr);
}

void TBulkpane::RecordItems(std::unique_ptr<TBPUndoItem> first, std::unique_ptr<TBPUndoItem> second)
{
    if (Busy || (!first && !second)) return;
    for (std::unique_ptr<TBPUndoItem>* item : {&first, &second}) {
        if (!*item) continue;
        PushUndoRecord(UndoStack, CurrentUndo);
        CurrentUndo = item->release();
    }
    RedoStack->Flush();
}

// ---------------------------------------------------------------------------
// Replaying

void TBulkpane::ReplayPositionRecord(const TBPUndoItem& item)
{
    if (item.HasAnchor())
        SetSelectionOffsets(uint32_t(item.Offset), uint32_t(item.Anchor));
    else
        SetCaretOffset(uint32_t(item.Offset));
}

void TBulkpane::SelectForReplay(uint32_t caret, uint32_t anchor)
{
    SetSelectionOffsets(caret, anchor);
    // The offset conversion puts the end of the text before its last LF; a
    // recorded range may include that LF (a whole-text conversion, an LF
    // typed over), so such an end is placed after it.
    const uint32_t last = Lines->size() - 1;
    const _string& line = (*Lines)[last];
    if (line.empty() || line[line.length() - 1] != '\n') return;
    const uint32_t end = LineColToOffset(int32_t(last), int32_t(line.length()));
    if (caret >= end) {
        CaretLine = int32_t(last);
        CaretCol = int32_t(line.length());
    }
    if (anchor >= end) {
        AnchorLine = int32_t(last);
        AnchorCol = int32_t(line.length());
    }
}

template <class F>
bool TBulkpane::Replayed(F&& replay)
{
    const uint64_t failures = EditFailures;
    return BulkpaneGuard(this, BP_SOURCE_BULKPANE, __LINE__, replay) && EditFailures == failures;
}

void TBulkpane::SetEmptyEnd(bool on)
{
    if (on == EndsWithEmptyLine()) return;
    TBPLineArray& lines = *Lines;
    if (on) {
        if (!EndsWithLF(static_cast<const TBPLineArray&>(lines).back())) return;
        // Without memory for it the text is still whole; only the place
        // after its final LF is missing until an edit makes it again.
        try {
            lines.push_back(_string());
        } catch (...) {
        }
        return;
    }
    const uint32_t caret = LineColToOffset(CaretLine, CaretCol);
    lines.pop_back();
    SetCaretOffset(caret);
    AnchorLine = CaretLine;
    AnchorCol = CaretCol;
}

// The caret of a failed replay may stand after an LF, where the replay put it
// for its insertion: it goes back to its offset.
void TBulkpane::ReplayFailed() { SetCaretOffset(LineColToOffset(CaretLine, CaretCol)); }

bool TBulkpane::UndoTextRecord(const TBPUndoItem& item)
{
    const uint32_t length = item.Content.length();
    const bool done = Replayed([&] {
        if (item.Offset == TBPUndoItem::kInserted) {
            uint32_t end;
            if (item.Start >= 0) {
                end = uint32_t(item.Start) + length;
            } else {
                end = LineColToOffset(CaretLine, CaretCol);
                if (end < length) end = length;
            }
            SelectForReplay(end, end - length);
            DeleteSelection();
        } else {
            if (item.Start >= 0) CaretForReplay(*this, uint32_t(item.Start));
            InsertText(item.Content.c_str(), length);
        }
    });
    if (!done) ReplayFailed();
    else if (item.EmptyEndBefore >= 0) SetEmptyEnd(item.EmptyEndBefore);
    return done;
}

bool TBulkpane::RedoTextRecord(const TBPUndoItem& item, const TBPUndoItem* next, const TBPUndoItem* newest)
{
    const uint32_t length = item.Content.length();
    const bool done = Replayed([&] {
        if (item.Offset == TBPUndoItem::kInserted) {
            if (item.Start >= 0) CaretForReplay(*this, uint32_t(item.Start));
            InsertText(item.Content.c_str(), length);
            return;
        }
        if (item.Start >= 0) {
            SelectForReplay(uint32_t(item.Start) + length, uint32_t(item.Start));
        } else {
            const uint32_t c = LineColToOffset(CaretLine, CaretCol);
            if (next && next->IsPosition() && !next->HasAnchor() && uint32_t(next->Offset) < c)
                SelectForReplay(c, uint32_t(next->Offset)); // backwards, as Backspace deletes
            else if (newest && newest->HasAnchor())
                SelectForReplay(uint32_t(newest->Offset), uint32_t(newest->Anchor)); // a selection
            else
                SelectForReplay(c, c + length); // forwards from the caret
        }
        DeleteSelection();
    });
    if (!done) ReplayFailed();
    else if (item.EmptyEndAfter >= 0) SetEmptyEnd(item.EmptyEndAfter);
    return done;
}

// A replay that fails stops the step where it is: the records replayed so far
// are on the other stack, the failed one and all older ones stay applied, so
// the history still describes the text.
void TBulkpane::Undo()
{
    if (UndoStack->IsEmpty()) return;
    if (HasSelection) {
        InvertRange(CaretLine, CaretCol, AnchorLine, AnchorCol);
        HasSelection = false;
    }
    BusyScope busy(Busy);
    // A step still open (text recorded, its closing position not yet) is
    // part of this step: its text is undone too.
    if (CurrentUndo && CurrentUndo->IsText() && !UndoTextRecord(*CurrentUndo)) return;
    while (!UndoStack->IsEmpty()) {
        PushUndoRecord(RedoStack, CurrentUndo);
        CurrentUndo = UndoStack->Pop();
        if (!CurrentUndo->IsText()) {
            ReplayPositionRecord(*CurrentUndo);
            break;
        }
        // Not undone: it stays the current record, an open step.
        if (!UndoTextRecord(*CurrentUndo)) break;
    }
}

void TBulkpane::Redo()
{
    if (RedoStack->IsEmpty()) return;
    if (HasSelection) {
        InvertRange(CaretLine, CaretCol, AnchorLine, AnchorCol);
        HasSelection = false;
    }
    BusyScope busy(Busy);
    while (!RedoStack->IsEmpty()) {
        TBPUndoItem* item = RedoStack->Top();
        // Not redone: it stays on the redo stack.
        if (item->IsText() && !RedoTextRecord(*item, RedoStack->At(1), CurrentUndo)) break;
        PushUndoRecord(UndoStack, CurrentUndo);
        CurrentUndo = RedoStack->Pop();
        if (!item->IsText()) {
            ReplayPositionRecord(*item);
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// Commands and settings

void TBulkpane::CmEditUndo() { Undo(); }

void TBulkpane::CeEditUndo(TCommandEnabler& ce) { ce.Enable(!UndoStack->IsEmpty()); }

void TBulkpane::CmEditRedo() { Redo(); }

void TBulkpane::CeEditRedo(TCommandEnabler& ce) { ce.Enable(!RedoStack->IsEmpty()); }

void TBulkpane::SetUndoLimit(int32_t n)
{
    UndoStack->Limit = n;
    RedoStack->Limit = n;
}

int32_t TBulkpane::GetUndoLimit() { return UndoStack->Limit; }

bool TBulkpane::CanUndo() { return !UndoStack->IsEmpty(); }

void TBulkpane::ClearUndo()
{
    UndoStack->Flush();
    RedoStack->Flush();
}
