// TBulkpane: reflow of the lines after an edit, and switching word wrap.
#include "bulkpane.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "scroller.h"

namespace {

bool IsBreak(char ch) { return ch == ' ' || ch == '\t' || ch == '-'; }

// Index of the first LF at or after `from`, or npos.
uint32_t FindLF(const _string& s, uint32_t from)
{
    const uint32_t len = s.length();
    if (from >= len) return npos;
    const void* p = std::memchr(s.c_str() + from, '\n', len - from);
    return p ? uint32_t(static_cast<const char*>(p) - s.c_str()) : npos;
}

// Index of the first break character or LF, or npos.
uint32_t FindBreakOrLF(const _string& s)
{
    const char* p = s.c_str();
    for (uint32_t i = 0, len = s.length(); i < len; ++i)
        if (IsBreak(p[i]) || p[i] == '\n') return i;
    return npos;
}

// The display column after `column` when character ch comes next.
uint32_t Advance(uint32_t column, char ch, uint32_t tab)
{
    return ch == '\t' ? column + (tab - column % tab) : column + 1;
}

// Display columns of the first n characters of a line, one more for each
// position past its end.
int64_t ColumnsBefore(const TBPLineArray& lines, uint32_t line, int64_t n, int32_t tabSize)
{
    if (n <= 0) return 0;
    const uint32_t len = lines[line].length();
    if (n <= len) return BPLineWidth(lines, line, uint32_t(n), tabSize);
    return int64_t(BPLineWidth(lines, line, len, tabSize)) + (n - len);
}

// The width of the line's first len characters, or cap + 1 when it exceeds
// cap: the wrap pass compares widths with the wrap width only, so a long
// paragraph is measured no further than one row.
uint32_t WidthUpTo(const char* text, uint32_t len, uint32_t tab, uint32_t cap)
{
    uint64_t column = 0;
    for (uint32_t i = 0; i < len && column <= cap; ++i) column = Advance(uint32_t(column), text[i], tab);
    return column > cap ? cap + 1 : uint32_t(column);
}

// Where a too-wide line of len characters breaks: the index after its break
// character, or npos when it stays whole (no break character, or the break
// character is its last).
uint32_t BreakAfter(const char* text, uint32_t len, uint32_t width, uint32_t tab)
{
    // p: the first character that does not fit whole.
    const uint32_t limit = std::min(width, len);
    uint32_t p = 0;
    for (uint32_t column = 0; p < limit; ++p) {
        const uint32_t next = Advance(column, text[p], tab);
        if (next > width) break;
        column = next;
    }
    // The last break character at or before p (it may stand past the width),
    // else the line's first one, so that a long word stays whole.
    uint32_t at = npos;
    for (uint32_t i = p + 1; i-- > 0;) {
        if (i < len && IsBreak(text[i])) {
            at = i;
            break;
        }
    }
    for (uint32_t i = 0; at == npos && i < len; ++i)
        if (IsBreak(text[i])) at = i;
    if (at == npos) return npos;
    return at + 1 == len ? npos : at + 1;
}

int ClampInt(int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN / 2, INT_MAX / 2)); }

bool EndsWithLF(const _string& s) { return !s.empty() && s[s.length() - 1] == '\n'; }

// The steps below change the lines so that a failure part way (no memory)
// leaves them as they were: what can fail comes first, and a step that
// fails after an insertion into the array takes that insertion back.

// The capacity of a new string of n characters.
uint64_t FittingCapacity(uint32_t n) { return (uint64_t(n) + 1 + kStringSlack) & ~uint64_t(1); }

// The line keeps its first `keep` characters. A shared record, or one more
// than twice the size the kept text needs, is replaced by a block of the
// kept text's own size, so that a piece broken off a long paragraph does not
// keep the paragraph's block. Only that new block can fail, before anything
// changes.
void KeepHead(_string& s, uint32_t keep)
{
    if (s.ref_count() > 1 || s.capacity() > 2 * FittingCapacity(keep))
        s = _string(s, 0, keep);
    else
        s.resize(keep); // private and shrinking: cannot fail
}

