// The layer's dialogs through their real widgets: the Sort Options dialog
// (transfer, keys, groups, the modal run) and the Select Character dialog
// (characters in the display face, results, the font's life).
#include <functional>

#include "tools/fixture.h"
#include "dialog_support.h"
#include "linesort.h"
#include "pickdlg.h"
#include "sortdlg.h"
#include "resdata.h"
#include "windows.h"

namespace {

// Plays the user on real dialogs through simulated mouse and key input and checks what they show,
// return and store. Execute does not return until a modal dialog has ended, so a test first
// installs a hook; it runs inside Execute with the dialog's window, acts on it and carries its
// findings out in captured variables. The child dialog at the end is not modal and is driven
// directly after Create. The sort choice lives in the global SortOptions, which the fixture sets
// back before and after a test.
void Click(HWND dlg, int id)
{
    HWND c = GetDlgItem(dlg, id);
    ASSERT_NE(c, nullptr) << id;
    PwInputMouse(c, WM_LBUTTONDOWN, 4, 4);
    PwInputMouse(c, WM_LBUTTONUP, 4, 4);
}

// Press and release carry the same modifiers. The window given is the one that gets the key, so a
// test can aim at a control or at the dialog itself.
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
        // False lets the message go on, so counting does not change what the keys do.
        return false;
    }
    int Seen = 0;
};

class DialogTest : public ToolsTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first here and last in TearDown, so it is in place whenever the
        // sort choice is touched.
        ToolsTest::SetUp();
        SortOptions = TSortOptions{};
    }
    void TearDown() override
    {
        // A choice stored by OK would otherwise be the starting state of a later test in the same
        // process.
        SortOptions = TSortOptions{};
        ToolsTest::TearDown();
    }
    // Runs the Sort Options dialog with the user's actions; its result.
    int RunSort(const std::function<void(HWND)>& act, TWindow* parent = nullptr)
    {
        // The hook refers to act, which lives until Execute has returned.
        PwSetDialogHook([&](HWND d) { act(d); });
        // W, the window of the base fixture, owns the dialog unless the test brings its own.
        TSortDlg dialog(parent ? parent : W, 485);
        return dialog.Execute();
    }
};

// The ways out fall into two groups: OK and Enter store the buttons, while Cancel, Escape and the
// close box leave SortOptions as it was.
TEST_F(DialogTest, SortOptionsShowsTheLastChoiceAndStoresItOnlyOnOk)
{
    struct Case {
        const char* name;
        std::function<void(HWND)> act;
        int result;
        TSortOptions after;
    };
    // The three numbers are Ascending, Descending and Match Case, shown by buttons 101, 102 and
    // 103. A click on 102 alone turns {1, 0, 1} into {0, 1, 1}, because the two radio buttons
    // exclude each other.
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
            // Read before the case acts, since the action closes the dialog.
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
        // The radio group is a single tab stop, entered at its checked button: Cancel, 101, 103
        // and then round to OK. 102 is reached with the arrow key further down.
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
        // The focus is on a check box, which does not use Return itself, so the key goes to the
        // default button and ends the dialog with OK.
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
    // A separate owner that counts keys; it would see them if the dialog let them through to the
    // application's filter.
    Watcher owner;
    owner.Attr.W = 300;
    owner.Attr.H = 200;
    ASSERT_TRUE(owner.Create());
    bool ownerEnabled = true;
    int result = RunSort([&](HWND d) {
        // Has to be read inside the hook, because the owner is enabled again by the time Execute
        // returns.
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
            // A notification from a control carries its window; a command without one is not
            // recorded.
            if (ctl) Notes.push_back({id, code});
            return TDialog::EvCommand(id, ctl, code);
        }
        std::vector<std::pair<uint, uint>> Notes;
    };
    Probe probe(W);
    std::vector<std::pair<uint, uint>> seenAtClick;
    PwSetDialogHook([&](HWND d) {
        Click(d, 102);
        // Copied inside the hook, straight after the click. A notification that was merely posted
        // would still be missing from the copy, and the one from Cancel comes too late to be in
        // it.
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
        // The first number is both the character's code and the id of its button. Code 128 shows
        // the euro sign in one face and a capital C with cedilla in the other; 255 in the DOS face
        // is the no-break space.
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
            // A character button ends the dialog, and its code becomes the result of Execute.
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
    // The caret stands after the "a", so code 128 turns "abc" into the bytes a, 80, b, c. The
    // literals are split because a hex escape would take the following "bc" as more digits.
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
        // Counted before the command, so a font left behind shows up as a difference after a
        // choice as well as after a cancel.
        const int gdi = PwGdiObjectCount();
        PwSetDialogHook([&](HWND d) { c.act(d); });
        Command(CM_CHOOSECHARACTER);
        EXPECT_EQ(Joined(), c.line);
        EXPECT_EQ(PwGdiObjectCount(), gdi);  // the buttons' font went with the dialog
    }
    // A selection is replaced by the character.
    SetText({"abcd"});
    // Selects from 1 to 3, the "bc" of "abcd", which leaves "a", the new character and "d".
    Place(1, 3);
    PwSetDialogHook([](HWND d) { Click(d, 0xE9); });
    Command(CM_CHOOSECHARACTER);
    EXPECT_EQ(Joined(), "a\xe9" "d");
}

} // namespace

