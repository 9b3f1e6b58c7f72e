// Line array and positions.
#include "bplines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

static_assert(sizeof(_string) == sizeof(void*), "a _string handle is one pointer");
static_assert(std::is_standard_layout_v<_string>, "handles are relocated bitwise");

namespace {

const char kLineArrayError[] = "line array allocation error";

// Moves n constructed handles from src to dst (ranges may overlap); the
// source slots become raw storage. Records and refs are not touched.
inline void Relocate(_string* dst, _string* src, std::size_t n) noexcept {
    if (n) std::memmove(static_cast<void*>(dst), static_cast<const void*>(src), n * sizeof(_string));
}

} // namespace

// ---------------------------------------------------------------------------
// Handle routines

void ConstructLine(_string* place, const _string& x) noexcept { ::new (static_cast<void*>(place)) _string(x); }

_string* FillNewLines(_string* first, std::uint32_t n, const _string& x) noexcept {
    for (; n; --n, ++first) ConstructLine(first, x);
    return first;
}

_string* CopyNewLines(const _string* first, const _string* last, _string* result) noexcept {
    for (; first != last; ++first, ++result) ConstructLine(result, *first);
    return result;
}

void ReleaseLines(_string* first, _string* last) noexcept {
    for (; first != last; ++first) first->~_string();
}

_string* CopyLines(const _string* first, const _string* last, _string* result) noexcept {
    for (; first != last; ++first, ++result) *result = *first;
    return result;
}

_string* CopyLinesBackward(const _string* first, const _string* last, _string* resultEnd) noexcept {
    while (last != first) *--resultEnd = *--last;
    return resultEnd;
}

void FillLines(_string* first, _string* last, const _string& x) noexcept {
    for (; first != last; ++first) *first = x;
}

// ---------------------------------------------------------------------------
// TBPLineArray

_string* TBPLineArray::Allocate(std::uint64_t n) {
    if (n > 0xFFFFFFFFull) throw xalloc(kLineArrayError, static_cast<std::size_t>(n * sizeof(_string)));
    std::size_t bytes = static_cast<std::size_t>(n) * sizeof(_string);
    void* block = std::malloc(bytes ? bytes : 1);
    if (!block) throw xalloc(kLineArrayError, bytes);
    return static_cast<_string*>(block);
}

TBPLineArray::TBPLineArray(const TBPLineArray& x) {
    size_type n = x.size();
    if (n) {
        Begin = Allocate(n);
        End = CopyNewLines(x.Begin, x.End, Begin);
        EndOfStorage = Begin + n;
    }
}

TBPLineArray::~TBPLineArray() {
    ReleaseLines(Begin, End);
    std::free(Begin);
    std::free(Starts);
}

TBPLineArray& TBPLineArray::operator=(const TBPLineArray& x) {
    if (this == &x) return *this;
    ForgetStarts(1);
    size_type xn = x.size();
    if (xn > capacity()) {
        _string* block = Allocate(xn); // the array stays as it was on failure
        CopyNewLines(x.Begin, x.End, block);
        ReleaseLines(Begin, End);
        std::free(Begin);
        Begin = block;
        End = EndOfStorage = block + xn;
    } else if (size() >= xn) {
        _string* e = CopyLines(x.Begin, x.End, Begin);
        ReleaseLines(e, End);
        End = e;
    } else {
        CopyLines(x.Begin, x.Begin + size(), Begin);
        End = CopyNewLines(x.Begin + size(), x.End, End);
    }
    return *this;
}

// The block grows where it is, as far as the system can manage: realloc
// remaps a large block instead of copying it, so that growing by fixed steps
// does not copy every handle at each step. On failure the block stays as it
// was.
void TBPLineArray::Regrow(std::uint64_t newCap) {
    if (newCap > 0xFFFFFFFFull) throw xalloc(kLineArrayError, static_cast<std::size_t>(newCap * sizeof(_string)));
    std::size_t bytes = static_cast<std::size_t>(newCap) * sizeof(_string);
    std::size_t used = static_cast<std::size_t>(End - Begin);
    void* block = std::realloc(static_cast<void*>(Begin), bytes ? bytes : 1);
    if (!block) throw xalloc(kLineArrayError, bytes);
    Begin = static_cast<_string*>(block);
    End = Begin + used;
    EndOfStorage = Begin + newCap;
}

