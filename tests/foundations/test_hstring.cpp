// Huge string.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "helpers.h"
#include "hstring.h"

// Positions are 32-bit unsigned, so the not-found value is 0xFFFFFFFF even where size_t is 64 bits
// wide.
TEST(HString, Npos) {
    EXPECT_EQ(npos, 0xFFFFFFFFu);
    EXPECT_EQ(_string::npos, 0xFFFFFFFFu);
}

TEST(HString, EmptyStringHasOwnRecordOf60) {
    _string a, b;
    EXPECT_EQ(a.length(), 0u);
    EXPECT_EQ(a.capacity(), 60u);
    EXPECT_STREQ(a.c_str(), "");
    EXPECT_EQ(a.ref_count(), 1u);
    EXPECT_NE(a.ref(), b.ref());
    EXPECT_TRUE(a.empty());
}

// Capacity comes from a request r as r + 60 with the lowest bit cleared, and these constructors
// ask for r = length + 1 to hold the terminator. Five fill characters give 6 + 60 = 66, already
// even; three NUL bytes still count as characters and give 64.
TEST(HString, ConstructorCapacities) {
    _string s("abcd");
    EXPECT_EQ(s.length(), 4u);
    EXPECT_EQ(s.capacity(), 64u); // 4 + 1 + 60 = 65 -> 64
    _string f(5, 'c');
    EXPECT_EQ(f.capacity(), 66u);
    EXPECT_EQ(Str(f), "ccccc");
    _string z(3, '\0');
    EXPECT_EQ(z.length(), 3u);
    EXPECT_EQ(z.capacity(), 64u);
    EXPECT_TRUE(Terminated(z));
    _string piece(s, 1, 2); // r = 3 -> 63 -> 62
    EXPECT_EQ(Str(piece), "bc");
    EXPECT_EQ(piece.capacity(), 62u);
    EXPECT_EQ(_string("").capacity(), 60u); // r = 1 -> 61 -> 60
    EXPECT_EQ(_string("a").capacity(), 62u);
}

// The two ways of passing raw bytes differ. A pointer pair takes the whole range, NUL included, so
// raw + 5 gives length 5; a pointer with a count stops at the count or the first NUL, whichever
// comes first, so the same bytes give 2.
TEST(HString, ConstructorsClampAndStopAtNul) {
    const char raw[] = "ab\0cd";
    _string range(raw, raw + 5);
    EXPECT_EQ(range.length(), 5u);
    EXPECT_EQ(Str(range), std::string("ab\0cd", 5));
    EXPECT_EQ(_string(raw, 5).length(), 2u);    // up to its first NUL
    EXPECT_EQ(_string("abcdef", 3).length(), 3u);
    EXPECT_EQ(_string("abc", 10).length(), 3u);
    _string s("hello");
    EXPECT_EQ(Str(_string(s, 10, 2)), "");     // pos clamped
    EXPECT_EQ(Str(_string(s, 3, 100)), "lo");  // n clamped
    EXPECT_EQ(Str(_string(s, 1)), "ello");
    _string r2(raw, raw);
    EXPECT_EQ(r2.length(), 0u);
}

TEST(HString, CopySharesRecord) {
    _string a("text");
    _string b(a);
    EXPECT_EQ(a.ref(), b.ref());
    EXPECT_EQ(a.ref_count(), 2u);
    {
        _string c = b;
        EXPECT_EQ(a.ref_count(), 3u);
    }
    EXPECT_EQ(a.ref_count(), 2u);
}

TEST(HString, AssignmentSameRecordAndSelf) {
    _string a("x");
    _string b(a);
    b = a;
    EXPECT_EQ(a.ref_count(), 2u);
    a = a;
    EXPECT_EQ(a.ref_count(), 2u);
    _string c("other");
    c = a;
    EXPECT_EQ(a.ref_count(), 3u);
    EXPECT_EQ(Str(c), "x");
}

TEST(HString, AssignFromCString) {
    _string a("abc");
    _string b(a);
    b = "longer text";
    EXPECT_EQ(Str(a), "abc");
    EXPECT_EQ(a.ref_count(), 1u);
    EXPECT_EQ(Str(b), "longer text");
    EXPECT_EQ(b.capacity(), (11u + 1 + 60) & ~1u);
    // From its own text: the new record is made before the old is released.
    b = b.c_str() + 7;
    EXPECT_EQ(Str(b), "text");
}