namespace {

// Positions and sizes are in dialog units. The styles matter to the checks: the list sorts itself,
// and the check box is the kind that does not change its own state.
const PwDlgItem kChildItems[] = {
    {300, "STATIC", "&Name:", 4, 6, 30, 8, WS_CHILD | WS_VISIBLE | SS_LEFT},
    {301, "EDIT", "first", 36, 4, 60, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL},
    {302, "COMBOBOX", "", 36, 20, 60, 60, WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_SORT},
    {303, "BUTTON", "Check", 4, 40, 50, 10, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX},
};
// WS_CHILD makes the dialog a child of its parent, and the 4 at the end has to match the number of
// items above.
const PwDlgTemplate kChild = {nullptr, WS_CHILD | WS_VISIBLE, 8, "MS Sans Serif", 0, 0, 120, 60, kChildItems, 4};
const PwResource kTestResources[] = {
    {PW_RT_DIALOG, 7001, nullptr, &kChild, sizeof kChild},
    {0, 0, nullptr, nullptr, 0},
};

// Keeps the notifications in the order they arrive, so a test can compare the whole list.
struct ChildDialog : TDialog {
    explicit ChildDialog(TWindow* parent) : TDialog(parent, 7001) {}
    LRESULT EvCommand(uint id, HWND ctl, uint code) override
    {
        if (ctl) Notes.push_back({id, code});
        return TDialog::EvCommand(id, ctl, code);
    }
    std::vector<std::pair<uint, uint>> Notes;
};

} // namespace

