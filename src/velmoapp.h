// TVelmoApp: the application: start-up, the command line, the filter of
// every queued message (context help), the commands that belong to the
// application (files, printing, help, Kill File, Select All), files dropped
// on the window, and the shut-down order (frame first, then the settings).
#pragma once

#include <cstdint>
#include <memory>

#include "applicat.h"
#include "bpprint.h"
#include "cursor.h"
#include "inifo.h"
#include "shellapi.h"

class TPenwright;
class TDecoratedFrame;

const uint WM_APPLYOPTIONS = WM_USER + 1;

enum : uint32_t {
    CM_FILENEW = 24331,
    CM_FILEOPEN = 24332,
    CM_FILESAVE = 24333,
    CM_FILESAVEAS = 24334,
    CM_KILLFILE = 24400,
    CM_FILEPRINT = 3231,
    CM_FILEPRINTERSETUP = 3232,
    CM_OPTIONS = 683,
    CM_HELPCONTENTS = 2001,
    CM_HELPUSING = 2002,
    CM_HELPABOUT = 2009,
    CM_WEBPAGE = 9070,
    CM_SENDMAIL = 9071,
    CM_SELECTALL = 11842,
};

// The mouse-wheel message number, stored by the application's constructor.
extern uint16_t WheelMessage;

// The name passed to every help call.
extern const char HelpFile[];

class TVelmoApp : public TApplication {
public:
    TVelmoApp();
    ~TVelmoApp() override;

    // The running application object, or nullptr.
    static TVelmoApp* Instance();

    void EnableCtl3d(bool enable);
    void InitMainWindow() override;
    void InitInstance() override;
    void BuildToolBar(TDecoratedFrame* frame);
    void ProcessCommandLine(const char* commandLine);
    bool ProcessAppMsg(MSG& msg) override;
    bool CanClose() override;
    void RegisterFileTypes(bool install);
    void ApplyOptions();

    void CmFileNew();
    void CmFileOpen();
    void CmFileSave();
    void CeFileSave(TCommandEnabler& ce);
    void CmFileSaveAs();
    void CmKillFile();
    void CeKillFile(TCommandEnabler& ce);
    void CmFilePrint();
    void CmFilePrintSetup();
    void CmOptions();
    void CmHelpContents();
    void CmHelpUsing();
    void CmHelpAbout();
    void CmSelectAll();
    void CmWebPage() {}
    void CmSendMail() {}
    void EvDropFiles(HDROP drop);
    LRESULT EvDropFilesMessage(WPARAM drop, LPARAM);
    LRESULT EvApplyOptions(WPARAM, LPARAM);

    bool HelpUsed = false;
    bool HelpMode = false;
    std::unique_ptr<TCursor> HelpCursor;
    int16_t SavedCmdShow = SW_SHOWNORMAL;
    TPenwright* Client = nullptr;
    std::unique_ptr<TBulkpanePrinter> Printer;
    std::unique_ptr<TIniInfo> IniInfo;

    DECLARE_RESPONSE_TABLE(TVelmoApp);

private:
    bool Ctl3dEnabled = false;
    bool LoadIdleRan = false;   // idle processing ran for a loader's pump point
    uint32_t LastLoadIdle = 0;  // when (GetTickCount)
};
