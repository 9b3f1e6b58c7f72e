// penwright [FILE]: the editor's entry point. For now a frame window whose
// client is the editor window, with the keys of the program's command table
// for the commands that exist so far and a Tools menu for those without.
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "applicat.h"
#include "bpprint.h"
#include "bpsearch.h"
#include "bulkpane.h"
#include "inifo.h"
#include "penwright.h"

namespace {

// Until the application's Print command exists: Ctrl+Shift+P prints the
// document through the print dialog.
const uint CM_PREVIEWPRINT = 3290;
// Until the File menu exists: Ctrl+S saves the document under its name and
// Ctrl+O opens a file through the Open dialog.
const uint CM_PREVIEWSAVE = 3291;
const uint CM_PREVIEWOPEN = 3292;

// Shows the document's file name, without its folder, in the caption.
class TPreviewFrame : public TFrameWindow {
public:
    using TFrameWindow::TFrameWindow;

    bool SetDocTitle(const char* docName, int) override
    {
        const char* slash = docName ? std::strrchr(docName, '/') : nullptr;
        const std::string name = slash ? slash + 1 : (docName ? docName : "");
        SetCaption((name + " - Penwright").c_str());
        return true;
    }
};

class TPreviewApp : public TApplication {
public:
    explicit TPreviewApp(const char* file) : TApplication("Penwright"), File(file) {}

    void InitMainWindow() override
    {
        // The settings as they stand without a settings file.
        for (TTextStyle* style : {&Settings.WinText, &Settings.DosText}) {
            const bool dos = style == &Settings.DosText;
            style->Mask = TS_FONT | TS_MARGINS | TS_TABSIZE | TS_SPACING;
            std::strcpy(style->FaceName, dos ? "Terminal" : "Courier New");
            style->FontSize = dos ? 12 : 10;
            style->LineSpacing = dos ? 0 : 4;
            style->LeftMargin = style->TopMargin = 10;
            style->TabSize = 4;
        }
        TPenwright* client = new TPenwright(nullptr, &Settings);
        TFrameWindow* frame = new TPreviewFrame(nullptr, " - Penwright", client);
        SetMainWindow(frame);
        Client = client;
        Printer = std::make_unique<TBulkpanePrinter>(this);
        const ACCEL keys[] = {
            {FVIRTKEY | FCONTROL | FSHIFT, 'P', CM_PREVIEWPRINT},
            {FVIRTKEY | FCONTROL, 'S', CM_PREVIEWSAVE},
            {FVIRTKEY | FCONTROL, 'O', CM_PREVIEWOPEN},
            {FVIRTKEY | FCONTROL, 'F', CM_EDITFIND},
            {FVIRTKEY | FCONTROL, 'H', CM_EDITREPLACE},
            {FVIRTKEY, VK_F3, CM_EDITFINDNEXT},
            // The edit commands with the keys the application's menu gives them.
            {FVIRTKEY | FCONTROL, 'Z', CM_EDITUNDO},
            {FVIRTKEY | FALT, VK_BACK, CM_EDITUNDO},
            {FVIRTKEY | FCONTROL, 'R', CM_EDITREDO},
            {FVIRTKEY | FCONTROL, 'X', CM_EDITCUT},
            {FVIRTKEY | FSHIFT, VK_DELETE, CM_EDITCUT},
            {FVIRTKEY | FCONTROL, 'C', CM_EDITCOPY},
            {FVIRTKEY | FCONTROL, VK_INSERT, CM_EDITCOPY},
            {FVIRTKEY | FCONTROL, 'V', CM_EDITPASTE},
            {FVIRTKEY | FSHIFT, VK_INSERT, CM_EDITPASTE},
            {FVIRTKEY | FCONTROL, 'W', CM_WORDWRAP},
            {FVIRTKEY | FCONTROL, VK_DELETE, CM_CLEARALL},
            {FVIRTKEY | FCONTROL, 'L', CM_LOWERCASE},
            {FVIRTKEY | FCONTROL, 'U', CM_UPPERCASE},
            {FVIRTKEY | FCONTROL | FSHIFT, 'E', CM_ACUTE},
            {FVIRTKEY | FCONTROL | FSHIFT, 'A', CM_GRAVE},
            {FVIRTKEY | FCONTROL | FSHIFT, 'I', CM_CIRCUMFLEX},
            {FVIRTKEY | FCONTROL | FSHIFT, 'N', CM_TILDE},
            {FVIRTKEY | FCONTROL | FSHIFT, 'U', CM_UMLAUT},
            {FVIRTKEY | FCONTROL | FSHIFT, 'O', CM_RING},
            {FVIRTKEY | FCONTROL | FSHIFT, 'C', CM_CEDILLA},
            {FVIRTKEY | FCONTROL | FSHIFT, 'R', CM_REMOVEACCENT},
        };
        frame->SetAccelerators(CreateAcceleratorTable(keys, int(std::size(keys))));
        // The Tools commands that have no key, until the application's menu.
        HMENU tools = CreatePopupMenu();
        AppendMenu(tools, MF_STRING, CM_CAPITALISE, "Ca&pitalise");
        AppendMenu(tools, MF_STRING, CM_TOANSI, "To &Windows Text");
        AppendMenu(tools, MF_STRING, CM_TODOS, "To &DOS Text");
        AppendMenu(tools, MF_STRING, CM_WORDCOUNT, "&Word Count");
        AppendMenu(tools, MF_STRING, CM_CHOOSECHARACTER, "C&hoose Character");
        AppendMenu(tools, MF_STRING, CM_SORT, "&Sort");
        AppendMenu(tools, MF_STRING, CM_DOSTEXT, "D&OS Text Display");
        HMENU bar = CreateMenu();
        AppendMenu(bar, MF_POPUP, (uintptr_t)tools, "&Tools");
        frame->SetMenu(bar);
    }

    void InitInstance() override
    {
        TApplication::InitInstance();
        Client->ApplyDisplayOptions();
        if (File && *File) Client->Open(File);
    }

    void CmPreviewSave() { Client->Save(Client->FileData.FileName); }
    void CmPreviewOpen() { Client->Open(nullptr); }

    void CmPreviewPrint()
    {
        try {
            TBulkpanePrintout printout("Untitled", Client);
            Printer->Print(Client, printout, true);
        } catch (const xmsg& x) {
            ::MessageBox(nullptr, x.why().c_str(), "Printing Failed", MB_OK);
        }
    }

private:
    const char* File;
    TIniInfo Settings;
    TPenwright* Client = nullptr;
    std::unique_ptr<TBulkpanePrinter> Printer;

    DECLARE_RESPONSE_TABLE(TPreviewApp);
};

DEFINE_RESPONSE_TABLE1(TPreviewApp, TApplication)
  EV_COMMAND(CM_PREVIEWPRINT, CmPreviewPrint),
  EV_COMMAND(CM_PREVIEWSAVE, CmPreviewSave),
  EV_COMMAND(CM_PREVIEWOPEN, CmPreviewOpen),
END_RESPONSE_TABLE;

} // namespace

int main(int argc, char** argv)
{
    PwSetCommandLine(argc, argv);
    TPreviewApp app(argc > 1 ? argv[1] : nullptr);
    return app.Run();
}
