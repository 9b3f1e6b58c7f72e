// character tables, checked against independent sources: glibc's
// iconv for code pages 1252 and 850, towupper/towlower under C.UTF-8 and a
// table of Unicode canonical decompositions. The two conversion maps are
// checked entry by entry against the documented own rows.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <iconv.h>
#include <map>
#include <string>

#include "chartabl.h"

namespace {

// The documented rows of the two conversion maps.
const char* const kOemToAnsiRows[8] = {
    "| 80 | C7 | FC | E9 | E2 | E4 | E0 | E5 | E7 | EA | EB | E8 | EF | EE | EC | C4 | C5 |",
    "| 90 | C9 | E6 | C6 | F4 | F6 | F2 | FB | F9 | FF | D6 | DC | F8 | A3 | D8 | D7 | 83 |",
    "| A0 | E1 | ED | F3 | FA | F1 | D1 | 61 | 6F | BF | AE | AC | BD | BC | A1 | AB | BB |",
    "| B0 | 20 | 20 | 20 | 7C | 7C | 7C | 7C | 7C | AE | 7C | 7C | 7C | 7C | 43 | A5 | 7C |",
    "| C0 | 7C | 7C | 7C | 7C | 2D | 7C | E3 | C3 | 7C | 7C | 7C | 7C | 7C | 2D | 7C | A4 |",
    "| D0 | F0 | D0 | 7C | 7C | 7C | 7C | 2D | 7C | CF | 7C | 7C | 20 | 20 | 7C | CC | 20 |",
    "| E0 | D3 | DF | D4 | D2 | F5 | D5 | B5 | DE | FE | DA | DB | D9 | FD | DD | AF | B4 |",
    "| F0 | 97 | B1 | 3D | BE | B6 | A7 | F7 | B8 | BA | A8 | B7 | B9 | B3 | AA | 95 | 20 |",
};
const char* const kAnsiToOemRows[8] = {
    "| 80 | 20 | 20 | 2C | 9F | 2C | 85 | 20 | 20 | 5E | 20 | 53 | 3C | 45 | 20 | 20 | 20 |",
    "| 90 | 20 | 60 | 27 | 60 | 27 | FE | F0 | C4 | 7E | 20 | 73 | 3E | 65 | 20 | 20 | 59 |",
    "| A0 | 20 | AD | BD | 9C | CF | BE | 7C | F5 | F9 | B8 | FD | AE | AA | 2D | A9 | EE |",
    "| B0 | F8 | 7C | FD | FC | EF | 20 | F4 | FA | 2C | FB | F8 | AF | AC | AB | F3 | A8 |",
    "| C0 | B7 | C1 | B5 | C7 | 8E | 8F | 92 | 80 | D4 | 90 | D2 | D3 | DE | D6 | 9E | D8 |",
    "| D0 | D1 | A5 | E3 | E0 | E2 | E5 | 99 | D7 | 9D | EB | E9 | EA | 81 | ED | E7 | E1 |",
    "| E0 | 85 | A0 | 83 | C6 | 84 | 86 | 91 | 87 | 8A | 82 | 88 | 89 | 8D | A1 | 8C | 8B |",
    "| F0 | D0 | A4 | 95 | A2 | 93 | E4 | 94 | F6 | 9B | 97 | A3 | 96 | 9A | EC | E8 | 98 |",
};
// Unicode canonical decompositions (letter + one combining mark) of the
// Latin-1 letters and of U+0160, U+0161, U+0178, U+017D, U+017E.
struct Decomp { char32_t cp, base, mark; };
const Decomp kDecompositions[] = {
    {0x00C0, 0x0041, 0x0300}, // LATIN CAPITAL LETTER A WITH GRAVE
    {0x00C1, 0x0041, 0x0301}, // LATIN CAPITAL LETTER A WITH ACUTE
    {0x00C2, 0x0041, 0x0302}, // LATIN CAPITAL LETTER A WITH CIRCUMFLEX
    {0x00C3, 0x0041, 0x0303}, // LATIN CAPITAL LETTER A WITH TILDE
    {0x00C4, 0x0041, 0x0308}, // LATIN CAPITAL LETTER A WITH DIAERESIS
    {0x00C5, 0x0041, 0x030A}, // LATIN CAPITAL LETTER A WITH RING ABOVE
    {0x00C7, 0x0043, 0x0327}, // LATIN CAPITAL LETTER C WITH CEDILLA
    {0x00C8, 0x0045, 0x0300}, // LATIN CAPITAL LETTER E WITH GRAVE
    {0x00C9, 0x0045, 0x0301}, // LATIN CAPITAL LETTER E WITH ACUTE
    {0x00CA, 0x0045, 0x0302}, // LATIN CAPITAL LETTER E WITH CIRCUMFLEX
    {0x00CB, 0x0045, 0x0308}, // LATIN CAPITAL LETTER E WITH DIAERESIS
    {0x00CC, 0x0049, 0x0300}, // LATIN CAPITAL LETTER I WITH GRAVE
    {0x00CD, 0x0049, 0x0301}, // LATIN CAPITAL LETTER I WITH ACUTE
    {0x00CE, 0x0049, 0x0302}, // LATIN CAPITAL LETTER I WITH CIRCUMFLEX
    {0x00CF, 0x0049, 0x0308}, // LATIN CAPITAL LETTER I WITH DIAERESIS
    {0x00D1, 0x004E, 0x0303}, // LATIN CAPITAL LETTER N WITH TILDE
    {0x00D2, 0x004F, 0x0300}, // LATIN CAPITAL LETTER O WITH GRAVE
    {0x00D3, 0x004F, 0x0301}, // LATIN CAPITAL LETTER O WITH ACUTE
    {0x00D4, 0x004F, 0x0302}, // LATIN CAPITAL LETTER O WITH CIRCUMFLEX
    {0x00D5, 0x004F, 0x0303}, // LATIN CAPITAL LETTER O WITH TILDE
    {0x00D6, 0x004F, 0x0308}, // LATIN CAPITAL LETTER O WITH DIAERESIS
    {0x00D9, 0x0055, 0x0300}, // LATIN CAPITAL LETTER U WITH GRAVE
    {0x00DA, 0x0055, 0x0301}, // LATIN CAPITAL LETTER U WITH ACUTE
    {0x00DB, 0x0055, 0x0302}, // LATIN CAPITAL LETTER U WITH CIRCUMFLEX
    {0x00DC, 0x0055, 0x0308}, // LATIN CAPITAL LETTER U WITH DIAERESIS
    {0x00DD, 0x0059, 0x0301}, // LATIN CAPITAL LETTER Y WITH ACUTE
    {0x00E0, 0x0061, 0x0300}, // LATIN SMALL LETTER A WITH GRAVE
    {0x00E1, 0x0061, 0x0301}, // LATIN SMALL LETTER A WITH ACUTE
    {0x00E2, 0x0061, 0x0302}, // LATIN SMALL LETTER A WITH CIRCUMFLEX
    {0x00E3, 0x0061, 0x0303}, // LATIN SMALL LETTER A WITH TILDE
    {0x00E4, 0x0061, 0x0308}, // LATIN SMALL LETTER A WITH DIAERESIS
    {0x00E5, 0x0061, 0x030A}, // LATIN SMALL LETTER A WITH RING ABOVE
    {0x00E7, 0x0063, 0x0327}, // LATIN SMALL LETTER C WITH CEDILLA
    {0x00E8, 0x0065, 0x0300}, // LATIN SMALL LETTER E WITH GRAVE
    {0x00E9, 0x0065, 0x0301}, // LATIN SMALL LETTER E WITH ACUTE
    {0x00EA, 0x0065, 0x0302}, // LATIN SMALL LETTER E WITH CIRCUMFLEX
    {0x00EB, 0x0065, 0x0308}, // LATIN SMALL LETTER E WITH DIAERESIS
    {0x00EC, 0x0069, 0x0300}, // LATIN SMALL LETTER I WITH GRAVE
    {0x00ED, 0x0069, 0x0301}, // LATIN SMALL LETTER I WITH ACUTE
    {0x00EE, 0x0069, 0x0302}, // LATIN SMALL LETTER I WITH CIRCUMFLEX
    {0x00EF, 0x0069, 0x0308}, // LATIN SMALL LETTER I WITH DIAERESIS
    {0x00F1, 0x006E, 0x0303}, // LATIN SMALL LETTER N WITH TILDE
    {0x00F2, 0x006F, 0x0300}, // LATIN SMALL LETTER O WITH GRAVE
    {0x00F3, 0x006F, 0x0301}, // LATIN SMALL LETTER O WITH ACUTE
    {0x00F4, 0x006F, 0x0302}, // LATIN SMALL LETTER O WITH CIRCUMFLEX
    {0x00F5, 0x006F, 0x0303}, // LATIN SMALL LETTER O WITH TILDE
    {0x00F6, 0x006F, 0x0308}, // LATIN SMALL LETTER O WITH DIAERESIS
    {0x00F9, 0x0075, 0x0300}, // LATIN SMALL LETTER U WITH GRAVE
    {0x00FA, 0x0075, 0x0301}, // LATIN SMALL LETTER U WITH ACUTE
    {0x00FB, 0x0075, 0x0302}, // LATIN SMALL LETTER U WITH CIRCUMFLEX
    {0x00FC, 0x0075, 0x0308}, // LATIN SMALL LETTER U WITH DIAERESIS
    {0x00FD, 0x0079, 0x0301}, // LATIN SMALL LETTER Y WITH ACUTE
    {0x00FF, 0x0079, 0x0308}, // LATIN SMALL LETTER Y WITH DIAERESIS
    {0x0160, 0x0053, 0x030C}, // LATIN CAPITAL LETTER S WITH CARON
    {0x0161, 0x0073, 0x030C}, // LATIN SMALL LETTER S WITH CARON
    {0x0178, 0x0059, 0x0308}, // LATIN CAPITAL LETTER Y WITH DIAERESIS
    {0x017D, 0x005A, 0x030C}, // LATIN CAPITAL LETTER Z WITH CARON
    {0x017E, 0x007A, 0x030C}, // LATIN SMALL LETTER Z WITH CARON
};

// One code page decoded through iconv: byte -> code point (0: undefined).
struct CodePage {
    char32_t ToUni[256] = {};
    std::map<char32_t, unsigned char> FromUni;
    bool Ok = false;