// Appending a character grows the block when the new length L reaches the capacity, with r = L
// rather than L + 1. At L = 60 the block becomes 60 + 60 = 120, and at L = 120 it becomes 180, so
// the length stays below the capacity and leaves room for the terminator.
TEST(HString, AppendCharGrowthSteps) {
    _string s;
    for (int i = 0; i < 59; ++i) s.append('x');
    EXPECT_EQ(s.capacity(), 60u);
    s.append('x'); // the 60th
    EXPECT_EQ(s.capacity(), 120u);
    for (int i = 60; i < 119; ++i) s.append('x');
    EXPECT_EQ(s.capacity(), 120u);
    s.append('x'); // the 120th
    EXPECT_EQ(s.capacity(), 180u);
    EXPECT_EQ(s.length(), 120u);
    EXPECT_TRUE(Terminated(s));
    s.append('\0');
    EXPECT_EQ(s.length(), 121u);
    EXPECT_TRUE(Terminated(s));
}

TEST(HString, CopyOnWriteOnAppend) {
    _string a("shared");
    _string b(a);
    b.append('!');
    EXPECT_EQ(Str(a), "shared");
    EXPECT_EQ(Str(b), "shared!");
    EXPECT_EQ(a.ref_count(), 1u);
    EXPECT_EQ(b.ref_count(), 1u);
    EXPECT_NE(a.ref(), b.ref());
}

// Writing to a shared record clones it with r = length, so the room reserved in a isn't inherited:
// 10 + 60 = 70 against 1060. The replacement is as long as what it replaces, so no second growth
// hides the size of the clone.
TEST(HString, CopyOnWriteCloneCapacityIsLengthPlus60) {
    _string a;
    a.reserve(1000);
    a.append(_string("abcdefghij"));
    EXPECT_EQ(a.capacity(), 1060u);
    _string b(a);
    b.replace(0, 1, "X", 1, 0, 1); // clone with r = 10, then no growth
    EXPECT_EQ(b.capacity(), 70u);
    EXPECT_EQ(Str(b), "Xbcdefghij");
    EXPECT_EQ(Str(a), "abcdefghij");
}

TEST(HString, EveryChangeCopiesOnWrite) {
    _string base("0123456789");
    // Each change runs on a new handle to base's record, so it starts out shared and has to end
    // with a record of its own. The copy dies when check returns, which brings base's count back
    // to 1.
    auto check = [&](auto change, const char* expect) {
        _string a(base);
        change(a);
        EXPECT_EQ(Str(base), "0123456789");
        EXPECT_EQ(Str(a), expect);
        EXPECT_EQ(a.ref_count(), 1u);
        EXPECT_TRUE(Terminated(a));
    };
    check([](_string& s) { s.append(_string("ab"), 0, npos); }, "0123456789ab");
    check([](_string& s) { s.assign(_string("xyz"), 1, 1); }, "y");
    check([](_string& s) { s.insert(2, _string("--")); }, "01--23456789");
    check([](_string& s) { s.replace(1, 3, "AB", 2, 0, 2); }, "0AB456789");
    check([](_string& s) { s.resize(3); }, "012");
    check([](_string& s) { s.resize(12, '+'); }, "0123456789++");
    check([](_string& s) { s.reserve(5); }, "0123456789");
    EXPECT_EQ(base.ref_count(), 1u);
}

TEST(HString, AppendPieceClampsAndGrowsWithNewLength) {
    _string s;
    _string src(100, 'a');
    s.append(src, 50, 1000);
    EXPECT_EQ(s.length(), 50u);
    EXPECT_EQ(s.capacity(), 60u); // 50 < 60
    s.append(src, 0, 10);         // L = 60 >= 60: r = 60
    EXPECT_EQ(s.length(), 60u);
    EXPECT_EQ(s.capacity(), 120u);
    s.append(src, 200, 5); // pos clamped: nothing
    EXPECT_EQ(s.length(), 60u);
    _string self("ab");
    self.append(self);
    EXPECT_EQ(Str(self), "abab");
    // 100 characters give a block of 160. Appending 90 more makes L = 190, which forces a new
    // block while the source is still the old one, so the old block must outlive the copying.
    _string big(100, 'q');
    big.append(big, 10); // grows while the source is its own block
    EXPECT_EQ(big.length(), 190u);
    EXPECT_EQ(Str(big), std::string(190, 'q'));
}

