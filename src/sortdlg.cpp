#include "sortdlg.h"

#include "linesort.h"
#include "penwright.h"

TSortDlg::TSortDlg(TWindow* parent, TResId resId, TModule* module)
    : TDialog(parent, resId, module)
{
    // The transfer order is the order of these controls.
    new TRadioButton(this, 101);
    new TRadioButton(this, 102);
    new TCheckBox(this, 103);
    SetTransferBuffer(&SortOptions);
}

int TPenwright::RunSortDialog()
{
    TSortDlg dialog(this, 485);
    return dialog.Execute();
}
