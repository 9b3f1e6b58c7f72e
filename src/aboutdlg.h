// The About box: the program's version, legal notice and, for a special
// build, its text, read from the program's version block.
#pragma once

#include "dialog.h"

class TVelmoAboutDlg : public TDialog {
public:
    TVelmoAboutDlg(TWindow* parent, TResId resId = 22000, TModule* module = nullptr);
    ~TVelmoAboutDlg() override;

    void SetupWindow() override;
};
