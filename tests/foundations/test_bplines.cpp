// the line array.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bplines.h"
#include "helpers.h"

namespace {

// Goes through push_back, so any non-empty result has the 16384 capacity of a first append, not
// the number of texts; several tests below rely on that.
TBPLineArray Make(const std::vector<std::string>& texts) {
    TBPLineArray a;
    for (const auto& t : texts) a.push_back(Bytes(t));
    return a;
}

std::vector<std::string> Texts(const TBPLineArray& a) {
    std::vector<std::string> v;
    for (const _string& s : a) v.push_back(Str(s));
    return v;
}

} // namespace

TEST(LineArray, NewArrayIsEmptyWithoutBlock) {
    TBPLineArray a;
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(a.capacity(), 0u);
    EXPECT_EQ(a.begin(), nullptr);
    EXPECT_TRUE(a.empty());
}

// A full array grows by a fixed step of 16384 slots: 16384 + 16384 = 32768.
TEST(LineArray, FirstAppendMakes16384AndThe16385thGrowsTo32768) {
    TBPLineArray a;
    _string line("x\n");
    a.push_back(line);
    EXPECT_EQ(a.capacity(), 16384u);
    for (std::uint32_t i = 1; i < 16384; ++i) a.push_back(line);
    EXPECT_EQ(a.size(), 16384u);
    EXPECT_EQ(a.capacity(), 16384u);
    a.push_back(line);
    EXPECT_EQ(a.capacity(), 32768u);
    // Every element shares the one text record: 16385 handles in the array plus the local line. A
    // higher count would mean that growth left handles behind in the old block.
    EXPECT_EQ(line.ref_count(), 16386u);
}

// When the room runs out, the new capacity is the size plus the larger of the inserted count and
// 16384. Each case starts with exactly 100 of 100 slots used, so any insertion has to grow.
TEST(LineArray, InsertManyIntoFullArray) {
    _string line("l\n");
    {
        TBPLineArray a;
        a.reserve(100);
        a.insert_n(a.end(), 100, line);
        ASSERT_EQ(a.capacity(), 100u);
        a.insert_n(a.begin() + 50, 20000, line);
        // 20000 exceeds the 16384 step, so the result is exact: 100 + 20000.
        EXPECT_EQ(a.capacity(), 20100u);
        EXPECT_EQ(a.size(), 20100u);
    }
    {
        TBPLineArray a;
        a.reserve(100);
        a.insert_n(a.end(), 100, line);
        a.insert_n(a.begin(), 10, line);
        // 10 is below the step, so the step counts: 100 + 16384.
        EXPECT_EQ(a.capacity(), 16484u);
    }
    {
        TBPLineArray a;
        a.reserve(100);
        a.insert_n(a.end(), 100, line);
        a.insert(a.begin() + 3, line); // insert_aux when full: size + 16384
        EXPECT_EQ(a.capacity(), 16484u);
    }
    {
        TBPLineArray a;
        a.reserve(100);
        a.insert_n(a.end(), 100, line);
        std::vector<_string> range(20000, line);
        a.insert_range(a.begin() + 7, range.data(), range.data() + range.size());
        // Range insertion follows the same rule as insert_n, with 20000 handles here and 10 for b
        // below.
        EXPECT_EQ(a.capacity(), 20100u);
        TBPLineArray b;
        b.reserve(100);
        b.insert_n(b.end(), 100, line);
        b.insert_range(b.begin(), range.data(), range.data() + 10);
        EXPECT_EQ(b.capacity(), 16484u);
    }
    // The arrays and the vector have gone out of scope, so only the local handle may remain; this
    // covers growth in the middle, at the front and by range.
    EXPECT_EQ(line.ref_count(), 1u);
}

