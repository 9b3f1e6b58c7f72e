// Line array and positions.
//
// TBPLineArray: the document's lines, an array of _string handles with its own
// storage. Growth is fixed: 16,384 handles for one insertion, the
// larger of n and 16,384 for n at once, exactly n for reserve(n); it never
// doubles and never shrinks (only the destructor frees the block). Handles are
// shared, never deep-copied: no operation copies text.
//
// Implementation note: moving handles inside or between blocks relocates them
// bitwise (a _string is one pointer), which is the net effect of the documented
// "copy, then release" and "assign down/up" sequences (same records, same
// refs) without touching every record. The handle routines below keep the
// documented assignment semantics for callers such as the line sort.
//
// The position conversions and queries of TBulkpane are free
// functions here, prefixed BP, over a const TBPLineArray&; TBulkpane's members
// forward to them. Every query goes through BPLineColToOffset or
// BPOffsetToLineCol, the only two walks over the lines, so that a cache of
// line start offsets can later be put into those two.
#pragma once

#include <cstdint>

#include "hstring.h"

class TBPLineArray {
public:
    using value_type = _string;
    using size_type = std::uint32_t;
    using iterator = _string*;
    using const_iterator = const _string*;

    static constexpr size_type kGrowBy = 16384; // handles added per growth

    TBPLineArray() noexcept {}                 // empty, no block
    TBPLineArray(const TBPLineArray& x);       // a block of exactly x.size() shared handles
    TBPLineArray& operator=(const TBPLineArray& x);
    ~TBPLineArray();                           // releases every handle, frees the block

    size_type size() const noexcept { return static_cast<size_type>(End - Begin); }
    size_type capacity() const noexcept { return static_cast<size_type>(EndOfStorage - Begin); }
    bool empty() const noexcept { return End == Begin; }

    // A writable handle may change its line's length: the line start cache
    // (below) forgets the starts after it.
    _string& operator[](size_type i) noexcept { Touch(i); return Begin[i]; }
    const _string& operator[](size_type i) const noexcept { return Begin[i]; }
    _string& front() noexcept { Touch(0); return *Begin; }
    const _string& front() const noexcept { return *Begin; }
    _string& back() noexcept { Touch(size() - 1); return End[-1]; }
    const _string& back() const noexcept { return End[-1]; }

    // Writable iterators may reach any line: the cache starts over.
    iterator begin() noexcept { ForgetStarts(1); return Begin; }
    iterator end() noexcept { ForgetStarts(1); return End; }
    const_iterator begin() const noexcept { return Begin; }
    // A writable position at line i: only the starts after line i go.
    iterator At(size_type i) noexcept {
        ForgetStarts(i + 1);
        return Begin + i;
    }
    const_iterator end() const noexcept { return End; }

    // Appends a handle sharing x's record (insert_aux at end when full).
    void push_back(const _string& x);
    // Removes the last handle (extra; the block is kept).
    void pop_back() noexcept;

    // names. Positions are iterators into this array, begin() to end().
    // x and the range may refer to handles of this array itself.
    iterator insert_aux(iterator position, const _string& x);           // one handle
    void insert_n(iterator position, size_type n, const _string& x);    // n handles sharing x
    void insert_range(iterator position, const _string* first, const _string* last);
    // vector-style spellings of the same three.
    iterator insert(iterator position, const _string& x) { return insert_aux(position, x); }
    void insert(iterator position, size_type n, const _string& x) { insert_n(position, n, x); }
    void insert(iterator position, const _string* first, const _string* last) {
        insert_range(position, first, last);
    }

    iterator erase(iterator position) noexcept;
    iterator erase(iterator first, iterator last) noexcept;
    void clear() noexcept { erase(Begin, End); } // extra: releases all, keeps the block

    // When capacity() < n, moves the handles into a block of exactly n.
    void reserve(size_type n);

    void swap(TBPLineArray& other) noexcept; // extra: exchanges the blocks