_string* TBPLineArray::GrowWithGap(iterator position, size_type n, std::uint64_t newCap) {
    std::size_t before = static_cast<std::size_t>(position - Begin);
    Regrow(newCap);
    return OpenGap(Begin + before, n);
}

_string* TBPLineArray::OpenGap(iterator position, size_type n) noexcept {
    Relocate(position + n, position, static_cast<std::size_t>(End - position));
    End += n;
    return position;
}

std::uint64_t TBPLineArray::NextStamp() noexcept {
    static std::uint64_t serial = 0;
    return ++serial;
}

void TBPLineArray::push_back(const _string& x) {
    if (End != EndOfStorage) {
        ConstructLine(End, x);
        ++End;
        Restamp();
    } else {
        insert_aux(End, x);
    }
}

void TBPLineArray::pop_back() noexcept {
    if (End != Begin) {
        --End;
        End->~_string();
        ForgetStarts(size());
    }
}

TBPLineArray::iterator TBPLineArray::insert_aux(iterator position, const _string& x) {
    _string keep(x); // x may be a handle of this array
    ForgetStarts(static_cast<size_type>(position - Begin) + 1);
    _string* gap;
    if (End == EndOfStorage)
        gap = GrowWithGap(position, 1, std::uint64_t(size()) + kGrowBy);
    else
        gap = OpenGap(position, 1);
    ConstructLine(gap, keep);
    return gap;
}

void TBPLineArray::insert_n(iterator position, size_type n, const _string& x) {
    if (n == 0) return;
    ForgetStarts(static_cast<size_type>(position - Begin) + 1);
    _string keep(x);
    _string* gap;
    if (capacity() - size() < n)
        gap = GrowWithGap(position, n, std::uint64_t(size()) + (n > kGrowBy ? n : kGrowBy));
    else
        gap = OpenGap(position, n);
    FillNewLines(gap, n, keep);
}

void TBPLineArray::insert_range(iterator position, const _string* first, const _string* last) {
    if (first == last) return;
    ForgetStarts(static_cast<size_type>(position - Begin) + 1);
    size_type n = static_cast<size_type>(last - first);
    if (first >= Begin && first < End) {
        // The range lies in this array: take copies first.
        TBPLineArray tmp;
        tmp.Begin = tmp.End = Allocate(n);
        tmp.EndOfStorage = tmp.Begin + n;
        tmp.End = CopyNewLines(first, last, tmp.Begin);
        insert_range(position, tmp.Begin, tmp.End);
        return;
    }
    _string* gap;
    if (capacity() - size() < n)
        gap = GrowWithGap(position, n, std::uint64_t(size()) + (n > kGrowBy ? n : kGrowBy));
    else
        gap = OpenGap(position, n);
    CopyNewLines(first, last, gap);
}

TBPLineArray::iterator TBPLineArray::erase(iterator position) noexcept {
    ForgetStarts(static_cast<size_type>(position - Begin) + 1);
    position->~_string();
    Relocate(position, position + 1, static_cast<std::size_t>(End - position - 1));
    --End;
    return position;
}

TBPLineArray::iterator TBPLineArray::erase(iterator first, iterator last) noexcept {
    if (first == last) return first;
    ForgetStarts(static_cast<size_type>(first - Begin) + 1);
    ReleaseLines(first, last);
    Relocate(first, last, static_cast<std::size_t>(End - last));
    End -= (last - first);
    return first;
}

void TBPLineArray::reserve(size_type n) {
    if (capacity() < n) Regrow(n);
}

void TBPLineArray::swap(TBPLineArray& other) noexcept {
    ForgetStarts(1);
    other.ForgetStarts(1);
    _string* t;
    t = Begin; Begin = other.Begin; other.Begin = t;
    t = End; End = other.End; other.End = t;
    t = EndOfStorage; EndOfStorage = other.EndOfStorage; other.EndOfStorage = t;
}

