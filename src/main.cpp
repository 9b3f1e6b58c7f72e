// penwright [FILE]: the editor's entry point. For now a frame window whose
// client is the edit window, showing the empty document.
#include <memory>

#include "applicat.h"
#include "bpprint.h"
#include "bulkpane.h"

namespace {

// Until the application's Print command exists: Ctrl+Shift+P prints the
// document through the print dialog.
const uint CM_PREVIEWPRINT = 3290;

class TPreviewApp : public TApplication {
public:
    explicit TPreviewApp(const char* file) : TApplication("Penwright"), File(file) {}

    void InitMainWindow() override
    {
        TBulkpane* client = new TBulkpane(nullptr);
        TFrameWindow* frame = new TFrameWindow(nullptr, " - Penwright", client);
        SetMainWindow(frame);
        Client = client;
        Printer = std::make_unique<TBulkpanePrinter>(this);
        const ACCEL print = {FVIRTKEY | FCONTROL | FSHIFT, 'P', CM_PREVIEWPRINT};
        frame->SetAccelerators(CreateAcceleratorTable(&print, 1));
        // Opening File (when given) goes here once the document files exist.
        (void)File;
    }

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
    TBulkpane* Client = nullptr;
    std::unique_ptr<TBulkpanePrinter> Printer;

    DECLARE_RESPONSE_TABLE(TPreviewApp);
};

DEFINE_RESPONSE_TABLE1(TPreviewApp, TApplication)
  EV_COMMAND(CM_PREVIEWPRINT, CmPreviewPrint),
END_RESPONSE_TABLE;

} // namespace

int main(int argc, char** argv)
{
    PwSetCommandLine(argc, argv);
    TPreviewApp app(argc > 1 ? argv[1] : nullptr);
    return app.Run();
}
