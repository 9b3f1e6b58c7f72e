// The character palette: a floating frame around a grid of the characters
// 128 to 255. A double click in the grid closes its owner with IDOK, Escape
// or the close box with IDCANCEL; the owner finds the character under the
// pointer itself.
#pragma once

#include "floatfra.h"
#include "toolbox.h"

// The grid: 128 one-character text gadgets, ids 128 to 255 in ascending
// order, in the window's font.
class TCharacterPick : public TToolBox {
public:
    TCharacterPick(TWindow* parent, int numColumns = 16, int numRows = AsManyAsNeeded,
                   TTileDirection direction = Horizontal, TModule* module = nullptr);
    ~TCharacterPick() override;

    void EvLButtonDblClk(uint modKeys, const TPoint& point);
    void EvChar(uint key, uint repeatCount, uint flags);
    void EvKeyDown(uint key, uint repeatCount, uint flags);
    void EvSysCommand(uint cmdType, const TPoint& point);

    DECLARE_RESPONSE_TABLE(TCharacterPick);

private:
    // Asks the parent's close check and closes it with the code.
    void CloseParent(int code);
};

// The palette frame; without a client it makes a grid of 16 columns.
class TPick : public TFloatingFrame {
public:
    TPick(TWindow* parent, const char* title = nullptr, TWindow* clientWnd = nullptr, bool shrinkToClient = true,
          int captionHeight = DefaultCaptionHeight, bool popupPalette = false, TModule* module = nullptr);
    ~TPick() override;

    void EvKeyDown(uint key, uint repeatCount, uint flags);
    void EvSysCommand(uint cmdType, const TPoint& point);

    DECLARE_RESPONSE_TABLE(TPick);
};
