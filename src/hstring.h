// Huge string.
//
// `_string` is a handle to a shared, reference-counted record `_strref` that
// holds 8-bit text of any length (NUL bytes included; the length is carried),
// always followed by a NUL byte. Copies share the record; every change first
// makes the record private (copy-on-write). Blocks are sized by the capacity
// rule: r + 60 with the lowest bit cleared, never geometrically.
//
// A failed text allocation raises xalloc("string allocation error", size asked)
// and leaves the string's text and length as they were.
#pragma once

#include <cstddef>
#include <cstdint>

#include "except.h"

// As a count: all the rest. As a search result: not found.
constexpr std::uint32_t npos = 0xFFFFFFFFu;

// The slack added to every need r.
constexpr std::uint32_t kStringSlack = 60;

// Number of bytes before the first NUL of a C string (0 for a null pointer).
std::uint32_t hstrlen(const char* p);

// The shared record. The record and its text block are one heap block
// (malloc/realloc); `data` points just behind the record. `capacity` is the
// size of the text block in bytes.
struct _strref {
    char* data;             // `length` text bytes, then a NUL byte
    std::uint32_t length;   // text bytes; NULs may occur inside
    std::uint32_t capacity; // size of the text block
    std::uint32_t refs;     // handles that refer to the record
};

class _string {
public:
    static constexpr std::uint32_t npos = ::npos;

    // --- constructors and assignment -------------------------------------
    _string();                                           // empty: capacity 60
    _string(const char* first, const char* last);        // bytes [first, last), NULs included
    _string(const _string& s, std::uint32_t pos, std::uint32_t n = ::npos); // clamped piece of s
    _string(const char* p, std::uint32_t n);              // first n bytes of p, up to its first NUL
    _string(const char* p);                               // C string p up to its NUL (implicit)
    _string(std::uint32_t n, char c);                     // n copies of c (c may be 0)
    _string(const _string& s) noexcept;                   // shares s's record
    ~_string();

    _string& operator=(const _string& s) noexcept;        // shares s's record
    _string& operator=(const char* p);                    // new record holding p

    // Exchanges the records of two handles (no text is touched).
    void swap(_string& other) noexcept;

    // --- accessors ---------------------------------------------------------
    std::uint32_t length() const noexcept { return Ref->length; }
    std::uint32_t capacity() const noexcept { return Ref->capacity; }
    bool empty() const noexcept { return Ref->length == 0; }
    // The text, NUL-terminated at length(). Writing into it (as the Tools commands'
    // in-place conversion does) bypasses copy-on-write; use writable_data().
    const char* c_str() const noexcept { return Ref->data; }
    // The text block for in-place byte rewriting WITHOUT copy-on-write: every
    // handle sharing the record sees the change. Do not change the length.
    char* writable_data() const noexcept { return Ref->data; }
    char operator[](std::uint32_t i) const noexcept { return Ref->data[i]; }
    // The record (tests, diagnostics): refs, capacity, identity.
    const _strref* ref() const noexcept { return Ref; }
    std::uint32_t ref_count() const noexcept { return Ref->refs; }

    // --- changes (each first makes the record private) ------------------
    // Inline fast path (private record with room), else AppendSlow.
    _string& append(char c) {
        _strref* r = Ref;
        if (r->refs == 1 && r->length + 1 < r->capacity) {
            r->data[r->length] = c;
            r->data[++r->length] = 0;
            return *this;
        }
        return AppendSlow(c);
    }
    _string& append(const _string& s, std::uint32_t pos = 0, std::uint32_t n = ::npos);
    // Extra: appends n raw bytes (NULs included) from p,
    // with the need r of `append` (the new length). p must not point into
    // this string's own block.
    _string& append_bytes(const char* p, std::uint32_t n);
    _string& assign(const _string& s, std::uint32_t pos = 0, std::uint32_t n = ::npos);
    _string& insert(std::uint32_t pos, const _string& s, std::uint32_t srcpos = 0,
                    std::uint32_t srccount = ::npos);
    // The core edit: replaces count bytes at pos by srccount bytes of src
    // (srclen bytes long) from srcpos. Requires pos <= length() and
    // srcpos <= srclen (larger values are clamped here for safety). A src
    // inside this string's own block is tolerated (copied first).
    void replace(std::uint32_t pos, std::uint32_t count, const char* src, std::uint32_t srclen,
                 std::uint32_t srcpos, std::uint32_t srccount);
    void resize(std::uint32_t n, char c = 0);
    void reserve(std::uint32_t n = 0);

    // --- queries -------------------------------------------------------------
    // Copies up to n bytes from pos (clamped) into buf, then a NUL; returns
    // the count copied (NULs inside are copied too).
    std::uint32_t copy(char* buf, std::uint32_t n, std::uint32_t pos = 0) const;
    // Up to n bytes from pos (clamped), built from a C string and a count: the
    // result ENDS AT THE FIRST NUL in that range. For a
    // length-carrying piece use _string(s, pos, n).
    _string substr(std::uint32_t pos = 0, std::uint32_t n = ::npos) const;
    // -1, 0 or 1: up to n bytes from pos (clamped) against the whole of s,
    // bytes compared as signed 8-bit values.
    std::int16_t compare(const _string& s, std::uint32_t pos = 0, std::uint32_t n = ::npos) const;
    std::uint32_t find(const _string& s, std::uint32_t pos = 0) const;
    std::uint32_t rfind(const _string& s, std::uint32_t pos = ::npos) const;
    std::uint32_t find_first_of(const _string& set, std::uint32_t pos = 0) const;
    std::uint32_t find_last_of(const _string& set, std::uint32_t pos = ::npos) const;
    std::uint32_t find_first_not_of(const _string& set, std::uint32_t pos = 0) const;
    std::uint32_t find_last_not_of(const _string& set, std::uint32_t pos = ::npos) const;

private:
    _string& AppendSlow(char c);
    void MakePrivate();              // copy-on-write clone when refs > 1
    void Grow(std::uint32_t r);      // private record: re-allocate by the rule with need r

    _strref* Ref;
};

// Byte-wise equality of the whole texts (length-carrying). Extra helpers.
bool operator==(const _string& a, const _string& b) noexcept;
inline bool operator!=(const _string& a, const _string& b) noexcept { return !(a == b); }

inline void swap(_string& a, _string& b) noexcept { a.swap(b); }

// --- allocation seam (tests) ---------------------------------------------
// Every text-block allocation or re-allocation of _string (a new record, a
// clone, growth, reserve) first consults the seam; a refused allocation
// raises xalloc("string allocation error", capacity asked) as a real failure.
using HStrAllocHook = bool (*)(std::size_t bytes); // return false to fail this allocation
void HStrSetAllocHook(HStrAllocHook hook);        // nullptr removes the hook
void HStrFailNthAllocation(unsigned long nth);    // nth next allocation fails (1 = next); 0 = off
unsigned long long HStrAllocationCount();         // text blocks allocated/re-allocated so far
