// The failure box when memory is short: composing and showing it raises
// nothing, whichever allocation fails. Operator new is replaced in this test
// program so that a test can make it fail from the Nth call on.
#include <cstdlib>
#include <new>

#include "fixture.h"

namespace {

// 0: off; n: the nth call from now fails, and with gFailLater every later
// one too.
unsigned long gFailNewFrom = 0;
bool gFailLater = false;
unsigned long gNewCalls = 0;

void* Allocate(std::size_t n)
{
    if (gFailNewFrom && (++gNewCalls == gFailNewFrom || (gFailLater && gNewCalls > gFailNewFrom)))
        throw std::bad_alloc();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

struct NewFailure {
    NewFailure(unsigned long from, bool later)
    {
        gNewCalls = 0;
        gFailNewFrom = from;
        gFailLater = later;
    }
    ~NewFailure() { gFailNewFrom = 0; }
};

} // namespace

#include "replace_new.h"

namespace {

// The Nth allocation of the box fails, alone or with every later one, for
// every N: nothing escapes, and a box that is shown has its text, in full or,
// when composing it failed, its first 400 characters at least.
TEST_F(WindowTest, FailureBoxRaisesNothingWhenMemoryRunsOut)
{
    Open(200, 100);
    // A long message: its full text does not fit the short form's buffer.
    const xmsg failure(std::string(600, 'm'));
    const std::string full = std::string(600, 'm') + " In file: src/bulkpane line: 12. Type = const xmsg";
    for (const bool message : {true, false})
    for (const bool later : {false, true}) {
        SCOPED_TRACE(std::string(message ? "message" : "other failure") + (later ? ", all from N on" : ", N only"));
        bool sawFull = false, sawShort = false;
        for (unsigned long from = 1; from <= 200; ++from) {
            PwClearMessageBoxCalls();
            {
                NewFailure shortage(from, later);
                EXPECT_NO_THROW(BulkpaneFailureBox(W, message ? &failure : nullptr, BP_SOURCE_BULKPANE, 12))
                    << "from allocation " << from;
            }
            for (const PwMessageBoxCall& c : PwMessageBoxCalls()) {
                if (!message) {
                    EXPECT_EQ(c.Text, "Unknown C++ exception");
                } else if (c.Text == full) {
                    sawFull = true;
                } else {
                    sawShort = true;
                    EXPECT_EQ(c.Text.rfind(std::string(400, 'm'), 0), 0u) << "from allocation " << from;
                }
                EXPECT_EQ(c.Caption, "Penwright");
            }
        }
        // The sweep met the full text and, when composing it failed alone,
        // the short form.
        EXPECT_EQ(sawFull, message);
        EXPECT_EQ(sawShort, message && !later);
    }
}

// A guard whose box cannot be had still reports the failure as a failure.
TEST_F(WindowTest, GuardKeepsGoingWhenItsBoxCannotBeShown)
{
    Open(200, 100);
    bool passed = true;
    {
        NewFailure shortage(1, true);
        passed = BulkpaneGuard(W, BP_SOURCE_BULKPANE, 3, [] { throw std::bad_alloc(); });
    }
    EXPECT_FALSE(passed);
}

} // namespace

namespace {

// Building the edit window with the Nth string allocation failing, or the Nth
// operator new, for every N up to the first that the construction does not
// reach: it fails with an exception, leaving nothing behind, until it gives a
// working window with its one empty line.
TEST(FailureBox, ConstructionThatRunsOutOfMemoryFailsWhole)
{
    panetest::FreshApp();
    for (const bool strings : {true, false}) {
        SCOPED_TRACE(strings ? "string allocations" : "operator new");
        bool failed = false, built = false;
        for (unsigned long n = 1; n <= 1000 && !built; ++n) {
            TBulkpane* w = nullptr;
            bool threw = false;
            {
                if (strings) HStrFailNthAllocation(n);
                NewFailure shortage(strings ? 0 : n, false);
                try {
                    w = new TBulkpane(nullptr);
                } catch (...) {
                    threw = true;
                }
                HStrFailNthAllocation(0);
            }
            if (threw) {
                failed = true;
                continue;
            }
            built = true;
            ASSERT_NE(w, nullptr);
            ASSERT_EQ(w->Lines->size(), 1u) << n;
            EXPECT_EQ(panetest::Str((*w->Lines)[0]), "\n");
            w->Attr.W = 200;
            w->Attr.H = 100;
            EXPECT_TRUE(w->Create());
            w->InsertText("ok");
            EXPECT_EQ(panetest::Str((*w->Lines)[0]), "ok\n");
            delete w;
        }
        EXPECT_TRUE(failed);
        EXPECT_TRUE(built);
    }
}

} // namespace
