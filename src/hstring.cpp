// Huge string.
#include "hstring.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace {

const char kAllocError[] = "string allocation error";

HStrAllocHook gHook = nullptr;
unsigned long gFailCountdown = 0;
unsigned long long gAllocations = 0;

// Consults the seam; true when the allocation may go ahead.
bool SeamAllows(std::size_t bytes) {
    // With a countdown of 3 two allocations pass and the third is refused; the counter then stands
    // at 0, which switches it off. The hook is not asked about the refused one.
    if (gFailCountdown) {
        if (--gFailCountdown == 0) return false;
    }
    if (gHook && !gHook(bytes)) return false;
    return true;
}

// The capacity rule: r + 60 with the lowest bit cleared.
std::uint32_t CapacityFor(std::uint64_t r) {
    // A need of 0 gives 60, 5 gives 64 and 6 gives 66. The result is at least r + 59, so a text of
    // r bytes has room for its NUL.
    std::uint64_t cap = (r + kStringSlack) & ~std::uint64_t(1);
    // The sum is made in 64 bits so that a large need is caught here instead of wrapping to a tiny
    // block. The largest need that passes is 0xFFFFFFC3.
    if (cap > 0xFFFFFFFFull) throw xalloc(kAllocError, static_cast<std::size_t>(cap));
    return static_cast<std::uint32_t>(cap);
}

// The text starts right behind the record, so one free releases both.
inline char* DataOf(_strref* rec) { return reinterpret_cast<char*>(rec + 1); }

// A new record with room for need r: length 0, first byte 0, refs 1.
_strref* NewRecord(std::uint64_t r) {
    std::uint32_t cap = CapacityFor(r);
    if (!SeamAllows(cap)) throw xalloc(kAllocError, cap);
    void* block = std::malloc(sizeof(_strref) + cap);
    if (!block) throw xalloc(kAllocError, cap);
    // Counted only after success; refused or failed attempts do not show in the total.
    ++gAllocations;
    _strref* rec = static_cast<_strref*>(block);
    rec->data = DataOf(rec);
    rec->length = 0;
    rec->capacity = cap;
    rec->refs = 1;
    rec->data[0] = 0;
    return rec;
}

// A clone of src with need r (r >= src->length): same length, text and NUL
// copied, refs 1. Does not release src.
_strref* CloneRecord(const _strref* src, std::uint64_t r) {
    _strref* rec = NewRecord(r);
    // The extra byte is the NUL. The precondition on r guarantees the room, since the capacity
    // exceeds r.
    std::memcpy(rec->data, src->data, std::size_t(src->length) + 1);
    rec->length = src->length;
    return rec;
}

// Re-allocates a record held by one handle only, to the capacity for need r.
// On failure the record is untouched and xalloc is raised.
_strref* ReallocRecord(_strref* rec, std::uint64_t r) {
    std::uint32_t cap = CapacityFor(r);
    if (!SeamAllows(cap)) throw xalloc(kAllocError, cap);
    void* block = std::realloc(rec, sizeof(_strref) + cap);
    if (!block) throw xalloc(kAllocError, cap);
    ++gAllocations;
    _strref* nrec = static_cast<_strref*>(block);
    // realloc carries over length and refs, but the copied data pointer may still name the old
    // place, so it is computed anew.
    nrec->data = DataOf(nrec);
    nrec->capacity = cap;
    return nrec;
}

inline void Release(_strref* rec) noexcept {
    // The last handle frees the block; a caller must not touch rec afterwards unless it knows of
    // another handle.
    if (--rec->refs == 0) std::free(rec);
}

inline std::uint32_t Min(std::uint32_t a, std::uint32_t b) { return a < b ? a : b; }

// A 256-entry membership table of the bytes of a set.
struct ByteSet {
    bool in[256];
    explicit ByteSet(const _string& set) {
        std::memset(in, 0, sizeof in);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(set.c_str());
        // The loop runs by length, so a NUL in the set counts as a member. Reading the bytes as
        // unsigned keeps values from 0x80 up from becoming negative indexes.
        for (std::uint32_t i = 0, n = set.length(); i < n; ++i) in[p[i]] = true;
    }
};

} // namespace

