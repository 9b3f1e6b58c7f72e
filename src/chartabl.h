// Character tables.
//
// Fixed tables of case, accents and character-set conversion for Windows
// (ANSI, code page 1252) and DOS (OEM, code page 850) text, and five byte
// routines over them. ansi = true selects the ANSI tables, false the OEM ones.
// Accent numbers: 0 acute, 1 grave, 2 circumflex, 3 tilde, 4 umlaut, 5 ring,
// 6 cedilla.
#pragma once

#include <cstdint>

extern const unsigned char AnsiUpperMap[224];       // entry i: upper of byte 0x20 + i
extern const unsigned char AnsiLowerMap[224];       // entry i: lower of byte 0x20 + i
extern const unsigned char OemUpperMap[224];
extern const unsigned char OemLowerMap[224];
extern const unsigned char AnsiStripAccentMap[128]; // entry i: byte 0x80 + i without accent
extern const unsigned char OemStripAccentMap[128];
// Rows for a c e i o u y n A C E I O U Y N: 7 ANSI forms, then 7 OEM forms.
extern const unsigned char AccentTables[16][14];
extern const unsigned char OemToAnsiMap[128];       // ANSI byte for OEM byte 0x80 + i
extern const unsigned char AnsiToOemMap[128];       // OEM byte for ANSI byte 0x80 + i

enum TAccent { AccentAcute = 0, AccentGrave, AccentCircumflex, AccentTilde, AccentUmlaut, AccentRing,
               AccentCedilla };

unsigned char UpperChar(unsigned char c, bool ansi);
unsigned char LowerChar(unsigned char c, bool ansi);
unsigned char StripAccentChar(unsigned char c, bool ansi);
// c's letter carrying accent k (0-6); an accent c has is replaced; a letter
// that cannot carry k comes back plain; other bytes as StripAccentChar gives
// them. A k outside 0-6 gives StripAccentChar(c).
unsigned char AccentChar(unsigned char c, int k, bool ansi);
// C-string form: in place, up to the text's NUL. The first of each run of ASCII
// letters through UpperChar, the rest through LowerChar.
void CapitaliseText(char* text, bool ansi);
// Length-carrying form: the first len bytes; a NUL is a separator like any
// other non-letter.
void CapitaliseText(char* text, std::uint32_t len, bool ansi);
