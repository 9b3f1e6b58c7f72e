// The line start cache behind BPLineColToOffset and BPOffsetToLineCol gives
// exactly the results of the walk from the first line, whatever changed the
// array in between.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "bplines.h"

namespace {

uint32_t WalkOffset(const TBPLineArray& a, int32_t line, int32_t col)
{
    uint32_t count = line < 0 ? 0 : uint32_t(line);
    if (count > a.size()) count = a.size();
    uint32_t sum = 0;
    for (uint32_t i = 0; i < count; ++i) sum += a[i].length();
    return sum + uint32_t(col);
}

void WalkLineCol(const TBPLineArray& a, uint32_t offset, int32_t& line, int32_t& col)
{
    uint32_t sum = 0;
    for (uint32_t i = 0; i < a.size(); ++i) {
        uint32_t before = sum;
        sum += a[i].length();
        if (sum > offset) {
            line = int32_t(i);
            col = int32_t(offset - before);
            return;
        }
    }
    if (a.size() == 0) {
        line = col = 0;
        return;
    }
    const _string& last = a[a.size() - 1];
    uint32_t len = last.length();
    line = int32_t(a.size() - 1);
    col = int32_t((len && last[len - 1] == '\n') ? len - 1 : len);
}

_string Line(std::mt19937& rng)
{
    static const char* texts[] = {"", "\n", "a\n", "abc\n", "soft ", "xyz", "longer line\n"};
    return _string(texts[rng() % 7]);
}

void ExpectSame(const TBPLineArray& a, std::mt19937& rng, int probes)
{
    uint32_t total = WalkOffset(a, int32_t(a.size()), 0);
    for (int p = 0; p < probes; ++p) {
        int32_t line = int32_t(rng() % (a.size() + 3)) - 1;
        int32_t col = int32_t(rng() % 5);
        ASSERT_EQ(BPLineColToOffset(a, line, col), WalkOffset(a, line, col));
        uint32_t off = rng() % (total + 4);
        if (p % 17 == 0) off = 0xFFFFFFFFu;
        int32_t l1, c1, l2, c2;
        BPOffsetToLineCol(a, off, l1, c1);
        WalkLineCol(a, off, l2, c2);
        ASSERT_EQ(l1, l2) << "offset " << off;
        ASSERT_EQ(c1, c2) << "offset " << off;
    }
}

} // namespace

TEST(LineStartCache, MatchesTheWalkAcrossEveryKindOfChange)
{
    std::mt19937 rng(7);
    TBPLineArray a;
    for (int i = 0; i < 300; ++i) a.push_back(Line(rng));
    for (int step = 0; step < 3000; ++step) {
        uint32_t n = a.size();
        switch (rng() % 10) {
        case 0: a.push_back(Line(rng)); break;
        case 1: if (n > 1) a.pop_back(); break;
        case 2: a.insert(a.begin() + rng() % (n + 1), Line(rng)); break;
        case 3: if (n > 1) a.erase(a.begin() + rng() % n); break;
        case 4: if (n) a[rng() % n].append('q'); break;
        case 5: if (n) a[rng() % n] = Line(rng); break;
        case 6: {
            // A reference kept across conversions, changed afterwards.
            if (!n) break;
            _string& kept = a[rng() % n];
            ExpectSame(a, rng, 3);
            kept.append(_string("held"));
            break;
        }
        case 7: if (n) a.back().append('z'); break;
        case 8: if (n) a.front().resize(0); break;
        case 9: {
            // Several lines handed out writable, here and there, one of
            // them changed before the next conversion.
            if (!n) break;
            std::vector<_string*> held;
            for (int k = int(rng() % 8); k >= 0; --k) {
                uint32_t at = rng() % n;
                for (uint32_t j = at; j < std::min<uint32_t>(n, at + 1 + rng() % 4); ++j) held.push_back(&a[j]);
            }
            held[rng() % held.size()]->append(_string("changed"));
            break;
        }
        }
        ExpectSame(a, rng, 4);
    }
}

TEST(LineStartCache, EmptyLinesAndTheEnd)
{
    TBPLineArray a;
    int32_t l, c;
    BPOffsetToLineCol(a, 5, l, c);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(BPLineColToOffset(a, 3, 2), 2u);
    a.push_back(_string(""));
    a.push_back(_string("ab"));
    a.push_back(_string(""));
    std::mt19937 rng(1);
    ExpectSame(a, rng, 50);
}

// Reading the lines of a view through writable handles (as painting does)
// changes nothing: the starts all stay known, and a change made through one
// of those handles before the next conversion is still seen.
TEST(LineStartCache, LinesHandedOutUnchangedKeepTheStarts)
{
    TBPLineArray a;
    for (int i = 0; i < 5000; ++i) a.push_back(_string(i % 3 ? "line\n" : "a longer line\n"));
    const uint32_t end = BPLineColToOffset(a, 5000, 0);
    ASSERT_EQ(a.StartsKnown(), 5001u);
    for (uint32_t top : {0u, 2000u, 4950u}) {
        for (uint32_t i = top; i < top + 46 && i < a.size(); ++i) (void)a[i].length();
        (void)a[4999].length(); // the caret's line
        EXPECT_EQ(a.StartsKnown(), 5001u) << "view at " << top;
        EXPECT_EQ(BPLineColToOffset(a, 5000, 0), end);
        EXPECT_EQ(a.StartsKnown(), 5001u) << "view at " << top;
    }
    _string& held = a[10];
    (void)a[3000].length();
    held.append(_string("xy"));
    EXPECT_EQ(BPLineColToOffset(a, 5000, 0), end + 2);
    std::mt19937 rng(3);
    ExpectSame(a, rng, 50);
}

// An edit that splits or joins lines keeps the starts of the lines before
// it: the next Ctrl+End walks from the edit, not from the top.
TEST(LineStartCache, EditsKeepTheStartsBeforeThem)
{
    TBPLineArray a;
    for (int i = 0; i < 5000; ++i) a.push_back(_string("line\n"));
    BPLineColToOffset(a, 5000, 0);
    a.insert(a.At(4001), _string("new\n"));
    EXPECT_EQ(a.StartsKnown(), 4002u);
    a.erase(a.At(3001), a.At(3003));
    EXPECT_EQ(a.StartsKnown(), 3002u);
    EXPECT_EQ(BPLineColToOffset(a, 4999, 0), 4998u * 5 + 4);
    std::mt19937 rng(5);
    ExpectSame(a, rng, 50);
}
