// The search bar and the search dialog.
#include "searchbar.h"

#include "ctrlgadg.h"

TSearchBar::TSearchBar(TWindow* parent, TTileDirection direction, TFont* font, TModule* module)
    : TControlBar(parent, direction, font, module)
{
    Insert(*new TTextGadget(0, TGadget::None, TTextGadget::Left, 5, "Search For:"));
    // Made without a parent: the control gadget places it in the bar.
    SearchTextEdit = new TEdit(nullptr, 699, "", 0, 0, 80, 25, 0, false, module);
    // Gadgets line up in the order they are inserted, so the label has to come before its edit
    // control.
    Insert(*new TControlGadget(*SearchTextEdit));
    Insert(*new TSeparatorGadget(12));
    // The first number picks the button's bitmap, the second is the command it sends; here both
    // are the same.
    Insert(*new TButtonGadget(701, 701, TButtonGadget::Command, false, TButtonGadget::Up));
    Insert(*new TButtonGadget(700, 700, TButtonGadget::Command, false, TButtonGadget::Up));
    Insert(*new TSeparatorGadget(12));
    Insert(*new TButtonGadget(702, 702, TButtonGadget::Command, false, TButtonGadget::Up));
    Insert(*new TSeparatorGadget(6));
    WholeWordsBox = new TCheckBox(this, 704, "Whole Words Only", 0, 0, 100, 25, nullptr, module);
    Insert(*new TControlGadget(*WholeWordsBox));
    MatchCaseBox = new TCheckBox(this, 705, "Match Case", 0, 0, 100, 25, nullptr, module);
    Insert(*new TControlGadget(*MatchCaseBox));
}

TSearchBar::~TSearchBar()
{
    // Destroys the window while this class's part of the object still exists; after this body just
    // the base destructors are left to run.
    Destroy(0);
}

TSearchDlg::TSearchDlg(TWindow* parent, TResId resId, TModule* module)
    : TDialog(parent, resId, module)
{
}

TSearchDlg::~TSearchDlg()
{
    // Same order as in the bar's destructor, with IDCANCEL as the dialog's result.
    Destroy(IDCANCEL);
}
