// a failed allocation raises xalloc("string allocation error",
// size asked) and leaves the string's text and length as they were.
#include <gtest/gtest.h>

#include <string>

#include "except.h"
#include "helpers.h"
#include "hstring.h"

namespace {

// Runs f expecting xalloc with the documented message and the given size.
template <class F>
void ExpectXalloc(F f, std::size_t size) {
    try {
        f();
        // Reached only when f returns normally. An exception of another type isn't caught here and
        // leaves the helper.
        ADD_FAILURE() << "no exception";
    } catch (const xalloc& x) {
        EXPECT_EQ(x.why(), "string allocation error");
        EXPECT_STREQ(x.what(), "string allocation error");
        EXPECT_EQ(x.requested(), size);
    }
}

// Set by RefuseBig and read by the test afterwards, since a plain function has no captures to
// report through.
std::size_t gLastRefused = 0;
bool RefuseBig(std::size_t bytes) {
    if (bytes > 1000) {
        gLastRefused = bytes;
        return false;
    }
    return true;
}

} // namespace

// The 60th character needs a block of 60 + 60 = 120, and that request is the one refused. Length,
// capacity and terminator must be as before, so nothing may be written until the new block exists.
TEST(HStringAlloc, AppendCharGrowthFailureKeepsText) {
    SeamGuard guard;
    _string t;
    for (int i = 0; i < 59; ++i) t.append('a');
    ASSERT_EQ(t.capacity(), 60u);
    HStrFailNthAllocation(1);
    ExpectXalloc([&] { t.append('b'); }, 120);
    EXPECT_EQ(t.length(), 59u);
    EXPECT_EQ(t.capacity(), 60u);
    EXPECT_EQ(Str(t), std::string(59, 'a'));
    EXPECT_TRUE(Terminated(t));
    t.append('b'); // works again
    EXPECT_EQ(t.length(), 60u);
}

// The clone asks for 11 + 60 = 71, made even as 70. Since it fails, b must not have left the
// shared record yet: the count stays at 2.
TEST(HStringAlloc, CloneFailureKeepsSharedText) {
    SeamGuard guard;
    _string a("shared text");
    _string b(a);
    HStrFailNthAllocation(1);
    ExpectXalloc([&] { b.append('!'); }, (11u + 60) & ~1u);
    EXPECT_EQ(Str(b), "shared text");
    EXPECT_EQ(Str(a), "shared text");
    EXPECT_EQ(a.ref(), b.ref());
    EXPECT_EQ(a.ref_count(), 2u);
}

// This append allocates twice. The clone gets 60 + 60 = 120, too small for L = 160, so a growth to
// 160 + 60 = 220 follows and is refused. By then b has left a's record, but its own copy holds the
// same text.
TEST(HStringAlloc, GrowthFailureAfterCloneKeepsText) {
    SeamGuard guard;
    _string a(std::string(60, 'x').c_str()); // length 60, capacity 120
    _string b(a);
    _string add(100, 'y');
    HStrFailNthAllocation(2); // the clone (r = 60) works, the growth fails
    ExpectXalloc([&] { b.append(add); }, (160u + 60) & ~1u);
    EXPECT_EQ(Str(b), std::string(60, 'x'));
    EXPECT_EQ(b.length(), 60u);
    EXPECT_EQ(b.ref_count(), 1u); // the clone was kept
    EXPECT_EQ(Str(a), std::string(60, 'x'));
}

TEST(HStringAlloc, ReplaceInsertAssignFailureKeepsText) {
    SeamGuard guard;
    _string s("abc");
    _string big(200, 'z');
    HStrFailNthAllocation(1);
    // Each source is complete before its countdown is set, so the refused allocation belongs to
    // the call under test. Inserting 200 into 3 asks for 203 + 1 + 60 = 264.
    ExpectXalloc([&] { s.insert(1, big); }, (203u + 1 + 60) & ~1u);
    EXPECT_EQ(Str(s), "abc");
    HStrFailNthAllocation(1);
    ExpectXalloc([&] { s.assign(big); }, (200u + 1 + 60) & ~1u);
    EXPECT_EQ(Str(s), "abc");
    HStrFailNthAllocation(1);
    ExpectXalloc([&] { s.resize(500, '-'); }, (497u + 1 + 60) & ~1u); // the temporary
    EXPECT_EQ(Str(s), "abc");
    EXPECT_TRUE(Terminated(s));
}

TEST(HStringAlloc, AssignFromCStringKeepsOldRecord) {
    SeamGuard guard;
    _string s("old");
    const _strref* old = s.ref();
    HStrFailNthAllocation(1);
    ExpectXalloc([&] { s = "new text"; }, (8u + 1 + 60) & ~1u);
    EXPECT_EQ(s.ref(), old);
    EXPECT_EQ(Str(s), "old");
}

TEST(HStringAlloc, ReserveAndConstructorsFail) {
    SeamGuard guard;
    _string s("keep");
    HStrFailNthAllocation(1);
    ExpectXalloc([&] { s.reserve(5000); }, 5060);
    EXPECT_EQ(Str(s), "keep");
    EXPECT_EQ(s.capacity(), 64u);
    HStrFailNthAllocation(1);
    ExpectXalloc([] { _string e; }, 60);
    HStrFailNthAllocation(1);
    ExpectXalloc([] { _string f(10, 'c'); }, 70);
    HStrFailNthAllocation(1);
    ExpectXalloc([&] { _string piece(s, 1, 2); }, 62);
}

// The hook is given the rounded block size, not the caller's figure: reserve(2000) arrives as 2060
// and is refused, while the small strings stay under the limit of 1000.
TEST(HStringAlloc, HookSeesSizesAndCatchAsXmsg) {
    SeamGuard guard;
    HStrSetAllocHook(&RefuseBig);
    _string small("fits");
    _string s;
    bool caught = false;
    try {
        s.reserve(2000);
    } catch (const xmsg& m) { // the edit control's handlers catch const xmsg&
        caught = true;
        EXPECT_EQ(m.why(), "string allocation error");
    }
    EXPECT_TRUE(caught);
    EXPECT_EQ(gLastRefused, 2060u);
    EXPECT_EQ(s.capacity(), 60u);
}

TEST(HStringAlloc, CountdownCountsAllocations) {
    SeamGuard guard;
    // The count is compared with an earlier reading, so allocations made before this point don't
    // matter.
    unsigned long long before = HStrAllocationCount();
    _string a("x");
    _string b(a); // no allocation
    _string c = b;
    EXPECT_EQ(HStrAllocationCount(), before + 1);
    // The countdown starts from this call: d and e use up the first two allocations and f meets
    // the refusal.
    HStrFailNthAllocation(3);
    _string d("1");
    _string e("2");
    EXPECT_THROW(_string f("3"), xalloc);
    _string g("4"); // countdown spent
    EXPECT_EQ(Str(g), "4");
}
