// String comparison by the user's collation: lstrcmp and lstrcmpi.
//
// Both read their NUL-terminated arguments as code page 1252 text and compare
// them by the collation of the user's locale (LC_COLLATE, LC_ALL or LANG from
// the environment, as at start-up; the process's own setlocale does not
// matter). lstrcmpi compares the texts with both folded to lower case first,
// so "apple" and "Apple" compare equal. Results: below 0, 0 or above 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

int lstrcmp(const char* a, const char* b);
int lstrcmpi(const char* a, const char* b);

// The Unicode code point of a code page 1252 byte (the five unassigned bytes
// give the C1 control of the same number).
uint32_t PwCp1252ToUnicode(unsigned char c);
// The lower-case form of a code page 1252 byte, itself a code page 1252 byte.
unsigned char PwCp1252Lower(unsigned char c);

// Makes room for comparing texts of up to `length` bytes, so that a
// comparison of such texts allocates nothing. False when there is no memory
// for it; comparisons then still answer, by code point (only where the
// locale's collation is not the code point order).
bool PwReserveCollation(uint32_t length);
// Tests: the collation of locale `name` ("" the user's); false when it does
// not exist (the collation stays as it was).
bool PwSetCollationLocale(const char* name);
// The collation is the code point order (the C and POSIX locales, C.UTF-8).
bool PwCollationIsCodePoint();

// A collation key: the start of a text's place in the collation, made once
// per text so that a sort can order most pairs without reading their texts.
// Its bits, from the top of the first word on, compare like the collation as
// far as both keys hold them; the low byte of the last word counts the bits
// that hold (0: the key tells nothing).
struct TCollationKey {
    static constexpr unsigned kWords = 3;
    static constexpr uint64_t kCount = 0xFF;
    static constexpr unsigned kBits = 64 * kWords - 8;
    uint64_t W[kWords] = {};
};

// The order of two texts by their keys: -1 or 1 when the keys settle it, the
// sign lstrcmp (or lstrcmpi, for keys made with folding) gives the texts;
// 0 when only that comparison can tell.
inline int PwCompareCollationKeys(const TCollationKey& a, const TCollationKey& b)
{
    for (unsigned i = 0; i < TCollationKey::kWords; ++i) {
        uint64_t x = a.W[i] ^ b.W[i];
        if (i + 1 == TCollationKey::kWords) x &= ~TCollationKey::kCount;
        if (!x) continue;
        const uint64_t at = 64 * i + unsigned(__builtin_clzll(x)); // the first bit that differs
        const uint64_t count = a.W[TCollationKey::kWords - 1] & TCollationKey::kCount;
        if (at >= count || at >= (b.W[TCollationKey::kWords - 1] & TCollationKey::kCount)) return 0;
        return a.W[i] < b.W[i] ? -1 : 1;
    }
    return 0;
}

// Room for the keys of a sort while it runs, taken from the system and given
// back whole when it goes, so that none of it stays behind in the heap.
class TCollationKeyArray {
public:
    TCollationKeyArray() = default;
    ~TCollationKeyArray();
    TCollationKeyArray(const TCollationKeyArray&) = delete;
    TCollationKeyArray& operator=(const TCollationKeyArray&) = delete;
    // Room for n keys that tell nothing yet; false when there is no memory.
    bool Allocate(size_t n);
    TCollationKey* Data() const { return Keys; }

private:
    TCollationKey* Keys = nullptr;
    size_t Bytes = 0;
};

// Makes the keys of texts for lstrcmp (fold false) or lstrcmpi (fold true)
// under the collation as it stands; its buffers serve text after text.
class TCollationKeyMaker {
public:
    explicit TCollationKeyMaker(bool fold) : Fold(fold) {}
    // The key of a NUL-terminated text. Never fails: a text it cannot key
    // (out of memory, very long) gets a key that tells nothing.
    TCollationKey Make(const char* text);

private:
    bool Fold;
    std::vector<wchar_t> Wide, Out;
};