std::uint32_t hstrlen(const char* p) {
    if (!p) return 0;
    std::size_t n = std::strlen(p);
    // A longer text is pinned to 0xFFFFFFFF. The callers here ask for one byte more, which
    // CapacityFor refuses, so they throw instead of storing a cut text.
    return n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(n);
}

void HStrSetAllocHook(HStrAllocHook hook) { gHook = hook; }
void HStrFailNthAllocation(unsigned long nth) { gFailCountdown = nth; }
unsigned long long HStrAllocationCount() { return gAllocations; }

// ---------------------------------------------------------------------------
// Constructors and assignment

_string::_string() : Ref(NewRecord(0)) {}

_string::_string(const char* first, const char* last) {
    // A null first or a last not above first gives an empty string.
    std::size_t n = (first && last > first) ? std::size_t(last - first) : 0;
    if (n >= 0xFFFFFFFFu) throw xalloc(kAllocError, n);
    Ref = NewRecord(std::uint64_t(n) + 1);
    if (n) std::memcpy(Ref->data, first, n);
    Ref->length = static_cast<std::uint32_t>(n);
    Ref->data[n] = 0;
}

_string::_string(const _string& s, std::uint32_t pos, std::uint32_t n) {
    std::uint32_t len = s.length();
    pos = Min(pos, len);
    // pos is already clamped, so len - pos cannot wrap; npos as n therefore means the rest.
    n = Min(n, len - pos);
    Ref = NewRecord(std::uint64_t(n) + 1);
    if (n) std::memcpy(Ref->data, s.Ref->data + pos, n);
    Ref->length = n;
    Ref->data[n] = 0;
}

_string::_string(const char* p, std::uint32_t n) {
    // strnlen reads no more than n bytes, so p needs no NUL if n bytes are readable.
    std::uint32_t len = p ? static_cast<std::uint32_t>(strnlen(p, n)) : 0;
    Ref = NewRecord(std::uint64_t(len) + 1);
    if (len) std::memcpy(Ref->data, p, len);
    Ref->length = len;
    Ref->data[len] = 0;
}

_string::_string(const char* p) {
    std::uint32_t len = hstrlen(p);
    Ref = NewRecord(std::uint64_t(len) + 1);
    if (len) std::memcpy(Ref->data, p, len);
    Ref->length = len;
    Ref->data[len] = 0;
}

_string::_string(std::uint32_t n, char c) {
    Ref = NewRecord(std::uint64_t(n) + 1);
    if (n) std::memset(Ref->data, static_cast<unsigned char>(c), n);
    Ref->length = n;
    Ref->data[n] = 0;
}

// No text is copied and nothing can fail. The count is a plain integer, so handles that share a
// record must not be copied or destroyed on several threads at once.
_string::_string(const _string& s) noexcept : Ref(s.Ref) { ++Ref->refs; }

_string::~_string() { Release(Ref); }

_string& _string::operator=(const _string& s) noexcept {
    // Covers self-assignment and two handles that already share a record; in both cases the count
    // stays as it is.
    if (Ref != s.Ref) {
        ++s.Ref->refs;
        Release(Ref);
        Ref = s.Ref;
    }
    return *this;
}

_string& _string::operator=(const char* p) {
    std::uint32_t len = hstrlen(p);
    _strref* rec = NewRecord(std::uint64_t(len) + 1); // old record kept on failure
    if (len) std::memcpy(rec->data, p, len);
    rec->length = len;
    rec->data[len] = 0;
    // Released only after the copy, so p may point into this string's own text.
    Release(Ref);
    Ref = rec;
    return *this;
}

void _string::swap(_string& other) noexcept { std::swap(Ref, other.Ref); }

// ---------------------------------------------------------------------------
// Copy-on-write and growth

void _string::MakePrivate() {
    // Afterwards refs is 1, which Grow and the in-place writes depend on. The clone is made before
    // the release, so a failed allocation leaves this handle on the shared record.
    if (Ref->refs > 1) {
        _strref* rec = CloneRecord(Ref, Ref->length);
        Release(Ref);
        Ref = rec;
    }
}

