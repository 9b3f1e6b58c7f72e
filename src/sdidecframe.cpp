/*
 * Joins the main window to the application's shared state. Closing records the zoom state,
 * destruction copies the editor's filter index into the settings record and saves it, and F1 in a
 * menu switches on the application's help mode. The settings are reached through
 * TVelmoApp::Instance(), so the application has to delete this frame before its record.
 */
#include "sdidecframe.h"

#include <cstdio>
#include <cstring>

#include "applicat.h"
#include "bulkpane.h"
#include "penwright.h"
#include "velmoapp.h"

DEFINE_RESPONSE_TABLE1(TSDIDecFrame, TDecoratedFrame)
    EV_WM_ENTERIDLE,
END_RESPONSE_TABLE;

TSDIDecFrame::TSDIDecFrame(TWindow* parent, const char* title, TWindow* clientWnd, bool trackMenuSelection,
                           TModule* module)
    : TDecoratedFrame(parent, title, clientWnd ? clientWnd : new TBulkpane(nullptr, "", nullptr),
                      trackMenuSelection, module)
{
}

TSDIDecFrame::~TSDIDecFrame()
{
    if (TVelmoApp* app = TVelmoApp::Instance()) {
        if (app->IniInfo) {
            if (auto* editor = dynamic_cast<TPenwright*>(GetClientWindow()))
                app->IniInfo->FilterIndex = editor->FileData.FilterIndex;
            app->IniInfo->Save();
        }
    }
}

// The part of the name after its last folder separator, then the
// application's name: "NOTES.TXT - Penwright".
bool TSDIDecFrame::SetDocTitle(const char* docName, int)
{
    const char* name = docName ? docName : "";
    if (const char* slash = std::strrchr(name, '/')) name = slash + 1;
    char caption[256];
    TApplication* app = GetApplicationObject();
    std::snprintf(caption, sizeof caption, "%s - %s", name, app ? app->GetName() : "");
    SetCaption(caption);
    return true;
}

bool TSDIDecFrame::CanClose()
{
    // Taken before the base class is asked, so it is updated even when the close is then refused.
    FrameMaximized = IsZoomed();
    return TDecoratedFrame::CanClose();
}

void TSDIDecFrame::EvEnterIdle(uint source, HWND hWndDlg)
{
    if (source == MSGF_MENU && GetKeyState(VK_F1) < 0) {
        if (TVelmoApp* app = TVelmoApp::Instance()) app->HelpMode = true;
        // Return chooses the highlighted menu item; with HelpMode set, TVelmoApp::ProcessAppMsg
        // turns the resulting WM_COMMAND into help.
        PostMessage(WM_KEYDOWN, VK_RETURN, 0);
        return;
    }
    TDecoratedFrame::EvEnterIdle(source, hWndDlg);
}
