// Line sort: the sort operations and the Sort command of the editor window.
//
// The command sorts the whole lines the selection covers: a partly selected
// first line stays, and so does a last line the selection does not reach the
// end of. The text of the selection before and after is recorded with its
// start offset, so one Undo restores it wherever the caret stands.
//
// A last line without LF that takes part is sorted as if it ended with LF;
// the line that ends up last then gives up its LF, so the text keeps its
// bytes and only its last line lacks an LF (with word wrap, when a soft
// piece comes last, the old last line gives its LF back instead, so that
// the text ends without LF as before). The empty line after the text's
// final LF holds no text and takes no part. With word wrap on, the stored
// rows are sorted as lines and re-wrapped afterwards.
//
// The sort makes each line's collation key first, so that most comparisons
// are settled by the keys; the others, and every pair the keys cannot tell
// apart, go to lstrcmp or lstrcmpi. Either way each comparison gives what
// the comparison of the texts gives, so the handles move as they would
// without keys.
#include "linesort.h"

#include <algorithm>
#include <vector>

#include "lstr.h"
#include "penwright.h"

TSortOptions SortOptions;

namespace {

constexpr const char* kSource = "src/linesort";
constexpr uint32_t kThreshold = 16;

bool EndsWithLF(const _string& s) { return !s.empty() && s[s.length() - 1] == '\n'; }

// One side of a comparison: a line and its key (null while the sort runs
// without keys).
struct TSide {
    const _string& Line;
    const TCollationKey* Key;
};

// x goes before y: by lstrcmp (or lstrcmpi with Fold), which the keys settle
// for most pairs without reading the texts.
template <bool Fold, bool Ascending>
struct TBefore {
    bool operator()(TSide x, TSide y) const
    {
        int r = x.Key && y.Key ? PwCompareCollationKeys(*x.Key, *y.Key) : 0;
        if (!r) r = Fold ? lstrcmpi(x.Line.c_str(), y.Line.c_str()) : lstrcmp(x.Line.c_str(), y.Line.c_str());
        return Ascending ? r < 0 : r > 0;
    }
};

// The quick-sort passes and the final insertion pass over the handles, with
// the keys (when there are any) in an array beside them: every move of a
// handle moves its key the same way.
template <class Before>
class TSorter {
public:
    TSorter(_string* lines, TCollationKey* keys) : P(lines), K(keys) {}

    void Sort(uint32_t first, uint32_t last)
    {
        QuickLoop(first, last);
        if (last - first > kThreshold) {
            InsertionSort(first, first + kThreshold);
            for (uint32_t i = first + kThreshold; i < last; ++i) {
                const THeld v = Hold(i);
                UnguardedInsert(i, v);
            }
        } else {
            InsertionSort(first, last);
        }
    }

private:
    struct THeld {
        _string Line;
        TCollationKey Key;
    };

    TSide At(uint32_t i) const { return {P[i], K ? K + i : nullptr}; }
    TSide Of(const THeld& v) const { return {v.Line, K ? &v.Key : nullptr}; }
    THeld Hold(uint32_t i) const { return {P[i], K ? K[i] : TCollationKey()}; }
    void Put(uint32_t i, const THeld& v)
    {
        P[i] = v.Line;
        if (K) K[i] = v.Key;
    }
    void MoveUp(uint32_t i) // the line at i - 1 to i
    {
        P[i] = P[i - 1];
        if (K) K[i] = K[i - 1];
    }
    void Swap(uint32_t i, uint32_t j)
    {
        P[i].swap(P[j]);
        if (K) std::swap(K[i], K[j]);
    }
    // The lines [first, i) one place up, last one first.
    void ShiftUp(uint32_t first, uint32_t i)
    {
        CopyLinesBackward(P + first, P + i, P + i + 1);
        if (K) std::copy_backward(K + first, K + i, K + i + 1);
    }

    uint32_t MedianOfThree(uint32_t a, uint32_t b, uint32_t c) const
    {
        if (Before()(At(a), At(b))) {
            if (Before()(At(b), At(c))) return b;
            if (Before()(At(a), At(c))) return c;
            return a;
        }
        if (Before()(At(a), At(c))) return a;
        if (Before()(At(b), At(c))) return c;
        return b;
    }

