/*
 * Carries the program from start-up to exit around one editor window, Client, and one settings
 * record, IniInfo. The main window is built hidden; then the settings are loaded and applied, the
 * window is shown and the command line is run, in that order. Queued messages pass through
 * ProcessAppMsg, which takes out the wheel and context-help cases before the response table turns
 * commands into calls, many of them on Client. HelpMode links separate messages: one sets it and a
 * later WM_COMMAND uses it up.
 */
#include "velmoapp.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "aboutdlg.h"
#include "cmdline.h"
#include "gadgets.h"
#include "gadgetwi.h"
#include "menu.h"
#include "optpages.h"
#include "penwright.h"
#include "regkey.h"
#include "sdidecframe.h"
#include "statusba.h"
#include "winhelp.h"

uint16_t WheelMessage = 0;
const char HelpFile[] = "penwr.hlp";

DEFINE_RESPONSE_TABLE1(TVelmoApp, TApplication)
    EV_COMMAND(CM_FILENEW, CmFileNew),
    EV_COMMAND(CM_FILEOPEN, CmFileOpen),
    EV_COMMAND(CM_HELPCONTENTS, CmHelpContents),
    EV_COMMAND(CM_HELPUSING, CmHelpUsing),
    EV_COMMAND(CM_HELPABOUT, CmHelpAbout),
    EV_MESSAGE(WM_DROPFILES, EvDropFilesMessage),
    EV_COMMAND(CM_FILEPRINT, CmFilePrint),
    EV_COMMAND(CM_FILEPRINTERSETUP, CmFilePrintSetup),
    EV_COMMAND(CM_FILESAVE, CmFileSave),
    EV_COMMAND(CM_FILESAVEAS, CmFileSaveAs),
    EV_COMMAND_ENABLE(CM_FILESAVE, CeFileSave),
    EV_COMMAND(CM_OPTIONS, CmOptions),
    EV_MESSAGE(WM_APPLYOPTIONS, EvApplyOptions),
    EV_COMMAND(CM_WEBPAGE, CmWebPage),
    EV_COMMAND(CM_SENDMAIL, CmSendMail),
    EV_COMMAND(CM_SELECTALL, CmSelectAll),
    EV_COMMAND(CM_KILLFILE, CmKillFile),
    EV_COMMAND_ENABLE(CM_KILLFILE, CeKillFile),
END_RESPONSE_TABLE;

TVelmoApp::TVelmoApp() : TApplication("Penwright")
{
    EnableCtl3d(true);
    Printer = std::make_unique<TBulkpanePrinter>(this);
    IniInfo = std::make_unique<TIniInfo>(this);
    for (TTextStyle* style : {&IniInfo->WinText, &IniInfo->DosText}) style->TextColor = style->BkColor = TColor(0);
    WheelMessage = uint16_t(WheelMessageId());
}

// The frame goes first: its destructor writes the settings from the record.
TVelmoApp::~TVelmoApp()
{
    // While this body runs the object is still a TVelmoApp, so the frame's destructor can reach
    // IniInfo through the cast in Instance(). Left to the base destructor, that cast would give
    // nullptr and the settings would not be written.
    delete MainWindow;
    MainWindow = nullptr;
    IniInfo.reset();
    Printer.reset();
    HelpCursor.reset();
}

TVelmoApp* TVelmoApp::Instance() { return dynamic_cast<TVelmoApp*>(GetApplicationObject()); }

// The system draws 3-D dialogs itself from version 3.95 on, as this one
// does (it reports 4.0): nothing to load or switch.
void TVelmoApp::EnableCtl3d(bool enable)
{
    const uint32_t v = GetVersion();
    // The low byte is the major version, the next one the minor: 3.10 gives 3 and 10 and stores
    // the flag, while 3.95 and 4.0 return before it.
    const int major = LOBYTE(LOWORD(v)), minor = HIBYTE(LOWORD(v));
    if (major > 3 || minor > 94) return;
    Ctl3dEnabled = enable;
}

