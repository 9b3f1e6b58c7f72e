// The Options sheet: TBPPropertySheet with the General page (start-up
// flags, association, auto indent, undo limit) and the two style pages
// (face, size, tab spacing, line spacing, margin) of the settings record.
#pragma once

#include <cstdint>

#include "propsht.h"

struct TTextStyle;
class TBulkpanePrinter;
class TFontCombo;

// A number as the C library reads a long with automatic base (leading
// blanks, a sign, 0x for hexadecimal, 0 for octal), clamped to 32 bits;
// 0 for text without digits.
int32_t ReadLongAuto(const char* text);

class TBPPropertySheet : public TPropertySheet {
public:
    TBPPropertySheet(TWindow* parent, const char* title, uint startPage = 0, bool isWizard = false,
                     uint32_t flags = 0, TModule* module = nullptr);
    ~TBPPropertySheet() override;

    LRESULT EvMeasureItem(WPARAM ctlId, LPARAM measureInfo);

    DECLARE_RESPONSE_TABLE(TBPPropertySheet);
};

class TGeneralPage : public TPropertyPage {
public:
    TGeneralPage(TPropertySheet* parent, TResId resId, const char* title, TResId iconRes = TResId(0),
                 TModule* module = nullptr);
    ~TGeneralPage() override;

    void SetupWindow() override;
    int Apply() override;

    void BnWordWrap();
    void BnDosText();
    void BnDefaultEditor();
    void BnAutoIndent();
    void EnUndoLimitChange();

    TCheckBox* WordWrapBox;
    TCheckBox* DosTextBox;
    TCheckBox* DefaultEditorBox;
    TCheckBox* AutoIndentBox;
    TEdit* UndoLimitEdit;

    DECLARE_RESPONSE_TABLE(TGeneralPage);

private:
    void Flip(TCheckBox* box);
};

class TStyleInfo : public TPropertyPage {
public:
    TStyleInfo(TPropertySheet* parent, TTextStyle* style, TBulkpanePrinter* printer, TResId resId,
               const char* title, TResId iconRes = TResId(0), TModule* module = nullptr);
    ~TStyleInfo() override;

    void SetupWindow() override;
    int Apply() override;

    void PageModified();
    LRESULT EvMeasureItem(WPARAM ctlId, LPARAM measureInfo);

    TFontCombo* FontCombo;
    TComboBox* SizeCombo;
    TComboBox* TabCombo;
    TComboBox* LineSpacingCombo;
    TComboBox* MarginCombo;
    TTextStyle* Style;
    TBulkpanePrinter* Printer;

    DECLARE_RESPONSE_TABLE(TStyleInfo);

private:
    // A number from a combo box's text, or false after the refusal message.
    bool ReadRanged(TComboBox* combo, int32_t low, int32_t high, const char* message, int32_t& value);
};
