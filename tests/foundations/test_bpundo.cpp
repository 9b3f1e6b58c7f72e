// undo records and stacks.
#include <gtest/gtest.h>

#include <string>

#include "bpundo.h"
#include "helpers.h"

namespace {

// Counts live records to prove the stack deletes what it owns: every record
// made here shares the record of gToken, so its refs count them.
_string gToken("token");
// The handle held by gToken itself, which Live subtracts.
int gLiveBase = 1;
// Returns an owning raw pointer; the tests hand it straight to Push, which takes over deleting it.
TBPUndoItem* Counted(std::int32_t off, std::int32_t anc) {
    auto* item = new TBPUndoItem(off, anc);
    item->Content = gToken;
    return item;
}
int Live() { return static_cast<int>(gToken.ref_count()) - gLiveBase; }

} // namespace

// An anchor of -1 is stored as given and stays distinct from 0, a valid position.
TEST(UndoItem, PositionRecord) {
    TBPUndoItem p(12, -1);
    EXPECT_EQ(p.Offset, 12);
    EXPECT_EQ(p.Anchor, -1);
    EXPECT_EQ(p.Content.length(), 0u);
    EXPECT_TRUE(p.IsPosition());
    EXPECT_EQ(p.Start, -1);
    TBPUndoItem q(0, 0);
    EXPECT_EQ(q.Anchor, 0);
}

// A plain C string carries no length, so the text ends at the first NUL.
TEST(UndoItem, TextRecordStopsAtNul) {
    TBPUndoItem t(-1, "ab\0cd");
    EXPECT_EQ(t.Offset, -1);
    EXPECT_EQ(Str(t.Content), "ab");
    EXPECT_TRUE(t.IsText());
    TBPUndoItem d(-2, "gone\n");
    EXPECT_EQ(Str(d.Content), "gone\n");
}

// Passing a _string keeps all 5 bytes, but in a record of its own: the count of text stays at 1.
TEST(UndoItem, LengthCarryingTextRecordSharesNothing) {
    const char raw[] = "ab\0cd";
    _string text(raw, raw + 5);
    TBPUndoItem t(-2, text);
    EXPECT_EQ(t.Content.length(), 5u);
    EXPECT_EQ(Str(t.Content), std::string(raw, 5));
    EXPECT_NE(t.Content.ref(), text.ref());
    EXPECT_EQ(text.ref_count(), 1u);
}

// Pop hands ownership back, hence the deletes here. At counts from the newest, so At(1) is the
// older of two, and an index past the end gives null.
TEST(UndoStack, PushPopNewestFirst) {
    TBPUndoStack s;
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.Pop(), nullptr);
    EXPECT_TRUE(s.IsEmpty());
    auto* a = new TBPUndoItem(1, -1);
    auto* b = new TBPUndoItem(2, -1);
    s.Push(a);
    s.Push(b);
    EXPECT_EQ(s.Count(), 2u);
    EXPECT_EQ(s.Top(), b);
    EXPECT_EQ(s.Oldest(), a);
    EXPECT_EQ(s.At(1), a);
    EXPECT_EQ(s.At(2), nullptr);
    TBPUndoItem* p = s.Pop();
    EXPECT_EQ(p, b);
    delete p;
    EXPECT_EQ(s.Pop(), a);
    delete a;
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(s.Top(), nullptr);
    EXPECT_EQ(s.Oldest(), nullptr);
}

// With a limit of 0 the pushed record is gone when Push returns, so its pointer must not be used
// afterwards.
TEST(UndoStack, LimitZeroDeletesAtOnce) {
        TBPUndoStack s;
    s.Limit = 0;
    s.Push(Counted(1, -1));
    s.Push(Counted(2, -1));
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(Live(), 0);
}

TEST(UndoStack, NegativeLimitNeverTrims) {
        {
        TBPUndoStack s;
        s.Limit = -1;
        for (int i = 0; i < 1000; ++i) s.Push(Counted(i, -1));
        EXPECT_EQ(s.Count(), 1000u);
        s.Limit = -500;
        s.Push(Counted(0, -1));
        EXPECT_EQ(s.Count(), 1001u);
    }
    // The inner block ends the stack's life before this check.
    EXPECT_EQ(Live(), 0); // the destructor deleted them
}

// Setting Limit trims nothing by itself. The next push makes 41 records and cuts them to 10,
// deleting offsets 0..30 and keeping 31..40.
TEST(UndoStack, LimitChangeTrimsAtNextPush) {
        TBPUndoStack s;
    s.Limit = 500;
    for (int i = 0; i < 40; ++i) s.Push(Counted(i, -1));
    s.Limit = 10;
    EXPECT_EQ(s.Count(), 40u);
    s.Push(Counted(40, -1));
    EXPECT_EQ(s.Count(), 10u);
    EXPECT_EQ(Live(), 10); // the 31 oldest deleted
    EXPECT_EQ(s.Top()->Offset, 40);
    EXPECT_EQ(s.Oldest()->Offset, 31);
    // Deletes the records while the stack itself lives on.
    s.Flush();
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(Live(), 0);
}

TEST(UndoStack, DefaultLimitAndTrimAtLimit) {
    TBPUndoStack s;
    EXPECT_EQ(s.Limit, 500);
    s.Limit = 3;
    // Five pushes at a limit of 3 leave offsets 2, 3 and 4.
    for (int i = 0; i < 5; ++i) s.Push(new TBPUndoItem(i, -1));
    EXPECT_EQ(s.Count(), 3u);
    EXPECT_EQ(s.Oldest()->Offset, 2);
    EXPECT_TRUE(s.DeleteOldest());
    EXPECT_EQ(s.Count(), 2u);
    EXPECT_EQ(s.Oldest()->Offset, 3);
    // A null record is ignored, not counted.
    s.Push(nullptr);
    EXPECT_EQ(s.Count(), 2u);
    EXPECT_TRUE(s.DeleteOldest());
    EXPECT_TRUE(s.DeleteOldest());
    // On an empty stack there is nothing to delete, and the result says so.
    EXPECT_FALSE(s.DeleteOldest());
    EXPECT_TRUE(s.IsEmpty());
    s.Push(new TBPUndoItem(9, 3)); // list works after emptying from the back
    EXPECT_EQ(s.Top()->Offset, 9);
    EXPECT_EQ(s.Oldest()->Offset, 9);
}
