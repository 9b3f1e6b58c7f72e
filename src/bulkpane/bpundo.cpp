// Undo records and stacks.
#include "bpundo.h"

#include <climits>

namespace {

const _string& EmptyContent()
{
    static const _string empty;
    return empty;
}

} // namespace

TBPUndoItem::TBPUndoItem(std::int32_t offset, std::int32_t anchor)
    : Offset(offset), Anchor(anchor), Content(EmptyContent()), Text(false) {}

TBPUndoItem::TBPUndoItem(std::int32_t kind, const char* text)
    : Offset(kind), Anchor(-1), Content(text ? text : ""), Text(true) {}

// The range form takes a copy of its own, where SharingText's plain assignment shares the bytes.
TBPUndoItem::TBPUndoItem(std::int32_t kind, const _string& text)
    : Offset(kind), Anchor(-1), Content(text, 0, npos), Text(true) {}

std::unique_ptr<TBPUndoItem> TBPUndoItem::SharingText(std::int32_t kind, const _string& text, std::int64_t start)
{
    // Made as a position record first, because the text constructors would copy the bytes; setting
    // Text then turns the kind held in Offset into a text record's.
    auto item = std::make_unique<TBPUndoItem>(kind, std::int32_t(-1));
    item->Text = true;
    item->Content = text;
    // A start that 32 bits cannot hold becomes -1, so 4294967296 is replayed relative to the caret
    // instead of wrapping to offset 0.
    item->Start = start >= 0 && start <= std::int64_t(UINT32_MAX) ? start : -1;
    return item;
}

TBPUndoStack::~TBPUndoStack() { Flush(); }

void TBPUndoStack::Push(TBPUndoItem* item) {
    if (!item) return;
    // Allocated before any link changes, so a failure leaves the list as it was.
    Node* n = new Node{item, nullptr, Newest};
    if (Newest) Newest->Newer = n;
    Newest = n;
    if (!Oldest_) Oldest_ = n;
    // With Limit 2, a third push raises this to 3 and the loop drops one record; PushUndoRecord
    // takes a count that did not grow as the sign of that.
    ++Count_;
    while (Count_ > static_cast<std::uint32_t>(Limit)) DeleteOldest();
}

TBPUndoItem* TBPUndoStack::Pop() {
    Node* n = Newest;
    if (!n) return nullptr;
    Newest = n->Older;
    if (Newest)
        Newest->Newer = nullptr;
    else
        Oldest_ = nullptr;
    --Count_;
    TBPUndoItem* item = n->Item;
    delete n;
    return item;
}

TBPUndoItem* TBPUndoStack::Top() const { return Newest ? Newest->Item : nullptr; }

TBPUndoItem* TBPUndoStack::Oldest() const { return Oldest_ ? Oldest_->Item : nullptr; }

bool TBPUndoStack::DeleteOldest() {
    Node* n = Oldest_;
    if (!n) return false;
    Oldest_ = n->Newer;
    if (Oldest_)
        Oldest_->Older = nullptr;
    else
        Newest = nullptr;
    --Count_;
    delete n->Item;
    delete n;
    return true;
}

TBPUndoItem* TBPUndoStack::At(std::uint32_t i) const {
    Node* n = Newest;
    while (n && i) {
        n = n->Older;
        --i;
    }
    return n ? n->Item : nullptr;
}

void TBPUndoStack::Flush() {
    while (Newest) {
        Node* n = Newest;
        Newest = n->Older;
        delete n->Item;
        delete n;
    }
    // Still points at a deleted node here; unless cleared, the next Push would keep it as the
    // oldest.
    Oldest_ = nullptr;
    Count_ = 0;
}