void TVelmoApp::InitMainWindow()
{
    // The requested show state is put aside and replaced by SW_HIDE, so that the window does not
    // appear before InitInstance has loaded the settings; InitInstance then shows it with the
    // saved value.
    SavedCmdShow = int16_t(nCmdShow);
    nCmdShow = SW_HIDE;
    // The editor gets a plain pointer to the record that IniInfo owns, so the record has to
    // outlive the window.
    Client = new TPenwright(nullptr, IniInfo.get());
    auto* frame = new TSDIDecFrame(nullptr, GetName(), Client, true);
    frame->Attr.ExStyle |= WS_EX_ACCEPTFILES;
    frame->SetIcon(this, 1001);
    frame->SetIconSm(this, 1001);
    frame->AssignMenu(1000);
    frame->Attr.AccelTable = TResId(1000);
    BuildToolBar(frame);
    auto* status = new TStatusBar(frame, TGadget::Recessed,
                                  TStatusBar::CapsLock | TStatusBar::NumLock | TStatusBar::Overtype);
    status->Insert(*new TNTextGadget(IDG_POSITION, TGadget::Recessed, TTextGadget::Left, 10, ""),
                   TGadgetWindow::Before);
    status->Insert(*new TNTextGadget(IDG_LINECOUNT, TGadget::Recessed, TTextGadget::Left, 10, ""),
                   TGadgetWindow::Before);
    frame->Insert(*status, TDecoratedFrame::Bottom);
    SetMainWindow(frame);
    frame->SetMenuDescr(TMenuDescr(1000, this));
}

void TVelmoApp::BuildToolBar(TDecoratedFrame* frame)
{
    auto* bar = new TFancyControlBar(frame, TGadgetWindow::Horizontal, new TGadgetWindowFont(10, false, false));
    auto button = [&](int id, TButtonGadget::TType type = TButtonGadget::Command) {
        // One number serves as both bitmap resource and command, so a button's picture has to
        // carry the number of its command.
        bar->Insert(*new TIEButtonGadget(id, id, type, false, TButtonGadget::Up, false));
    };
    auto separator = [&](int size) { bar->Insert(*new TSeparatorBar(size)); };
    button(CM_FILENEW);
    button(CM_FILEOPEN);
    button(CM_FILESAVE);
    button(CM_FILEPRINT);
    separator(10);
    button(24322);
    button(24323);
    button(24324);
    separator(10);
    button(24321);
    separator(10);
    button(24351);
    button(24352);
    separator(12);
    // NonExclusive buttons stay down or up independently of each other, as fits two settings that
    // are switched on and off.
    button(CM_WORDWRAP, TButtonGadget::NonExclusive);
    button(CM_DOSTEXT, TButtonGadget::NonExclusive);
    separator(12);
    button(CM_HELPCONTENTS);
    auto* spacer = new TTextGadget(0, TGadget::None, TTextGadget::Left, 1, nullptr);
    // The empty gadget takes up the spare width and so pushes the bitmap after it to the bar's
    // right end.
    spacer->WideAsPossible = true;
    bar->Insert(*spacer);
    bar->Insert(*new TBitmapGadget(206, 206, TGadget::None, 1));
    bar->SetCaption("Toolbar");
    bar->SetHintMode(TGadgetWindow::EnterHints);
    frame->Insert(*bar, TDecoratedFrame::Top);
}

void TVelmoApp::InitInstance()
{
    TApplication::InitInstance();
    if (!MainWindow || !MainWindow->HWindow) return;
    // The record has to be loaded before the lines below read it. The command line comes last, so
    // that a file named there is opened with the display options and the file filter already in
    // place.
    IniInfo->Load();
    Client->DosDisplay = IniInfo->Dos;
    Client->SetWordWrap(IniInfo->Wrap);
    ApplyOptions();
    MainWindow->ShowWindow(FrameMaximized ? SW_SHOWMAXIMIZED : SavedCmdShow);
    Client->FileData.SetFilter(FilterList);
    Client->FileData.FilterIndex = IniInfo->FilterIndex;
    ProcessCommandLine(GetCmdLine());
}

namespace {

// The option's text matches a keyword when it equals the keyword's first
// characters, ASCII letters without regard to case.
bool MatchesKeyword(const char* text, int length, const char* keyword)
{
    // An option longer than the keyword cannot match: "print" has five characters against the one
    // of "p". A shorter one can: "REG" matches "register".
    if (length > (int)std::strlen(keyword)) return false;
    for (int i = 0; i < length; ++i) {
        char a = text[i], b = keyword[i];
        // Just the option's side is lowered, so the keywords passed in have to be in lower case.
        if (a >= 'A' && a <= 'Z') a = char(a + 32);
        if (a != b) return false;
    }
    return true;
}

} // namespace

