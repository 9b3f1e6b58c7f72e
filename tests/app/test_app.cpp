// The application in-process on the offscreen platform: the command line,
// context help, the close check, Kill File, the caption, the panes, drops,
// Select All and the shut-down order with the settings file.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>

#include "aboutdlg.h"
#include "gadget.h"
#include "e2e_support.h"
#include "penwright.h"
#include "printer.h"
#include "sdidecframe.h"
#include "shellapi.h"
#include "statusba.h"
#include "testseam.h"
#include "velmoapp.h"
#include "resdata.h"
#include "version.h"
#include "winhelp.h"

namespace fs = std::filesystem;

namespace {

// Runs the application inside the test process against a throwaway directory, drives it with
// simulated keys, messages and direct calls, and checks the editor, the files on disk and the
// windows. The fixture starts an application before a test and destroys it afterwards; a test that
// needs another run resets App and calls Start again. Message boxes, dialogs, printing and the
// clock are answered through process-wide hooks, so an answer has to be installed before the
// action that asks for it. A command sent with SendMessage has been carried out when the call
// returns, while a posted one waits for PwProcessEvents.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side apart; a directory left under
        // the same id is cleared first.
        Dir = fs::temp_directory_path() / ("pwapp-" + std::to_string(getpid()));
        fs::remove_all(Dir);
        fs::create_directories(Dir / "docs");
        // Set before Start, because the application looks for its registry and settings file below
        // these directories. A later change would not reach what it has already read.
        setenv("XDG_CONFIG_HOME", (Dir / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (Dir / "data").c_str(), 1);
        char cwd[PATH_MAX];
        // The fallback gives TearDown a directory that exists even when getcwd fails.
        OldCwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
        chdir(Dir.c_str());
        PwClearMessageBoxCalls();
        PwResetKeyboardState();
        Start();
    }
    void TearDown() override
    {
        // Destroying the application writes the settings file below Dir, so this comes before the
        // directory is removed.
        App.reset();
        // The help viewer can outlast the application: after a plain F1 the close check leaves it
        // open. Without this the next test could find a window or popup of this one.
        WinHelp(nullptr, HelpFile, HELP_QUIT, 0);
        PwSetDialogHook(nullptr);
        PwClearMessageBoxHandler();
        PwClearPrintAnswer();
        PwResetKeyboardState();
        // The process leaves the directory before it is deleted.
        chdir(OldCwd.c_str());
        fs::remove_all(Dir);
    }
    // Callers reset App before a restart. The assignment below builds the new application before
    // it drops the old one, so an old one still alive would write its settings after the new one
    // had read them.
    void Start()
    {
        App = std::make_unique<TVelmoApp>();
        App->InitInstance();
        PwProcessEvents();
    }
    // Valid while App exists and its window has been made; after a restart it has to be asked for
    // again, since the handle belongs to the new frame.
    HWND Main() const { return App->GetMainWindow()->HWindow; }
    TPenwright* Editor() const { return App->Client; }
    // Binary mode keeps the bytes as given, which the tests on line ends and offsets need. An
    // existing file of that name is replaced.
    fs::path Doc(const char* name, const std::string& text = "text\n")
    {
        const fs::path p = Dir / "docs" / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // The status bar's pane with that id.
    TTextGadget* Pane(int id) const
    {
        // The first status bar among the frame's children decides. A gadget that is not a text
        // gadget gives null, as does a frame without a bar, so callers check the result.
        for (TWindow* w = App->GetMainWindow()->GetFirstChild(); w; w = w->Next())
            if (auto* status = dynamic_cast<TStatusBar*>(w))
                return dynamic_cast<TTextGadget*>(status->GadgetWithId(id));
        return nullptr;
    }
    // A registry that was never written reads as an empty string, and the command line test relies
    // on that.
    std::string Registry() const { return e2e::ReadFile(Dir / "config" / "penwright" / "registry.txt"); }
    void Idle()
    {
        // The panes and the menu's states are brought up to date in idle processing, so a test
        // asks for it before looking at them.
        App->IdleAction(0);
        PwProcessEvents();
    }

    // Root of one test's files: documents in docs, settings below config.
    fs::path Dir;
    std::string OldCwd;
    // Held by pointer so that a test can end the application and start another in the same
    // directories.
    std::unique_ptr<TVelmoApp> App;
};

// Each case gets a fresh application and an empty configuration, so what it finds in the registry
// was written by its own command line.
TEST_F(AppTest, CommandLineAsTheOldTokenizerReadIt)
{
    const std::string doc = Doc("a.txt").string();
    const std::string blanks = Doc("my notes.txt").string();
    fs::create_directories(Dir / "docs" / "sub");
    std::ofstream(Dir / "docs" / "sub" / "r.txt") << "relative\n";
    // The word "self" in registry is replaced further down by the running program's path, which is
    // not known when the table is written.
    struct Case {
        std::string line;
        std::string opened;    // the document's name afterwards
        const char* registry;  // the open command's program, or "" when nothing was written
        // One flag stands for four effects: one print dialog, the PDF file, the close message
        // posted to the frame, or none of them when false.
        bool printed;
    };
    // The relative name has to stay last, because the check after the loop expects its folder to
    // be the current one.
    const Case cases[] = {
        {"-register", "", "self", false},
        {"-r", "", "self", false},
        {"-REGISTER " + doc, "", "self", false},  // the name after it is not opened
        {"-u", "", "notepad.exe", false},
        {"-unreg", "", "notepad.exe", false},
        {"-", "", "notepad.exe", false},               // empty option text: unregister
        {"-x " + doc, doc, "", false},
        {"-print " + doc, doc, "", false},             // longer than "p": ignored
        {"-P " + doc, doc, "", true},
        {"-p", "", "", true},                          // the empty document
        {doc, doc, "", false},
        {doc + " -p", doc + " -p", "", false},         // the name is the whole rest (no such file)
        {"\"" + blanks + "\"", blanks, "", false},
        {blanks, blanks, "", false},
        {"docs/sub/r.txt", (Dir / "docs" / "sub" / "r.txt").string(), "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The old application goes before the configuration is removed, since it writes its
        // settings on the way out; the other order would hand them to the new one.
        App.reset();
        fs::remove_all(Dir / "config");
        // The relative case resolves from Dir, and opening a document can change the current
        // folder.
        chdir(Dir.c_str());
        Start();
        PwPrintAnswer answer;
        answer.PdfFile = (Dir / "out.pdf").string();
        PwSetPrintAnswer(answer);
        // Removed so that a PDF found below comes from this case and not from an earlier one.
        fs::remove(Dir / "out.pdf");
        // The counter runs on through the whole process, so the difference is compared.
        const int dialogs = PwPrintDialogCount();
        PwSetMessageBoxHandler([](const PwMessageBoxCall&) { return IDOK; });
        App->ProcessCommandLine(c.line.c_str());
        EXPECT_EQ(Editor()->FileData.FileName, c.opened);
        EXPECT_FALSE(App->IniInfo->Installed);  // the association leaves the flag as it was
        const std::string reg = Registry();
        if (!*c.registry) {
            EXPECT_EQ(reg, "");
        } else {
            // The search for the value starts at its key, so an equal line in an earlier section
            // cannot satisfy the check.
            const size_t at = reg.find("[HKEY_CLASSES_ROOT\\textfiles\\shell\\open\\command]");
            ASSERT_NE(at, std::string::npos) << reg;
            char self[PATH_MAX];
            ASSERT_GT(GetModuleFileName(nullptr, self, sizeof self), 0);
            const std::string program = std::string(c.registry) == "self" ? self : c.registry;
            // For notepad.exe the expected line is @="notepad.exe \"%1\"": the quotes round %1
            // belong to the value and are escaped in the file.
            EXPECT_NE(reg.find("@=\"" + program + " \\\"%1\\\"\"", at), std::string::npos) << reg;
        }
        EXPECT_EQ(PwPrintDialogCount() - dialogs, c.printed ? 1 : 0);
        EXPECT_EQ(fs::exists(Dir / "out.pdf"), c.printed);
        MSG m;
        // A printing command line ends the program by posting a close to its own frame. The queue
        // has not run since, so the message must still be there; it is looked at without being
        // taken.
        EXPECT_EQ(PeekMessage(&m, Main(), WM_CLOSE, WM_CLOSE, PM_NOREMOVE) != 0, c.printed);
    }
    // The relative name made its folder the current one.
    char cwd[PATH_MAX];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    EXPECT_EQ(fs::path(cwd), Dir / "docs" / "sub");
}

TEST_F(AppTest, ShiftF1ThenACommandShowsItsHelpAndDoesNotRunIt)
{
    const fs::path doc = Doc("keep.txt", "original\n");
    Editor()->Open(doc.c_str());
    // The unsaved change makes a Save that ran visible in two places: the file's text and the
    // Modified flag.
    Editor()->InsertText("changed ");
    ASSERT_TRUE(Editor()->Modified);

    PwInputKey(Editor()->HWindow, VK_SHIFT, true);
    PwInputKey(Editor()->HWindow, VK_F1, true, nullptr, MK_SHIFT);
    PwInputKey(Editor()->HWindow, VK_F1, false, nullptr, MK_SHIFT);
    PwInputKey(Editor()->HWindow, VK_SHIFT, false);
    EXPECT_TRUE(App->HelpMode);
    EXPECT_TRUE(App->HelpCursor != nullptr);
    // The Save tool button posts its command through the queue.
    PostMessage(Main(), WM_COMMAND, CM_FILESAVE, 0);
    PwProcessEvents();
    const PwHelpViewerState help = PwGetHelpViewerState();
    EXPECT_TRUE(help.PopupOpen);
    EXPECT_EQ(help.PopupTopic, "24333");
    // One answered command ends help mode; the next command would run normally.
    EXPECT_FALSE(App->HelpMode);
    EXPECT_EQ(e2e::ReadFile(doc), "original\n");  // nothing saved
    EXPECT_TRUE(Editor()->Modified);
    // The popup is closed before the second half, which enters help mode afresh.
    PwHelpPopupKey(VK_ESCAPE);

    // Help mode left with Escape: the cursor goes, commands run again.
    PwInputKey(Editor()->HWindow, VK_F1, true, nullptr, MK_SHIFT);
    PwInputKey(Editor()->HWindow, VK_F1, false, nullptr, MK_SHIFT);
    // Drops the key state left by Shift+F1, so that the Escape below is a plain one.
    PwResetKeyboardState();
    ASSERT_TRUE(App->HelpMode);
    PwInputKey(Editor()->HWindow, VK_ESCAPE, true);
    PwInputKey(Editor()->HWindow, VK_ESCAPE, false);
    EXPECT_FALSE(App->HelpMode);
    EXPECT_TRUE(App->HelpCursor == nullptr);
    EXPECT_EQ(Editor()->GetNumLines(), 1);  // Escape typed nothing either
}

TEST_F(AppTest, F1HeldWhileAMenuWaitsAnswersTheHighlightedItemWithHelp)
{
    // The menu's idle message with F1 down: help mode, and Return posted to
    // the frame so that the menu chooses its item.
    BYTE keys[256] = {};
    // The high bit of an entry marks the key as held down.
    keys[VK_F1] = 0x80;
    SetKeyboardState(keys);
    // The message is built by hand, so no menu has to be open. MSGF_MENU tells it from the idle
    // message of a load, which carries 0 and must not start help mode.
    MSG idle{Main(), WM_ENTERIDLE, MSGF_MENU, (LPARAM)Main(), 0, {}};
    EXPECT_TRUE(App->ProcessAppMsg(idle));
    EXPECT_TRUE(App->HelpMode);
    MSG ret;
    // Taken out of the queue here; otherwise the next PwProcessEvents would deliver the Return to
    // the frame.
    ASSERT_TRUE(PeekMessage(&ret, Main(), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(ret.wParam, (WPARAM)VK_RETURN);
    // F1 has to be up again for the last check, which expects the same idle message to pass.
    PwResetKeyboardState();
    // The item chosen: its command arrives and gets its popup topic.
    const uint32_t lines = Editor()->GetNumLines();
    PostMessage(Main(), WM_COMMAND, CM_CLEARALL, 0);
    PwProcessEvents();
    EXPECT_EQ(PwGetHelpViewerState().PopupTopic, "24326");
    EXPECT_EQ(Editor()->GetNumLines(), lines);
    PwHelpPopupKey(VK_ESCAPE);
    // Without F1 the menu's idle message passes.
    MSG plain{Main(), WM_ENTERIDLE, MSGF_MENU, (LPARAM)Main(), 0, {}};
    EXPECT_FALSE(App->ProcessAppMsg(plain));
}

TEST_F(AppTest, HelpIsToldToQuitAtExitOnlyAfterContentsOrUsingHelp)
{
    // F1 opens the contents without counting as used.
    PwInputKey(Editor()->HWindow, VK_F1, true);
    PwInputKey(Editor()->HWindow, VK_F1, false);
    EXPECT_TRUE(PwGetHelpViewerState().WindowOpen);
    EXPECT_FALSE(App->HelpUsed);
    // CanClose is called directly: it is the step that may tell help to quit, and calling it
    // leaves the frame in place for the second half.
    EXPECT_TRUE(App->CanClose());
    EXPECT_TRUE(PwGetHelpViewerState().WindowOpen);
    // Sets the flag that the next CanClose goes by, so the window F1 opened is closed as well.
    App->CmHelpUsing();
    EXPECT_TRUE(App->HelpUsed);
    EXPECT_TRUE(App->CanClose());
    EXPECT_FALSE(PwGetHelpViewerState().WindowOpen);
}

// FrameMaximized is global and is recorded during the close check, whether or not the close then
// goes through.
TEST_F(AppTest, ClosingMaximizedRecordsItEvenWhenTheSavePromptIsCancelled)
{
    Editor()->InsertText("unsaved");
    ShowWindow(Main(), SW_SHOWMAXIMIZED);
    PwProcessEvents();
    PwSetMessageBoxHandler([](const PwMessageBoxCall&) { return IDCANCEL; });
    // Cleared by hand, so that the true below can come from nothing but this close.
    FrameMaximized = false;
    SendMessage(Main(), WM_COMMAND, CM_EXIT, 0);
    PwProcessEvents();
    EXPECT_TRUE(IsWindow(Main()));
    EXPECT_TRUE(FrameMaximized);
    // The next close that goes through records the state again.
    ShowWindow(Main(), SW_SHOWNORMAL);
    PwProcessEvents();
    // The text is still unsaved, so the prompt comes again; No lets the close go on.
    PwSetMessageBoxHandler([](const PwMessageBoxCall&) { return IDNO; });
    EXPECT_TRUE(App->CanClose());
    EXPECT_FALSE(FrameMaximized);
}

// The table answers Yes to the delete question and varies the save prompt that a changed document
// brings. The file is deleted whatever that prompt is told.
TEST_F(AppTest, KillFileDeletesAfterYesAndReportsWhatItCouldNotDelete)
{
    struct Case {
        const char* name;
        bool modified;
        int promptAnswer;  // the save prompt's
        bool deleted;
        // Cancel at the save prompt keeps the text in the editor under its old name and still
        // marked as changed, although the file is gone.
        bool keepsDocument;
    };
    const Case cases[] = {
        {"saved document", false, IDNO, true, false},
        {"changed, No to saving", true, IDNO, true, false},
        {"changed, Cancel to saving", true, IDCANCEL, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew in each round, since the round before deleted it.
        const fs::path doc = Doc("kill.txt", "bytes\n");
        Editor()->Open(doc.c_str());
        if (c.modified) Editor()->InsertText("x");
        int prompts = 0;
        // One handler serves both boxes and tells them apart by caption; any box other than the
        // question counts as a save prompt.
        PwSetMessageBoxHandler([&](const PwMessageBoxCall& call) {
            if (call.Caption == "Kill File...") {
                EXPECT_EQ(call.Text, "Are you sure that you really want to delete the file " + doc.string() + " from disk?");
                EXPECT_EQ(call.Flags, uint(MB_YESNO | MB_ICONQUESTION));
                return IDYES;
            }
            ++prompts;
            return c.promptAnswer;
        });
        SendMessage(Main(), WM_COMMAND, CM_KILLFILE, 0);
        EXPECT_EQ(fs::exists(doc), !c.deleted);
        EXPECT_EQ(prompts, c.modified ? 1 : 0);
        EXPECT_EQ(std::string(Editor()->FileData.FileName), c.keepsDocument ? doc.string() : "");
        EXPECT_EQ(Editor()->Modified, c.keepsDocument);
    }
    // No after the question: nothing happens.
    PwSetMessageBoxHandler([](const PwMessageBoxCall&) { return IDNO; });
    const fs::path doc = Doc("stays.txt");
    Editor()->Open(doc.c_str());
    SendMessage(Main(), WM_COMMAND, CM_KILLFILE, 0);
    EXPECT_TRUE(fs::exists(doc));
    // A file that cannot be deleted is reported; one gone already is not.
    for (const char* name : {"/proc/version", "/tmp/pw-no-such-file-at-all"}) {
        SCOPED_TRACE(name);
        PwSetMessageBoxHandler([](const PwMessageBoxCall&) { return IDNO; });
        Editor()->New();
        // The name is put in directly, without a load, because the command takes the file to
        // delete from here and the second name has no file to open.
        std::snprintf(Editor()->FileData.FileName, BP_MAX_PATH, "%s", name);
        std::vector<std::string> boxes;
        PwSetMessageBoxHandler([&](const PwMessageBoxCall& call) {
            boxes.push_back(call.Text);
            return IDYES;
        });
        SendMessage(Main(), WM_COMMAND, CM_KILLFILE, 0);
        // Two boxes mean the question and then the report. Searching backwards from position 0
        // tests for a prefix, so whatever follows the name in the message is left open.
        const bool reported = boxes.size() == 2 && boxes[1].rfind(std::string("Cannot delete the file ") + name, 0) == 0;
        EXPECT_EQ(reported, std::string(name) == "/proc/version") << boxes.size();
    }
    // Grey without a file name.
    Editor()->New();
    TCommandEnabler ce(CM_KILLFILE);
    // Records what the command's enabler is told. On starts as true, so a false afterwards proves
    // that Enable(false) was called.
    struct Probe : TCommandEnabler {
        using TCommandEnabler::TCommandEnabler;
        void Enable(bool e) override { TCommandEnabler::Enable(e); On = e; }
        bool On = true;
    } probe(CM_KILLFILE);
    App->CeKillFile(probe);
    EXPECT_FALSE(probe.On);
}

TEST_F(AppTest, CaptionPanesDropsAndSelectAll)
{
    auto* frame = dynamic_cast<TSDIDecFrame*>(App->GetMainWindow());
    ASSERT_NE(frame, nullptr);
    struct Case {
        const char* name;
        const char* caption;
    };
    // The caption takes the part after the last slash, and an empty name still gets the separator.
    for (const Case& c : {Case{"/home/a/NOTES.TXT", "NOTES.TXT - Penwright"}, Case{"A.TXT", "A.TXT - Penwright"},
                          Case{"", " - Penwright"}}) {
        frame->SetDocTitle(c.name, 0);
        char text[256];
        GetWindowText(Main(), text, sizeof text);
        EXPECT_STREQ(text, c.caption);
    }
    // Three files dropped: the first opens.
    const fs::path a = Doc("first.txt", "one\ntwo\nthree\n"), b = Doc("second.txt"), c = Doc("third.txt");
    PwInputDropFiles(Main(), {a.string(), b.string(), c.string()}, 10, 10);
    PwProcessEvents();
    EXPECT_EQ(std::string(Editor()->FileData.FileName), a.string());
    // The panes after idle processing: line count, then the caret.
    Idle();
    // Walked by hand instead of through Pane, because the order of the gadgets is checked here and
    // not just their presence.
    TStatusBar* status = nullptr;
    for (TWindow* w = frame->GetFirstChild(); w; w = w->Next())
        if (auto* s = dynamic_cast<TStatusBar*>(w)) status = s;
    ASSERT_NE(status, nullptr);
    auto* lines = dynamic_cast<TTextGadget*>(status->FirstGadget());
    auto* caret = lines ? dynamic_cast<TTextGadget*>(status->NextGadget(*lines)) : nullptr;
    ASSERT_TRUE(lines && caret);
    EXPECT_EQ(lines->GetId(), IDG_LINECOUNT);
    EXPECT_EQ(caret->GetId(), IDG_POSITION);
    // The LF after "three" ends the third line and does not begin a fourth.
    EXPECT_STREQ(lines->GetText(), "3 lines");
    // Select All: the whole text, the caret at its start.
    SendMessage(Main(), WM_COMMAND, CM_SELECTALL, 0);
    uint32_t from, to;
    Editor()->GetSelection(from, to);
    EXPECT_EQ(from, 0u);
    // The text has 4 + 4 + 6 = 14 bytes, and the last LF stays outside, which leaves 13.
    EXPECT_EQ(to, 13u);  // up to the last line's LF, which no selection passes
}

TEST_F(AppTest, SettingsAreWrittenWhenTheFrameGoesAndReadAtTheNextStart)
{
    const fs::path ini = Dir / "config" / "penwright" / "PENWR.INI";
    EXPECT_FALSE(fs::exists(ini));  // start without a settings file
    // The file stores edges, not sizes: left 30 and width 500 give the right edge 530 checked
    // below.
    MoveWindow(Main(), 30, 40, 500, 350, TRUE);
    PwProcessEvents();
    // Too large for the 16 bits the setting is kept in: 100000 - 131072 = -31072, which is both
    // written and read back.
    App->IniInfo->UndoLimit = 100000;
    Editor()->FileData.FilterIndex = 3;
    App.reset();  // the frame's destructor writes the file
    const std::string text = e2e::ReadFile(ini);
    EXPECT_NE(text.find("x=30"), std::string::npos) << text;
    EXPECT_NE(text.find("r=530"), std::string::npos) << text;
    EXPECT_NE(text.find("UndoLimit=-31072"), std::string::npos) << text;
    EXPECT_NE(text.find("FilterIndex=3"), std::string::npos) << text;
    // Same directories as before, so this start finds the file just written.
    Start();
    RECT r;
    GetWindowRect(Main(), &r);
    EXPECT_EQ(r.left, 30);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right - r.left, 500);
    EXPECT_EQ(App->IniInfo->UndoLimit, -31072);
    EXPECT_EQ(Editor()->FileData.FilterIndex, 3);
}

} // namespace

namespace {

struct AboutTexts {
    std::string caption, version, notice, contact;
    bool closed = false;  // OK ended the dialog
};

// Execute does not return until the box ends, so the texts are read from the hook, which runs
// while the box is up. The window given must belong to a TWindow, as it becomes the dialog's
// parent.
AboutTexts RunAbout(HWND main)
{
    AboutTexts t;
    PwSetDialogHook([&](HWND d) {
        char text[256];
        GetWindowText(d, text, sizeof text);
        t.caption = text;
        GetDlgItemText(d, 22001, text, sizeof text);
        t.version = text;
        GetDlgItemText(d, 22002, text, sizeof text);
        t.notice = text;
        GetDlgItemText(d, 22003, text, sizeof text);
        t.contact = text;
        HWND ok = GetDlgItem(d, IDOK);
        PwInputMouse(ok, WM_LBUTTONDOWN, 4, 4);
        PwInputMouse(ok, WM_LBUTTONUP, 4, 4);
    });
    // As the About command runs it; a click on OK ends it with IDOK (a hook
    // that leaves it open ends it with IDCANCEL).
    TVelmoAboutDlg dialog(TWindow::GetWindowPtr(main), 22000);
    t.closed = dialog.Execute() == IDOK;
    // The hook refers to the local t and must not outlive this call.
    PwSetDialogHook(nullptr);
    return t;
}

const PwVersionTranslation kUs[] = {{0x0409, 0x04E4}};
const PwVersionString kNoName[] = {{"ProductVersion", "9.9"}, {"LegalCopyright", "Notice only"}};
// The number after the strings is their count and has to follow the array when an entry is added
// or removed.
const PwVersionStringTable kNoNameTables[] = {{{0x0409, 0x04E4}, kNoName, 2}};
const PwVersionBlock kNoNameBlock = {kUs, 1, kNoNameTables, 1};
const PwVersionString kSpecial[] = {{"ProductName", "P"}, {"ProductVersion", "2.0"}, {"SpecialBuild", "Nightly"}};
const PwVersionStringTable kSpecialTables[] = {{{0x0409, 0x04E4}, kSpecial, 3}};
const PwVersionBlock kSpecialBlock = {kUs, 1, kSpecialTables, 1};

} // namespace

TEST_F(AppTest, AboutBoxShowsTheVersionBlocksTexts)
{
    // Help > About runs the box.
    std::string shown;
    // This hook does not click, so the box ends by itself and the command returns.
    PwSetDialogHook([&](HWND d) {
        char text[64];
        GetWindowText(d, text, sizeof text);
        shown = text;
    });
    SendMessage(Main(), WM_COMMAND, CM_HELPABOUT, 0);
    EXPECT_EQ(shown, "About Penwright");
    const AboutTexts own = RunAbout(Main());
    EXPECT_EQ(own.caption, "About Penwright");
    EXPECT_EQ(own.version, "Version 1.13");
    EXPECT_NE(own.notice.find("Penwright developers"), std::string::npos);
    EXPECT_EQ(own.contact, "Write to the Penwright developers through the web page");
    EXPECT_TRUE(own.closed);

    struct Case {
        const char* name;
        const PwVersionBlock* block;
        const char *version, *notice, *contact;
    };
    const Case cases[] = {
        {"no product name", &kNoNameBlock, "Version", "Notice only", "Write to the Penwright developers through the web page"},
        {"special build", &kSpecialBlock, "Version 2.0", "", "Nightly"},
        {"no block", nullptr, "Version", "", "Write to the Penwright developers through the web page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The entry with a null block hides the program's own version block, so that case shows no
        // 1.13. The zero entry ends the table.
        const PwResource table[] = {{PW_RT_VERSION, 1, nullptr, c.block, c.block ? sizeof *c.block : 0},
                                    {0, 0, nullptr, nullptr, 0}};
        PwSetResourceOverride(table);
        const AboutTexts t = RunAbout(Main());
        // Taken back before the table goes out of scope at the end of the round.
        PwSetResourceOverride(nullptr);
        EXPECT_EQ(t.version, c.version);
        EXPECT_EQ(t.notice, c.notice);
        EXPECT_EQ(t.contact, c.contact);
    }
}

TEST_F(AppTest, AcceleratorsReachCommandsWhateverTheirMenuState)
{
    // "D" takes no acute: the item is grey, the key still runs the command,
    // which beeps; after "e" it adds the accent.
    struct Case {
        const char* text;
        const char* after;
        bool beeps;
    };
    for (const Case& c : {Case{"D", "D", true}, Case{"e", "\xe9", false}}) {
        SCOPED_TRACE(c.text);
        // The first case leaves a changed text behind, about which New asks in the second; No
        // discards it.
        PwSetMessageBoxHandler([](const PwMessageBoxCall&) { return IDNO; });
        Editor()->New();
        Editor()->InsertText(c.text);
        // Without this the item would not be grey yet, and the first case would not show that the
        // key ignores the menu's state.
        Idle();  // the menu's states
        // Cleared after the setup, so that a beep found below belongs to the key.
        PwClearBeeps();
        SetFocus(Editor()->HWindow);
        PwInputKey(Editor()->HWindow, 'E', true, nullptr, MK_CONTROL | MK_SHIFT);
        PwInputKey(Editor()->HWindow, 'E', false, nullptr, MK_CONTROL | MK_SHIFT);
        PwProcessEvents();
        char text[8] = {};
        Editor()->GetText(sizeof text, text);
        EXPECT_EQ(std::string(text), std::string(c.after) + "\n");
        EXPECT_EQ(!PwBeeps().empty(), c.beeps);
    }
}

// With the clock in the test's hands the 100 ms limit is exact: the panes are refreshed at 5000,
// left alone at 5099 and refreshed again at 5100.
TEST_F(AppTest, ALoadsPumpPointsRefreshThePanesTenTimesASecond)
{
    uint32_t now = 5000;
    PwSetClockHook([&] { return now; });
    TTextGadget* lines = Pane(IDG_LINECOUNT);
    ASSERT_NE(lines, nullptr);
    Editor()->InsertText("a\nb\n");
    // The 0 in wParam sets this apart from the idle message of an open menu.
    MSG pump{Main(), WM_ENTERIDLE, 0, 0, 0, {}};  // what the loader posts
    EXPECT_FALSE(App->ProcessAppMsg(pump));       // passed on to the frame
    // An empty document counts one line, and the two LFs add two.
    EXPECT_STREQ(lines->GetText(), "3 lines");
    Editor()->InsertText("c\n");
    now += 99;
    App->ProcessAppMsg(pump);
    EXPECT_STREQ(lines->GetText(), "3 lines");  // not yet
    now += 1;
    App->ProcessAppMsg(pump);
    EXPECT_STREQ(lines->GetText(), "4 lines");
    // The hook refers to the local now, and TearDown does not clear it.
    PwSetClockHook(nullptr);
}