// ---------------------------------------------------------------------------
// Free functions

void CopyHugeString(char* target, const char* source) { std::strcpy(target, source); }

std::uint32_t DisplayWidth(const char* text, std::uint32_t n, std::int32_t tabSize) {
    const std::uint32_t tab = static_cast<std::uint32_t>(EffectiveTabSize(tabSize));
    std::uint32_t column = 0;
    const char* p = text;
    const char* e = text + n;
    while (p < e) {
        const char* t = static_cast<const char*>(std::memchr(p, '\t', static_cast<std::size_t>(e - p)));
        if (!t) {
            column += static_cast<std::uint32_t>(e - p);
            break;
        }
        column += static_cast<std::uint32_t>(t - p) + 1;
        if (column % tab) column += tab - column % tab;
        p = t + 1;
    }
    return column;
}

// ---------------------------------------------------------------------------
// Positions and queries. The two walks below are the only ones over the
// lines; a cache of line start offsets would go into them.

// ---------------------------------------------------------------------------
// Line start cache

void TBPLineArray::CheckWatched() const noexcept {
    // The lines handed out since the last conversion: the first whose length
    // no longer fits the starts ends them.
    for (int r = 0; r < Runs; ++r)
        for (size_type i = RunFirst[r]; i <= RunLast[r] && i + 1 < StartsValid; ++i)
            if (Begin[i].length() != Starts[i + 1] - Starts[i]) {
                StartsValid = i + 1;
                break;
            }
    Runs = 0;
    for (int k = 0; k < kWatched; ++k) {
        size_type i = WatchLine[k];
        if (i >= size() || i + 1 >= StartsValid) continue;
        if (WatchLen[k] == kUnwatched) {
            // Handed out while its end was known, and checked just now.
            WatchLen[k] = Begin[i].length();
        } else if (Begin[i].length() != WatchLen[k]) {
            StartsValid = i + 1;
            WatchLen[k] = kUnwatched;
        }
    }
}

// Makes the starts of lines 0 .. count - 1 known (count <= size() + 1, the
// last "line" being the end of the text), or fewer when the offsets would
// pass 2^32 or memory runs out; with stop, ends early once a start above
// stopAbove is known. Returns the starts, or nullptr without any.
std::uint32_t* TBPLineArray::ExtendStarts(size_type count, bool stop, std::uint32_t stopAbove) const {
    size_type limit = size() + 1;
    if (count > limit) count = limit;
    if (StartsCap < count) {
        size_type want = limit + limit / 8;
        void* block = std::realloc(Starts, std::size_t(want) * sizeof(std::uint32_t));
        if (!block) return nullptr;
        Starts = static_cast<std::uint32_t*>(block);
        StartsCap = want;
    }
    if (StartsValid == 0) {
        Starts[0] = 0;
        StartsValid = 1;
    }
    size_type from = StartsValid;
    size_type v = StartsValid;
    std::uint32_t sum = Starts[v - 1];
    if (!(stop && sum > stopAbove)) {
        while (v < count) {
            std::uint32_t next = sum + Begin[v - 1].length();
            if (next < sum) break; // past 2^32: the walk takes over
            Starts[v++] = sum = next;
            if (stop && sum > stopAbove) break;
        }
    }
    StartsValid = v;
    // Watched lines now covered: remember their lengths.
    for (int k = 0; k < kWatched; ++k)
        if (WatchLine[k] + 1 >= from && WatchLine[k] + 1 < v) WatchLen[k] = Begin[WatchLine[k]].length();
    return Starts;
}

void TBPLineArray::KnowStartsToEnd() const noexcept {
    CheckWatched();
    ExtendStarts(size() + 1);
}