    explicit CodePage(const char* name) {
        iconv_t cd = iconv_open("UTF-32LE", name);
        if (cd == reinterpret_cast<iconv_t>(-1)) return;
        for (int b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            unsigned char out[8] = {};
            char* ip = &in;
            char* op = reinterpret_cast<char*>(out);
            size_t il = 1, ol = sizeof out;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1) && ol == sizeof out - 4) {
                char32_t u = out[0] | (out[1] << 8) | (out[2] << 16) | (char32_t(out[3]) << 24);
                ToUni[b] = u;
                if (!FromUni.count(u)) FromUni[u] = static_cast<unsigned char>(b);
            }
        }
        iconv_close(cd);
        Ok = ToUni[0x41] == U'A';
    }
    // The byte of a code point, or -1.
    int Byte(char32_t u) const {
        auto it = FromUni.find(u);
        return it == FromUni.end() ? -1 : it->second;
    }
};

const CodePage& Ansi() {
    static CodePage cp("CP1252");
    return cp;
}
const CodePage& Oem() {
    static CodePage cp("CP850");
    return cp;
}

const Decomp* FindDecomp(char32_t u) {
    for (const Decomp& d : kDecompositions)
        if (d.cp == u) return &d;
    return nullptr;
}

bool UnicodeCaseAvailable() {
    static bool ok = [] {
        if (!std::setlocale(LC_CTYPE, "C.UTF-8") && !std::setlocale(LC_CTYPE, "C.utf8")) return false;
        return std::towupper(0xE9) == 0xC9 && std::towlower(0x178) == 0xFF;
    }();
    return ok;
}