TEST(HString, ReplaceRules) {
    _string s("hello world");
    s.replace(0, npos, "", 0, 0, 0);
    EXPECT_EQ(s.length(), 0u);
    EXPECT_EQ(s.capacity(), 72u); // kept
    EXPECT_STREQ(s.c_str(), "");

    _string t("abcdef");
    // The arguments are position, count to remove, source, source length, source position and
    // source count. Here two characters at 2 give way to four from source position 3: ab + 3456 +
    // ef.
    t.replace(2, 2, "0123456789", 10, 3, 4);
    EXPECT_EQ(Str(t), "ab3456ef");
    t.replace(0, 100, "XY", 2, 1, 100); // count and srccount clamped
    EXPECT_EQ(Str(t), "Y");
    // Growth by replace: r = L + 1.
    _string u("ab");
    EXPECT_EQ(u.capacity(), 62u);
    _string add(70, 'z');
    // Adding 70 characters to 2 gives L = 72, beyond the 62 available. The request is 73, and 73 +
    // 60 = 133 is made even as 132.
    u.replace(1, 0, add.c_str(), add.length(), 0, 70);
    EXPECT_EQ(u.length(), 72u);
    EXPECT_EQ(u.capacity(), (72u + 1 + 60) & ~1u);
    EXPECT_EQ(Str(u), "a" + std::string(70, 'z') + "b");
}

TEST(HString, AssignAndInsertClamp) {
    _string s("something");
    s.assign(_string("abc"), 5, 2); // pos beyond: empty
    EXPECT_EQ(s.length(), 0u);
    _string t("abc");
    t.insert(100, _string("XY"));
    EXPECT_EQ(Str(t), "abcXY");
    t.insert(1, _string("123"), 1, 1);
    EXPECT_EQ(Str(t), "a2bcXY");
    t.insert(0, _string("123"), 9, 9);
    EXPECT_EQ(Str(t), "a2bcXY");
    // The string is its own source from here on. The insert at 2 must still read the original abcd
    // after making room for it, giving ab + abcd + cd.
    _string self("abcd");
    self.assign(self, 1, 2);
    EXPECT_EQ(Str(self), "bc");
    _string self2("abcd");
    self2.insert(2, self2);
    EXPECT_EQ(Str(self2), "ababcdcd");
}

TEST(HString, AssignCapacityFollowsReplace) {
    _string s;
    _string src(100, 'k');
    s.assign(src); // L = 100 >= 60: grow with r = 101 -> 160
    EXPECT_EQ(s.capacity(), 160u);
    s.assign(_string("x")); // shrinking keeps the block
    EXPECT_EQ(s.capacity(), 160u);
}

// Growing without a fill character pads with NUL bytes that count towards the length. Resizing to
// the present length leaves the capacity alone.
TEST(HString, ResizeBothWays) {
    _string s("abcdef");
    s.resize(3);
    EXPECT_EQ(Str(s), "abc");
    s.resize(5, '.');
    EXPECT_EQ(Str(s), "abc..");
    s.resize(7);
    EXPECT_EQ(Str(s), std::string("abc..\0\0", 7));
    std::uint32_t cap = s.capacity();
    s.resize(7);
    EXPECT_EQ(s.capacity(), cap);
    s.resize(0);
    EXPECT_EQ(s.length(), 0u);
}

// reserve builds a new record even when the present block is big enough, so it can shrink as well
// as grow. A request below length + 1 is raised to that, which keeps the text whole.
TEST(HString, ReserveAlwaysRebuilds) {
    _string s("0123456789");
    s.reserve(440);
    EXPECT_EQ(s.capacity(), 500u);
    s.reserve(0);
    EXPECT_EQ(s.capacity(), 70u); // r = length + 1 = 11 -> 71 -> 70
    EXPECT_EQ(Str(s), "0123456789");
    _string shared(s);
    s.reserve(0);
    EXPECT_NE(s.ref(), shared.ref());
    EXPECT_EQ(shared.ref_count(), 1u);
    EXPECT_EQ(Str(shared), "0123456789");
}