std::uint32_t BPLineColToOffset(const TBPLineArray& lines, std::int32_t line, std::int32_t column) {
    std::uint32_t count = line < 0 ? 0 : static_cast<std::uint32_t>(line);
    if (count > lines.size()) count = lines.size();
    lines.CheckWatched();
    if (const std::uint32_t* starts = lines.ExtendStarts(count + 1))
        if (lines.StartsKnown() > count) return starts[count] + static_cast<std::uint32_t>(column);
    // The walk from the first line.
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < count; ++i) sum += lines[i].length();
    return sum + static_cast<std::uint32_t>(column);
}

void BPOffsetToLineCol(const TBPLineArray& lines, std::uint32_t offset, std::int32_t& line,
                       std::int32_t& column) {
    std::uint32_t n = lines.size();
    if (n == 0) {
        line = 0;
        column = 0;
        return;
    }
    // The first line whose end lies beyond the offset is the line before the
    // first start above it.
    lines.CheckWatched();
    const std::uint32_t* starts = lines.StartsData();
    std::uint32_t known = lines.StartsKnown();
    if (!starts || known == 0 || starts[known - 1] <= offset) {
        starts = lines.ExtendStarts(n + 1, true, offset);
        known = lines.StartsKnown();
    }
    bool walk = true;
    if (starts && known && starts[known - 1] > offset) {
        const std::uint32_t* u = std::upper_bound(starts, starts + known, offset);
        std::uint32_t i = static_cast<std::uint32_t>(u - starts) - 1;
        line = static_cast<std::int32_t>(i);
        column = static_cast<std::int32_t>(offset - starts[i]);
        return;
    }
    if (starts && known == n + 1) walk = false; // every line ends at or before the offset
    if (walk) {
        // The walk from the first line (offsets past 2^32, or no memory).
        std::uint32_t sum = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
            std::uint32_t before = sum;
            sum += lines[i].length();
            if (sum > offset) {
                line = static_cast<std::int32_t>(i);
                column = static_cast<std::int32_t>(offset - before);
                return;
            }
        }
    }
    const _string& last = lines[n - 1];
    std::uint32_t len = last.length();
    line = static_cast<std::int32_t>(n - 1);
    column = static_cast<std::int32_t>((len && last[len - 1] == '\n') ? len - 1 : len);
}

std::uint32_t BPTextLengthCRLF(const TBPLineArray& lines) {
    std::uint32_t sum = 0;
    for (const _string& s : lines) {
        std::uint32_t len = s.length();
        sum += len;
        if (len && s[len - 1] == '\n') ++sum;
    }
    return sum + 1;
}

std::int32_t BPGetNumLines(const TBPLineArray& lines) { return static_cast<std::int32_t>(lines.size()); }

std::uint32_t BPGetLineLength(const TBPLineArray& lines, std::int32_t line, std::int32_t caretLine) {
    if (line < 0) line = caretLine;
    if (line < 0 || static_cast<std::uint32_t>(line) >= lines.size()) return 0;
    return lines[static_cast<std::uint32_t>(line)].length() + 1;
}

bool BPGetLine(const TBPLineArray& lines, char* buffer, std::int32_t size, std::int32_t line) {
    if (line < 0 || static_cast<std::uint32_t>(line) >= lines.size() || size < 0) return false;
    const _string& s = lines[static_cast<std::uint32_t>(line)];
    if (static_cast<std::uint32_t>(size) <= s.length()) return false;
    CopyHugeString(buffer, s.c_str());
    return true;
}

std::uint32_t BPGetLineBytes(const TBPLineArray& lines, char* buffer, std::int32_t size,
                             std::int32_t line) {
    if (line < 0 || static_cast<std::uint32_t>(line) >= lines.size() || size < 0) return npos;
    const _string& s = lines[static_cast<std::uint32_t>(line)];
    if (static_cast<std::uint32_t>(size) <= s.length()) return npos;
    return s.copy(buffer, s.length(), 0);
}

std::uint32_t BPGetLineIndex(const TBPLineArray& lines, std::int32_t line) {
    return BPLineColToOffset(lines, line, 0);
}

