// String comparison by the user's collation: lstrcmp and lstrcmpi.
//
// Both read their NUL-terminated arguments as code page 1252 text and compare
// them by the collation of the user's locale (LC_COLLATE, LC_ALL or LANG from
// the environment, as at start-up; the process's own setlocale does not
// matter). lstrcmpi compares the texts with both folded to lower case first,
// so "apple" and "Apple" compare equal. Results: below 0, 0 or above 0.
#pragma once

#include <cstdint>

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