TEST(LineArray, InsertNWithRoomDoesNotGrow) {
    TBPLineArray a;
    a.reserve(50);
    a.insert_n(a.end(), 10, _string("a"));
    // Fills the block to the last slot (10 + 40 = 50). The five handles behind the gap move from
    // 5..9 to 45..49, entirely past the old end, which is why the checks probe both edges of the
    // gap.
    a.insert_n(a.begin() + 5, 40, _string("b"));
    EXPECT_EQ(a.capacity(), 50u);
    EXPECT_EQ(a.size(), 50u);
    EXPECT_EQ(Str(a[4]), "a");
    EXPECT_EQ(Str(a[5]), "b");
    EXPECT_EQ(Str(a[44]), "b");
    EXPECT_EQ(Str(a[45]), "a");
    a.insert_n(a.begin(), 0, _string("c")); // nothing
    EXPECT_EQ(a.size(), 50u);
}

TEST(LineArray, ErasingNeverLowersCapacity) {
    TBPLineArray a = Make({"a\n", "b\n", "c\n", "d\n", "e\n"});
    EXPECT_EQ(a.capacity(), 16384u);
    a.erase(a.begin() + 1);
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"a\n", "c\n", "d\n", "e\n"}));
    // The end of the range is exclusive: indexes 1 and 2 go, "e\n" moves down.
    a.erase(a.begin() + 1, a.begin() + 3);
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"a\n", "e\n"}));
    a.erase(a.begin(), a.end());
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(a.capacity(), 16384u);
    // An empty range and a clear on an already empty array must both be accepted and keep the
    // block.
    a.erase(a.begin(), a.begin());
    a.clear();
    EXPECT_EQ(a.capacity(), 16384u);
}

// The count is the handles left in the array plus s itself, so it shows that the slots vacated at
// the end after a shift are released too.
TEST(LineArray, EraseReleasesHandles) {
    _string s("shared\n");
    TBPLineArray a;
    a.insert_n(a.end(), 5, s);
    EXPECT_EQ(s.ref_count(), 6u);
    a.erase(a.begin());
    EXPECT_EQ(s.ref_count(), 5u);
    a.erase(a.begin(), a.begin() + 2);
    EXPECT_EQ(s.ref_count(), 3u);
    a.pop_back();
    EXPECT_EQ(s.ref_count(), 2u);
}

// Unlike growth by insertion, reserve adds no 16384 step, and a smaller request changes nothing.
TEST(LineArray, ReserveExactAndOnlyWhenBelow) {
    TBPLineArray a;
    a.reserve(10);
    EXPECT_EQ(a.capacity(), 10u);
    a.reserve(5);
    EXPECT_EQ(a.capacity(), 10u);
    a.push_back(_string("x"));
    a.reserve(123457);
    EXPECT_EQ(a.capacity(), 123457u);
    EXPECT_EQ(Str(a[0]), "x");
}

TEST(LineArray, InsertPositionsAndOrder) {
    TBPLineArray a = Make({"1", "2", "3"});
    auto it = a.insert(a.begin() + 1, _string("x"));
    EXPECT_EQ(it, a.begin() + 1);
    a.insert(a.end(), _string("e"));
    a.insert(a.begin(), 2, _string("b"));
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"b", "b", "1", "x", "2", "3", "e"}));
    TBPLineArray src = Make({"p", "q"});
    // Index 3 is the place of "x", so "p" and "q" land before it.
    a.insert(a.begin() + 3, src.begin(), src.end());
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"b", "b", "1", "p", "q", "x", "2", "3", "e"}));
    a.insert_range(a.end(), src.begin(), src.begin()); // empty range: nothing
    EXPECT_EQ(a.size(), 9u);
}

TEST(LineArray, InsertFromOwnElements) {
    TBPLineArray a = Make({"a", "b", "c"});
    // After a shift by one, index 2 holds "b". Getting "c" at the front requires the value to be
    // taken before the elements move.
    a.insert(a.begin(), a[2]); // x is a handle of the array
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"c", "a", "b", "c"}));
    a.insert_n(a.begin() + 1, 2, a[3]);
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"c", "c", "c", "a", "b", "c"}));
    // The source is "a", "b" at indexes 3 and 4, behind the insertion point, so making room moves
    // the source itself.
    a.insert_range(a.begin() + 1, a.begin() + 3, a.begin() + 5);
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"c", "a", "b", "c", "c", "a", "b", "c"}));
    // Growth while x is an element.
    TBPLineArray full;
    full.reserve(2);
    full.push_back(_string("m"));
    full.push_back(_string("n"));
    // Both slots are used, so this reallocates: the old block has to stay readable until the new
    // element has been built from it.
    full.insert(full.begin(), full[1]);
    EXPECT_EQ(Texts(full), (std::vector<std::string>{"n", "m", "n"}));
    EXPECT_EQ(full.capacity(), 2u + 16384u);
}