// Expected case form of byte b by Unicode case mapping within the code page.
unsigned char UnicodeCase(const CodePage& cp, unsigned char b, bool upper) {
    char32_t u = cp.ToUni[b];
    if (!u) return b;
    char32_t m = upper ? static_cast<char32_t>(std::towupper(static_cast<wint_t>(u)))
                       : static_cast<char32_t>(std::towlower(static_cast<wint_t>(u)));
    int r = cp.Byte(m);
    return r < 0 ? b : static_cast<unsigned char>(r);
}

const unsigned char* CaseMap(bool ansi, bool upper) {
    return ansi ? (upper ? AnsiUpperMap : AnsiLowerMap) : (upper ? OemUpperMap : OemLowerMap);
}

void CheckCaseMap(bool ansi, bool upper, std::map<int, int> partExceptions) {
    const CodePage& cp = ansi ? Ansi() : Oem();
    const unsigned char* map = CaseMap(ansi, upper);
    for (int b = 0x20; b < 0x100; ++b) {
        int expect = UnicodeCase(cp, static_cast<unsigned char>(b), upper);
        auto ex = partExceptions.find(b);
        if (ex != partExceptions.end()) expect = ex->second;
        EXPECT_EQ(map[b - 0x20], expect) << (ansi ? "ANSI " : "OEM ") << (upper ? "upper " : "lower ")
                                         << std::hex << b;
        EXPECT_EQ(upper ? UpperChar(static_cast<unsigned char>(b), ansi)
                        : LowerChar(static_cast<unsigned char>(b), ansi),
                  map[b - 0x20]);
    }
}

