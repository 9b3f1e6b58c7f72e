// Keys, clicks, searches, File New and the word-wrap switch while a string
// allocation fails: each shows the failure box once, keeps the document and
// leaves the program running with the window usable.
#include <functional>
#include <string>
#include <vector>

#include "bpsearch.h"
#include "pane_fixture.h"

namespace {

using panetest::Str;

const std::vector<std::string> kDocument = {"abc def\n", "ghi jkl\n", "mno"};

struct Action {
    const char* name;
    std::function<void(TBulkpaneSearch&)> run;
};

void PrintTo(const Action& a, std::ostream* os) { *os << a.name; }

// A press at a cell and its release, as the mouse gives them: the press runs
// the capture loop, which takes the posted release.
void Click(TBulkpaneSearch& w, int32_t line, int32_t col, uint mods = 0)
{
    const int x = col * w.CharWidth + w.LeftMargin;
    const int y = line * w.LineHeight + w.TopMargin + 1;
    PostMessage(w.GetHandle(), WM_LBUTTONUP, mods, MAKELPARAM(x, y));
    PwInputMouse(w.GetHandle(), WM_LBUTTONDOWN, x, y, mods);
    PwProcessEvents();
}

void Press(TBulkpaneSearch& w, uint vk, uint mods = 0)
{
    PwInputKey(w.GetHandle(), vk, true, nullptr, mods);
    PwInputKey(w.GetHandle(), vk, false, nullptr, mods);
    PwProcessEvents();
}

void FindNext(TBulkpaneSearch& w, const char* text, bool down)
{
    std::strcpy(w.SearchData.FindWhat, text);
    w.SearchData.Flags = down ? FR_DOWN : 0;
    SendMessage(w.GetHandle(), WM_COMMAND, MAKEWPARAM(CM_EDITFINDNEXT, 0), 0);
    PwProcessEvents();
}

const Action kActions[] = {
    {"Click", [](TBulkpaneSearch& w) { Click(w, 1, 5); }},
    {"ShiftClick", [](TBulkpaneSearch& w) { Click(w, 2, 2, MK_SHIFT); }},
    {"DoubleClick",
     [](TBulkpaneSearch& w) {
         Click(w, 1, 1);
         const int x = w.CharWidth + w.LeftMargin, y = w.LineHeight + w.TopMargin + 1;
         PwInputMouse(w.GetHandle(), WM_LBUTTONDBLCLK, x, y);
         PwInputMouse(w.GetHandle(), WM_LBUTTONUP, x, y);
         PwProcessEvents();
     }},
    {"Right", [](TBulkpaneSearch& w) { Press(w, VK_RIGHT); }},
    {"ShiftDown", [](TBulkpaneSearch& w) { Press(w, VK_DOWN, MK_SHIFT); }},
    {"CtrlEnd", [](TBulkpaneSearch& w) { Press(w, VK_END, MK_CONTROL); }},
    {"FindNextDown", [](TBulkpaneSearch& w) { FindNext(w, "jkl", true); }},
    {"FindNextUpFromSelection",
     [](TBulkpaneSearch& w) {
         w.SetSelectionOffsets(8, 11);
         FindNext(w, "abc", false);
     }},
    {"New", [](TBulkpaneSearch& w) { w.New(); }},
    {"WordWrapOn", [](TBulkpaneSearch& w) { w.SetWordWrap(true); }},
};

struct Outcome {
    std::vector<std::string> lines;
    bool wrap;
    uint32_t caret, anchor;
    bool selection;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os)
{
    *os << (o.wrap ? "wrap" : "no wrap") << ", caret " << o.caret << ", anchor " << o.anchor
        << (o.selection ? ", selection" : "") << ", lines";
    for (const std::string& l : o.lines) *os << " " << ::testing::PrintToString(l);
}

class InputFaults : public ::testing::TestWithParam<Action> {
protected:
    void SetUp() override
    {
        panetest::FreshApp();
        W = new TBulkpaneSearch(nullptr);
        W->Attr.W = 400;
        W->Attr.H = 300;
        ASSERT_TRUE(W->Create());
        W->SetFocus();
        PwProcessEvents();
    }
    void TearDown() override
    {
        HStrFailNthAllocation(0);
        delete W;
        PwResetKeyboardState();
        PwProcessEvents();
    }

