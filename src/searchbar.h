// The search bar and the search dialog: a tool bar with the search text,
// the find buttons and the two search options, and a child dialog with the
// same text and options. Nothing in the program handles their commands.
#pragma once

#include "controlb.h"
#include "dialog.h"

// The search dialog's child-dialog template.
const int ID_SEARCHDLG = 706;

class TSearchBar : public TControlBar {
public:
    TSearchBar(TWindow* parent = nullptr, TTileDirection direction = Horizontal, TFont* font = nullptr,
               TModule* module = nullptr);
    ~TSearchBar() override;

    TEdit* SearchTextEdit;    // control 699
    TCheckBox* WholeWordsBox; // control 704
    TCheckBox* MatchCaseBox;  // control 705
};

class TSearchDlg : public TDialog {
public:
    TSearchDlg(TWindow* parent, TResId resId = ID_SEARCHDLG, TModule* module = nullptr);
    ~TSearchDlg() override;
};