// Expected accent-free byte of b: the base letter of its canonical
// decomposition (letter + combining mark), else b.
unsigned char UnicodeStrip(const CodePage& cp, unsigned char b) {
    const Decomp* d = FindDecomp(cp.ToUni[b]);
    if (!d) return b;
    int r = cp.Byte(d->base);
    return r < 0 ? b : static_cast<unsigned char>(r);
}

// Parses one row "| 80 | C7 | FC | ... |" of the documented table.
void ParseRow(const char* row, int& base, int cells[16]) {
    std::string s(row);
    int n = 0;
    size_t p = 0;
    base = -1;
    while ((p = s.find('|', p)) != std::string::npos && n < 17) {
        size_t q = s.find('|', p + 1);
        if (q == std::string::npos) break;
        std::string cell = s.substr(p + 1, q - p - 1);
        int v = static_cast<int>(std::strtol(cell.c_str(), nullptr, 16));
        if (base < 0)
            base = v;
        else
            cells[n++] = v;
        p = q;
        if (base >= 0 && n == 16) break;
    }
    ASSERT_EQ(n, 16);
}

void CheckConversion(const char* const rows[8], const unsigned char* map, const char* name) {
    for (int r = 0; r < 8; ++r) {
        int base, cells[16];
        ParseRow(rows[r], base, cells);
        ASSERT_EQ(base, 0x80 + 0x10 * r);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(map[base - 0x80 + i], cells[i]) << name << " " << std::hex << base + i;
    }
}

} // namespace

TEST(CharTables, IconvAvailable) {
    ASSERT_TRUE(Ansi().Ok);
    ASSERT_TRUE(Oem().Ok);
    EXPECT_EQ(Ansi().ToUni[0x9F], U'\u0178');
    EXPECT_EQ(Oem().ToUni[0x82], U'\u00E9');
}

TEST(CharTables, AnsiCaseMapsAgainstUnicode) {
    if (!UnicodeCaseAvailable()) GTEST_SKIP() << "no C.UTF-8 case mapping";
    // The tables keep these as they are although Unicode pairs them.
    CheckCaseMap(true, true, {{0x9A, 0x9A}, {0x9C, 0x9C}, {0x9E, 0x9E}, {0xF0, 0xF0}, {0xFE, 0xFE}});
    CheckCaseMap(true, false, {{0x8A, 0x8A}, {0x8C, 0x8C}, {0x8E, 0x8E}, {0xD0, 0xD0}, {0xDE, 0xDE}});
}

TEST(CharTables, OemCaseMapsAgainstUnicode) {
    if (!UnicodeCaseAvailable()) GTEST_SKIP() << "no C.UTF-8 case mapping";
    // Documented: ÿ (0x98) upper is 'Y'; æ ø ð ı þ stay; Æ Ø Ð Þ stay.
    CheckCaseMap(false, true,
                 {{0x98, 'Y'}, {0x91, 0x91}, {0x9B, 0x9B}, {0xD0, 0xD0}, {0xD5, 0xD5}, {0xE7, 0xE7}});
    CheckCaseMap(false, false, {{0x92, 0x92}, {0x9D, 0x9D}, {0xD1, 0xD1}, {0xE8, 0xE8}});
}