TEST(HString, CopyAndSubstr) {
    _string s("ab\0cd", 5); // stops at NUL: "ab"
    EXPECT_EQ(s.length(), 2u);
    const char raw[] = "ab\0cd";
    _string n(raw, raw + 5);
    EXPECT_EQ(Str(n.substr(0, 5)), "ab"); // built from a C string and a count
    EXPECT_EQ(Str(n.substr(3)), "cd");
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    // copy writes a terminator after the characters, so the buffer needs one byte more than the
    // count returned. The sixth byte compared is that NUL. A position past the end copies nothing
    // but still writes the NUL to buf[0].
    EXPECT_EQ(n.copy(buf, 5, 0), 5u);
    EXPECT_EQ(std::memcmp(buf, "ab\0cd\0", 6), 0);
    EXPECT_EQ(n.find(_string("cd")), 3u);
    EXPECT_EQ(n.find(_string(1, '\0')), 2u);
    EXPECT_EQ(n.copy(buf, 100, 4), 1u);
    EXPECT_EQ(buf[0], 'd');
    EXPECT_EQ(buf[1], 0);
    EXPECT_EQ(n.copy(buf, 3, 99), 0u);
    EXPECT_EQ(buf[0], 0);
    EXPECT_EQ(Str(_string("hello").substr(1, 3)), "ell");
    EXPECT_EQ(Str(_string("hello").substr(9, 3)), "");
}

TEST(HString, Find) {
    _string s("abcabc");
    EXPECT_EQ(s.find(_string("bc")), 1u);
    EXPECT_EQ(s.find(_string("bc"), 2), 4u);
    EXPECT_EQ(s.find(_string("bc"), 5), npos);
    EXPECT_EQ(s.find(_string("")), 0u);
    EXPECT_EQ(s.find(_string(""), 3), 3u);
    EXPECT_EQ(s.find(_string(""), 100), 6u); // smaller of pos and length
    EXPECT_EQ(s.find(_string("abcabcd")), npos);
    EXPECT_EQ(s.find(_string("abc"), 3), 3u);
}

// The position limits where a match may begin, not where it may end: from 3 the match covering 3
// to 5 is still found, while from 2 only the one at 0 qualifies.
TEST(HString, RFind) {
    _string s("abcabc");
    EXPECT_EQ(s.rfind(_string("abc")), 3u);
    EXPECT_EQ(s.rfind(_string("abc"), 2), 0u);
    EXPECT_EQ(s.rfind(_string("abc"), 3), 3u);
    EXPECT_EQ(s.rfind(_string("abcabcx")), npos);
    EXPECT_EQ(s.rfind(_string("x")), npos);
    EXPECT_EQ(s.rfind(_string("")), 6u);
    EXPECT_EQ(s.rfind(_string(""), 2), 2u);
    EXPECT_EQ(_string().rfind(_string("")), 0u);
}

// The last character is at 11, so forward searches from 12 or beyond find nothing. An empty set
// contains no character: the searches for a member return npos, and the searches for a non-member
// stop at the first position they try.
TEST(HString, FindOfSets) {
    _string s("hello, world");
    _string set(" ,");
    EXPECT_EQ(s.find_first_of(set), 5u);
    EXPECT_EQ(s.find_first_of(set, 6), 6u);
    EXPECT_EQ(s.find_first_of(set, 7), npos);
    EXPECT_EQ(s.find_first_of(set, 12), npos);
    EXPECT_EQ(s.find_first_of(set, 100), npos);
    EXPECT_EQ(s.find_first_of(_string("")), npos);
    EXPECT_EQ(s.find_first_of(_string("o")), 4u);
    EXPECT_EQ(s.find_first_not_of(_string("hel")), 4u);
    EXPECT_EQ(s.find_first_not_of(_string(""), 3), 3u);
    EXPECT_EQ(s.find_first_not_of(_string(""), 12), npos);
    EXPECT_EQ(_string("aaa").find_first_not_of(_string("a")), npos);
    EXPECT_EQ(s.find_last_of(set), 6u);
    EXPECT_EQ(s.find_last_of(set, 5), 5u);
    EXPECT_EQ(s.find_last_of(set, 4), npos);
    EXPECT_EQ(s.find_last_of(_string("h")), 0u);
    EXPECT_EQ(s.find_last_of(_string("")), npos);
    EXPECT_EQ(s.find_last_not_of(_string("dl")), 9u);
    EXPECT_EQ(s.find_last_not_of(_string(""), 3), 3u);
    EXPECT_EQ(s.find_last_not_of(_string("")), 11u);
    EXPECT_EQ(_string().find_last_of(set), npos);
    EXPECT_EQ(_string().find_last_not_of(set), npos);
    EXPECT_EQ(_string("aaa").find_last_not_of(_string("a")), npos);
    const char raw[] = "a\0b";
    _string nul(raw, raw + 3);
    EXPECT_EQ(nul.find_first_of(_string(1, '\0')), 1u);
    EXPECT_EQ(nul.find_last_not_of(_string("b")), 1u);
}

