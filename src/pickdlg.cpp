/*
 * Fills a dialog's buttons with the characters 128 to 255 in one font and ends the dialog with the
 * id of the button clicked, which is the character code that Execute hands back to the caller.
 */
#include "pickdlg.h"

#include <cstring>

#include "dc.h"

TPickDialog::TPickDialog(TWindow* parent, const char* faceName, TResId resId, TModule* module)
    : TDialog(parent, resId, module)
{
    std::strncpy(FaceName, faceName ? faceName : "", sizeof FaceName - 1);
    FaceName[sizeof FaceName - 1] = 0;
}

TPickDialog::~TPickDialog()
{
    if (Font) DeleteObject(Font);
}

void TPickDialog::SetupWindow()
{
    TDialog::SetupWindow();
    int dpiY;
    {
        TScreenDC screen;
        dpiY = screen.GetDeviceCaps(LOGPIXELSY);
    }
    LOGFONT lf{};
    // Ten points in pixels, negative to ask for character height, not cell height: at 96 dpi 10 *
    // 96 / 72 rounds to 13, giving -13.
    lf.lfHeight = -MulDiv(10, dpiY, 72);
    lf.lfWeight = 400;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEVICE_PRECIS;
    std::strncpy(lf.lfFaceName, FaceName, LF_FACESIZE - 1);
    if (Font) DeleteObject(Font); // a second set-up replaces the font
    Font = CreateFontIndirect(&lf);
    SendMessage(WM_SETFONT, (WPARAM)Font, 1);
    for (int i = 128; i <= 255; ++i) {
        char text[2] = {(char)i, 0};
        SendDlgItemMessage(i, WM_SETTEXT, 0, (LPARAM)text);
        SendDlgItemMessage(i, WM_SETFONT, (WPARAM)Font, 1);
    }
}

LRESULT TPickDialog::EvCommand(uint id, HWND hWndCtl, uint notifyCode)
{
    // Notify code 0 is a button click; lower ids, such as IDCANCEL, keep their usual handling.
    if (id >= 128 && notifyCode == 0) {
        CloseWindow((int)id);
        return 0;
    }
    return TDialog::EvCommand(id, hWndCtl, notifyCode);
}
