// The layer's dialogs through their real widgets: the Sort Options dialog
// (transfer, keys, groups, the modal run) and the Select Character dialog
// (characters in the display face, results, the font's life).
#include <functional>

#include "tools/fixture.h"
#include "linesort.h"
#include "pickdlg.h"
#include "sortdlg.h"
#include "windows.h"

namespace {

void Click(HWND dlg, int id)
{
    HWND c = GetDlgItem(dlg, id);
    ASSERT_NE(c, nullptr) << id;
    PwInputMouse(c, WM_LBUTTONDOWN, 4, 4);
    PwInputMouse(c, WM_LBUTTONUP, 4, 4);
}

void Key(HWND h, uint vk, uint mods = 0)
{
    PwInputKey(h, vk, true, nullptr, mods);
    PwInputKey(h, vk, false, nullptr, mods);
}

// Records the messages that the application's filter is offered.
class Watcher : public TWindow {
public:
    Watcher() : TWindow(nullptr, "owner") {}
    bool PreProcessMsg(MSG& msg) override
    {
        if (msg.message == WM_KEYDOWN || msg.message == WM_CHAR) ++Seen;
        return false;
    }
    int Seen = 0;
};

class DialogTest : public ToolsTest {
protected:
    void SetUp() override
    {
        ToolsTest::SetUp();
        SortOptions = TSortOptions{};
    }
    void TearDown() override
    {
        SortOptions = TSortOptions{};
        ToolsTest::TearDown();
    }
    // Runs the Sort Options dialog with the user's actions; its result.
    int RunSort(const std::function<void(HWND)>& act, TWindow* parent = nullptr)
    {
        PwSetDialogHook([&](HWND d) { act(d); });
        TSortDlg dialog(parent ? parent : W, 485);
        return dialog.Execute();
    }
};

TEST_F(DialogTest, SortOptionsShowsTheLastChoiceAndStoresItOnlyOnOk)
{
    struct Case {
        const char* name;
        std::function<void(HWND)> act;
        int result;
        TSortOptions after;
    };
    const Case cases[] = {
        {"OK", [](HWND d) { Click(d, IDOK); }, IDOK, {1, 0, 1}},
        {"descending, OK", [](HWND d) { Click(d, 102); Click(d, IDOK); }, IDOK, {0, 1, 1}},
        {"no case, Enter", [](HWND d) { Click(d, 103); Key(GetDlgItem(d, 103), VK_RETURN); }, IDOK, {1, 0, 0}},
        {"changes, Cancel", [](HWND d) { Click(d, 102); Click(d, 103); Click(d, IDCANCEL); }, IDCANCEL, {1, 0, 1}},
        {"changes, Escape", [](HWND d) { Click(d, 102); Key(GetDlgItem(d, 102), VK_ESCAPE); }, IDCANCEL, {1, 0, 1}},
        {"changes, close box", [](HWND d) { Click(d, 102); PwInputClose(d); }, IDCANCEL, {1, 0, 1}},
        {"Escape on the dialog itself", [](HWND d) { Click(d, 102); Key(d, VK_ESCAPE); }, IDCANCEL, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SortOptions = TSortOptions{};
        std::vector<uint> shown;
        std::string caption;
        int result = RunSort([&](HWND d) {
            char text[64];
            GetWindowText(d, text, sizeof text);
            caption = text;
            for (int id : {101, 102, 103}) shown.push_back(IsDlgButtonChecked(d, id));
            c.act(d);
        });
        EXPECT_EQ(caption, "Sort Options");
        EXPECT_EQ(shown, (std::vector<uint>{1, 0, 1}));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(SortOptions.Ascending, c.after.Ascending);
        EXPECT_EQ(SortOptions.Descending, c.after.Descending);
        EXPECT_EQ(SortOptions.MatchCase, c.after.MatchCase);
    }
    // The stored choice is what the next run shows.
    SortOptions = TSortOptions{0, 1, 0};
    std::vector<uint> shown;
    RunSort([&](HWND d) {
        for (int id : {101, 102, 103}) shown.push_back(IsDlgButtonChecked(d, id));
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(shown, (std::vector<uint>{0, 1, 0}));
}

TEST_F(DialogTest, TabArrowsAndSpaceMoveAsTheDialogManagerDid)
{
    std::vector<int> order;
    std::vector<uint> afterDown;
    int result = RunSort([&](HWND d) {
        // The first control with a tab stop has the focus: OK.
        order.push_back(GetDlgCtrlID(GetFocus()));
        for (int i = 0; i < 4; ++i) {
            Key(GetFocus(), VK_TAB);
            order.push_back(GetDlgCtrlID(GetFocus()));
        }
        // Back over Match Case into the radio group at its checked button,
        // then down to Descending, which checks it and clears Ascending.
        Key(GetFocus(), VK_TAB, MK_SHIFT);
        order.push_back(GetDlgCtrlID(GetFocus()));
        Key(GetFocus(), VK_TAB, MK_SHIFT);
        order.push_back(GetDlgCtrlID(GetFocus()));
        Key(GetFocus(), VK_DOWN);
        order.push_back(GetDlgCtrlID(GetFocus()));
        for (int id : {101, 102}) afterDown.push_back(IsDlgButtonChecked(d, id));
        // Tab to Match Case, Space clears it, Enter is the default button.
        Key(GetFocus(), VK_TAB);
        Key(GetFocus(), VK_SPACE);
        Key(GetFocus(), VK_RETURN);
    });
    EXPECT_EQ(order, (std::vector<int>{IDOK, IDCANCEL, 101, 103, IDOK, 103, 101, 102}));
    EXPECT_EQ(afterDown, (std::vector<uint>{0, 1}));
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(SortOptions.Ascending, 0);
    EXPECT_EQ(SortOptions.Descending, 1);
    EXPECT_EQ(SortOptions.MatchCase, 0);
}

TEST_F(DialogTest, AModalDialogDisablesItsOwnerAndKeepsItsKeysFromTheApplication)
{
    Watcher owner;
    owner.Attr.W = 300;
    owner.Attr.H = 200;
    ASSERT_TRUE(owner.Create());
    bool ownerEnabled = true;
    int result = RunSort([&](HWND d) {
        ownerEnabled = IsWindowEnabled(owner.HWindow);
        // Ctrl+S and typing on the dialog and on its controls.
        Key(d, 'S', MK_CONTROL);
        Key(GetDlgItem(d, 103), 'S', MK_CONTROL);
        Key(d, 'A');
        Click(d, IDCANCEL);
    }, &owner);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner.HWindow));
    EXPECT_EQ(owner.Seen, 0);
}

TEST_F(DialogTest, ControlNotificationsArriveAtOnce)
{
    // BN_CLICKED reaches the dialog while the click is being handled.
    struct Probe : TDialog {
        Probe(TWindow* p) : TDialog(p, 485) {}
        LRESULT EvCommand(uint id, HWND ctl, uint code) override
        {
            if (ctl) Notes.push_back({id, code});
            return TDialog::EvCommand(id, ctl, code);
        }
        std::vector<std::pair<uint, uint>> Notes;
    };
    Probe probe(W);
    std::vector<std::pair<uint, uint>> seenAtClick;
    PwSetDialogHook([&](HWND d) {
        Click(d, 102);
        seenAtClick = probe.Notes;
        Click(d, IDCANCEL);
    });
    EXPECT_EQ(probe.Execute(), IDCANCEL);
    ASSERT_EQ(seenAtClick.size(), 1u);
    EXPECT_EQ(seenAtClick[0], (std::pair<uint, uint>{102, BN_CLICKED}));
}

// The character each button shows: code page 1252 in a Windows face, code
// page 850 in the DOS face.
TEST_F(DialogTest, PickerShowsTheCharactersOfTheDisplayFace)
{
    struct Case {
        const char* face;
        std::vector<std::pair<int, const char*>> shown;
    };
    const Case cases[] = {
        {"Courier New", {{128, "€"}, {0xE9, "é"}, {0xFC, "ü"}, {255, "ÿ"}}},
        {"Terminal", {{128, "Ç"}, {0x82, "é"}, {0xE1, "ß"}, {255, "\u00a0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        std::vector<std::string> texts;
        std::string family;
        PwSetDialogHook([&](HWND d) {
            for (auto& [code, ch] : c.shown) texts.push_back(PwShownWindowText(GetDlgItem(d, code)));
            Click(d, 200);
        });
        TPickDialog dialog(W, c.face, "PICK_DIALOG");
        EXPECT_EQ(dialog.Execute(), 200);
        std::vector<std::string> expected;
        for (auto& [code, ch] : c.shown) expected.push_back(ch);
        EXPECT_EQ(texts, expected);
    }
}

TEST_F(DialogTest, ChooseCharacterInsertsTheClickedCodeAndNothingOnCancel)
{
    struct Case {
        const char* name;
        std::function<void(HWND)> act;
        std::string line;
    };
    const Case cases[] = {
        {"first", [](HWND d) { Click(d, 128); }, std::string("a\x80") + "bc"},
        {"last", [](HWND d) { Click(d, 255); }, std::string("a\xff") + "bc"},
        {"Escape", [](HWND d) { Key(GetDlgItem(d, 140), VK_ESCAPE); }, "abc"},
        {"close box", [](HWND d) { PwInputClose(d); }, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetText({"abc"});
        Place(1);
        const int gdi = PwGdiObjectCount();
        PwSetDialogHook([&](HWND d) { c.act(d); });
        Command(CM_CHOOSECHARACTER);
        EXPECT_EQ(Joined(), c.line);
        EXPECT_EQ(PwGdiObjectCount(), gdi);  // the buttons' font went with the dialog
    }
    // A selection is replaced by the character.
    SetText({"abcd"});
    Place(1, 3);
    PwSetDialogHook([](HWND d) { Click(d, 0xE9); });
    Command(CM_CHOOSECHARACTER);
    EXPECT_EQ(Joined(), "a\xe9" "d");
}

} // namespace