    // The pivot stops both scans, so they need no bounds checks.
    uint32_t Partition(uint32_t first, uint32_t last, const THeld& pivot)
    {
        const TSide p = Of(pivot);
        for (;;) {
            while (Before()(At(first), p)) ++first;
            --last;
            while (Before()(p, At(last))) --last;
            if (!(first < last)) return first;
            Swap(first, last);
            ++first;
        }
    }

    void QuickLoop(uint32_t first, uint32_t last)
    {
        while (last - first > kThreshold) {
            const THeld pivot = Hold(MedianOfThree(first, first + (last - first) / 2, last - 1));
            const uint32_t cut = Partition(first, last, pivot);
            // The smaller part goes to the recursion.
            if (cut - first >= last - cut) {
                QuickLoop(cut, last);
                last = cut;
            } else {
                QuickLoop(first, cut);
                first = cut;
            }
        }
    }

    void UnguardedInsert(uint32_t at, const THeld& v)
    {
        const TSide s = Of(v);
        while (Before()(s, At(at - 1))) {
            MoveUp(at);
            --at;
        }
        Put(at, v);
    }

    void InsertionSort(uint32_t first, uint32_t last)
    {
        if (first == last) return;
        for (uint32_t i = first + 1; i < last; ++i) {
            const THeld v = Hold(i);
            if (Before()(Of(v), At(first))) {
                ShiftUp(first, i);
                Put(first, v);
            } else {
                UnguardedInsert(i, v);
            }
        }
    }

    _string* P;
    TCollationKey* K;
};

template <bool Fold, bool Ascending>
void SortRange(TBPLineArray& lines, uint32_t first, uint32_t last)
{
    if (last > lines.size()) last = lines.size();
    if (first >= last) return;
    _string* p = lines.begin(); // writable: the line starts are forgotten
    // The keys live while the sort runs; without memory for them it runs
    // on the comparisons alone.
    TCollationKeyArray keyArray;
    TCollationKey* keys = keyArray.Allocate(last - first) ? keyArray.Data() : nullptr;
    TCollationKeyMaker maker(Fold);
    uint32_t longest = 0;
    for (uint32_t i = first; i < last; ++i) {
        longest = std::max(longest, p[i].length());
        if (keys) keys[i - first] = maker.Make(p[i].c_str());
    }
    // Every comparison must go by the same collation, or the scans that
    // rely on the pivot could run past the range.
    if (!PwReserveCollation(longest + 1)) throw xalloc("string allocation error", size_t(longest) * 8);
    TSorter<TBefore<Fold, Ascending>>(p + first, keys).Sort(0, last - first);
}

} // namespace

void SortLinesAscending(TBPLineArray& lines, uint32_t first, uint32_t last)
{
    SortRange<false, true>(lines, first, last);
}

void SortLinesAscendingNoCase(TBPLineArray& lines, uint32_t first, uint32_t last)
{
    SortRange<true, true>(lines, first, last);
}

void SortLinesDescending(TBPLineArray& lines, uint32_t first, uint32_t last)
{
    SortRange<false, false>(lines, first, last);
}

void SortLinesDescendingNoCase(TBPLineArray& lines, uint32_t first, uint32_t last)
{
    SortRange<true, false>(lines, first, last);
}

// ---------------------------------------------------------------------------
// The Sort command

void TPenwright::CmSort()
{
    if (RunSortDialog() != IDOK) return;
    // While a load stores lines the document is not to be changed.
    if (Opening) {
        RefuseWhileOpening();
        return;
    }
    if (ReadOnly) return;
    BulkpaneGuard(this, kSource, __LINE__, [&] { SortSelectedLines(); });
}