void TVelmoApp::ProcessCommandLine(const char* commandLine)
{
    TCmdLine cmd(commandLine);
    bool print = false;
    // Options are taken until the first name, which ends the loop. Registering or unregistering
    // returns at once, without opening or printing anything; "p" is just noted, because the file
    // to print is opened later.
    for (TCmdLine::TKind kind = cmd.NextToken(); kind != TCmdLine::Done; kind = cmd.NextToken()) {
        if (kind == TCmdLine::Option) {
            if (MatchesKeyword(cmd.Token, cmd.TokenLen, "unregister")) {
                RegisterFileTypes(false);
                return;
            }
            if (MatchesKeyword(cmd.Token, cmd.TokenLen, "register")) {
                RegisterFileTypes(true);
                return;
            }
            if (MatchesKeyword(cmd.Token, cmd.TokenLen, "p")) print = true;
            continue;
        }
        if (kind != TCmdLine::Name) continue;
        // The name is the rest of the line, without enclosing quotes.
        std::string name = cmd.GetLine() + cmd.TokenStart();
        if (!name.empty() && name.front() == '"') name.erase(0, 1);
        if (!name.empty() && name.back() == '"') name.pop_back();
        // Leaves room for the terminating NUL in a buffer of BP_MAX_PATH characters, such as the
        // one in CmKillFile. The quotes are removed first and do not count.
        if (name.size() >= (size_t)BP_MAX_PATH) name.resize(BP_MAX_PATH - 1);
        // A folder part makes its folder the current one; the file is opened
        // by the name as it was meant before the change.
        const size_t slash = name.rfind('/');
        // A slash at position 0 means a file directly in the root, such as "/a.txt"; the part
        // before it would be an empty folder name, so the current folder stays.
        if (slash != std::string::npos && slash != 0) {
            std::string full = name;
            if (name[0] != '/') {
                char cwd[PATH_MAX];
                if (getcwd(cwd, sizeof cwd)) full = std::string(cwd) + "/" + name;
            }
            // With "docs/a.txt" started in /home/u, the folder becomes /home/u/docs and the name
            // /home/u/docs/a.txt; the relative name would now be looked up as docs/docs/a.txt. If
            // the change fails, the name is kept as given.
            if (chdir(name.substr(0, slash).c_str()) == 0) name = full;
        }
        Client->Open(name.c_str());
        break;
    }
    if (print) {
        CmFilePrint();
        // Posted rather than sent, so the window closes when the queue is next read, after
        // InitInstance has returned. CmFilePrint handles xmsg itself, so such a printing failure
        // still leads here.
        if (MainWindow) MainWindow->PostMessage(WM_CLOSE, 0, 0);
    }
}

