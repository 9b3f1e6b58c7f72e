// The Sort Options dialog: direction and case of the line sort, shown with
// the options of the last sort and storing the choice back on OK.
#pragma once

#include "dialog.h"

class TSortDlg : public TDialog {
public:
    TSortDlg(TWindow* parent, TResId resId, TModule* module = nullptr);
};