void TPenwright::SortSelectedLines()
{
    if (!HasSelection) return;
    TBPLineArray& lines = *Lines;
    const TBPLineArray& view = lines;
    uint32_t caret, anchor;
    GetSelection(caret, anchor);
    const uint32_t lo = std::min(caret, anchor), hi = std::max(caret, anchor);
    const _string old = BPSubText(view, lo, hi);
    auto deletion = OldTextRecord(old, lo);

    // The range of whole lines.
    const uint32_t count = view.size();
    auto clampLine = [&](int32_t line) { return uint32_t(std::clamp<int32_t>(line, 0, int32_t(count - 1))); };
    auto clampCol = [&](uint32_t line, int32_t col) {
        return uint32_t(std::clamp<int64_t>(col, 0, view[line].length()));
    };
    const uint32_t caretLine = clampLine(CaretLine), anchorLine = clampLine(AnchorLine);
    const uint32_t caretCol = clampCol(caretLine, CaretCol), anchorCol = clampCol(anchorLine, AnchorCol);
    const uint32_t firstLine = std::min(caretLine, anchorLine), lastLine = std::max(caretLine, anchorLine);
    uint32_t startCol, endCol;
    if (caretLine < anchorLine) {
        startCol = caretCol;
        endCol = anchorCol;
    } else if (anchorLine < caretLine) {
        startCol = anchorCol;
        endCol = caretCol;
    } else {
        startCol = std::min(caretCol, anchorCol);
        endCol = std::max(caretCol, anchorCol);
    }
    const uint32_t first = firstLine + (startCol > 0 ? 1 : 0);
    const uint32_t endLength = view[lastLine].length();
    const bool emptyEnd = lastLine + 1 == count && endLength == 0;
    const uint32_t last = lastLine + (endCol == endLength && !emptyEnd ? 1 : 0);

    _string fresh;
    if (first < last) {
        const bool lfMoves = last == count && !EndsWithLF(view[last - 1]);
        // Everything that can fail comes before the first handle moves or
        // is undone by putting the saved handles back.
        std::vector<_string> saved(view.begin() + first, view.begin() + last);
        _string withLF;
        if (lfMoves) {
            withLF = view[last - 1];
            withLF.append('\n');
        }
        uint32_t longest = 0;
        for (uint32_t i = first; i < last; ++i) longest = std::max(longest, view[i].length());
        // Every comparison must go by the same collation, or the scans
        // that rely on the pivot could run past the range.
        if (!PwReserveCollation(longest + 1)) throw xalloc("string allocation error", size_t(longest) * 8);

        _string* p = lines.begin();
        try {
            if (lfMoves) p[last - 1] = withLF;
            const bool ascending = SortOptions.Ascending, matchCase = SortOptions.MatchCase;
            if (ascending && matchCase)
                SortLinesAscending(lines, first, last);
            else if (ascending)
                SortLinesAscendingNoCase(lines, first, last);
            else if (matchCase)
                SortLinesDescending(lines, first, last);
            else
                SortLinesDescendingNoCase(lines, first, last);
            if (lfMoves) {
                _string& end = p[last - 1];
                if (end.ref() == withLF.ref()) {
                    end = saved.back(); // the old last line stays last, as it was
                } else if (EndsWithLF(end)) {
                    end = _string(end, 0, end.length() - 1);
                } else {
                    // A soft piece came last (word wrap): the old last line
                    // gives its LF back instead.
                    for (uint32_t i = first; i < last; ++i)
                        if (p[i].ref() == withLF.ref()) p[i] = saved.back();
                }
            }
            fresh = BPSubText(view, lo, hi);
            RecordChange(std::move(deletion), fresh, lo);
        } catch (...) {
            for (uint32_t i = first; i < last; ++i) p[i] = saved[i - first];
            throw;
        }
        if (WordWrap) {
            // The rows fit the width again; the caret and anchor keep their
            // offsets, which the sort did not move.
            Reflow(int32_t(first), 0, true);
            OffsetToLineCol(caret, CaretLine, CaretCol);
            OffsetToLineCol(anchor, AnchorLine, AnchorCol);
        } else if (last == lastLine + 1) {
            // An end at the end of a sorted line stays at the end of its line.
            int32_t& endColumn = caretLine == lastLine && caretCol == endLength ? CaretCol : AnchorCol;
            endColumn = int32_t(view[lastLine].length());
        }
    } else {
        RecordChange(std::move(deletion), old, lo);
    }
    RecordPosition(int32_t(LineColToOffset(CaretLine, CaretCol)), int32_t(LineColToOffset(AnchorLine, AnchorCol)));
    Modified = true;
    Invalidate(true);
    UpdateCaret(false);
}