    // --- line start cache ------------------------------------------------------
    // Starts[i] is the offset of line i for i < StartsValid (Starts[0] = 0);
    // BPLineColToOffset and BPOffsetToLineCol extend it lazily and give
    // exactly the results of the walk from the first line. Every change of
    // the array forgets the starts after the first line it can affect. A
    // line handed out writable may change its length before the next
    // conversion: the lines handed out since the last one are noted as a few
    // runs, and the next conversion checks their lengths against the starts
    // (a screen of lines costs a screen of checks, not the walk from the
    // top); when there is no room to note one, the starts after it are
    // forgotten at once. The last few lines handed out writable are also
    // watched: when one of them changed its length later (through a
    // reference kept across a conversion), the starts after it are forgotten
    // before they are used.
    static constexpr int kWatched = 4;
    static constexpr int kRuns = 4;
    void Touch(size_type i) const noexcept {
        if (i + 1 < StartsValid) NoteTouched(i);
        for (int k = 0; k < kWatched; ++k)
            if (WatchLine[k] == i) return;
        WatchNext = (WatchNext + 1) % kWatched;
        WatchLine[WatchNext] = i;
        WatchLen[WatchNext] = kUnwatched;
    }
    // Line i, whose end is known, goes into a run that reaches it.
    void NoteTouched(size_type i) const noexcept {
        for (int k = Runs; k-- > 0;) {
            if (i + 1 >= RunFirst[k] && i <= RunLast[k] + 1) {
                if (i < RunFirst[k]) RunFirst[k] = i;
                if (i > RunLast[k]) RunLast[k] = i;
                return;
            }
        }
        if (Runs < kRuns) {
            RunFirst[Runs] = RunLast[Runs] = i;
            ++Runs;
            return;
        }
        StartsValid = i + 1;
    }
    void ForgetStarts(size_type keep) const noexcept {
        Restamp();
        if (StartsValid > keep) StartsValid = keep;
    }
    // A value no other array and no earlier state of this one had: it
    // changes with every change of the array's handles (insertion, removal,
    // assignment, writable iterators), not with edits inside a line. Lets a
    // cache over the lines tell whether someone else changed them.
    std::uint64_t Stamp() const noexcept { return Stamp_; }
    // Makes the starts known up to the end of the text as far as memory
    // allows, without ever walking the lines otherwise: a load keeps them
    // known a few lines at a time.
    void KnowStartsToEnd() const noexcept;
    // Internal to the conversions (bplines.cpp).
    void CheckWatched() const noexcept;
    std::uint32_t* ExtendStarts(size_type count, bool stop = false, std::uint32_t stopAbove = 0) const;
    std::uint32_t* StartsData() const noexcept { return Starts; }
    size_type StartsKnown() const noexcept { return StartsValid; }

private:
    static constexpr std::uint32_t kUnwatched = 0xFFFFFFFFu;
    mutable std::uint32_t* Starts = nullptr; // malloc'd, StartsCap entries
    mutable size_type StartsCap = 0;
    mutable size_type StartsValid = 0;
    mutable size_type WatchLine[kWatched] = {kUnwatched, kUnwatched, kUnwatched, kUnwatched};
    mutable std::uint32_t WatchLen[kWatched] = {kUnwatched, kUnwatched, kUnwatched, kUnwatched};
    mutable int WatchNext = 0;
    mutable size_type RunFirst[kRuns] = {}; // lines handed out writable since
    mutable size_type RunLast[kRuns] = {};  // the last conversion, ends known
    mutable int Runs = 0;
    static std::uint64_t NextStamp() noexcept;
    void Restamp() const noexcept { Stamp_ = NextStamp(); }
    mutable std::uint64_t Stamp_ = NextStamp();

    static _string* Allocate(std::uint64_t n); // raw block; throws xalloc on failure
    // Makes the block hold exactly newCap handles (no fewer than size()),
    // keeping them; throws xalloc on failure, the array unchanged.
    void Regrow(std::uint64_t newCap);
    // Grows the block to newCap: handles before position, then a gap of n
    // raw slots, then the rest. Returns the gap.
    _string* GrowWithGap(iterator position, size_type n, std::uint64_t newCap);
    // Opens a gap of n raw slots at position within the block (room assured).
    _string* OpenGap(iterator position, size_type n) noexcept;

