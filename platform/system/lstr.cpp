// lstrcmp and lstrcmpi over the C library's locale collation, and the keys
// that let a sort settle most comparisons without them.
//
// Where the locale's collation is the code point order (no collation rules),
// the texts are compared directly: up to the first differing byte, then by
// the code points of those two bytes. Otherwise both texts become wide
// strings in buffers kept from comparison to comparison and go to wcscoll_l.
//
// A key holds the start of what its comparison looks at first, packed into
// codes that compare in the same order: in code point order the ranks of
// the first bytes' code points; under a locale's collation the primary
// weights that wcsxfrm_l gives the whole text (the part it puts first, where
// the first difference decides the comparison), each weight as its rank
// among the weights the locale gives single characters, in as few bits as
// the number of those weights needs. A weight outside that table (a
// contraction's, say) ends the key, so a key never tells more than the
// transform of the whole text does.
#include "lstr.h"

#include <langinfo.h>
#include <locale.h>
#include <sys/mman.h>
#include <wchar.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr uint16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The wide character of each byte, as is and folded to lower case.
struct TWideTables {
    wchar_t Plain[256], Folded[256];
    // The rank of each byte's code point among all 256 (NUL ranks 0), and
    // that of its lower-case form.
    unsigned char Rank[256], FoldedRank[256];
    TWideTables()
    {
        unsigned char order[256];
        for (unsigned c = 0; c < 256; ++c) {
            Plain[c] = wchar_t(PwCp1252ToUnicode(static_cast<unsigned char>(c)));
            Folded[c] = wchar_t(PwCp1252ToUnicode(PwCp1252Lower(static_cast<unsigned char>(c))));
            order[c] = static_cast<unsigned char>(c);
        }
        std::sort(order, order + 256, [](unsigned char a, unsigned char b) {
            return PwCp1252ToUnicode(a) < PwCp1252ToUnicode(b);
        });
        for (unsigned r = 0; r < 256; ++r) Rank[order[r]] = static_cast<unsigned char>(r);
        for (unsigned c = 0; c < 256; ++c) FoldedRank[c] = Rank[PwCp1252Lower(static_cast<unsigned char>(c))];
    }
};

const TWideTables& Tables()
{
    static const TWideTables tables;
    return tables;
}

// Texts longer than this get keys that tell nothing: their transforms would
// take too much memory and time for what the first bytes give.
constexpr size_t kLongestKeyed = 1u << 16;
// The most weights a key's codes can tell apart.
constexpr uint32_t kRanks = 1u << 12;

struct TCollation {
    locale_t Locale = nullptr;
    bool CodePoint = true;
    std::vector<wchar_t> A, B;
    // Sorted: 0 (the transform's end), 1 (the end of a level) and the
    // primary weights of single characters.
    std::vector<uint32_t> Weights;
    unsigned RankBits = 0; // the width of a weight's code in a key
    std::vector<int16_t> Ranks; // by weight, below the table's largest: the rank or -1

    TCollation() { Use(""); }
    bool Use(const char* name)
    {
        locale_t l = newlocale(LC_COLLATE_MASK, name, nullptr);
        if (!l && !*name) l = newlocale(LC_COLLATE_MASK, "C", nullptr);
        if (!l) return false;
        if (Locale) freelocale(Locale);
        Locale = l;
        // A number item comes back in the pointer's storage.
        const char* item = nl_langinfo_l(_NL_COLLATE_NRULES, l);
        uint32_t rules;
        std::memcpy(&rules, &item, sizeof rules);
        CodePoint = rules == 0;
        Weights.clear();
        Ranks.clear();
        if (!CodePoint) TableWeights();
        return true;
    }
    void TableWeights()
    {
        try {
            Weights = {0, 1};
            wchar_t out[64];
            for (unsigned c = 1; c < 256; ++c) {
                const wchar_t in[2] = {Tables().Plain[c], 0};
                const size_t n = wcsxfrm_l(out, in, 64, Locale);
                if (n >= 64) continue;
                for (size_t i = 0; i < n && uint32_t(out[i]) != 1; ++i)
                    if (uint32_t(out[i]) <= 0x7FFFFFFF) Weights.push_back(uint32_t(out[i]));
            }
            std::sort(Weights.begin(), Weights.end());
            Weights.erase(std::unique(Weights.begin(), Weights.end()), Weights.end());
            if (Weights.size() > kRanks) Weights.resize(kRanks);
            RankBits = 1;
            while ((size_t(1) << RankBits) < Weights.size()) ++RankBits;
            if (Weights.back() < 0x10000) {
                Ranks.assign(Weights.back() + 1, -1);
                for (size_t r = 0; r < Weights.size(); ++r) Ranks[Weights[r]] = int16_t(r);
            }
        } catch (const std::bad_alloc&) {
            Weights.clear(); // keys tell nothing
            Ranks.clear();
        }
    }
    // The rank of a weight; -1 when it is not in the table.
    int32_t RankOf(uint32_t w) const
    {
        if (!Ranks.empty()) return w < Ranks.size() ? Ranks[w] : -1;
        auto at = std::lower_bound(Weights.begin(), Weights.end(), w);
        return at != Weights.end() && *at == w ? int32_t(at - Weights.begin()) : -1;
    }
};

TCollation& Collation()
{
    static TCollation collation;
    return collation;
}

// Ranks follow the code points, so the first differing rank decides.
int CompareCodePoints(const unsigned char* a, const unsigned char* b, bool fold)
{
    const unsigned char* rank = fold ? Tables().FoldedRank : Tables().Rank;
    for (;; ++a, ++b) {
        const unsigned char x = rank[*a], y = rank[*b];
        if (x != y) return x < y ? -1 : 1;
        if (!x) return 0;
    }
}

