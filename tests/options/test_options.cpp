// The Options sheet in-process on the offscreen platform: the sheet run by
// the Options command through its real widgets, the pages' readings and
// refusals, the apply order, the association box, and the font picker's
// lists and drawing.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "../res/pictures.h"
#include "arrays.h"
#include "fontcomb.h"
#include "lstr.h"
#include "optpages.h"
#include "e2e_support.h"
#include "penwright.h"
#include "testseam.h"
#include "velmoapp.h"

namespace fs = std::filesystem;

namespace {

std::string Text(HWND h)
{
    char buf[300] = {};
    GetWindowText(h, buf, sizeof buf);
    return buf;
}

// Runs the whole application on a private directory. SetUp points the configuration and data paths
// there before the application is built; the tests then prepare the settings through Ini(), work
// the sheet through RunOptions and compare the record, the editor or the registry file afterwards.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's files; a
        // directory left by an earlier run with the same id is removed first.
        Dir = fs::temp_directory_path() / ("pwopt-" + std::to_string(getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        setenv("XDG_CONFIG_HOME", (Dir / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (Dir / "data").c_str(), 1);
        char cwd[PATH_MAX];
        // TearDown goes back to this directory, so that the working directory is not the one being
        // deleted.
        OldCwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
        (void)!chdir(Dir.c_str());
        PwClearMessageBoxCalls();
        App = std::make_unique<TVelmoApp>();
        App->InitInstance();
        PwProcessEvents();
    }
    void TearDown() override
    {
        // The application goes first, while its directory and the hooks are still in place.
        App.reset();
        PwSetDialogHook(nullptr);
        PwClearMessageBoxHandler();
        (void)!chdir(OldCwd.c_str());
        fs::remove_all(Dir);
    }

    // Runs the Options command; body works the open sheet. Posted messages
    // (WM_APPLYOPTIONS) are delivered afterwards.
    void RunOptions(const std::function<void(TPropertySheet&)>& body)
    {
        bool ran = false;
        // The hook works the sheet while the command is still inside SendMessage. It holds
        // references to ran and body, which live no longer than this call, so it must be taken out
        // before RunOptions returns.
        PwSetDialogHook([&](HWND dlg) {
            auto* sheet = dynamic_cast<TPropertySheet*>(TWindow::GetWindowPtr(dlg));
            ASSERT_NE(sheet, nullptr);
            ran = true;
            body(*sheet);
        });
        ::SendMessage(Main(), WM_COMMAND, CM_OPTIONS, 0);
        PwSetDialogHook(nullptr);
        PwProcessEvents();
        // Without this check a command that opened no sheet would skip the checks in body and
        // still pass.
        EXPECT_TRUE(ran);
    }
    // Selecting a page is also what creates its window the first time, so the handle is read after
    // SelectPage; before that HWindow is null.
    static HWND Page(TPropertySheet& sheet, int index)
    {
        EXPECT_TRUE(sheet.SelectPage(index));
        return sheet.GetPage(index)->HWindow;
    }
    static void Press(HWND dlg, int id)
    {
        ::SendMessage(::GetDlgItem(dlg, id), BM_CLICK, 0, 0);
        PwProcessEvents();
    }
    static void SetText(HWND page, int id, const char* text) { SetDlgItemText(page, id, text); }
    // The user types text into one of the value lists.
    static void Type(HWND page, int id, const char* text)
    {
        // Setting a combo box's text from code sends no CBN_EDITCHANGE, so the message the page
        // would get from real typing is sent by hand.
        SetDlgItemText(page, id, text);
        ::SendMessage(page, WM_COMMAND, MAKEWPARAM(id, CBN_EDITCHANGE), (LPARAM)::GetDlgItem(page, id));
    }
    static void PickFace(HWND page, const char* face)
    {
        HWND combo = ::GetDlgItem(page, 101);
        // CB_SELECTSTRING with -1 searches from the top and matches a beginning, so a short name
        // could pick a longer one. It sends no notification to the page, hence the CBN_SELCHANGE
        // that follows.
        ASSERT_GE(::SendMessage(combo, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)face), 0) << face;
        ::SendMessage(page, WM_COMMAND, MAKEWPARAM(101, CBN_SELCHANGE), (LPARAM)combo);
    }

    HWND Main() const { return App->GetMainWindow()->HWindow; }
    TIniInfo& Ini() const { return *App->IniInfo; }
    std::string Registry() const { return e2e::ReadFile(Dir / "config" / "penwright" / "registry.txt"); }

    fs::path Dir;
    std::string OldCwd;
    std::unique_ptr<TVelmoApp> App;
};

// ---------------------------------------------------------------- readings
TEST(OptionsReading, NumbersReadAsTheCLibraryReadsALong)
{
    // The base follows the prefix: 0x10 is 16 and 010 is octal 8, while 08 stops at the 8, which
    // is no octal digit, and gives 0. Reading ends at the first unfit character, and text without
    // a number is 0. Values out of range go to the nearest 32-bit limit: 4294967297, which is 2^32
    // + 1, gives INT32_MAX and not 1.
    struct Case {
        const char* Text;
        int32_t Value;
    } const cases[] = {
        {"12pt", 12}, {"  9", 9},   {"0x10", 16}, {"010", 8},      {"08", 0},
        {"abc", 0},   {"-5", -5},   {"0x1F4", 500}, {"", 0},       {"+7", 7},
        {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN},  {"4294967297", INT32_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadLongAuto(c.Text), c.Value) << "'" << c.Text << "'";
}

TEST(OptionsArray, GrowsByItsStepAndFlushKeepsTheRoom)
{
    TFontList list;
    EXPECT_EQ(list.ArraySize(), 11);
    LOGFONT lf{};
    // The list starts with room for 11 entries. The twelfth does not fit and adds one step of 10,
    // giving 21.
    for (int i = 0; i < 12; ++i) {
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Face %d", i);
        EXPECT_TRUE(list.Add(TFontInfo(lf, TRUETYPE_FONTTYPE, "Regular")));
    }
    EXPECT_EQ(list.ArraySize(), 21);
    EXPECT_EQ(list.GetItemsInContainer(), 12);
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Face %d", 11);
    lf.lfHeight = 99;  // size does not count for equality
    EXPECT_EQ(list.Find(TFontInfo(lf, TRUETYPE_FONTTYPE, "Regular")), 11);
    EXPECT_EQ(list.Find(TFontInfo(lf, RASTER_FONTTYPE, "Regular")), -1);
    EXPECT_EQ(list.Find(TFontInfo(lf, TRUETYPE_FONTTYPE, "Bold")), -1);
    list.Flush();
    EXPECT_EQ(list.GetItemsInContainer(), 0);
    EXPECT_EQ(list.ArraySize(), 21);

    // Upper bound 1, lower bound 0 and step 0 give two slots and no growth, so the third Add is
    // refused through its return value.
    TArrayAsVector<int> fixed(1, 0, 0);
    EXPECT_TRUE(fixed.Add(1));
    EXPECT_TRUE(fixed.Add(2));
    EXPECT_FALSE(fixed.Add(3));  // full and not growing
}

// ---------------------------------------------------------------- the sheet
TEST_F(OptionsTest, PagesShowTheRecordAndApplyReachesTheEditor)
{
    Ini().UndoLimit = 321;
    Ini().AutoIndent = false;
    RunOptions([&](TPropertySheet& sheet) {
        EXPECT_EQ(Text(sheet.HWindow), "Options");
        ASSERT_EQ(sheet.GetPageCount(), 3);
        EXPECT_STREQ(sheet.GetPage(1)->GetPageTitle(), "Text");
        HWND general = Page(sheet, 0);
        EXPECT_EQ(Text(::GetDlgItem(general, 101)), "321");
        Press(general, 102);  // auto indent
        EXPECT_EQ(IsDlgButtonChecked(general, 102), BST_CHECKED);
        SetText(general, 101, "0x1F4");
        HWND text = Page(sheet, 1);
        EXPECT_EQ(Text(::GetDlgItem(text, 101)), "Courier New");
        EXPECT_EQ(Text(::GetDlgItem(text, 102)), "10");
        PickFace(text, "DejaVu Sans Mono");
        Type(text, 102, "12");
        Type(text, 103, "8");
        Type(text, 104, "2");
        Type(text, 105, "15");
        // The typed and picked changes have enabled Apply. Pressing it stores the values, disables
        // the button again and leaves the sheet open, so the OK that follows has nothing new to
        // store.
        EXPECT_TRUE(IsWindowEnabled(::GetDlgItem(sheet.HWindow, ID_APPLY_NOW)));
        Press(sheet.HWindow, ID_APPLY_NOW);
        EXPECT_FALSE(IsWindowEnabled(::GetDlgItem(sheet.HWindow, ID_APPLY_NOW)));
        EXPECT_TRUE(IsWindow(sheet.HWindow));
        Press(sheet.HWindow, IDOK);
    });
    EXPECT_EQ(Ini().UndoLimit, 500);
    EXPECT_TRUE(Ini().AutoIndent);
    EXPECT_STREQ(Ini().WinText.FaceName, "DejaVu Sans Mono");
    EXPECT_EQ(Ini().WinText.FontSize, 12);
    EXPECT_EQ(Ini().WinText.TabSize, 8);
    EXPECT_EQ(Ini().WinText.LineSpacing, 2);
    EXPECT_EQ(Ini().WinText.LeftMargin, 15);
    // Control 105 sets both margins at once.
    EXPECT_EQ(Ini().WinText.TopMargin, 15);
    EXPECT_TRUE(PwMessageBoxCalls().empty());

    TPenwright* editor = App->Client;
    EXPECT_EQ(editor->GetUndoLimit(), 500);
    EXPECT_TRUE(editor->AutoIndent);
    if (!Ini().Dos) {
        TTextStyle shown;
        editor->GetStyle(shown);
        EXPECT_STREQ(shown.FaceName, "DejaVu Sans Mono");
        EXPECT_EQ(shown.FontSize, 12);
        EXPECT_EQ(shown.TabSize, 8);
        EXPECT_EQ(shown.LeftMargin, 15);
    }

    // The next opening shows what was stored.
    RunOptions([&](TPropertySheet& sheet) {
        EXPECT_EQ(Text(::GetDlgItem(Page(sheet, 0), 101)), "500");
        HWND text = Page(sheet, 1);
        EXPECT_EQ(Text(::GetDlgItem(text, 101)), "DejaVu Sans Mono");
        EXPECT_EQ(Text(::GetDlgItem(text, 105)), "15");
    });
}

TEST_F(OptionsTest, UndoLimitStoredAsRead)
{
    // The undo limit has no range check: -5 and 100000 are stored as read, and abc becomes 0. The
    // last value is seen again on the reopened page.
    for (const char* typed : {"0x1F4", "abc", "-5", "100000"}) {
        RunOptions([&](TPropertySheet& sheet) {
            SetText(Page(sheet, 0), 101, typed);
            Press(sheet.HWindow, IDOK);
        });
        EXPECT_EQ(Ini().UndoLimit, ReadLongAuto(typed)) << typed;
    }
    RunOptions([&](TPropertySheet& sheet) { EXPECT_EQ(Text(::GetDlgItem(Page(sheet, 0), 101)), "100000"); });
}

TEST_F(OptionsTest, FontSizeReadingsAndRefusals)
{
    // Sizes from 8 to 18 are taken, judged after the number is read: 010 passes as octal 8, while
    // 08 reads as 0 and is refused. 7 and 19 are the first values outside.
    struct Case {
        const char* Typed;
        int32_t Stored;  // 0: refused
    } const cases[] = {{"12pt", 12}, {"  9", 9}, {"0x10", 16}, {"010", 8}, {"08", 0}, {"7", 0}, {"19", 0}, {"18", 18}};
    for (const Case& c : cases) {
        // Set anew for each pass so that a refused entry can be told from a stored one: it must
        // leave 10.
        Ini().WinText.FontSize = 10;
        PwClearMessageBoxCalls();
        RunOptions([&](TPropertySheet& sheet) {
            HWND text = Page(sheet, 1);
            Type(text, 102, c.Typed);
            Press(sheet.HWindow, IDOK);
            if (!c.Stored) {
                // The sheet stays open on its refusing page.
                EXPECT_EQ(sheet.GetCurrentIndex(), 1);
                EXPECT_EQ(Ini().WinText.FontSize, 10) << c.Typed;
                // A valid value typed into the same open sheet shows that a refusal can be
                // corrected and OK pressed again; 11 is unlike any size in the table.
                Type(text, 102, "11");
                Press(sheet.HWindow, IDOK);
            }
        });
        EXPECT_EQ(Ini().WinText.FontSize, c.Stored ? c.Stored : 11) << c.Typed;
        ASSERT_EQ(PwMessageBoxCalls().size(), c.Stored ? 0u : 1u) << c.Typed;
        if (!c.Stored) {
            EXPECT_EQ(PwMessageBoxCalls()[0].Text, "The fontsize must be a value between 8 and 18 pts");
            EXPECT_EQ(PwMessageBoxCalls()[0].Caption, "Error");
            EXPECT_EQ(PwMessageBoxCalls()[0].Flags, (uint)MB_OK);
        }
    }
}

TEST_F(OptionsTest, RangeMessagesOfTheOtherValues)
{
    // Each entry lies just outside its range, and 0x13 is read as 19 before it is compared with
    // 18.
    struct Case {
        int Id;
        const char* Typed;
        const char* Message;
    } const cases[] = {
        {103, "11", "The tab spacing must be a value between 0 and 10 characters"},
        {103, "-1", "The tab spacing must be a value between 0 and 10 characters"},
        {104, "19", "The line spacing must be a value between 0 and 18 pts"},
        {105, "0x13", "The margin must be a value between 0 and 18 pts"},
    };
    for (const Case& c : cases) {
        PwClearMessageBoxCalls();
        RunOptions([&](TPropertySheet& sheet) {
            Type(Page(sheet, 1), c.Id, c.Typed);
            Press(sheet.HWindow, IDOK);
        });
        ASSERT_EQ(PwMessageBoxCalls().size(), 1u) << c.Typed;
        EXPECT_EQ(PwMessageBoxCalls()[0].Text, c.Message);
    }
    // Text without digits is 0, which tab spacing, line spacing and margin take.
    RunOptions([&](TPropertySheet& sheet) {
        HWND text = Page(sheet, 1);
        // Zero is within these three ranges, unlike the font size, whose lowest value is 8.
        for (int id : {103, 104, 105}) Type(text, id, "none");
        Press(sheet.HWindow, IDOK);
    });
    EXPECT_EQ(Ini().WinText.TabSize, 0);
    EXPECT_EQ(Ini().WinText.LineSpacing, 0);
    EXPECT_EQ(Ini().WinText.LeftMargin, 0);
}

TEST_F(OptionsTest, RefusalKeepsTheFaceStopsThePagesAndShowsTheRefusingPage)
{
    const TTextStyle before = Ini().WinText;
    const TTextStyle dosBefore = Ini().DosText;
    RunOptions([&](TPropertySheet& sheet) {
        SetText(Page(sheet, 0), 101, "77");
        HWND text = Page(sheet, 1);
        PickFace(text, "Liberation Mono");
        Type(text, 102, "7");
        Type(text, 103, "2");
        Type(text, 105, "5");
        HWND dos = Page(sheet, 2);
        Type(dos, 102, "14");
        // Leaving the refusing page before OK gives the check of the current index its meaning:
        // the sheet has to go back to page 1 by itself.
        Page(sheet, 0);
        Press(sheet.HWindow, IDOK);
        EXPECT_TRUE(IsWindow(sheet.HWindow));
        EXPECT_EQ(sheet.GetCurrentIndex(), 1);
    });
    EXPECT_EQ(Ini().UndoLimit, 77);  // the General page comes first
    // The Text page stores the face before it checks the numbers, and the size 7 ends its work
    // there: the valid tab spacing 2 and margin 5 that come after it are not stored.
    EXPECT_STREQ(Ini().WinText.FaceName, "Liberation Mono");
    EXPECT_EQ(Ini().WinText.FontSize, before.FontSize);
    EXPECT_EQ(Ini().WinText.TabSize, before.TabSize);
    EXPECT_EQ(Ini().WinText.LineSpacing, before.LineSpacing);
    EXPECT_EQ(Ini().WinText.LeftMargin, before.LeftMargin);
    EXPECT_EQ(Ini().DosText.FontSize, dosBefore.FontSize);  // not applied after the refusal
    ASSERT_EQ(PwMessageBoxCalls().size(), 1u);
}

TEST_F(OptionsTest, PagesNeverShownAreNotApplied)
{
    Ini().DosText.FontSize = 99;  // out of range: applying that page would refuse
    PwClearMessageBoxCalls();
    RunOptions([&](TPropertySheet& sheet) {
        SetText(Page(sheet, 0), 101, "42");
        // Page 2 was not selected, so it has no window and OK passes it over; its value of 99
        // survives without a message.
        EXPECT_EQ(sheet.GetPage(2)->HWindow, nullptr);
        Press(sheet.HWindow, IDOK);
    });
    EXPECT_EQ(Ini().UndoLimit, 42);
    EXPECT_EQ(Ini().DosText.FontSize, 99);
    EXPECT_TRUE(PwMessageBoxCalls().empty());
}

TEST_F(OptionsTest, CancelAppliesNothing)
{
    RunOptions([&](TPropertySheet& sheet) {
        SetText(Page(sheet, 0), 101, "7");
        Type(Page(sheet, 1), 102, "14");
        Press(sheet.HWindow, IDCANCEL);
    });
    EXPECT_EQ(Ini().UndoLimit, 500);
    EXPECT_EQ(Ini().WinText.FontSize, 10);
}

TEST_F(OptionsTest, EnterAndEscapeInAPageBelongToTheSheet)
{
    // Both keys go to the edit field inside the page. Escape must discard the typed 64, leaving
    // 500, and Enter must store it, just as the sheet's Cancel and OK would.
    struct Case {
        uint Key;
        int32_t Stored;
    } const cases[] = {{VK_ESCAPE, 500}, {VK_RETURN, 64}};
    for (const Case& c : cases) {
        Ini().UndoLimit = 500;
        RunOptions([&](TPropertySheet& sheet) {
            HWND edit = ::GetDlgItem(Page(sheet, 0), 101);
            SetText(sheet.GetPage(0)->HWindow, 101, "64");
            ::SetFocus(edit);
            PwInputKey(edit, c.Key, true);
            PwInputKey(edit, c.Key, false);
            PwProcessEvents();
            // The page is still there: the sheet, not the page, was closed.
            EXPECT_TRUE(IsWindow(sheet.GetPage(0)->HWindow));
        });
        EXPECT_EQ(Ini().UndoLimit, c.Stored) << c.Key;
    }
}

TEST_F(OptionsTest, TabGoesBetweenThePageAndTheSheetsControls)
{
    RunOptions([&](TPropertySheet& sheet) {
        HWND general = Page(sheet, 0);
        // Puts the focus on a control, presses and releases Tab there and returns the control that
        // has the focus afterwards.
        auto tabFrom = [&](HWND from, uint mods) {
            ::SetFocus(from);
            PwInputKey(from, VK_TAB, true, nullptr, mods);
            PwInputKey(from, VK_TAB, false, nullptr, mods);
            PwProcessEvents();
            return ::GetFocus();
        };
        // The ring runs through the page's controls, 303 to 101 and on to 102, then the sheet's
        // tabs and buttons, and from Apply back to 301 on the page.
        EXPECT_EQ(tabFrom(::GetDlgItem(general, 303), 0), ::GetDlgItem(general, 101));
        // Past the page's last control: round to the sheet's tabs.
        EXPECT_EQ(tabFrom(::GetDlgItem(general, 102), 0), ::GetDlgItem(sheet.HWindow, TPropertySheet::IDC_SHEETTABS));
        EXPECT_EQ(tabFrom(::GetDlgItem(sheet.HWindow, IDCANCEL), 0), ::GetDlgItem(sheet.HWindow, ID_APPLY_NOW));
        EXPECT_EQ(tabFrom(::GetDlgItem(sheet.HWindow, ID_APPLY_NOW), 0), ::GetDlgItem(general, 301));
        // A hidden page's controls are passed over.
        HWND text = Page(sheet, 1);
        // With the Text page shown, the same step from Apply enters at its control 101 instead of
        // at 301 on the hidden General page.
        EXPECT_EQ(tabFrom(::GetDlgItem(sheet.HWindow, ID_APPLY_NOW), 0), ::GetDlgItem(text, 101));
    });
}

TEST_F(OptionsTest, WordWrapAndDosDisplayChangeOnlyTheSettings)
{
    // Taken from the editor before the sheet opens: OK must flip the two settings in the record
    // while the editor keeps the state it had.
    const bool wrap = App->Client->WordWrap, dos = App->Client->DosDisplay;
    RunOptions([&](TPropertySheet& sheet) {
        HWND general = Page(sheet, 0);
        Press(general, 301);
        Press(general, 302);
        Press(sheet.HWindow, IDOK);
    });
    EXPECT_EQ(Ini().Wrap, !wrap);
    EXPECT_EQ(Ini().Dos, !dos);
    EXPECT_EQ(App->Client->WordWrap, wrap);
    EXPECT_EQ(App->Client->DosDisplay, dos);
}

TEST_F(OptionsTest, AssociationWrittenOncePerChangeOfItsBox)
{
    ASSERT_FALSE(Ini().Installed);
    auto applyWith = [&](bool flip) {
        RunOptions([&](TPropertySheet& sheet) {
            HWND general = Page(sheet, 0);
            if (flip) Press(general, 303);
            Press(sheet.HWindow, IDOK);
        });
    };
    const fs::path reg = Dir / "config" / "penwright" / "registry.txt";
    applyWith(false);
    EXPECT_FALSE(fs::exists(reg));  // unchanged: the registry is not touched
    // Setting the box registers this program's own path; clearing it further down names
    // notepad.exe instead.
    applyWith(true);
    EXPECT_TRUE(Ini().Installed);
    const std::string installed = Registry();
    EXPECT_EQ(installed.find("notepad.exe"), std::string::npos);
    char self[512] = {};
    ASSERT_GT(GetModuleFileName(App->GetInstance(), self, sizeof self), 0u);
    EXPECT_NE(installed.find(self), std::string::npos);
    // The file is deleted so that a write by the next, unchanged OK would be seen by the file's
    // return.
    fs::remove(reg);
    applyWith(false);
    EXPECT_FALSE(fs::exists(reg));
    applyWith(true);
    EXPECT_FALSE(Ini().Installed);
    EXPECT_NE(Registry().find("notepad.exe"), std::string::npos);
}

// ---------------------------------------------------------------- the font picker
class FontPickerTest : public OptionsTest {
protected:
    void SetUp() override
    {
        OptionsTest::SetUp();
        // The base has built the application by now, which the dialog needs for its parent window.
        // The combo is attached to control 101 before Create, so that it is there when the
        // dialog's controls are made.
        Page = new TDialog(App->Client, TResId("IDD_STYLEINFO"));
        Combo = new TFontCombo(Page, 101);
        ASSERT_TRUE(Page->Create());
    }
    void TearDown() override
    {
        // The dialog is deleted before the base ends the application whose client window is its
        // parent.
        delete Page;
        OptionsTest::TearDown();
    }
    std::vector<TFontInfo> Entries() const
    {
        std::vector<TFontInfo> v;
        // The item data of a row is its index in FontList. The rows are sorted and may stand in
        // another order than the list, so a row number must not be used as a list index.
        for (int i = 0; i < Combo->GetCount(); ++i) v.push_back((*Combo->FontList)[(int)Combo->GetItemData(i)]);
        return v;
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> v;
        char buf[256];
        for (int i = 0; i < Combo->GetCount(); ++i) {
            Combo->GetString(buf, i);
            v.push_back(buf);
        }
        return v;
    }
    bool Lists(const char* text) const
    {
        auto t = Texts();
        return std::find(t.begin(), t.end(), text) != t.end();
    }
    // In this fixture the name Page means the dialog and hides the base's Page(sheet, index)
    // function.
    TDialog* Page = nullptr;
    TFontCombo* Combo = nullptr;
};

TEST_F(FontPickerTest, DefaultListsEachTrueTypeFaceOnce)
{
    auto entries = Entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(Combo->GetSelIndex(), 0);
    std::set<std::string> faces;
    for (const TFontInfo& e : entries) {
        EXPECT_EQ(e.FontType, TRUETYPE_FONTTYPE) << e.LogFont.lfFaceName;
        // insert reports false for a name already in the set, so a face listed twice fails here.
        EXPECT_TRUE(faces.insert(e.LogFont.lfFaceName).second) << e.LogFont.lfFaceName;
    }
    EXPECT_FALSE(Lists("Terminal"));
    EXPECT_TRUE(Lists("Courier New"));
    EXPECT_TRUE(Lists("DejaVu Sans"));
    // Sorted without regard to case.
    auto t = Texts();
    for (size_t i = 1; i < t.size(); ++i) EXPECT_LE(lstrcmpi(t[i - 1].c_str(), t[i].c_str()), 0);
}

TEST_F(FontPickerTest, FixedPitchFilterAndKinds)
{
    Combo->Flags = FC_TRUETYPE | FC_RASTER | FC_DEVICE | FC_FIXEDPITCH;
    Combo->Fill();
    EXPECT_FALSE(Lists("DejaVu Sans"));
    EXPECT_FALSE(Lists("Liberation Sans"));
    EXPECT_FALSE(Lists("System"));
    EXPECT_TRUE(Lists("DejaVu Sans Mono"));
    EXPECT_TRUE(Lists("Courier New"));
    ASSERT_TRUE(Lists("Terminal"));
    for (const TFontInfo& e : Entries())
        EXPECT_EQ(e.FontType, std::string(e.LogFont.lfFaceName) == "Terminal" ? RASTER_FONTTYPE : TRUETYPE_FONTTYPE);
}

TEST_F(FontPickerTest, StyleModeListsTheStylesOfSystem)
{
    // An empty face name falls back to System, and style mode turns on the three font kinds
    // itself.
    Combo->SetStyleFace("");
    EXPECT_STREQ(Combo->StyleFace, "System");
    EXPECT_EQ(Combo->Flags & (FC_TRUETYPE | FC_RASTER | FC_DEVICE | FC_STYLES),
              FC_TRUETYPE | FC_RASTER | FC_DEVICE | FC_STYLES);
    // The raster sizes of one style are one entry; the added styles follow.
    EXPECT_EQ(Combo->FontList->GetItemsInContainer(), 4);
    EXPECT_STREQ((*Combo->FontList)[0].StyleName, "Regular");
    EXPECT_STREQ((*Combo->FontList)[1].StyleName, "Bold");
    EXPECT_STREQ((*Combo->FontList)[2].StyleName, "Italic");
    EXPECT_STREQ((*Combo->FontList)[3].StyleName, "Bold Italic");
    EXPECT_EQ((*Combo->FontList)[3].LogFont.lfWeight, FW_BOLD);
    EXPECT_EQ((*Combo->FontList)[3].LogFont.lfItalic, 1);

    // A TrueType face lists its own style names; equal ones are not added twice.
    Combo->SetStyleFace("DejaVu Sans Mono");
    auto t = Texts();
    EXPECT_TRUE(Lists("Book") || Lists("Regular"));
    EXPECT_TRUE(Lists("Bold"));
    EXPECT_EQ(std::count(t.begin(), t.end(), "Bold"), 1);
}

TEST_F(FontPickerTest, KindAndStyleNameOfAnEnumeratedFont)
{
    // A font reported as both TrueType and device is listed as TrueType if the flags allow that,
    // else as device, and keeps its own style name. For plain raster and device fonts the name is
    // made from weight and italic: above 400 is bold, so 401 with italic gives "Bold Italic" and
    // 300 without it "Regular".
    struct Case {
        uint16_t Flags;
        int SystemType;
        int32_t Weight;
        uint8_t Italic;
        int16_t Kind;       // 0: skipped
        const char* Style;
    } const cases[] = {
        {FC_TRUETYPE | FC_DEVICE, TRUETYPE_FONTTYPE | DEVICE_FONTTYPE, 400, 0, TRUETYPE_FONTTYPE, "Oblique Own"},
        {FC_DEVICE, TRUETYPE_FONTTYPE | DEVICE_FONTTYPE, 400, 0, DEVICE_FONTTYPE, "Oblique Own"},
        {FC_TRUETYPE, RASTER_FONTTYPE, 400, 0, 0, nullptr},
        {FC_RASTER, RASTER_FONTTYPE, 400, 1, RASTER_FONTTYPE, "Italic"},
        {FC_RASTER, RASTER_FONTTYPE, 700, 0, RASTER_FONTTYPE, "Bold"},
        {FC_DEVICE, DEVICE_FONTTYPE, 401, 1, DEVICE_FONTTYPE, "Bold Italic"},
        {FC_DEVICE, DEVICE_FONTTYPE, 300, 0, DEVICE_FONTTYPE, "Regular"},
    };
    for (const Case& c : cases) {
        // Rows and FontList are emptied together, as the rows refer to its entries by index.
        Combo->ClearList();
        Combo->FontList->Flush();
        Combo->Flags = c.Flags;
        ENUMLOGFONT elf{};
        std::strcpy(elf.elfLogFont.lfFaceName, "Made Up");
        std::strcpy(elf.elfStyle, "Oblique Own");
        elf.elfLogFont.lfWeight = c.Weight;
        elf.elfLogFont.lfItalic = c.Italic;
        // The callback returns 1 also for a font it skips; 0 would end the enumeration, as it does
        // below when no combo is passed.
        EXPECT_EQ(TFontCombo::FontEnumProc(&elf, nullptr, c.SystemType, (LPARAM)Combo), 1);
        ASSERT_EQ(Combo->FontList->GetItemsInContainer(), c.Kind ? 1 : 0) << c.Flags << "/" << c.SystemType;
        if (!c.Kind) continue;
        EXPECT_EQ((*Combo->FontList)[0].FontType, c.Kind);
        EXPECT_STREQ((*Combo->FontList)[0].StyleName, c.Style);
    }
    ENUMLOGFONT elf{};
    EXPECT_EQ(TFontCombo::FontEnumProc(&elf, nullptr, TRUETYPE_FONTTYPE, 0), 0);  // no combo
}

TEST_F(FontPickerTest, PrinterThatCannotBeReachedListsTheScreensFonts)
{
    App->Printer->GetSetup().SetDevNames("winspool", "No Such Printer Here", "LPT1:");
    Combo->Printer = App->Printer.get();
    Combo->Fill();
    EXPECT_TRUE(Lists("Courier New"));
    EXPECT_TRUE(Lists("DejaVu Sans"));
}

TEST_F(FontPickerTest, RefillReselectsTheShownFace)
{
    Combo->Flags = FC_TRUETYPE | FC_RASTER | FC_FIXEDPITCH;
    Combo->Fill();
    ASSERT_GE(Combo->SetSelString("Courier New", -1), 0);
    // Fill rebuilds the list under the new flags and then looks for the face that was shown.
    // Courier New is still among the TrueType faces; with raster fonts alone it is gone and
    // nothing is selected.
    Combo->Flags = FC_TRUETYPE | FC_FIXEDPITCH;
    Combo->Fill();
    char buf[256] = {};
    Combo->GetText(buf, sizeof buf);
    EXPECT_STREQ(buf, "Courier New");
    Combo->Flags = FC_RASTER;
    Combo->Fill();
    EXPECT_EQ(Combo->GetSelIndex(), CB_ERR);
    LOGFONT lf{};
    // A marker value: with nothing selected GetSelLogFont returns false and must leave the
    // caller's structure as it was.
    lf.lfHeight = 1234;
    EXPECT_FALSE(Combo->GetSelLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, 1234);
}

// Draws one entry on a bitmap and gives the pixels.
struct Drawn {
    // Bitmap is declared before Dc, so Dc is destroyed first and the bitmap is not freed while
    // selected into it.
    TBitmap Bitmap{120, 20};
    TMemoryDC Dc;
    Drawn(TFontCombo& combo, int item, bool selected)
    {
        Dc.SelectObject(Bitmap);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = 101;
        dis.itemID = (uint)item;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = selected ? ODS_SELECTED : 0;
        dis.hwndItem = combo.HWindow;
        dis.hDC = Dc.GetHDC();
        dis.rcItem = RECT{0, 0, 120, 20};
        combo.DrawItem(dis);
    }
    COLORREF At(int x, int y) const { return Dc.GetPixel(x, y).Rgb() & 0xFFFFFF; }
};

// Where the glyph bitmap's cell has black pixels.
std::vector<std::pair<int, int>> BlackIn(int cell, bool notInCell1 = false)
{
    // The bitmap holds cells of 16 by 16 pixels side by side, so column x of a cell is at cell *
    // 16 + x. notInCell1 leaves out pixels that are black in cell 1 too, because in the TrueType
    // sign cell 1 covers cell 0.
    TBitmap glyphs(GetApplicationObject()->GetInstance(), TResId(ID_FONTGLYPH));
    TMemoryDC dc;
    dc.SelectObject(glyphs);
    std::vector<std::pair<int, int>> v;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if ((dc.GetPixel(cell * 16 + x, y).Rgb() & 0xFFFFFF) == 0 &&
                (!notInCell1 || (dc.GetPixel(16 + x, y).Rgb() & 0xFFFFFF) != 0))
                v.push_back({x, y});
    return v;
}

TEST_F(FontPickerTest, DrawItemColoursAndGlyphs)
{
    const COLORREF window = GetSysColor(COLOR_WINDOW), text = GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF high = GetSysColor(COLOR_HIGHLIGHT);
    ASSERT_GE(Combo->SetSelString("DejaVu Sans", -1), 0);
    const int tt = Combo->GetSelIndex();
    {
        Drawn d(*Combo, tt, false);
        EXPECT_EQ(d.At(119, 19), window);
        auto greyOnly = BlackIn(0, true), second = BlackIn(1);
        // Without black pixels in the cells the loops below would check nothing.
        ASSERT_FALSE(greyOnly.empty());
        ASSERT_FALSE(second.empty());
        // The sign starts 2 pixels from the left edge. Its first cell is grey and its second has
        // the text colour, which becomes the highlight text colour when the entry is selected.
        for (auto [x, y] : greyOnly) EXPECT_EQ(d.At(2 + x, y), RGB(192, 192, 192)) << x << "," << y;
        for (auto [x, y] : second) EXPECT_EQ(d.At(2 + x, y), text) << x << "," << y;
    }
    {
        Drawn d(*Combo, tt, true);
        EXPECT_EQ(d.At(119, 19), high);
        for (auto [x, y] : BlackIn(1)) EXPECT_EQ(d.At(2 + x, y), GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    // The entry keeps the drawing height, width 0.
    LOGFONT lf{};
    ASSERT_TRUE(Combo->GetSelLogFont(&lf));
    EXPECT_EQ(lf.lfHeight, Combo->ItemHeight);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_STREQ(lf.lfFaceName, "DejaVu Sans");

    Combo->Flags = FC_RASTER;
    Combo->Fill();
    ASSERT_GE(Combo->SetSelString("Terminal", -1), 0);
    Drawn raster(*Combo, Combo->GetSelIndex(), false);
    for (auto [x, y] : BlackIn(2)) EXPECT_EQ(raster.At(2 + x, y), RGB(255, 0, 0));

    // An empty selection field draws nothing.
    Drawn none(*Combo, -1, true);
    // The item is passed as selected, so a drawn background would have put the highlight colour
    // here; white is the bitmap untouched.
    EXPECT_EQ(none.At(5, 5), RGB(255, 255, 255));
}

TEST_F(FontPickerTest, ItemsAreMeasuredAtTheItemHeight)
{
    // The height goes in as 5, so the check shows that the message, sent to the page as the
    // combo's parent, was answered.
    MEASUREITEMSTRUCT mis{ODT_COMBOBOX, 101, 0, 0, 5, 0};
    ::SendMessage(Page->HWindow, WM_MEASUREITEM, 101, (LPARAM)&mis);
    EXPECT_EQ((int)mis.itemHeight, Combo->ItemHeight + 2);
    // 14 points at 96 dots per inch are 18.67 pixels, which MulDiv rounds to 19, so a row is 21
    // high; 10 points give 13.33 and so 13.
    EXPECT_EQ(Combo->ItemHeight, MulDiv(14, 96, 72));
    Combo->SetItemHeightPoints(10);
    EXPECT_EQ(Combo->ItemHeight, MulDiv(10, 96, 72));
}

}  // namespace