// Line n keeps its first `keep` characters; the rest becomes line n + 1.
void SplitLine(TBPLineArray& lines, uint32_t n, uint32_t keep)
{
    const _string tail(lines[n], keep, npos);
    lines.insert(lines.At(n + 1), tail);
    try {
        KeepHead(lines[n], keep);
    } catch (...) {
        lines.erase(lines.At(n + 1));
        throw;
    }
}

// The last piece of the paragraph that begins at line first: its first
// piece with LF, or the last line.
uint32_t ParagraphEnd(const TBPLineArray& lines, uint32_t first)
{
    uint32_t last = first;
    while (!EndsWithLF(lines[last]) && last + 1 < lines.size()) ++last;
    return last;
}

// The second step of switching word wrap off, once the new array is
// complete: a paragraph's line that still shares its first piece gets that
// piece's record to itself and the other pieces appended, within the room the
// record has (no allocation: cannot fail). The old array is left unusable.
void JoinInPlace(TBPLineArray& old, TBPLineArray& fresh) noexcept
{
    const uint32_t count = old.size();
    for (uint32_t first = 0, n = 0; first < count; ++n) {
        const uint32_t last = ParagraphEnd(old, first);
        if (last > first && fresh[n].ref() == old[first].ref()) {
            old[first] = old[first + 1];
            for (uint32_t i = first + 1; i <= last; ++i) fresh[n].append(old[i]);
        }
        first = last + 1;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Reflow

TRect TBulkpane::ReflowLineRect(int32_t line, int32_t col)
{
    TRect r = GetClientRect();
    const int64_t yPos = Scroller ? Scroller->YPos : 0;
    const int64_t xPos = Scroller ? Scroller->XPos : 0;
    const int64_t top = (int64_t(line) - yPos) * LineHeight + TopMargin;
    r.top = ClampInt(top);
    r.bottom = ClampInt(top + LineHeight);
    if (line >= 0 && uint32_t(line) < Lines->size()) {
        const TBPLineArray& lines = *Lines;
        r.left = ClampInt((ColumnsBefore(lines, uint32_t(line), col, TabSize) -
                           ColumnsBefore(lines, uint32_t(line), xPos, TabSize)) *
                              CharWidth +
                          LeftMargin);
    }
    return r;
}

void TBulkpane::Reflow(int32_t line, int32_t col, bool all)
{
    TRect changed;
    int32_t marked = -1;
    // The line changed from col on: the columns kept for it before col stay.
    // A plain pass changes the line from col on only, a wrap pass any line.
    const uint64_t stamp = Lines->Stamp();
    const uint32_t from = uint32_t(std::max(line, 0)), at = uint32_t(std::max(col, 0));
    BPLineChangedFrom(*Lines, stamp, from, at);
    const bool passed = BulkpaneGuard(this, BP_SOURCE_BULKPANE, __LINE__, [&] {
        changed = ReflowLineRect(line, col);
        if (WordWrap)
            WrapPass(line, col, all, marked);
        else
            PlainPass(line, col, all, marked);
    });
    BPLineChangedFrom(*Lines, stamp, from, WordWrap ? 0 : at);
    if (!passed) return;
    BulkpaneGuard(this, BP_SOURCE_BULKPANE, __LINE__, [&] {
        InvalidateRect(changed, true);
        if (all) {
            Invalidate(true);
        } else if (marked >= 0) {
            TRect rows = GetClientRect();
            const int64_t yPos = Scroller ? Scroller->YPos : 0;
            rows.top = ClampInt((int64_t(marked) - yPos) * LineHeight + TopMargin);
            if (rows.top < rows.bottom) InvalidateRect(rows, true);
        }
        UpdateScrollRanges();
    });
}

// Without word wrap every line but the last ends with its one LF.
void TBulkpane::PlainPass(int32_t line, int32_t col, bool all, int32_t& marked)
{
    TBPLineArray& lines = *Lines;
    uint32_t n = uint32_t(std::max(line, 0));
    uint32_t c = uint32_t(std::max(col, 0));
    auto mark = [&](uint32_t k) {
        if (marked < 0) marked = int32_t(k);
    };
    while (n < lines.size()) {
        _string& s = lines[n];
        const uint32_t len = s.length();
        const uint32_t lf = FindLF(s, c);
        if (lf != npos && lf + 1 < len) {
            // An LF inside the line: the rest becomes the next line.
            SplitLine(lines, n, lf + 1);
            ++n;
            c = 0;
            mark(n);
        } else if (lf != npos) {
            if (!all) return;
            ++n;
            c = 0;
        } else {
            // The line lost its LF (or is empty): join the following lines
            // until it holds one again.
            bool appended = false;
            bool hasLF = n + 1 < lines.size() && FindLF(s, 0) != npos; // only looked for when a line follows
            while (!hasLF && n + 1 < lines.size()) {
                const uint32_t at = s.length();
                s.append(lines[n + 1]);
                lines.erase(lines.At(n + 1));
                appended = true;
                hasLF = FindLF(s, at) != npos;
            }
            if (!appended) return;
            mark(n + 1);
            c = 0;
        }
    }
}

// With word wrap every stored line is one row: soft pieces without LF, each
// paragraph's last row a hard line ending with its LF. The counter k rises for
// every examination that finds an LF at or after its column and falls for
// every hard line that fits; a pass without `all` stops at a fitting hard line
// once k is no longer positive.
void TBulkpane::WrapPass(int32_t line, int32_t col, bool all, int32_t& marked)
{
    TBPLineArray& lines = *Lines;
    const uint32_t width = uint32_t(std::max(VisibleCols, 0));
    const uint32_t tab = uint32_t(EffectiveTabSize(TabSize));
    uint32_t n = uint32_t(std::max(line, 0));
    uint32_t c = uint32_t(std::max(col, 0));
    int64_t k = 0;
    auto mark = [&](uint32_t i) {
        if (marked < 0) marked = int32_t(i);
    };
    auto moveOn = [&] {
        ++n;
        c = 0;
    };

    // A change before the line's first break may let its start move up.
    if (n > 0 && n < lines.size()) {
        const uint32_t first = FindBreakOrLF(lines[n]);
        if (first == npos || first >= c) {
            --n;
            c = 0;
            k = 1;
        }
    }

    while (n < lines.size()) {
        _string& s = lines[n];
        const uint32_t len = s.length();
        if (len == 0) {
            // The document keeps its last line, even an empty one, and an
            // empty last line after a hard line: it is the place after the
            // text's final LF, as without word wrap.
            if (lines.size() == 1) return;
            if (n + 1 == lines.size() && EndsWithLF(lines[n - 1])) return;
            lines.erase(lines.At(n));
            mark(n);
            c = 0;
            continue;
        }
        const uint32_t lf = FindLF(s, c);
        if (lf != npos) ++k;
        if (lf != npos && lf + 1 < len) {
            SplitLine(lines, n, lf + 1);
            mark(n);
            c = 0;
            continue;
        }
        const uint32_t w = WidthUpTo(s.c_str(), len, tab, width);
        if (lf != npos && w < width) {
            // A hard line that fits.
            --k;
            if (all || k > 0) {
                moveOn();
                continue;
            }
            return;
        }
        const char last = s[len - 1];
        const bool isLastLine = n + 1 == lines.size();
        if (!IsBreak(last) && last != '\n' && !isLastLine) {
            s.append(lines[n + 1]);
            lines.erase(lines.At(n + 1));
            mark(n);
            continue;
        }
        if (w > width) {
            WrapBreakLine(n, width, marked);
            moveOn();
            continue;
        }
        if (w == width) {
            moveOn();
            continue;
        }
        if (isLastLine) return;
        if (WrapTakeUp(n, int64_t(width) - w - 1, marked)) continue;
        // A TAB taken up may reach a later stop on this line than it did at
        // the start of the next: a line that became too wide is examined
        // again, and so broken.
        if (WidthUpTo(lines[n].c_str(), lines[n].length(), tab, width) > width) continue;
        moveOn();
    }
}

void TBulkpane::WrapBreakLine(uint32_t n, uint32_t width, int32_t& marked)
{
    TBPLineArray& lines = *Lines;
    const _string& s = lines[n];
    const uint32_t len = s.length();
    const uint32_t b = BreakAfter(s.c_str(), len, width, uint32_t(EffectiveTabSize(TabSize)));
    if (b == npos) return;

    if (marked < 0) marked = int32_t(n);
    // The tail becomes a line of its own, or goes in front of the next line
    // (a new last line when line n is the last); no empty line is left over.
    if (len - b > width || EndsWithLF(s) || n + 1 == lines.size()) {
        SplitLine(lines, n, b);
        return;
    }
    const _string tail(s, b, npos);
    lines[n + 1].insert(0, tail);
    try {
        KeepHead(lines[n], b);
    } catch (...) {
        lines[n + 1].replace(0, tail.length(), "", 0, 0, 0); // private now: cannot fail
        throw;
    }
}

bool TBulkpane::WrapTakeUp(uint32_t n, int64_t room, int32_t& marked)
{
    TBPLineArray& lines = *Lines;
    const uint32_t tab = uint32_t(EffectiveTabSize(TabSize));
    _string& t = lines[n + 1];
    const uint32_t tlen = t.length();
    const char* text = t.c_str();

    uint32_t q = 0;
    for (int64_t column = 0; column < room && q + 1 < tlen; ++q) column = Advance(uint32_t(column), text[q], tab);
    // An LF ends the paragraph: nothing after it moves up, even when the pass
    // meets t before its inserted LF was split off.
    const uint32_t lf = FindLF(t, 0);
    if (lf != npos && lf < q) q = lf;
    uint32_t at = npos;
    for (uint32_t i = q + 1; i-- > 0;) {
        if (i < tlen && (IsBreak(text[i]) || text[i] == '\n')) {
            at = i;
            break;
        }
    }
    if (at == npos) return false;

    const uint32_t had = lines[n].length();
    lines[n].append(t, 0, at + 1);
    try {
        t.replace(0, at + 1, "", 0, 0, 0);
    } catch (...) {
        lines[n].resize(had); // private now: cannot fail
        throw;
    }
    if (marked < 0) marked = int32_t(n);
    if (!t.empty()) return false;
    lines.erase(lines.At(n + 1));
    return true;
}

// ---------------------------------------------------------------------------
// Switching word wrap

// The switch builds the other form of the document into a new array and
// swaps it in only when it is complete: a failure part way (its box shown)
// leaves the lines, WordWrap, the caret and the selection as they were.
void TBulkpane::SetWordWrap(bool on)
{
    const uint32_t caretOffset = LineColToOffset(CaretLine, CaretCol);
    const uint32_t anchorOffset = LineColToOffset(AnchorLine, AnchorCol);
    const bool hadSelection = HasSelection;

    if (on != WordWrap && WrapLocked) {
        MessageBeep(0);
        return;
    }
    std::unique_ptr<TBPLineArray> built;
    std::vector<std::pair<uint32_t, uint32_t>> cuts;
    if (on != WordWrap &&
        !BulkpaneGuard(this, BP_SOURCE_BULKPANE, __LINE__,
                       [&] { built.reset(on ? WrapAllLines(cuts) : UnwrapAllLines()); }))
        return;

    if (HasSelection) InvertRange(CaretLine, CaretCol, AnchorLine, AnchorCol);
    HasSelection = false;
    CaretLine = CaretCol = 0;
    // The anchor must keep indexing an existing line of the new array.
    AnchorLine = AnchorCol = 0;
    if (built) {
        if (!on) JoinInPlace(*Lines, *built);
        delete Lines;
        Lines = built.release();
        WordWrap = on;
        for (const auto& [line, keep] : cuts) (*Lines)[line].resize(keep); // its only handle: cannot fail
    }

    UpdateScrollRanges();
    Invalidate(true);
    if (hadSelection)
        SetSelectionOffsets(caretOffset, anchorOffset);
    else
        SetCaretOffset(caretOffset);
    UpdateCaret(true);
}

// The lines move one by one to the new array, each wrapped as it arrives, so
// every change falls at the end of the new array. The old handles keep
// sharing their text until the new array replaces them: a line that stays
// whole is shared, and the pieces of a broken one are built from its text
// directly, each in a block of its own size.
TBPLineArray* TBulkpane::WrapAllLines(std::vector<std::pair<uint32_t, uint32_t>>& cuts)
{
    TBPLineArray* const old = Lines;
    auto fresh = std::make_unique<TBPLineArray>();
    fresh->reserve(uint32_t(std::min<uint64_t>(uint64_t(old->size()) * 3, 0xFFFFFFFFu)));

    // The wrap pass works on Lines: it names the new array while the passes
    // run, and the document again whatever way they end.
    struct TRestoreLines {
        TBulkpane& Window;
        TBPLineArray* Document;
        ~TRestoreLines() { Window.Lines = Document; }
    } restore{*this, old};
    Lines = fresh.get();

    const TBPLineArray& from = *old;
    const uint32_t width = uint32_t(std::max(VisibleCols, 0));
    const uint32_t tab = uint32_t(EffectiveTabSize(TabSize));
    int32_t marked = -1;
    for (uint32_t i = 0; i < from.size(); ++i) {
        const _string& line = from[i];
        const uint32_t len = line.length();
        const char* text = line.c_str();
        // A hard line (or the last line) with no other LF, after a hard line:
        // the pass over it, which begins at the line before and leaves that
        // one as it is, only breaks it again and again, each tail at the end
        // of the array. That is done here without copying each tail.
        const bool alone = len > 0 && (fresh->empty() || EndsWithLF(fresh->back())) &&
                           (EndsWithLF(line) || i + 1 == from.size()) && !std::memchr(text, '\n', len - 1);
        if (!alone) {
            fresh->push_back(line);
            WrapPass(int32_t(fresh->size() - 1), 0, true, marked);
            continue;
        }
        uint32_t at = 0; // start of the rest of the line
        for (;;) {
            const uint32_t b = WidthUpTo(text + at, len - at, tab, width) > width
                                   ? BreakAfter(text + at, len - at, width, tab)
                                   : npos;
            if (b == npos) break;
            // The first piece keeps the line's block when that one is its
            // own and less than twice the size the piece needs: it is cut
            // once the switch is complete, and grows back in place when
            // word wrap goes off again.
            if (at == 0 && line.ref_count() == 1 && line.capacity() <= 2 * FittingCapacity(b)) {
                cuts.emplace_back(fresh->size(), b);
                fresh->push_back(line);
            } else {
                fresh->push_back(_string(text + at, text + at + b));
            }
            at += b;
        }
        fresh->push_back(at == 0 ? line : _string(text + at, text + len));
    }
    return fresh.release();
}

// Joins the soft pieces of every paragraph into one line again; a paragraph
// of one piece shares its text. A first piece whose own block has room for
// its whole paragraph is shared for now and joined in place by JoinInPlace
// once the new array is complete.
TBPLineArray* TBulkpane::UnwrapAllLines()
{
    const TBPLineArray& from = *Lines;
    const uint32_t count = from.size();
    auto fresh = std::make_unique<TBPLineArray>();
    fresh->reserve(count);

    for (uint32_t first = 0; first < count;) {
        const uint32_t last = ParagraphEnd(from, first);
        uint64_t total = 0;
        for (uint32_t i = first; i <= last; ++i) total += from[i].length();
        fresh->push_back(from[first]);
        if (last > first && !(from[first].ref_count() == 2 && from[first].capacity() > total)) {
            _string& line = fresh->back();
            // Room for the whole paragraph at once, instead of growing the
            // line with every piece.
            if (total < 0xFFFFFFFFu) line.reserve(uint32_t(total + 1));
            for (uint32_t i = first + 1; i <= last; ++i) line.append(from[i]);
        }
        first = last + 1;
    }
    return fresh.release();
}