void _string::Grow(std::uint32_t r) {
    // The record is private here (MakePrivate ran first): re-allocating it in
    // place is the same as building a new record, copying the text and
    // releasing the old one, and keeps the old one intact on failure.
    Ref = ReallocRecord(Ref, r);
}

// ---------------------------------------------------------------------------
// Changes

_string& _string::AppendSlow(char c) {
    MakePrivate();
    // Room is needed for the new byte and the NUL. At length 59 and capacity 60 the test holds,
    // and Grow(60) gives a capacity of 120.
    if (Ref->length + 1 >= Ref->capacity) {
        if (Ref->length >= 0xFFFFFFFEu) throw xalloc(kAllocError, 0xFFFFFFFFu);
        Grow(Ref->length + 1);
    }
    Ref->data[Ref->length] = c;
    ++Ref->length;
    Ref->data[Ref->length] = 0;
    return *this;
}

_string& _string::append(const _string& s, std::uint32_t pos, std::uint32_t n) {
    // Runs before s is read: when s is this handle, its record changes too. Another handle sharing
    // the old record keeps it.
    MakePrivate();
    std::uint32_t slen = s.length();
    pos = Min(pos, slen);
    n = Min(n, slen - pos);
    std::uint64_t L = std::uint64_t(Ref->length) + n;
    if (L >= 0xFFFFFFFFull) throw xalloc(kAllocError, static_cast<std::size_t>(L + kStringSlack));
    // A capacity equal to L would leave no byte for the NUL, hence the equality in the test.
    if (Ref->capacity <= L) Grow(static_cast<std::uint32_t>(L));
    // Fetched after growth: when s is this very handle, its block moved too.
    if (n) std::memmove(Ref->data + Ref->length, s.Ref->data + pos, n);
    Ref->length = static_cast<std::uint32_t>(L);
    Ref->data[L] = 0;
    return *this;
}

_string& _string::append_bytes(const char* p, std::uint32_t n) {
    MakePrivate();
    std::uint64_t L = std::uint64_t(Ref->length) + n;
    if (L >= 0xFFFFFFFFull) throw xalloc(kAllocError, static_cast<std::size_t>(L + kStringSlack));
    if (Ref->capacity <= L) Grow(static_cast<std::uint32_t>(L));
    // Unlike append, which fetches its source again after growth, this works from a raw pointer
    // that Grow cannot update; that is why p must lie outside the own block.
    if (n) std::memcpy(Ref->data + Ref->length, p, n);
    Ref->length = static_cast<std::uint32_t>(L);
    Ref->data[L] = 0;
    return *this;
}

_string& _string::assign(const _string& s, std::uint32_t pos, std::uint32_t n) {
    std::uint32_t slen = s.length();
    pos = Min(pos, slen);
    n = Min(n, slen - pos);
    // Assigning a string to itself works: if the record is private, replace sees the overlap and
    // copies the source first; if it is shared, the other handle keeps the old text alive.
    replace(0, length(), s.c_str(), slen, pos, n);
    return *this;
}

_string& _string::insert(std::uint32_t pos, const _string& s, std::uint32_t srcpos,
                         std::uint32_t srccount) {
    pos = Min(pos, length());
    std::uint32_t slen = s.length();
    srcpos = Min(srcpos, slen);
    srccount = Min(srccount, slen - srcpos);
    // A count of 0 removes nothing, so replace only opens a gap at pos.
    replace(pos, 0, s.c_str(), slen, srcpos, srccount);
    return *this;
}

