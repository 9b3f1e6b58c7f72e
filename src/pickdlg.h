// The Select Character dialog: 128 buttons showing the characters 128 to 255
// in a given face; a click ends the dialog with that character's code.
#pragma once

#include "dialog.h"

class TPickDialog : public TDialog {
public:
    TPickDialog(TWindow* parent, const char* faceName, TResId resId, TModule* module = nullptr);
    ~TPickDialog() override;

    void SetupWindow() override;
    LRESULT EvCommand(uint id, HWND hWndCtl, uint notifyCode) override;

    char FaceName[256];

private:
    HFONT Font = nullptr; // the buttons' font, made at set-up, owned
};
