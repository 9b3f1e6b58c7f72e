// Line sort: the sort's options and the four sort operations over a range of
// a line array. The operations move line handles only, never text: a
// quick-sort pass with the median of three down to ranges of 16 lines, then
// one insertion pass over the whole range. Lines that compare equal may
// change their order.
#pragma once

#include <cstdint>

#include "bplines.h"

// The Sort Options dialog's transfer buffer, kept while the program runs:
// three check states (0 clear, 1 set), in the dialog's control order.
struct TSortOptions {
    uint16_t Ascending = 1;
    uint16_t Descending = 0;
    uint16_t MatchCase = 1;
};
extern TSortOptions SortOptions;

// Sort lines [first, last) of `lines` by their texts up to their NUL (the LF
// included): ascending or descending by lstrcmp, or by lstrcmpi (NoCase).
// Without memory for comparing the longest of them, they raise the
// out-of-memory exception before any line moves.
void SortLinesAscending(TBPLineArray& lines, uint32_t first, uint32_t last);
void SortLinesAscendingNoCase(TBPLineArray& lines, uint32_t first, uint32_t last);
void SortLinesDescending(TBPLineArray& lines, uint32_t first, uint32_t last);
void SortLinesDescendingNoCase(TBPLineArray& lines, uint32_t first, uint32_t last);