void _string::replace(std::uint32_t pos, std::uint32_t count, const char* src, std::uint32_t srclen,
                      std::uint32_t srcpos, std::uint32_t srccount) {
    MakePrivate();
    std::uint32_t len = Ref->length;
    pos = Min(pos, len);
    count = Min(count, len - pos);
    srcpos = Min(srcpos, srclen);
    srccount = Min(srccount, srclen - srcpos);
    std::uint64_t L = std::uint64_t(len) - count + srccount;
    // An emptied string keeps its block and capacity.
    if (L == 0) {
        Ref->length = 0;
        Ref->data[0] = 0;
        return;
    }
    if (L >= 0xFFFFFFFFull) throw xalloc(kAllocError, static_cast<std::size_t>(L + 1 + kStringSlack));

    const char* from = src ? src + srcpos : nullptr;
    std::unique_ptr<char[]> tmp;
    // The addresses are compared as integers because ordering pointers into unrelated blocks is
    // not defined by the language. Without the copy, Grow could move the source or the shift of
    // the tail could overwrite it.
    std::uintptr_t f = reinterpret_cast<std::uintptr_t>(from);
    std::uintptr_t b = reinterpret_cast<std::uintptr_t>(Ref->data);
    if (srccount && f >= b && f < b + Ref->capacity) {
        // A source inside the own block is tolerated: it is copied first.
        tmp.reset(new char[srccount]);
        std::memcpy(tmp.get(), from, srccount);
        from = tmp.get();
    }
    // The need here is L + 1, where append passes L, so equal lengths can end in different
    // capacities: growing to 61 bytes gives 122 here and 120 there.
    if (Ref->capacity <= L) Grow(static_cast<std::uint32_t>(L + 1));
    std::uint32_t tail = len - pos - count;
    // The tail moves before the new bytes go in, or they would overwrite it. Replacing 2 bytes at
    // 1 of "abcdef" by 3 gives L = 7 and moves the 3 bytes "def" from 3 to 4; the ranges overlap,
    // so memmove is needed.
    if (tail) std::memmove(Ref->data + pos + srccount, Ref->data + pos + count, tail);
    if (srccount) std::memcpy(Ref->data + pos, from, srccount);
    Ref->length = static_cast<std::uint32_t>(L);
    Ref->data[L] = 0;
}

void _string::resize(std::uint32_t n, char c) {
    std::uint32_t len = length();
    if (len > n) {
        // The count npos is clamped to everything behind n, so this cuts the text there.
        replace(n, ::npos, "", 0, 0, 0);
    } else if (len < n) {
        // The fill is built as a temporary string, so lengthening allocates at least once even
        // when the capacity would do.
        append(_string(n - len, c));
    }
}

void _string::reserve(std::uint32_t n) {
    // The text and its NUL are the lower limit; a smaller n is ignored. With 10 bytes of text,
    // reserve(0) sets the capacity to 70 and reserve(200) to 260.
    std::uint64_t r = std::uint64_t(Ref->length) + 1;
    if (n > r) r = n;
    if (Ref->refs == 1) {
        // Building a new record, copying the text and releasing the old one
        // is, for a private record, a re-allocation (which may shrink).
        Ref = ReallocRecord(Ref, r);
    } else {
        // A shared record is cloned with the new capacity, so this handle stops sharing even
        // though its text is unchanged.
        _strref* rec = CloneRecord(Ref, r);
        Release(Ref);
        Ref = rec;
    }
}

// ---------------------------------------------------------------------------
// Queries

std::uint32_t _string::copy(char* buf, std::uint32_t n, std::uint32_t pos) const {
    std::uint32_t len = length();
    pos = Min(pos, len);
    n = Min(n, len - pos);
    if (n) std::memcpy(buf, Ref->data + pos, n);
    // Written even when nothing was copied, so buf needs one byte more than the count copied.
    buf[n] = 0;
    return n;
}

_string _string::substr(std::uint32_t pos, std::uint32_t n) const {
    std::uint32_t len = length();
    pos = Min(pos, len);
    n = Min(n, len - pos);
    return _string(Ref->data + pos, n);
}

