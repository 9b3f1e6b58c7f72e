// TSDIDecFrame: the program's main window, a decorated frame around the
// editor window with the tool bar and the status bar. Its caption names the
// document; it records whether it was maximized when asked to close and
// writes the settings when it is destroyed.
#pragma once

#include "decframe.h"

class TSDIDecFrame : public TDecoratedFrame {
public:
    TSDIDecFrame(TWindow* parent, const char* title, TWindow* clientWnd, bool trackMenuSelection = false,
                 TModule* module = nullptr);
    ~TSDIDecFrame() override;

    bool SetDocTitle(const char* docName, int index) override;
    bool CanClose() override;
    void EvEnterIdle(uint source, HWND hWndDlg);

    DECLARE_RESPONSE_TABLE(TSDIDecFrame);
};
