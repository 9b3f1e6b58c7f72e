// positions, offsets and the edit window's queries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bplines.h"
#include "helpers.h"

namespace {

// Each string becomes one stored line. A trailing LF stays part of its line, because offsets count
// it as a character.
TBPLineArray Make(const std::vector<std::string>& texts) {
    TBPLineArray a;
    for (const auto& t : texts) a.push_back(Bytes(t));
    return a;
}

// BPGetSubText is given no buffer size, so a range and its terminator must fit in these 4096
// bytes. The result is cut at the first NUL; tests that need the bytes after it use BPSubText.
std::string SubText(const TBPLineArray& a, std::uint32_t s, std::uint32_t e) {
    std::vector<char> buf(4096, 'x');
    BPGetSubText(a, buf.data(), s, e);
    return std::string(buf.data());
}

// BPOffsetToLineCol's answer as (line, column).
using LC = std::pair<std::int32_t, std::int32_t>;
LC LineCol(const TBPLineArray& a, std::uint32_t off) {
    LC r;
    BPOffsetToLineCol(a, off, r.first, r.second);
    return r;
}

std::string Whole(const TBPLineArray& a) {
    std::string all;
    for (const _string& s : a) all += Str(s);
    return all;
}

} // namespace

TEST(Positions, TwoLineDocument) {
    TBPLineArray a = Make({"ab\n", "cd"});
    EXPECT_EQ(BPLineColToOffset(a, 1, 0), 3u);
    EXPECT_EQ(LineCol(a, 2), LC(0, 2));
    EXPECT_EQ(LineCol(a, 3), LC(1, 0));
    for (std::uint32_t off : {5u, 6u, 100u, 0xFFFFFFFFu})
        EXPECT_EQ(LineCol(a, off), LC(1, 2)) << off;
    EXPECT_EQ(BPTextLengthCRLF(a), 7u); // 5 + 1 CR + 1 NUL
}

// When the last line ends in LF, the end of the text maps to the place before that LF, not to a
// new line. A range ending there therefore loses the final LF: 0 to 4 gives abc.
TEST(Positions, OneLineWithLF) {
    TBPLineArray a = Make({"abc\n"});
    EXPECT_EQ(LineCol(a, 3), LC(0, 3));
    EXPECT_EQ(LineCol(a, 4), LC(0, 3));
    EXPECT_EQ(SubText(a, 0, 4), "abc");
    EXPECT_EQ(Str(BPSubText(a, 0, 4)), "abc");
}

TEST(Positions, LineColToOffsetRules) {
    TBPLineArray a = Make({"0123456789\n", "ab\n"});
    EXPECT_EQ(BPLineColToOffset(a, -1, 7), 7u);
    EXPECT_EQ(BPLineColToOffset(a, 0, 100), 100u);
    EXPECT_EQ(BPLineColToOffset(a, 2, 0), 14u);
    EXPECT_EQ(BPLineColToOffset(a, 99, 1), 15u);
    EXPECT_EQ(BPLineColToOffset(a, 1, -1), 10u); // added unchanged, modulo 2^32
    EXPECT_EQ(BPGetLineIndex(a, 5), 14u);        // beyond the last: whole length
    EXPECT_EQ(BPGetLineIndex(a, 1), 11u);
}

// The result is the stored characters, plus one CR for each LF, plus one NUL. For the soft piece
// example that is 6 + 1 + 1 = 8.
TEST(Positions, TextLengthCRLF) {
    EXPECT_EQ(BPTextLengthCRLF(Make({"\n"})), 3u);
    EXPECT_EQ(BPTextLengthCRLF(Make({"ab\n", "cd\n"})), 9u);
    EXPECT_EQ(BPTextLengthCRLF(Make({"ab\n", "cd"})), 7u);
    // Soft pieces (word wrap) carry no LF and get no CR.
    EXPECT_EQ(BPTextLengthCRLF(Make({"ab ", "cd\n"})), 8u);
    EXPECT_EQ(BPTextLengthCRLF(Make({""})), 1u);
    EXPECT_EQ(BPTextLengthCRLF(TBPLineArray()), 1u);
}

TEST(Positions, RoundTripsWithSoftPiecesAndLastLineWithoutLF) {
    TBPLineArray a = Make({"the quick ", "brown ", "fox\n", "\n", "\tjumps", " over\n", "end"});
    std::string all = Whole(a);
    // The loop covers only offsets that hold a character, where the column must lie inside its
    // line. The end of the text is checked separately below, because there the column equals the
    // length of the last line.
    for (std::uint32_t off = 0; off < all.size(); ++off) {
        std::int32_t l, c;
        BPOffsetToLineCol(a, off, l, c);
        ASSERT_GE(l, 0);
        ASSERT_LT(static_cast<std::uint32_t>(l), a.size());
        ASSERT_LT(static_cast<std::uint32_t>(c), a[l].length()) << off;
        EXPECT_EQ(BPLineColToOffset(a, l, c), off);
        EXPECT_EQ(BPGetLineFromPos(a, off), l);
        EXPECT_EQ(a[l][static_cast<std::uint32_t>(c)], all[off]);
    }
    // A soft piece's end is the next piece's start.
    EXPECT_EQ(LineCol(a, 10), LC(1, 0));
    // The end of the text: after the last line's last character (no LF).
    std::int32_t l, c;
    BPOffsetToLineCol(a, static_cast<std::uint32_t>(all.size()), l, c);
    EXPECT_EQ(l, 6);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(BPLineColToOffset(a, l, c), all.size());
    // Every line start round-trips.
    for (std::int32_t line = 0; line < 7; ++line)
        EXPECT_EQ(LineCol(a, BPGetLineIndex(a, line)), LC(line, 0));
}