std::int16_t _string::compare(const _string& s, std::uint32_t pos, std::uint32_t n) const {
    std::uint32_t len = length();
    pos = Min(pos, len);
    std::uint32_t m1 = Min(n, len - pos);
    std::uint32_t slen = s.length();
    std::uint32_t m = Min(m1, slen);
    const signed char* a = reinterpret_cast<const signed char*>(Ref->data + pos);
    const signed char* b = reinterpret_cast<const signed char*>(s.Ref->data);
    for (std::uint32_t i = 0; i < m; ++i) {
        // Signed comparison puts bytes from 0x80 up below the ASCII letters.
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    // With equal common bytes the shorter side is less: "abcd" limited to 2 bytes against "abc"
    // gives -1.
    if (m1 < slen) return -1;
    return m1 == slen ? 0 : 1;
}

std::uint32_t _string::find(const _string& s, std::uint32_t pos) const {
    std::uint32_t len = length();
    std::uint32_t i = Min(pos, len);
    std::uint32_t slen = s.length();
    // An empty s is found at once, at pos or at the end of the text if pos lies beyond it.
    if (slen == 0) return i;
    if (slen > len - i) return ::npos;
    // The search goes by lengths, so NULs on either side are ordinary bytes.
    const void* hit = memmem(Ref->data + i, len - i, s.Ref->data, slen);
    return hit ? static_cast<std::uint32_t>(static_cast<const char*>(hit) - Ref->data) : ::npos;
}

std::uint32_t _string::rfind(const _string& s, std::uint32_t pos) const {
    std::uint32_t len = length();
    std::uint32_t slen = s.length();
    if (slen > len) return ::npos;
    // pos is the last start allowed, cut back so that s still fits: for "bc" in "abcabc" the
    // search begins at 4 and matches there.
    std::uint32_t i = Min(pos, len - slen);
    for (;;) {
        if (std::memcmp(Ref->data + i, s.Ref->data, slen) == 0) return i;
        // Tested before the decrement, because i is unsigned and would wrap below 0.
        if (i == 0) return ::npos;
        --i;
    }
}

std::uint32_t _string::find_first_of(const _string& set, std::uint32_t pos) const {
    std::uint32_t len = length();
    if (pos >= len) return ::npos;
    // A set of one byte needs no table; memchr finds it directly. An empty set goes through the
    // table and matches nothing.
    if (set.length() == 1) {
        const void* hit = std::memchr(Ref->data + pos, set[0], len - pos);
        return hit ? static_cast<std::uint32_t>(static_cast<const char*>(hit) - Ref->data) : ::npos;
    }
    ByteSet t(set);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(Ref->data);
    for (std::uint32_t i = pos; i < len; ++i)
        if (t.in[p[i]]) return i;
    return ::npos;
}

std::uint32_t _string::find_first_not_of(const _string& set, std::uint32_t pos) const {
    std::uint32_t len = length();
    if (pos >= len) return ::npos;
    ByteSet t(set);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(Ref->data);
    for (std::uint32_t i = pos; i < len; ++i)
        if (!t.in[p[i]]) return i;
    return ::npos;
}

std::uint32_t _string::find_last_of(const _string& set, std::uint32_t pos) const {
    std::uint32_t len = length();
    // Needed before len - 1 below, which would wrap for an empty text.
    if (len == 0) return ::npos;
    ByteSet t(set);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(Ref->data);
    // The loop has no condition of its own; it ends through the returns, the one at 0 coming
    // before --i can wrap.
    for (std::uint32_t i = Min(pos, len - 1);; --i) {
        if (t.in[p[i]]) return i;
        if (i == 0) return ::npos;
    }
}

std::uint32_t _string::find_last_not_of(const _string& set, std::uint32_t pos) const {
    std::uint32_t len = length();
    if (len == 0) return ::npos;
    ByteSet t(set);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(Ref->data);
    for (std::uint32_t i = Min(pos, len - 1);; --i) {
        // Useful for trimming: for "ab" followed by two blanks and a set of one blank, the result
        // is 1, the index of the b.
        if (!t.in[p[i]]) return i;
        if (i == 0) return ::npos;
    }
}

bool operator==(const _string& a, const _string& b) noexcept {
    // Handles sharing a record are equal without a look at the text. Otherwise the lengths are
    // compared first, so memcmp stays within both texts.
    if (a.ref() == b.ref()) return true;
    return a.length() == b.length() && std::memcmp(a.c_str(), b.c_str(), a.length()) == 0;
}