// The text as a wide string in `out` (room made by the caller).
void Widen(const unsigned char* p, size_t n, std::vector<wchar_t>& out, bool fold)
{
    const wchar_t* table = fold ? Tables().Folded : Tables().Plain;
    for (size_t i = 0; i < n; ++i) out[i] = table[p[i]];
    out[n] = 0;
}

int Compare(const char* a, const char* b, bool fold)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    TCollation& c = Collation();
    if (c.CodePoint) return CompareCodePoints(x, y, fold);
    if (std::strcmp(reinterpret_cast<const char*>(x), reinterpret_cast<const char*>(y)) == 0) return 0;
    const size_t n = std::strlen(reinterpret_cast<const char*>(x)), m = std::strlen(reinterpret_cast<const char*>(y));
    try {
        if (c.A.size() <= n) c.A.resize(n + 1);
        if (c.B.size() <= m) c.B.resize(m + 1);
    } catch (const std::bad_alloc&) {
        return CompareCodePoints(x, y, fold);
    }
    Widen(x, n, c.A, fold);
    Widen(y, m, c.B, fold);
    return wcscoll_l(c.A.data(), c.B.data(), c.Locale);
}

// Fills a key with codes of a fixed width (at most 32 bits), whole codes
// only.
class TKeyWriter {
public:
    explicit TKeyWriter(unsigned width) : Width(width) {}
    bool Put(uint32_t code)
    {
        if (Held + Width > TCollationKey::kBits) return false;
        for (unsigned left = Width; left > 0;) { // the code's bits, top first
            const unsigned word = Held / 64, room = 64 - Held % 64, take = left < room ? left : room;
            const uint64_t part = (uint64_t(code) >> (left - take)) & ((uint64_t(1) << take) - 1);
            Bits.W[word] |= part << (room - take);
            Held += take;
            left -= take;
        }
        return true;
    }
    bool PutRank(int32_t rank) { return rank >= 0 && Put(uint32_t(rank)); }
    TCollationKey Key() const
    {
        TCollationKey k = Bits;
        k.W[TCollationKey::kWords - 1] |= Held;
        return k;
    }

private:
    unsigned Width;
    TCollationKey Bits;
    unsigned Held = 0;
};

} // namespace

uint32_t PwCp1252ToUnicode(unsigned char c) { return c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c; }

unsigned char PwCp1252Lower(unsigned char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    switch (c) {
    case 0x8A: return 0x9A; // Š
    case 0x8C: return 0x9C; // Œ
    case 0x8E: return 0x9E; // Ž
    case 0x9F: return 0xFF; // Ÿ
    default: return c;
    }
}

int lstrcmp(const char* a, const char* b) { return Compare(a, b, false); }
int lstrcmpi(const char* a, const char* b) { return Compare(a, b, true); }

bool PwReserveCollation(uint32_t length)
{
    TCollation& c = Collation();
    if (c.CodePoint) return true;
    try {
        if (c.A.size() <= length) c.A.resize(size_t(length) + 1);
        if (c.B.size() <= length) c.B.resize(size_t(length) + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool PwSetCollationLocale(const char* name) { return Collation().Use(name ? name : ""); }

bool PwCollationIsCodePoint() { return Collation().CodePoint; }

TCollationKey TCollationKeyMaker::Make(const char* text)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    const TCollation& c = Collation();
    const TWideTables& t = Tables();
    if (c.CodePoint) {
        // The bytes up to their NUL, which ranks below every other byte.
        TKeyWriter key(8);
        const unsigned char* rank = Fold ? t.FoldedRank : t.Rank;
        for (;; ++p)
            if (!key.Put(rank[*p]) || !*p) break;
        return key.Key();
    }
    const size_t n = std::strlen(reinterpret_cast<const char*>(p));
    if (n > kLongestKeyed || c.Weights.empty()) return {};
    try {
        if (Wide.size() <= n) Wide.resize(n + 1);
        if (Out.size() < 8 * n + 16) Out.resize(8 * n + 16);
        Widen(p, n, Wide, Fold);
        size_t m = wcsxfrm_l(Out.data(), Wide.data(), Out.size(), c.Locale);
        if (m >= Out.size()) {
            if (m == size_t(-1)) return {};
            Out.resize(m + 1);
            m = wcsxfrm_l(Out.data(), Wide.data(), Out.size(), c.Locale);
            if (m >= Out.size()) return {};
        }
        // The primary weights with the mark that ends them, or the end.
        TKeyWriter key(c.RankBits);
        for (size_t i = 0; i <= m; ++i) {
            const uint32_t w = uint32_t(Out[i]);
            if (!key.PutRank(c.RankOf(w)) || w <= 1) break;
        }
        return key.Key();
    } catch (const std::bad_alloc&) {
        return {};
    }
}

TCollationKeyArray::~TCollationKeyArray()
{
    if (Keys) munmap(Keys, Bytes);
}

bool TCollationKeyArray::Allocate(size_t n)
{
    if (Keys) munmap(Keys, Bytes);
    Keys = nullptr;
    Bytes = 0;
    if (!n) return true;
    if (n > SIZE_MAX / sizeof(TCollationKey)) return false;
    // Fresh anonymous pages are zero: keys that tell nothing.
    void* p = mmap(nullptr, n * sizeof(TCollationKey), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return false;
    Keys = static_cast<TCollationKey*>(p);
    Bytes = n * sizeof(TCollationKey);
    return true;
}