std::int32_t BPGetLineFromPos(const TBPLineArray& lines, std::uint32_t offset) {
    std::int32_t line, column;
    BPOffsetToLineCol(lines, offset, line, column);
    return line;
}

namespace {

struct Span {
    std::int32_t l1, c1, l2, c2;
};

// Both offsets converted and ordered by line, then column.
Span OrderedSpan(const TBPLineArray& lines, std::uint32_t start, std::uint32_t end) {
    Span s;
    BPOffsetToLineCol(lines, start, s.l1, s.c1);
    BPOffsetToLineCol(lines, end, s.l2, s.c2);
    if (s.l2 < s.l1 || (s.l2 == s.l1 && s.c2 < s.c1)) {
        Span t{s.l2, s.c2, s.l1, s.c1};
        s = t;
    }
    return s;
}

// Copies up to n bytes of p into *out, stopping at a NUL; true when a NUL was met.
bool CopyUntilNul(char*& out, const char* p, std::uint32_t n) {
    const char* z = static_cast<const char*>(std::memchr(p, 0, n));
    std::uint32_t k = z ? static_cast<std::uint32_t>(z - p) : n;
    std::memcpy(out, p, k);
    out += k;
    return z != nullptr;
}

} // namespace

void BPGetSubText(const TBPLineArray& lines, char* buffer, std::uint32_t start, std::uint32_t end) {
    // Same bytes as the documented walk (temporary _string, then CopyHugeString),
    // written straight into the buffer: the pieces of the first and last
    // line count up to their first NUL (the final copy stops there), the
    // lines between are taken as C strings.
    char* out = buffer;
    if (lines.empty()) {
        *out = 0;
        return;
    }
    Span s = OrderedSpan(lines, start, end);
    const _string& first = lines[static_cast<std::uint32_t>(s.l1)];
    if (s.l1 == s.l2) {
        std::uint32_t len = first.length();
        std::uint32_t pos = static_cast<std::uint32_t>(s.c1);
        if (pos > len) pos = len;
        std::uint32_t n = static_cast<std::uint32_t>(s.c2 - s.c1);
        if (n > len - pos) n = len - pos;
        CopyUntilNul(out, first.c_str() + pos, n);
        *out = 0;
        return;
    }
    std::uint32_t pos = static_cast<std::uint32_t>(s.c1);
    if (pos > first.length()) pos = first.length();
    if (!CopyUntilNul(out, first.c_str() + pos, first.length() - pos)) {
        for (std::int32_t l = s.l1 + 1; l < s.l2; ++l)
            CopyUntilNul(out, lines[static_cast<std::uint32_t>(l)].c_str(),
                         lines[static_cast<std::uint32_t>(l)].length());
        const _string& last = lines[static_cast<std::uint32_t>(s.l2)];
        std::uint32_t n = static_cast<std::uint32_t>(s.c2);
        if (n > last.length()) n = last.length();
        CopyUntilNul(out, last.c_str(), n);
    }
    *out = 0;
}

_string BPSubText(const TBPLineArray& lines, std::uint32_t start, std::uint32_t end) {
    _string text;
    if (lines.empty()) return text;
    Span s = OrderedSpan(lines, start, end);
    // Room for the distance between the two (clamped) positions.
    std::uint32_t a = BPLineColToOffset(lines, s.l1, s.c1);
    std::uint32_t b = BPLineColToOffset(lines, s.l2, s.c2);
    text.reserve(b > a ? b - a : 0);
    const _string& first = lines[static_cast<std::uint32_t>(s.l1)];
    if (s.l1 == s.l2) {
        text.assign(first, static_cast<std::uint32_t>(s.c1), static_cast<std::uint32_t>(s.c2 - s.c1));
        return text;
    }
    text.assign(first, static_cast<std::uint32_t>(s.c1), npos);
    for (std::int32_t l = s.l1 + 1; l < s.l2; ++l) text.append(lines[static_cast<std::uint32_t>(l)]);
    text.append(lines[static_cast<std::uint32_t>(s.l2)], 0, static_cast<std::uint32_t>(s.c2));
    return text;
}