// Bytes compare as signed values: 0xE9 is -23, below the letter a at 97, and 0xFF is -1, above
// 0x80 at -128. When one text is a prefix of the other, the longer is greater. The position and
// count select a piece of the left side only.
TEST(HString, CompareSignedBytes) {
    EXPECT_EQ(_string("abc").compare(_string("abd")), -1);
    EXPECT_EQ(_string("abd").compare(_string("abc")), 1);
    EXPECT_EQ(_string("abc").compare(_string("abc")), 0);
    EXPECT_EQ(_string("ab").compare(_string("abc")), -1);
    EXPECT_EQ(_string("abc").compare(_string("ab")), 1);
    EXPECT_EQ(_string("\xE9").compare(_string("a")), -1); // 0xE9 is negative
    EXPECT_EQ(_string("a").compare(_string("\xE9")), 1);
    EXPECT_EQ(_string("\xFF").compare(_string("\x80")), 1);
    EXPECT_EQ(_string("xxabcxx").compare(_string("abc"), 2, 3), 0);
    EXPECT_EQ(_string("xxabcxx").compare(_string("abc"), 2), 1);
    EXPECT_EQ(_string("xxab").compare(_string("abc"), 2), -1);
    EXPECT_EQ(_string("abc").compare(_string(""), 3), 0);
    EXPECT_EQ(_string("abc").compare(_string(""), 10), 0); // pos clamped
    EXPECT_EQ(_string("abc").compare(_string("")), 1);
    EXPECT_EQ(_string().compare(_string("")), 0);
}

// The only difference lies at offset 199999. A length cut to 16 bits would be 200000 - 3 * 65536 =
// 3392, and the compare would then see nothing but equal characters.
TEST(HString, LongTextsBeyond64K) {
    _string a(200000, 'a');
    _string b(a);
    b.replace(199999, 1, "b", 1, 0, 1);
    EXPECT_EQ(a.compare(b), -1); // compared in full, not 16 bits
    EXPECT_EQ(b.find(_string("ab")), 199998u);
    EXPECT_EQ(b.rfind(_string("a")), 199998u);
    EXPECT_EQ(b.find_first_of(_string("b")), 199999u);
    EXPECT_EQ(a.capacity(), (200001u + 60) & ~1u);
    EXPECT_EQ(hstrlen(a.c_str()), 200000u);
}

TEST(HString, Hstrlen) {
    EXPECT_EQ(hstrlen(""), 0u);
    EXPECT_EQ(hstrlen("abc"), 3u);
    EXPECT_EQ(hstrlen("ab\0cd"), 2u);
    // A null pointer counts as an empty text here, unlike with strlen.
    EXPECT_EQ(hstrlen(nullptr), 0u);
}

// Equality covers the full length and goes past NUL bytes: the 3-byte and 2-byte ranges read alike
// as C strings but differ here.
TEST(HString, Equality) {
    const char raw[] = "a\0b";
    EXPECT_TRUE(_string(raw, raw + 3) == _string(raw, raw + 3));
    EXPECT_FALSE(_string(raw, raw + 3) == _string(raw, raw + 2));
    EXPECT_TRUE(_string("x") != _string("y"));
}

TEST(HString, SwapExchangesRecords) {
    _string a("a"), b("bb");
    const _strref* ra = a.ref();
    a.swap(b);
    EXPECT_EQ(b.ref(), ra);
    EXPECT_EQ(Str(a), "bb");
}

TEST(HString, ReleaseFreesLastHandle) {
    _string* a = new _string("abc");
    _string b(*a);
    EXPECT_EQ(b.ref_count(), 2u);
    delete a;
    EXPECT_EQ(b.ref_count(), 1u);
    EXPECT_EQ(Str(b), "abc");
}
