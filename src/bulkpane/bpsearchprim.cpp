// TBulkpane::Search: the search primitive. A match lies within one stored
// line; candidates are examined in the search direction, sixteen columns at
// a time: a candidate is tested in full only where both the text's first and
// its last byte stand in their places (either spelling without case), so the
// speed does not depend on which letters the text holds.
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bulkpane.h"

namespace {

inline bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline unsigned char Fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? (unsigned char)(c - 32) : c; }

// The search text prepared once: its bytes and its two probes, the first and
// the last byte. A byte x stands for a probe when (x | mask) == value: mask
// 0x20 and the small spelling for a letter searched without case (0x20 sets
// exactly the small form of a capital), mask 0 and the byte itself otherwise.
struct Pattern {
    const unsigned char* text;
    uint32_t n;
    bool matchCase;
    bool wholeWord;
    uint32_t lastAt; // index of the second probe: n - 1
    unsigned char value0, mask0, value1, mask1;
};

void SetProbe(const Pattern& p, unsigned char byte, unsigned char& value, unsigned char& mask)
{
    mask = !p.matchCase && IsAsciiLetter(byte) ? 0x20 : 0;
    value = byte | mask;
}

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

// Both probes stand at candidate c.
inline bool ProbesAt(const Pattern& p, const unsigned char* s, uint32_t c)
{
    return (s[c] | p.mask0) == p.value0 && (s[c + p.lastAt] | p.mask1) == p.value1;
}

const uint32_t kBlock = 16; // candidates per probe step

#if defined(__SSE2__)
// Bit i set: both probes stand at candidate c + i (i < 16). Reads the bytes
// c .. c + 15 + lastAt.
inline uint32_t ProbeBlock(const Pattern& p, const unsigned char* s, uint32_t c)
{
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + c));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + c + p.lastAt));
    const __m128i ea = _mm_cmpeq_epi8(_mm_or_si128(a, _mm_set1_epi8(char(p.mask0))), _mm_set1_epi8(char(p.value0)));
    const __m128i eb = _mm_cmpeq_epi8(_mm_or_si128(b, _mm_set1_epi8(char(p.mask1))), _mm_set1_epi8(char(p.value1)));
    return uint32_t(_mm_movemask_epi8(_mm_and_si128(ea, eb)));
}
#else
inline uint32_t ProbeBlock(const Pattern& p, const unsigned char* s, uint32_t c)
{
    uint32_t bits = 0;
    for (uint32_t i = 0; i < kBlock; ++i)
        if (ProbesAt(p, s, c + i)) bits |= 1u << i;
    return bits;
}
#endif

// The lowest passing candidate c + i for the bits i of `bits`; -1 when none.
inline int64_t FirstPassing(const Pattern& p, const unsigned char* s, uint32_t L, uint32_t c, uint32_t bits)
{
    for (; bits; bits &= bits - 1) {
        const uint32_t at = c + uint32_t(__builtin_ctz(bits));
        if (Passes(p, s, L, at)) return at;
    }
    return -1;
}

// The highest passing candidate c + i for the bits i of `bits`; -1 when none.
inline int64_t LastPassing(const Pattern& p, const unsigned char* s, uint32_t L, uint32_t c, uint32_t bits)
{
    while (bits) {
        const uint32_t i = 31 - uint32_t(__builtin_clz(bits));
        if (Passes(p, s, L, c + i)) return c + i;
        bits &= ~(1u << i);
    }
    return -1;
}

// Down: the first passing column in [begin, L - 1]; -1 when none.
int64_t FindDown(const Pattern& p, const unsigned char* s, uint32_t L, uint32_t begin)
{
    if (begin >= L) return -1;
    if (p.n == 0) return begin;              // an empty text matches at once
    if (p.n > L - begin) return -1;
    const uint32_t last = L - p.n;           // the last column where the text fits
    uint32_t c = begin;
    for (; last - c + 1 >= kBlock; c += kBlock) {
        const int64_t hit = FirstPassing(p, s, L, c, ProbeBlock(p, s, c));
        if (hit >= 0) return hit;
    }
    if (c > last) return -1;
    if (last + 1 >= kBlock) {
        // The last block ends at the last column; the columns before c in it
        // were examined already.
        const uint32_t from = last + 1 - kBlock;
        return FirstPassing(p, s, L, from, ProbeBlock(p, s, from) >> (c - from) << (c - from));
    }
    for (; c <= last; ++c)
        if (ProbesAt(p, s, c) && Passes(p, s, L, c)) return c;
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
    // c: the highest column not yet examined.
    for (; c + 1 >= kBlock; c -= kBlock) {
        const int64_t hit = LastPassing(p, s, L, c + 1 - kBlock, ProbeBlock(p, s, c + 1 - kBlock));
        if (hit >= 0) return hit;
        if (c + 1 == kBlock) return -1;
    }
    if (L - p.n + 1 >= kBlock) {
        // The first block starts at column 0; the columns above c in it were
        // examined already.
        const uint32_t keep = c + 1; // columns 0 .. c
        return LastPassing(p, s, L, 0, ProbeBlock(p, s, 0) & ((1u << keep) - 1));
    }
    for (uint32_t k = c + 1; k-- > 0;)
        if (ProbesAt(p, s, k) && Passes(p, s, L, k)) return k;
    return -1;
}

} // namespace

int32_t TBulkpane::Search(int32_t from, const char* text, bool matchCase, bool wholeWord, bool up)
{
    Pattern p;
    p.text = reinterpret_cast<const unsigned char*>(text ? text : "");
    p.n = hstrlen(text);
    p.matchCase = matchCase;
    p.wholeWord = wholeWord;
    p.lastAt = p.n ? p.n - 1 : 0;
    SetProbe(p, p.n ? p.text[0] : 0, p.value0, p.mask0);
    SetProbe(p, p.n ? p.text[p.lastAt] : 0, p.value1, p.mask1);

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
