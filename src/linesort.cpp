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

template <class Comp>
const _string& MedianOfThree(const _string& a, const _string& b, const _string& c, Comp comp)
{
    if (comp(a, b)) {
        if (comp(b, c)) return b;
        if (comp(a, c)) return c;
        return a;
    }
    if (comp(a, c)) return a;
    if (comp(b, c)) return c;
    return b;
}

// The pivot stops both scans, so they need no bounds checks.
template <class Comp>
uint32_t Partition(_string* p, uint32_t first, uint32_t last, const _string& pivot, Comp comp)
{
    for (;;) {
        while (comp(p[first], pivot)) ++first;
        --last;
        while (comp(pivot, p[last])) --last;
        if (!(first < last)) return first;
        p[first].swap(p[last]);
        ++first;
    }
}

template <class Comp>
void QuickLoop(_string* p, uint32_t first, uint32_t last, Comp comp)
{
    while (last - first > kThreshold) {
        const _string pivot = MedianOfThree(p[first], p[first + (last - first) / 2], p[last - 1], comp);
        const uint32_t cut = Partition(p, first, last, pivot, comp);
        // The smaller part goes to the recursion.
        if (cut - first >= last - cut) {
            QuickLoop(p, cut, last, comp);
            last = cut;
        } else {
            QuickLoop(p, first, cut, comp);
            first = cut;
        }
    }
}

template <class Comp>
void UnguardedInsert(_string* p, uint32_t at, const _string& v, Comp comp)
{
    while (comp(v, p[at - 1])) {
        p[at] = p[at - 1];
        --at;
    }
    p[at] = v;
}

template <class Comp>
void InsertionSort(_string* p, uint32_t first, uint32_t last, Comp comp)
{
    if (first == last) return;
    for (uint32_t i = first + 1; i < last; ++i) {
        const _string v = p[i];
        if (comp(v, p[first])) {
            CopyLinesBackward(p + first, p + i, p + i + 1);
            p[first] = v;
        } else {
            UnguardedInsert(p, i, v, comp);
        }
    }
}

template <class Comp>
void SortRange(TBPLineArray& lines, uint32_t first, uint32_t last, Comp comp)
{
    if (last > lines.size()) last = lines.size();
    if (first >= last) return;
    _string* p = lines.begin(); // writable: the line starts are forgotten
    QuickLoop(p, first, last, comp);
    if (last - first > kThreshold) {
        InsertionSort(p, first, first + kThreshold, comp);
        for (uint32_t i = first + kThreshold; i < last; ++i) {
            const _string v = p[i];
            UnguardedInsert(p, i, v, comp);
        }
    } else {
        InsertionSort(p, first, last, comp);
    }
}

} // namespace

void SortLinesAscending(TBPLineArray& lines, uint32_t first, uint32_t last)
{
    SortRange(lines, first, last, [](const _string& x, const _string& y) { return lstrcmp(x.c_str(), y.c_str()) < 0; });
}

void SortLinesAscendingNoCase(TBPLineArray& lines, uint32_t first, uint32_t last)
{
    SortRange(lines, first, last, [](const _string& x, const _string& y) { return lstrcmpi(x.c_str(), y.c_str()) < 0; });
}

void SortLinesDescending(TBPLineArray& lines, uint32_t first, uint32_t last)
{
    SortRange(lines, first, last, [](const _string& x, const _string& y) { return lstrcmp(x.c_str(), y.c_str()) > 0; });
}

void SortLinesDescendingNoCase(TBPLineArray& lines, uint32_t first, uint32_t last)
{
    SortRange(lines, first, last, [](const _string& x, const _string& y) { return lstrcmpi(x.c_str(), y.c_str()) > 0; });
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