bool TVelmoApp::ProcessAppMsg(MSG& msg)
{
    HWND main = MainWindow ? MainWindow->HWindow : nullptr;
    // The number is known at run time, so it cannot be a case label below. When it equals
    // WM_MOUSEWHEEL the message is left to the normal route. Returning true here and below means
    // the message is used up.
    if (msg.message == WheelMessage && WheelMessage != WM_MOUSEWHEEL) {
        if (Client) Client->EvMouseWheel(msg.wParam, msg.lParam);
        return true;
    }
    switch (msg.message) {
        case WM_COMMAND:
            // The command is not carried out: its number becomes the help context, and the mode is
            // cleared so that the next command works normally.
            if (HelpMode || GetKeyState(VK_F1) < 0) {
                HelpMode = false;
                WinHelp(main, HelpFile, HELP_CONTEXTPOPUP, LOWORD(msg.wParam));
                return true;
            }
            break;
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
        case WM_INITMENU:
            if (HelpMode && HelpCursor) {
                ::SetCursor(*HelpCursor);
                // Ending the message here keeps the window under the mouse from setting its own
                // cursor over the help cursor.
                return true;
            }
            break;
        case WM_KEYDOWN:
            if (msg.wParam == VK_F1) {
                if (GetKeyState(VK_SHIFT) < 0) {
                    HelpMode = true;
                    HelpCursor = std::make_unique<TCursor>(MainWindow ? MainWindow->GetModule()->GetInstance() : nullptr,
                                                           TResId(24000));
                    ::SetCursor(*HelpCursor);
                } else {
                    WinHelp(main, HelpFile, HELP_INDEX, 0);
                }
                return true;
            }
            // Outside help mode Escape falls through to the normal handling.
            if (msg.wParam == VK_ESCAPE && HelpMode) {
                HelpCursor.reset();
                HelpMode = false;
                if (MainWindow) MainWindow->SetCursor(nullptr, IDC_ARROW);
                return true;
            }
            break;
        case WM_ENTERIDLE:
            if (msg.wParam == MSGF_MENU) {
                if (GetKeyState(VK_F1) < 0) {
                    HelpMode = true;
                    // Return picks the highlighted menu item, and its WM_COMMAND then meets the
                    // HelpMode test above.
                    if (main) ::PostMessage(main, WM_KEYDOWN, VK_RETURN, 0);
                    return true;
                }
            } else {
                // The loader's pump points come every 128 lines: the panes and
                // buttons follow ten times a second, so that a long load is not
                // spent refreshing them (every pump point made loading 100 MB
                // take 10 s instead of 0.6 s).
                const uint32_t now = GetTickCount();
                // LoadIdleRan lets the first pump point through, since LastLoadIdle holds no real
                // time yet. The unsigned difference survives the tick counter's wrap: from
                // 0xFFFFFFF0 to 0x54 is 0x64, that is 100 ms.
                if (!LoadIdleRan || now - LastLoadIdle >= 100) {
                    LoadIdleRan = true;
                    LastLoadIdle = now;
                    IdleAction(0);
                }
            }
            break;
        default:
            break;
    }
    return TApplication::ProcessAppMsg(msg);
}

bool TVelmoApp::CanClose()
{
    const bool r = TApplication::CanClose();
    // Help is told to quit after the base class has agreed to the close; a refused close leaves it
    // open.
    if (r && HelpUsed) WinHelp(MainWindow ? MainWindow->HWindow : nullptr, HelpFile, HELP_QUIT, 0);
    return r;
}

// This program (or notepad.exe) as the opener and printer of .txt, .ini and
// .inf files. The texts have room for the longest program path and the
// characters added to it.
void TVelmoApp::RegisterFileTypes(bool install)
{
    // The longest addition, in the print command, is 8 characters and a NUL, so 16 is enough.
    const size_t size = BP_MAX_PATH + 16;
    std::unique_ptr<char[]> path(new char[size]), open(new char[size]), print(new char[size]);
    if (install) {
        const int n = ::GetModuleFileName(GetInstance(), path.get(), BP_MAX_PATH);
        if (n <= 0 || n >= BP_MAX_PATH) return;  // no name that could run the program
    } else {
        std::snprintf(path.get(), size, "notepad.exe");
    }
    // "%%1" comes out as "%1", where the shell puts the file's name. The quotes around it are the
    // ones ProcessCommandLine strips.
    std::snprintf(open.get(), size, "%s \"%%1\"", path.get());
    std::snprintf(print.get(), size, "%s -p \"%%1\"", path.get());
    // The extensions just name the "textfiles" class; the commands and the icon are stored once,
    // under that class. The lengths 9 and 10 count the characters without the NUL.
    for (const char* ext : {".txt", ".ini", ".inf"}) {
        TRegKey key(HKEY_CLASSES_ROOT, ext);
        RegSetValue(key, nullptr, REG_SZ, "textfiles", 9);
    }
    TRegKey key(HKEY_CLASSES_ROOT, "textfiles");
    RegSetValue(key, nullptr, REG_SZ, "Text Files", 10);
    RegSetValue(key, "shell\\open\\command", REG_SZ, open.get(), DWORD(std::strlen(open.get())));
    RegSetValue(key, "shell\\print\\command", REG_SZ, print.get(), DWORD(std::strlen(print.get())));
    RegSetValue(key, "DefaultIcon", REG_SZ, path.get(), DWORD(std::strlen(path.get())));
}

void TVelmoApp::ApplyOptions()
{
    if (Client) Client->ApplyDisplayOptions();
}

// ---------------------------------------------------------------- commands
void TVelmoApp::CmFileNew() { Client->New(); }
void TVelmoApp::CmFileOpen() { Client->Open(nullptr); }
void TVelmoApp::CmFileSave() { Client->Save(Client->FileData.FileName); }
void TVelmoApp::CmFileSaveAs() { Client->Save(nullptr); }
void TVelmoApp::CeFileSave(TCommandEnabler& ce) { ce.Enable(Client && Client->Modified); }