TEST(Positions, EmptyDocumentAndEmptyLastLine) {
    TBPLineArray a = Make({"\n"});
    EXPECT_EQ(LineCol(a, 0), LC(0, 0));
    EXPECT_EQ(LineCol(a, 1), LC(0, 0));
    TBPLineArray b = Make({"ab\n", ""});
    EXPECT_EQ(LineCol(b, 3), LC(1, 0));
    TBPLineArray none;
    EXPECT_EQ(LineCol(none, 5), LC(0, 0));
    EXPECT_EQ(SubText(none, 0, 5), "");
}

// The result is one more than the stored length, LF included, so abc with its LF gives 5. Index -1
// selects the line passed as the last argument; an index outside the document gives 0.
TEST(Queries, NumLinesAndLineLength) {
    TBPLineArray a = Make({"abc\n", "de\n", "f"});
    EXPECT_EQ(BPGetNumLines(a), 3);
    EXPECT_EQ(BPGetLineLength(a, 0, 2), 5u);
    EXPECT_EQ(BPGetLineLength(a, 2, 0), 2u);
    EXPECT_EQ(BPGetLineLength(a, -1, 1), 4u); // the caret line
    EXPECT_EQ(BPGetLineLength(a, 3, 0), 0u);  // size
    EXPECT_EQ(BPGetLineLength(a, -1, 7), 0u);
}

// The size must be greater than the stored length, to leave room for the NUL. With 4 stored bytes
// a size of 4 fails and leaves the buffer untouched, while 5 succeeds.
TEST(Queries, GetLineBufferSizes) {
    TBPLineArray a = Make({"abc\n", std::string("x\0y\n", 4)});
    char buf[16];
    std::memset(buf, '#', sizeof buf);
    EXPECT_FALSE(BPGetLine(a, buf, 4, 0)); // equal to the stored length
    EXPECT_EQ(buf[0], '#');
    EXPECT_TRUE(BPGetLine(a, buf, 5, 0));
    EXPECT_STREQ(buf, "abc\n");
    EXPECT_FALSE(BPGetLine(a, buf, -1, 0));
    EXPECT_FALSE(BPGetLine(a, buf, 16, 2));
    EXPECT_FALSE(BPGetLine(a, buf, 16, -1));
    EXPECT_TRUE(BPGetLine(a, buf, 16, 1));
    EXPECT_STREQ(buf, "x"); // up to its first NUL
    std::memset(buf, '#', sizeof buf);
    EXPECT_EQ(BPGetLineBytes(a, buf, 16, 1), 4u); // length-carrying
    EXPECT_EQ(std::memcmp(buf, "x\0y\n\0", 5), 0);
    EXPECT_EQ(BPGetLineBytes(a, buf, 4, 1), npos);
}

TEST(Queries, GetSubText) {
    TBPLineArray a = Make({"first\n", "second\n", "third"});
    EXPECT_EQ(SubText(a, 0, 3), "fir");
    EXPECT_EQ(SubText(a, 3, 0), "fir"); // either order
    EXPECT_EQ(SubText(a, 2, 9), "rst\nsec");
    EXPECT_EQ(SubText(a, 9, 2), "rst\nsec");
    EXPECT_EQ(SubText(a, 4, 16), "t\nsecond\nthi");
    EXPECT_EQ(SubText(a, 0, 1000), "first\nsecond\nthird");
    EXPECT_EQ(SubText(a, 7, 7), "");
    EXPECT_EQ(SubText(a, 6, 13), "second\n");
    // The text is 18 characters long, so this tries each pair of offsets including the end, in
    // both orders, against a plain substr of the joined text.
    for (std::uint32_t s = 0; s <= 18; ++s)
        for (std::uint32_t e = 0; e <= 18; ++e) {
            std::string whole = Whole(a);
            std::uint32_t lo = s < e ? s : e, hi = s < e ? e : s;
            EXPECT_EQ(SubText(a, s, e), whole.substr(lo, hi - lo));
            EXPECT_EQ(Str(BPSubText(a, s, e)), whole.substr(lo, hi - lo));
        }
}

TEST(Queries, GetSubTextWithNulBytes) {
    TBPLineArray a = Make({"a\n", std::string("b\0c\n", 4), std::string("d\0e\n", 4), "f"});
    // The documented walk: the lines between contribute up to their first NUL;
    // the last line's piece and the final copy end at the first NUL.
    EXPECT_EQ(SubText(a, 0, 12), "a\nbdf");
    EXPECT_EQ(SubText(a, 0, 4), std::string("a\nb"));
    EXPECT_EQ(SubText(a, 4, 12), "c\ndf");
    EXPECT_EQ(SubText(a, 2, 3), "b");
    EXPECT_EQ(SubText(a, 3, 5), ""); // starts with the NUL
    // The length-carrying form keeps every byte.
    EXPECT_EQ(Str(BPSubText(a, 0, 12)), Whole(a));
    EXPECT_EQ(Str(BPSubText(a, 3, 7)), std::string("\0c\nd", 4));
}

TEST(Queries, BigDocumentCounts) {
    TBPLineArray a;
    _string line("0123456789\n");
    for (int i = 0; i < 100000; ++i) a.push_back(line);
    a.push_back(_string("tail"));
    EXPECT_EQ(BPGetNumLines(a), 100001);
    EXPECT_EQ(BPGetLineIndex(a, 100000), 1100000u);
    EXPECT_EQ(BPGetLineFromPos(a, 1099999), 99999);
    EXPECT_EQ(BPGetLineFromPos(a, 1100000), 100000);
    EXPECT_EQ(BPTextLengthCRLF(a), 1100004u + 100000u + 1u);
    EXPECT_EQ(Str(BPSubText(a, 1099995, 1100010)), "6789\ntail");
}