    _string* Begin = nullptr;
    _string* End = nullptr;
    _string* EndOfStorage = nullptr;
};

// --- handle routines ------------------------------------------
// A copied handle shares its source's record; an assigned handle releases its
// old record first. "Raw storage" is unconstructed room.
void ConstructLine(_string* place, const _string& x) noexcept;                       // raw
_string* FillNewLines(_string* first, std::uint32_t n, const _string& x) noexcept;   // raw; returns end
_string* CopyNewLines(const _string* first, const _string* last, _string* result) noexcept; // raw
void ReleaseLines(_string* first, _string* last) noexcept;                           // destroys
_string* CopyLines(const _string* first, const _string* last, _string* result) noexcept; // assigns, front to back
_string* CopyLinesBackward(const _string* first, const _string* last,
                           _string* resultEnd) noexcept;                             // assigns, back to front; returns new start
void FillLines(_string* first, _string* last, const _string& x) noexcept;            // assigns x

// --- free functions ---------------------------------------------
// Copies source up to its NUL into target and writes the NUL.
void CopyHugeString(char* target, const char* source);

// The tab size every tab-stop computation uses: below 1 counts as 1.
inline std::int32_t EffectiveTabSize(std::int32_t tabSize) { return tabSize < 1 ? 1 : tabSize; }

// The display column after the first n characters of text: each byte one
// column, a TAB to the next multiple of the tab size (below 1 counts as 1).
std::uint32_t DisplayWidth(const char* text, std::uint32_t n, std::int32_t tabSize);

// --- positions and queries (TBulkpane members forward to these) ---------------
// Sum of the stored lengths of the lines before `line` (negative: none; beyond
// the last: all), plus column (added unchanged, modulo 2^32).
std::uint32_t BPLineColToOffset(const TBPLineArray& lines, std::int32_t line, std::int32_t column);
// The line and column of an offset; at or beyond the end: the last line, before
// its LF when it has one. An array without lines gives 0, 0.
void BPOffsetToLineCol(const TBPLineArray& lines, std::uint32_t offset, std::int32_t& line,
                       std::int32_t& column);
// Length with CR LF line ends, plus one for a terminating NUL.
std::uint32_t BPTextLengthCRLF(const TBPLineArray& lines);
std::int32_t BPGetNumLines(const TBPLineArray& lines);
// Stored length + 1 of the line; a negative line means caretLine; beyond: 0.
std::uint32_t BPGetLineLength(const TBPLineArray& lines, std::int32_t line, std::int32_t caretLine);
// C-string form: when the line exists and size exceeds its stored length, copies
// the line up to its first NUL byte (CopyHugeString) and gives true.
bool BPGetLine(const TBPLineArray& lines, char* buffer, std::int32_t size, std::int32_t line);
// Length-carrying form: same condition, copies every stored byte of the line
// (NULs included) and a terminating NUL; gives the count copied (the stored
// length), or npos when nothing was copied.
std::uint32_t BPGetLineBytes(const TBPLineArray& lines, char* buffer, std::int32_t size,
                             std::int32_t line);
// BPLineColToOffset(line, 0).
std::uint32_t BPGetLineIndex(const TBPLineArray& lines, std::int32_t line);
// The line of BPOffsetToLineCol.
std::int32_t BPGetLineFromPos(const TBPLineArray& lines, std::uint32_t offset);
// C-string form: the text between two offsets (either order) into buffer, LF line
// ends, NUL-terminated; it ends at the first NUL exactly as the documented walk
// (lines strictly between contribute up to their first NUL). buffer must hold
// the distance between the two offsets plus one bytes. Never allocates.
void BPGetSubText(const TBPLineArray& lines, char* buffer, std::uint32_t start, std::uint32_t end);
// Length-carrying form: every byte between the two offsets, NULs included.
// May raise xalloc (the TBulkpane member catches it and shows the error box).
_string BPSubText(const TBPLineArray& lines, std::uint32_t start, std::uint32_t end);