TEST_F(DialogTest, AChildTemplateMakesAChildDialogWithItsControlsInDialogUnits)
{
    // Installed before Create, which looks for template 7001.
    PwSetResourceOverride(kTestResources);
    auto* page = new ChildDialog(W);
    // Made before Create so that the object attaches itself to the template's control 301. The 20
    // counts the closing NUL, which leaves room for 19 characters.
    TEdit* edit = new TEdit(page, 301, 20);
    ASSERT_TRUE(page->Create());
    HWND d = page->HWindow;
    EXPECT_EQ(GetParent(d), W->HWindow);
    EXPECT_TRUE(IsWindowVisible(d));
    EXPECT_EQ(edit->HWindow, GetDlgItem(d, 301));

    // Every control where its template puts it, in the template font's units.
    for (const PwDlgItem& it : kChildItems)
        dlgtest::ExpectAtTemplatePlace(d, it.Id, it.X, it.Y, it.Cx, it.Cy, it.Id != 302);
    // Four units across and eight down are one base unit, the average letter of the dialog's font,
    // so this converts exactly one letter.
    RECT unit{0, 0, 4, 8};
    MapDialogRect(d, &unit);
    EXPECT_GT(unit.right, 3);  // a letter of an 8-point face is wider than 3 pixels
    EXPECT_GT(unit.bottom, 9);

    // Texts, the static's "&", EN_CHANGE from a set text, the edit's limit.
    EXPECT_EQ(PwShownWindowText(GetDlgItem(d, 300)), "Name:");
    char text[32];
    EXPECT_EQ(GetDlgItemText(d, 301, text, sizeof text), 5u);
    EXPECT_STREQ(text, "first");
    // Forgets the notifications from creation, so that the one EN_CHANGE below belongs to the new
    // text.
    page->Notes.clear();
    SetDlgItemText(d, 301, "caf\xe9");
    EXPECT_EQ(PwShownWindowText(GetDlgItem(d, 301)), "café");
    EXPECT_EQ(page->Notes, (std::vector<std::pair<uint, uint>>{{301, EN_CHANGE}}));
    // Forty characters are cut to what the limit allows, even though the text is set by the
    // program and not typed.
    SetDlgItemText(d, 301, std::string(40, 'x').c_str());
    EXPECT_EQ(edit->GetTextLen(), 19);  // the transfer length holds the NUL

    // A sorted drop-down list.
    for (const char* s : {"pear", "Apple", "banana"}) SendDlgItemMessage(d, 302, CB_ADDSTRING, 0, (LPARAM)s);
    std::vector<std::string> items;
    for (int i = 0; i < (int)SendDlgItemMessage(d, 302, CB_GETCOUNT, 0, 0); ++i) {
        SendDlgItemMessage(d, 302, CB_GETLBTEXT, i, (LPARAM)text);
        items.push_back(text);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"Apple", "banana", "pear"}));
    EXPECT_EQ(SendDlgItemMessage(d, 302, CB_GETCURSEL, 0, 0), CB_ERR);
    // Searches by prefix without regard to case; -1 starts at the top of the list. The exact
    // search below needs the whole text, so "ban" fails there.
    EXPECT_EQ(SendDlgItemMessage(d, 302, CB_FINDSTRING, (WPARAM)-1, (LPARAM)"BAN"), 1);
    EXPECT_EQ(SendDlgItemMessage(d, 302, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)"ban"), CB_ERR);
    EXPECT_EQ(SendDlgItemMessage(d, 302, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)"p"), 2);
    EXPECT_EQ(SendDlgItemMessage(d, 302, CB_GETCURSEL, 0, 0), 2);
    SendDlgItemMessage(d, 302, CB_SETITEMDATA, 1, 77);
    // Inserting at a position bypasses the sorting. "banana" moves from 1 to 2, and its 77 moves
    // with it.
    SendDlgItemMessage(d, 302, CB_INSERTSTRING, 0, (LPARAM)"first");
    EXPECT_EQ(SendDlgItemMessage(d, 302, CB_GETITEMDATA, 2, 0), 77);

    // A check box that is not automatic reports the click and keeps its state.
    page->Notes.clear();
    PwInputMouse(GetDlgItem(d, 303), WM_LBUTTONDOWN, 3, 3);
    PwInputMouse(GetDlgItem(d, 303), WM_LBUTTONUP, 3, 3);
    EXPECT_EQ(IsDlgButtonChecked(d, 303), 0u);
    EXPECT_EQ(page->Notes, (std::vector<std::pair<uint, uint>>{{303, BN_CLICKED}}));
    // The state changes when the program sets it, which is what a handler of BN_CLICKED would do.
    CheckDlgButton(d, 303, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(d, 303), 1u);

    // Ends the window; the object stays until the delete below.
    page->Destroy();
    EXPECT_FALSE(IsWindow(d));
    delete page;
    PwSetResourceOverride(nullptr);
}