void TVelmoApp::CmKillFile()
{
    char name[BP_MAX_PATH];
    // Copied because the name is still needed after New() has been called on the document that
    // holds it.
    std::snprintf(name, sizeof name, "%s", Client->FileData.FileName);
    std::string text = std::string("Are you sure that you really want to delete the file ") + name + " from disk?";
    HWND main = MainWindow ? MainWindow->HWindow : nullptr;
    if (::MessageBox(main, text.c_str(), "Kill File...", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    Client->New();
    // A file that could not be deleted is reported, unless it is gone already.
    if (std::remove(name) != 0 && errno != ENOENT) {
        const std::string why = std::string("Cannot delete the file ") + name + ":\n" + std::strerror(errno);
        ::MessageBox(main, why.c_str(), "Kill File...", MB_OK | MB_ICONEXCLAMATION);
    }
}

// Keeps the command disabled while the document has no file name, which CmKillFile relies on.
void TVelmoApp::CeKillFile(TCommandEnabler& ce) { ce.Enable(Client && Client->FileData.FileName[0] != 0); }

void TVelmoApp::CmFilePrint()
{
    try {
        TBulkpanePrintout printout(Client->FileData.FileName, Client);
        Printer->Print(Client, printout, true);
    } catch (const xmsg& x) {
        ::MessageBox(nullptr, x.why().c_str(), "Printing Failed", MB_OK);
    }
}

void TVelmoApp::CmFilePrintSetup() { Printer->Setup(Client); }

// The options sheet comes with the option pages.
void TVelmoApp::CmOptions()
{
    try {
        // The pages belong to the sheet; destroying it destroys them.
        auto sheet = std::make_unique<TBPPropertySheet>(Client, "Options", 0, false, 0, nullptr);
        new TGeneralPage(sheet.get(), TResId("IDD_GENERAL_INFO"), "General");
        // Both style pages use the same class and template and differ in the record they are
        // given, which belongs to IniInfo and outlives the sheet.
        new TStyleInfo(sheet.get(), &IniInfo->WinText, Printer.get(), TResId("IDD_STYLEINFO"), "Text");
        new TStyleInfo(sheet.get(), &IniInfo->DosText, Printer.get(), TResId("IDD_STYLEINFO"), "Dos Text");
        sheet->Execute();
    } catch (const xmsg& x) {
        ::MessageBox(nullptr, x.why().c_str(), "Error", MB_OK);
    }
}

void TVelmoApp::CmHelpContents()
{
    // The result is kept for CanClose, which sends HELP_QUIT when it is true.
    HelpUsed = WinHelp(MainWindow ? MainWindow->HWindow : nullptr, HelpFile, HELP_INDEX, 0);
}

void TVelmoApp::CmHelpUsing()
{
    HelpUsed = WinHelp(MainWindow ? MainWindow->HWindow : nullptr, HelpFile, HELP_HELPONHELP, 0);
}

void TVelmoApp::CmHelpAbout()
{
    TVelmoAboutDlg dialog(MainWindow, 22000);
    dialog.Execute();
}

void TVelmoApp::CmSelectAll() { Client->SetSelectionOffsets(0, 0xFFFFFFFFu); }

void TVelmoApp::EvDropFiles(HDROP drop)
{
    // Without a buffer the call returns the length without the NUL: a name of 9 characters gives n
    // = 10. Index 0 is the first dropped file; others in the same drop are not opened.
    const uint n = DragQueryFile(drop, 0, nullptr, 0) + 1;
    std::string name(n, '\0');
    DragQueryFile(drop, 0, name.data(), n);
    name.resize(std::strlen(name.c_str()));
    Client->Open(name.c_str());
    // Frees the drop's memory, so it has to follow the last DragQueryFile; the name was copied by
    // then.
    DragFinish(drop);
}

LRESULT TVelmoApp::EvDropFilesMessage(WPARAM drop, LPARAM)
{
    EvDropFiles((HDROP)drop);
    return 0;
}

LRESULT TVelmoApp::EvApplyOptions(WPARAM, LPARAM)
{
    ApplyOptions();
    return 1;
}
