// TBulkpane::Search: the search primitive. A match lies within one stored
// line; candidates are examined one position at a time in the search
// direction, found quickly by scanning for the text's first byte.
#include <cstring>

#include "bulkpane.h"

namespace {

inline bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline unsigned char Fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? (unsigned char)(c - 32) : c; }

// The search text prepared once: its bytes, and for a search without case
// both spellings of its first byte.
struct Pattern {
    const unsigned char* text;
    uint32_t n;
    bool matchCase;
    bool wholeWord;
    unsigned char first1, first2; // the first byte's spellings (equal when only one)
};

// The rest of the text (after its first byte) matches at s + c.
inline bool RestMatches(const Pattern& p, const unsigned char* s, uint32_t c)
{
    const unsigned char* a = s + c + 1;
    const unsigned char* b = p.text + 1;
    uint32_t k = p.n - 1;
    if (p.matchCase) return std::memcmp(a, b, k) == 0;
    for (uint32_t i = 0; i < k; ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

// The candidate at column c of a line of length L passes every test
// (c + n <= L assured by the caller).
inline bool Passes(const Pattern& p, const unsigned char* s, uint32_t L, uint32_t c)
{
    if (p.n && !RestMatches(p, s, c)) return false;
    if (p.wholeWord) {
        if (c > 0 && IsAsciiLetter(s[c - 1])) return false;
        if (c + p.n < L && IsAsciiLetter(s[c + p.n])) return false;
    }
    return true;
}

// The next position in [from, last] holding the first byte (either
// spelling); -1 when none.
inline int64_t NextFirst(const Pattern& p, const unsigned char* s, uint32_t from, uint32_t last)
{
    size_t len = size_t(last) - from + 1;
    const void* a = std::memchr(s + from, p.first1, len);
    if (p.first1 == p.first2) return a ? static_cast<const unsigned char*>(a) - s : -1;
    size_t lenB = a ? size_t(static_cast<const unsigned char*>(a) - (s + from)) : len;
    const void* b = lenB ? std::memchr(s + from, p.first2, lenB) : nullptr;
    const void* hit = b ? b : a;
    return hit ? static_cast<const unsigned char*>(hit) - s : -1;
}

// The previous position in [0, from] holding the first byte; -1 when none.
inline int64_t PrevFirst(const Pattern& p, const unsigned char* s, uint32_t from)
{
    size_t len = size_t(from) + 1;
    const void* a = memrchr(s, p.first1, len);
    if (p.first1 == p.first2) return a ? static_cast<const unsigned char*>(a) - s : -1;
    const unsigned char* lo = a ? static_cast<const unsigned char*>(a) + 1 : s;
    size_t lenB = size_t(s + len - lo);
    const void* b = lenB ? memrchr(lo, p.first2, lenB) : nullptr;
    const void* hit = b ? b : a;
    return hit ? static_cast<const unsigned char*>(hit) - s : -1;
}

// Down: the first passing column in [begin, L - 1]; -1 when none.
int64_t FindDown(const Pattern& p, const unsigned char* s, uint32_t L, uint32_t begin)
{
    if (begin >= L) return -1;
    if (p.n == 0) return begin;              // an empty text matches at once
    if (p.n > L - begin) return -1;
    uint32_t last = L - p.n;                 // the last column where the text fits
    uint32_t c = begin;
    while (c <= last) {
        int64_t hit = NextFirst(p, s, c, last);
        if (hit < 0) return -1;
        if (Passes(p, s, L, uint32_t(hit))) return hit;
        c = uint32_t(hit) + 1;
    }
    return -1;
}

// Up: the first passing column going from min(begin, L - 1) down to 0.
int64_t FindUp(const Pattern& p, const unsigned char* s, uint32_t L, uint32_t begin)
{
    if (L == 0) return -1;
    uint32_t c = begin < L - 1 ? begin : L - 1;
    if (p.n == 0) return c;
    if (p.n > L) return -1;
    if (c > L - p.n) c = L - p.n;
    for (;;) {
        int64_t hit = PrevFirst(p, s, c);
        if (hit < 0) return -1;
        if (Passes(p, s, L, uint32_t(hit))) return hit;
        if (hit == 0) return -1;
        c = uint32_t(hit) - 1;
    }
}

} // namespace

int32_t TBulkpane::Search(int32_t from, const char* text, bool matchCase, bool wholeWord, bool up)
{
    Pattern p;
    p.text = reinterpret_cast<const unsigned char*>(text ? text : "");
    p.n = hstrlen(text);
    p.matchCase = matchCase;
    p.wholeWord = wholeWord;
    p.first1 = p.first2 = p.n ? p.text[0] : 0;
    if (!matchCase && p.n && IsAsciiLetter(p.first1)) {
        p.first1 = Fold(p.first1);
        p.first2 = static_cast<unsigned char>(p.first1 + 32);
    }

    int32_t line, col;
    if (from >= 0) {
        TBulkpane::OffsetToLineCol(static_cast<uint32_t>(from), line, col);
    } else {
        if (HasSelection) {
            // Down: collapse to the later end. Up: to the earlier end, then one back.
            if (!up) {
                TBulkpane::MoveRight();
            } else {
                bool caretFirst = CaretLine < AnchorLine || (CaretLine == AnchorLine && CaretCol <= AnchorCol);
                int32_t startLine = caretFirst ? CaretLine : AnchorLine;
                int32_t startCol = caretFirst ? CaretCol : AnchorCol;
                TBulkpane::MoveLeft();
                TBulkpane::MoveLeft();
                // At the start of the text there is no position before the
                // selection: searching from its start would find it again.
                if (CaretLine == startLine && CaretCol == startCol) return -1;
            }
        }
        line = CaretLine;
        col = CaretCol;
    }

    const TBPLineArray& lines = *Lines;
    int32_t count = static_cast<int32_t>(lines.size());
    if (line < 0 || line >= count) return -1;
    if (col < 0) col = 0;

    int64_t hit = -1;
    if (!up) {
        for (int32_t l = line; l < count; ++l) {
            const _string& s = lines[static_cast<uint32_t>(l)];
            hit = FindDown(p, reinterpret_cast<const unsigned char*>(s.c_str()), s.length(),
                           l == line ? static_cast<uint32_t>(col) : 0);
            if (hit >= 0) {
                line = l;
                break;
            }
        }
    } else {
        for (int32_t l = line; l >= 0; --l) {
            const _string& s = lines[static_cast<uint32_t>(l)];
            hit = FindUp(p, reinterpret_cast<const unsigned char*>(s.c_str()), s.length(),
                         l == line ? static_cast<uint32_t>(col) : 0xFFFFFFFFu);
            if (hit >= 0) {
                line = l;
                break;
            }
        }
    }
    if (hit < 0) return -1;
    int32_t c = static_cast<int32_t>(hit);
    TBulkpane::SetSelection(line, c, line, c + static_cast<int32_t>(p.n));
    return static_cast<int32_t>(TBulkpane::LineColToOffset(line, c));
}