TEST(CharTables, CaseMapsOfAsciiAndControls) {
    for (int b = 0; b < 0x20; ++b) {
        EXPECT_EQ(UpperChar(static_cast<unsigned char>(b), true), b);
        EXPECT_EQ(LowerChar(static_cast<unsigned char>(b), false), b);
    }
    for (int b = 0x20; b < 0x80; ++b) {
        int up = (b >= 'a' && b <= 'z') ? b - 32 : b;
        int lo = (b >= 'A' && b <= 'Z') ? b + 32 : b;
        for (bool ansi : {true, false}) {
            EXPECT_EQ(UpperChar(static_cast<unsigned char>(b), ansi), up);
            EXPECT_EQ(LowerChar(static_cast<unsigned char>(b), ansi), lo);
        }
    }
}

TEST(CharTables, DocumentedCaseExamples) {
    EXPECT_EQ(UpperChar('\t', true), '\t');
    EXPECT_EQ(LowerChar('\n', false), '\n');
    EXPECT_EQ(UpperChar('q', true), 'Q');
    EXPECT_EQ(UpperChar('q', false), 'Q');
    EXPECT_EQ(LowerChar('Q', true), 'q');
    EXPECT_EQ(LowerChar('Q', false), 'q');
    EXPECT_EQ(UpperChar(0xFF, true), 0x9F);
    EXPECT_EQ(UpperChar(0x98, false), 'Y');
    EXPECT_EQ(LowerChar(0x9F, true), 0xFF);
    EXPECT_EQ(UpperChar(0xF0, true), 0xF0);
    EXPECT_EQ(UpperChar(0xEC, false), 0xED);
    EXPECT_EQ(LowerChar(0xDE, false), 0x8D);
    EXPECT_EQ(LowerChar('Y', false), 'y');
}

TEST(CharTables, StripAccentMapsAgainstDecompositions) {
    for (int b = 0x80; b < 0x100; ++b) {
        unsigned char c = static_cast<unsigned char>(b);
        int ansiExpect = b >= 0xC0 ? UnicodeStrip(Ansi(), c) : b; // documented: 0x80-0xBF unchanged
        EXPECT_EQ(AnsiStripAccentMap[b - 0x80], ansiExpect) << std::hex << b;
        EXPECT_EQ(OemStripAccentMap[b - 0x80], UnicodeStrip(Oem(), c)) << std::hex << b;
        EXPECT_EQ(StripAccentChar(c, true), AnsiStripAccentMap[b - 0x80]);
        EXPECT_EQ(StripAccentChar(c, false), OemStripAccentMap[b - 0x80]);
    }
    for (int b = 0; b < 0x80; ++b) {
        EXPECT_EQ(StripAccentChar(static_cast<unsigned char>(b), true), b);
        EXPECT_EQ(StripAccentChar(static_cast<unsigned char>(b), false), b);
    }
    EXPECT_EQ(StripAccentChar(0x9A, false), 'U');
    EXPECT_EQ(StripAccentChar(0xDC, true), 'U');
    EXPECT_EQ(StripAccentChar(0x9F, true), 0x9F);
    EXPECT_EQ(StripAccentChar('e', true), 'e');
    EXPECT_EQ(StripAccentChar('e', false), 'e');
}

TEST(CharTables, AccentRowsAgainstComposition) {
    const char letters[] = "aceiouynACEIOUYN";
    const char32_t marks[7] = {0x301, 0x300, 0x302, 0x303, 0x308, 0x30A, 0x327};
    for (int row = 0; row < 16; ++row) {
        char32_t L = static_cast<unsigned char>(letters[row]);
        for (int k = 0; k < 7; ++k) {
            char32_t composed = 0;
            for (const Decomp& d : kDecompositions)
                if (d.base == L && d.mark == marks[k]) composed = d.cp;
            int a = composed ? Ansi().Byte(composed) : -1;
            int o = composed ? Oem().Byte(composed) : -1;
            EXPECT_EQ(AccentTables[row][k], a < 0 ? static_cast<int>(L) : a) << letters[row] << k;
            EXPECT_EQ(AccentTables[row][7 + k], o < 0 ? static_cast<int>(L) : o) << letters[row] << k;
        }
    }
}