    // The document with the caret at (0, 1), no history, no box shown.
    void Arrange()
    {
        panetest::SetLines(*W, kDocument);
        W->WordWrap = false;
        W->VisibleCols = 4;
        W->Modified = false;
        W->ClearUndo();
        W->SetCaret(0, 1);
        W->UpdateScrollRanges();
        PwProcessEvents();
        PwResetKeyboardState();
        PwClearMessageBoxCalls();
    }

    Outcome Now() const
    {
        uint32_t caret = 0, anchor = 0;
        W->GetSelection(caret, anchor);
        return {panetest::LinesOf(*W), W->WordWrap, caret, anchor, W->HasSelection};
    }

    TBulkpaneSearch* W = nullptr;
};

// A click and a key afterwards, without failures: where they leave the caret.
uint32_t FollowUp(TBulkpaneSearch& w)
{
    PwClearMessageBoxCalls();
    Click(w, 0, 2);
    Press(w, VK_RIGHT);
    EXPECT_TRUE(PwMessageBoxCalls().empty());
    EXPECT_FALSE(w.HasSelection);
    return w.LineColToOffset(w.CaretLine, w.CaretCol);
}

// For every allocation the action makes, that allocation fails: the action
// either did not happen at all or happened whole (at most its undo step
// missing), one box tells of the failure, and the window still takes a click
// and a key.
TEST_P(InputFaults, FailedAllocationShowsTheBoxAndKeepsTheDocument)
{
    const Action& action = GetParam();
    Arrange();
    const Outcome before = Now();
    const uint32_t followBefore = FollowUp(*W);
    Arrange();
    const unsigned long long start = HStrAllocationCount();
    action.run(*W);
    const unsigned long long count = HStrAllocationCount() - start;
    ASSERT_TRUE(PwMessageBoxCalls().empty());
    // Caret moves make position records, which hold no text: they take
    // nothing from the string allocator and so cannot fail through it.
    const Outcome done = Now();
    const uint32_t followDone = FollowUp(*W);

    for (unsigned long n = 1; n <= count; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(count));
        Arrange();
        HStrFailNthAllocation(n);
        action.run(*W);
        HStrFailNthAllocation(0);

        ASSERT_EQ(PwMessageBoxCalls().size(), 1u);
        const PwMessageBoxCall& box = PwMessageBoxCalls()[0];
        EXPECT_EQ(box.Caption, "Penwright");
        EXPECT_EQ(box.Flags, uint(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_TRUE(box.Text.rfind("string allocation error In file: src/bulkpane line: ", 0) == 0 ||
                    box.Text == "Fatal out of memory error")
            << box.Text;
        EXPECT_FALSE(W->Busy);

        const Outcome after = Now();
        const bool happened = after == done;
        if (!happened) {
            EXPECT_EQ(after, before);
        }
        EXPECT_EQ(FollowUp(*W), happened ? followDone : followBefore);
    }
}
// While every string allocation fails, each key that needs one shows one
// box; the focus coming back after the box places the caret again, which
// shows no further box, and the caret stays where it was.
TEST_F(InputFaults, LastingShortageShowsOneBoxAKey)
{
    Arrange();
    int boxes = 0;
    PwSetMessageBoxHandler([&](const PwMessageBoxCall&) {
        // Each box gives the focus back when it closes (a runaway is cut off).
        if (++boxes < 20) SendMessage(W->GetHandle(), WM_SETFOCUS, 0, 0);
        return IDOK;
    });
    HStrSetAllocHook([](std::size_t) { return false; });
    PwInputKey(W->GetHandle(), 'X', true, "x");
    PwInputKey(W->GetHandle(), 'X', false, "x");
    PwProcessEvents();
    EXPECT_EQ(boxes, 1);
    PwInputKey(W->GetHandle(), 'Y', true, "y");
    PwInputKey(W->GetHandle(), 'Y', false, "y");
    PwProcessEvents();
    HStrSetAllocHook(nullptr);
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(panetest::LinesOf(*W), kDocument);
    EXPECT_EQ(W->LineColToOffset(W->CaretLine, W->CaretCol), 1u);
    PwClearMessageBoxHandler();
}

INSTANTIATE_TEST_SUITE_P(Actions, InputFaults, ::testing::ValuesIn(kActions),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