// Notes the record behind every handle, runs each operation that moves or copies handles, then
// checks that the records are the same ones in the same order.
TEST(LineArray, MovingHandlesNeverCopiesText) {
    TBPLineArray a;
    std::vector<const _strref*> recs;
    for (int i = 0; i < 40000; ++i) {
        a.push_back(_string(std::to_string(i).c_str()));
        recs.push_back(a.back().ref());
    }
    // Taken after all texts exist. From here on only array blocks may be allocated, and those must
    // not show in this count.
    unsigned long long before = HStrAllocationCount();
    a.insert_n(a.begin() + 10, 30000, a[5]); // growth and shifting
    // Removes exactly the 30000 handles inserted above, restoring the original order.
    a.erase(a.begin() + 10, a.begin() + 30010);
    a.reserve(200000);
    // With 200000 slots reserved this takes the shifting path, not the growing one; the erase
    // undoes it.
    a.insert(a.begin(), a[39999]);
    a.erase(a.begin());
    TBPLineArray b;
    b = a;
    TBPLineArray c(a);
    CopyLinesBackward(a.begin(), a.begin() + 100, a.begin() + 200);
    CopyLines(c.begin() + 100, c.begin() + 200, a.begin() + 100);
    EXPECT_EQ(HStrAllocationCount(), before);
    for (int i = 0; i < 40000; ++i) {
        ASSERT_EQ(a[i].ref(), recs[i]);
        ASSERT_EQ(a[i].ref_count(), 3u); // a, b and c
    }
    EXPECT_EQ(Str(a[39999]), "39999");
}

TEST(LineArray, AssignmentRules) {
    TBPLineArray x = Make({"1", "2", "3"});
    TBPLineArray a;
    a = x; // more than the capacity: exactly x's size
    EXPECT_EQ(a.capacity(), 3u);
    EXPECT_EQ(a[0].ref(), x[0].ref());
    // Self-assignment must not release the handles it is about to copy.
    a = a;
    EXPECT_EQ(a.size(), 3u);
    TBPLineArray big = Make({"a", "b", "c", "d", "e"});
    // Keeps a handle on the fifth line, so that its release by the shorter assignment can be seen
    // in the count.
    _string e = big[4];
    big = x; // holds more: assigned over, rest released
    EXPECT_EQ(Texts(big), Texts(x));
    EXPECT_EQ(big.capacity(), 16384u);
    EXPECT_EQ(e.ref_count(), 1u);
    TBPLineArray small;
    small.reserve(10);
    small.push_back(_string("z"));
    small = x; // fewer, room enough: assigned and constructed
    EXPECT_EQ(Texts(small), Texts(x));
    EXPECT_EQ(small.capacity(), 10u);
    TBPLineArray copy(x);
    EXPECT_EQ(copy.capacity(), 3u);
    // One handle each in x, a, big, small and copy.
    EXPECT_EQ(x[1].ref_count(), 5u);
}

