// lstrcmp and lstrcmpi over the C library's locale collation.
//
// Where the locale's collation is the code point order (no collation rules),
// the texts are compared directly: up to the first differing byte, then by
// the code points of those two bytes. Otherwise both texts become wide
// strings in buffers kept from comparison to comparison and go to wcscoll_l.
#include "lstr.h"

#include <langinfo.h>
#include <locale.h>
#include <wchar.h>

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

struct TCollation {
    locale_t Locale = nullptr;
    bool CodePoint = true;
    std::vector<wchar_t> A, B;

    TCollation() { Use(""); }
    bool Use(const char* name)
    {
        locale_t l = newlocale(LC_COLLATE_MASK, name, nullptr);
        if (!l && !*name) l = newlocale(LC_COLLATE_MASK, "C", nullptr);
        if (!l) return false;
        if (Locale) freelocale(Locale);
        Locale = l;
        CodePoint = reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_COLLATE_NRULES, l)) == 0;
        return true;
    }
};

TCollation& Collation()
{
    static TCollation collation;
    return collation;
}

int CompareCodePoints(const unsigned char* a, const unsigned char* b, bool fold)
{
    for (;; ++a, ++b) {
        unsigned char x = *a, y = *b;
        if (fold) {
            x = PwCp1252Lower(x);
            y = PwCp1252Lower(y);
        }
        if (x != y) return PwCp1252ToUnicode(x) < PwCp1252ToUnicode(y) ? -1 : 1;
        if (!x) return 0;
    }
}

// The text as a wide string in `out` (room made by the caller).
void Widen(const unsigned char* p, size_t n, std::vector<wchar_t>& out, bool fold)
{
    for (size_t i = 0; i < n; ++i) out[i] = wchar_t(PwCp1252ToUnicode(fold ? PwCp1252Lower(p[i]) : p[i]));
    out[n] = 0;
}

int Compare(const char* a, const char* b, bool fold)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a ? a : "");
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b ? b : "");
    TCollation& c = Collation();
    if (c.CodePoint) return CompareCodePoints(x, y, fold);
    if (std::strcmp(reinterpret_cast<const char*>(x), reinterpret_cast<const char*>(y)) == 0) return 0;
    const size_t n = std::strlen(a ? a : ""), m = std::strlen(b ? b : "");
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