TEST(CharTables, DocumentedAccentRowExamples) {
    const unsigned char a[14] = {0xE1, 0xE0, 0xE2, 0xE3, 0xE4, 0xE5, 'a', 0xA0, 0x85, 0x83, 0xC6, 0x84, 0x86, 'a'};
    const unsigned char Y[14] = {0xDD, 'Y', 'Y', 'Y', 0x9F, 'Y', 'Y', 0xED, 'Y', 'Y', 'Y', 'Y', 'Y', 'Y'};
    EXPECT_EQ(std::memcmp(AccentTables[0], a, 14), 0);
    EXPECT_EQ(std::memcmp(AccentTables[14], Y, 14), 0);
}

TEST(CharTables, AccentCharExamples) {
    EXPECT_EQ(AccentChar('e', 0, true), 0xE9);
    EXPECT_EQ(AccentChar(0xE9, 1, true), 0xE8);
    EXPECT_EQ(AccentChar(0xE7, 0, true), 'c');
    EXPECT_EQ(AccentChar('c', 0, true), 'c');
    EXPECT_EQ(AccentChar('b', 4, true), 'b');
    EXPECT_EQ(AccentChar(0xC6, 0, true), 0xC6);
    EXPECT_EQ(AccentChar('Y', 4, true), 0x9F);
    EXPECT_EQ(AccentChar('Y', 4, false), 'Y');
    EXPECT_EQ(AccentChar('c', 6, false), 0x87);
    EXPECT_EQ(AccentChar(0x82, 4, false), 0x89); // é -> ë in OEM
    EXPECT_EQ(AccentChar('a', 9, true), 'a');    // no such accent
    EXPECT_EQ(AccentChar(0xE9, -1, true), 'e');
}

TEST(CharTables, CapitaliseText) {
    auto cap = [](std::string s, bool ansi = true) {
        CapitaliseText(&s[0], ansi);
        return s;
    };
    EXPECT_EQ(cap("hELLO wORLD"), "Hello World");
    EXPECT_EQ(cap("o'neil"), "O'Neil");
    EXPECT_EQ(cap("x2y"), "X2Y");
    EXPECT_EQ(cap("\xE9lan"), "\xE9Lan");
    EXPECT_EQ(cap(""), "");
    EXPECT_EQ(cap("\xC9T\xC9", false), "\xC9T\xC9"); // accented letters untouched
    std::string withNul("ab\0cD", 5);
    CapitaliseText(&withNul[0], true); // stops at the NUL
    EXPECT_EQ(withNul, std::string("Ab\0cD", 5));
    CapitaliseText(&withNul[0], 5, true); // length-carrying: NUL separates
    EXPECT_EQ(withNul, std::string("Ab\0Cd", 5));
}

TEST(CharTables, ConversionMapsMatchDocumentedRows) {
    CheckConversion(kOemToAnsiRows, OemToAnsiMap, "OemToAnsi");
    CheckConversion(kAnsiToOemRows, AnsiToOemMap, "AnsiToOem");
}

TEST(CharTables, ConversionMapExamples) {
    EXPECT_EQ(OemToAnsiMap[0xC4 - 0x80], '-');
    EXPECT_EQ(OemToAnsiMap[0xCD - 0x80], '-');
    EXPECT_EQ(OemToAnsiMap[0xD6 - 0x80], '-');
    for (int b : {0xB5, 0xB6, 0xB7, 0xD2, 0xD3, 0xD4, 0xD5, 0xD7, 0xB3, 0xBA, 0xC5})
        EXPECT_EQ(OemToAnsiMap[b - 0x80], '|') << std::hex << b;
    for (int b : {0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDF}) EXPECT_EQ(OemToAnsiMap[b - 0x80], ' ');
    EXPECT_EQ(OemToAnsiMap[0], 0xC7);
    EXPECT_EQ(AnsiToOemMap[0x91 - 0x80], 0x60);
    EXPECT_EQ(AnsiToOemMap[0x93 - 0x80], 0x60);
    EXPECT_EQ(AnsiToOemMap[0x92 - 0x80], 0x27);
    EXPECT_EQ(AnsiToOemMap[0x94 - 0x80], 0x27);
    EXPECT_EQ(AnsiToOemMap[0], ' ');
    EXPECT_EQ(OemToAnsiMap[0xB7 - 0x80], '|');
    EXPECT_EQ(AnsiToOemMap[0xC0 - 0x80], 0xB7);
}