// Tells the routines that construct in raw memory from those that assign over live handles. Raw
// buffers run no constructors or destructors, so whatever is built there must be released by hand.
TEST(LineArray, HandleRoutines) {
    _string x("x"), y("y");
    alignas(_string) unsigned char raw[4 * sizeof(_string)];
    _string* p = reinterpret_cast<_string*>(raw);
    EXPECT_EQ(FillNewLines(p, 3, x), p + 3);
    EXPECT_EQ(x.ref_count(), 4u);
    ConstructLine(p + 3, y);
    // Assigns over slots 0 and 1: x drops from 4 to 2, and y rises from 2 to 4.
    FillLines(p, p + 2, y);
    EXPECT_EQ(x.ref_count(), 2u);
    EXPECT_EQ(y.ref_count(), 4u);
    ReleaseLines(p, p + 4);
    EXPECT_EQ(x.ref_count(), 1u);
    EXPECT_EQ(y.ref_count(), 1u);

    TBPLineArray a = Make({"0", "1", "2", "3", "4"});
    // The third argument is the end of the target, so 0..2 go to 2..4. The ranges overlap at index
    // 2: copying from the front would overwrite "2" before it was read.
    EXPECT_EQ(CopyLinesBackward(a.begin(), a.begin() + 3, a.begin() + 5), a.begin() + 2);
    EXPECT_EQ(Texts(a), (std::vector<std::string>{"0", "1", "0", "1", "2"}));
    TBPLineArray b = Make({"0", "1", "2", "3", "4"});
    // Here the target lies before the source, so copying from the front is right. The last two
    // slots keep their old values.
    EXPECT_EQ(CopyLines(b.begin() + 2, b.end(), b.begin()), b.begin() + 3);
    EXPECT_EQ(Texts(b), (std::vector<std::string>{"2", "3", "4", "3", "4"}));
    alignas(_string) unsigned char raw2[2 * sizeof(_string)];
    _string* q = reinterpret_cast<_string*>(raw2);
    EXPECT_EQ(CopyNewLines(b.begin(), b.begin() + 2, q), q + 2);
    EXPECT_EQ(q[0].ref(), b[0].ref());
    ReleaseLines(q, q + 2);
}

TEST(LineArray, SwapExchangesBlocks) {
    TBPLineArray a = Make({"a"});
    TBPLineArray b;
    a.swap(b);
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(Texts(b), (std::vector<std::string>{"a"}));
}

// A tab advances to the next multiple of the tab size, so its width depends on the column: after
// "ab" it adds 2, after "abcd" it adds 4. Other characters, newline included, take one column.
TEST(DisplayWidthTest, DocumentedExamples) {
    EXPECT_EQ(DisplayWidth("\t", 1, 4), 4u);
    EXPECT_EQ(DisplayWidth("ab\t", 3, 4), 4u);
    EXPECT_EQ(DisplayWidth("abcd\t", 5, 4), 8u);
    EXPECT_EQ(DisplayWidth("a\tb", 3, 4), 5u);
    EXPECT_EQ(DisplayWidth("abc", 3, 4), 3u);
    EXPECT_EQ(DisplayWidth("a\tb", 2, 4), 4u); // only the first n characters
    EXPECT_EQ(DisplayWidth("", 0, 4), 0u);
    EXPECT_EQ(DisplayWidth("\t\t", 2, 8), 16u);
    EXPECT_EQ(DisplayWidth("abc\n", 4, 8), 4u);
    // a ends at 1, NUL at 2, the tab at 4 and b at 5.
    EXPECT_EQ(DisplayWidth("a\0\tb", 4, 4), 5u); // NUL is one column
}

TEST(DisplayWidthTest, TabSizeBelowOneCountsAsOne) {
    EXPECT_EQ(EffectiveTabSize(0), 1);
    EXPECT_EQ(EffectiveTabSize(-3), 1);
    EXPECT_EQ(EffectiveTabSize(5), 5);
    EXPECT_EQ(DisplayWidth("a\t\tb", 4, 0), 4u);
    EXPECT_EQ(DisplayWidth("a\t\tb", 4, -2), 4u);
    EXPECT_EQ(DisplayWidth("a\t\tb", 4, 1), 4u);
}

TEST(CopyHugeStringTest, CopiesUpToNul) {
    char buf[8];
    // The filler reveals any write past the terminator, which belongs at index 2.
    std::memset(buf, 'x', sizeof buf);
    CopyHugeString(buf, "ab\0cd");
    EXPECT_STREQ(buf, "ab");
    EXPECT_EQ(buf[3], 'x');
}
