// Undo records and stacks.
#pragma once

#include <cstdint>
#include <memory>

#include "hstring.h"

// One undo record. A position record: Offset the caret offset, Anchor the
// anchor offset or -1 (both offsets unsigned 32-bit held in the signed
// fields, so a document may use all of them). A text record: Offset -1
// inserted text, -2 deleted text (Content).
struct TBPUndoItem {
    static constexpr std::int32_t kInserted = -1;
    static constexpr std::int32_t kDeleted = -2;

    // A position record with an empty Content (shared by all position
    // records, so that making one allocates no text).
    TBPUndoItem(std::int32_t offset, std::int32_t anchor);
    // A text record (kind -1 or -2): Content is a copy of text up to its first NUL.
    TBPUndoItem(std::int32_t kind, const char* text);
    // Length-carrying text record: Content is a private copy of every byte of
    // text, NULs included (shares nothing with text).
    TBPUndoItem(std::int32_t kind, const _string& text);

    // A text record (kind -1 or -2) whose Content shares `text`, starting at
    // offset `start` (-1: not known).
    static std::unique_ptr<TBPUndoItem> SharingText(std::int32_t kind, const _string& text, std::int64_t start);

    bool IsPosition() const { return !Text; }
    bool IsText() const { return Text; }
    // A position record shows a selection.
    bool HasAnchor() const { return !Text && Anchor != -1; }

    std::int32_t Offset;
    std::int32_t Anchor;
    _string Content;
    // Extra field: for text records, the absolute offset at
    // which Content starts in the document, or -1 when the recorder does not
    // say. Lets the undo logic replay groups recorded by callers
    // outside the edit control, whose caret need not stand at the end of the
    // changed range. Position records leave it -1. Wider than the offsets, so
    // that every unsigned 32-bit offset fits.
    std::int64_t Start = -1;
    // Extra fields of the text records that the edit window makes: whether
    // the document ended with an empty line after its final LF (the place
    // after that LF) before and after the change, so that a replay gives back
    // the lines, not only the text. -1: not known (the replay leaves the end
    // as it comes out).
    std::int8_t EmptyEndBefore = -1;
    std::int8_t EmptyEndAfter = -1;

private:
    bool Text; // made as a text record
};

// A bounded stack of owned records, newest first.
class TBPUndoStack {
public:
    TBPUndoStack() = default;
    TBPUndoStack(const TBPUndoStack&) = delete;
    TBPUndoStack& operator=(const TBPUndoStack&) = delete;
    ~TBPUndoStack(); // deletes every record it still holds

    // Takes ownership; then, while Count() exceeds Limit compared as unsigned
    // 32-bit, deletes the oldest record (so Limit 0 deletes item itself at
    // once, a negative Limit never trims). A null item is ignored. If the
    // list node cannot be allocated, std::bad_alloc leaves item with the caller.
    void Push(TBPUndoItem* item);
    // Detaches and returns the newest record (caller owns it), or nullptr.
    TBPUndoItem* Pop();
    // The newest record, still owned by the stack, or nullptr.
    TBPUndoItem* Top() const;
    // The oldest record, still owned by the stack, or nullptr.
    TBPUndoItem* Oldest() const;
    // Deletes the oldest record (for trimming whole steps); false when empty.
    bool DeleteOldest();
    // The i-th record from the newest (0 = Top), or nullptr; linear in i.
    TBPUndoItem* At(std::uint32_t i) const;
    bool IsEmpty() const { return Count_ == 0; }
    std::uint32_t Count() const { return Count_; }
    // Deletes every record.
    void Flush();

    // The most records kept; compared as unsigned. The owner sets it (the edit
    // window: 500). Changing it trims nothing until the next Push.
    std::int32_t Limit = 500;

private:
    struct Node {
        TBPUndoItem* Item;
        Node* Newer;
        Node* Older;
    };
    Node* Newest = nullptr;
    Node* Oldest_ = nullptr;
    std::uint32_t Count_ = 0;
};
