// The character palette and its grid.
#include "pick.h"

// ---------------------------------------------------------------- TCharacterPick
DEFINE_RESPONSE_TABLE1(TCharacterPick, TToolBox)
    EV_WM_LBUTTONDBLCLK,
    EV_WM_CHAR,
    EV_WM_KEYDOWN,
    EV_WM_SYSCOMMAND,
END_RESPONSE_TABLE;

TCharacterPick::TCharacterPick(TWindow* parent, int numColumns, int numRows, TTileDirection direction,
                               TModule* module)
    : TToolBox(parent, numColumns, numRows, direction, module)
{
    // The gadget id is the character code itself, and the counter is an int because an unsigned
    // char would wrap after 255 and never end the loop. In 16 columns the 128 codes fill 8 rows.
    for (int code = 128; code <= 255; ++code) {
        const char text[2] = {(char)code, 0};
        Insert(*new TTextGadget(code, TGadget::None, TTextGadget::Left, 1, text));
    }
}

TCharacterPick::~TCharacterPick()
{
    // The window goes while the object is still a whole TCharacterPick, before the base
    // destructors run.
    Destroy(0);
}

void TCharacterPick::CloseParent(int code)
{
    if (Parent)
        Parent->CloseWindow(code);
}

void TCharacterPick::EvLButtonDblClk(uint modKeys, const TPoint& point)
{
    // The base handles the click first: closing the parent may destroy this grid, so nothing of it
    // is touched afterwards.
    TToolBox::EvLButtonDblClk(modKeys, point);
    CloseParent(IDOK);
}

void TCharacterPick::EvChar(uint key, uint, uint)
{
    // Default handling comes before the close for the same reason; 27 is the character code of
    // Escape.
    DefaultProcessing();
    if (key == 27)
        CloseParent(IDCANCEL);
}

void TCharacterPick::EvKeyDown(uint key, uint, uint)
{
    DefaultProcessing();
    if (key == VK_ESCAPE)
        CloseParent(IDCANCEL);
}

void TCharacterPick::EvSysCommand(uint cmdType, const TPoint&)
{
    DefaultProcessing();
    if (cmdType == SC_CLOSE)
        CloseParent(IDCANCEL);
}

// ---------------------------------------------------------------- TPick
DEFINE_RESPONSE_TABLE1(TPick, TFloatingFrame)
    EV_WM_KEYDOWN,
    EV_WM_SYSCOMMAND,
END_RESPONSE_TABLE;

TPick::TPick(TWindow* parent, const char* title, TWindow* clientWnd, bool shrinkToClient, int captionHeight,
             bool popupPalette, TModule* module)
    : TFloatingFrame(parent, title,
                     clientWnd ? clientWnd
                               : new TCharacterPick(nullptr, 16, TToolBox::AsManyAsNeeded,
                                                    TGadgetWindow::Horizontal, module),
                     shrinkToClient, captionHeight, popupPalette, module)
{
}

TPick::~TPick()
{
    Destroy(0);
}

void TPick::EvKeyDown(uint key, uint, uint)
{
    DefaultProcessing();
    if (key == VK_ESCAPE)
        CloseWindow(IDCANCEL);
}

void TPick::EvSysCommand(uint cmdType, const TPoint& point)
{
    // Windows uses the low four bits of the command internally, so they are masked off: 0xF063
    // counts as SC_CLOSE, 0xF060.
    if ((cmdType & 0xFFF0) == SC_CLOSE && Parent) {
        // Closing the owner destroys its owned windows, this palette too, and
        // may delete this object: only the handle is looked at afterwards.
        const HWND self = HWindow;
        Parent->CloseWindow(IDCANCEL);
        // A handle can be reused, so it must also still map to this object. If the parent stayed
        // open, the command goes on to the frame.
        if (!::IsWindow(self) || TWindow::GetWindowPtr(self) != this)
            return;
    }
    TFloatingFrame::EvSysCommand(cmdType, point);
}
