// The run time's exceptions.
#include <gtest/gtest.h>

#include "except.h"

// raise is called on an existing xmsg object and must throw something that a const xmsg& handler
// can catch with the text intact.
TEST(Except, XmsgCarriesText) {
    xmsg m("something failed");
    EXPECT_EQ(m.why(), "something failed");
    EXPECT_STREQ(m.what(), "something failed");
    try {
        m.raise();
    } catch (const xmsg& c) {
        EXPECT_EQ(c.why(), "something failed");
    }
}

TEST(Except, XallocIsXmsgWithSize) {
    try {
        throw xalloc("string allocation error", 12345);
    } catch (const xmsg& m) {
        EXPECT_EQ(m.why(), "string allocation error");
        // The handler sees only an xmsg, so the size is reached through dynamic_cast; ASSERT_NE
        // ends the test before a null x is used.
        const xalloc* x = dynamic_cast<const xalloc*>(&m);
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x->requested(), 12345u);
    }
    try {
        throw xalloc("a", 1);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "a");
    }
}
