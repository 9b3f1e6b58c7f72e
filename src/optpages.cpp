// The Options sheet and its pages.
#include "optpages.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bpprint.h"
#include "bulkpane.h"
#include "fontcomb.h"
#include "velmoapp.h"

// Carries the settings between the application's record and the option controls: SetupWindow fills
// the controls, changes to them mark the page modified, and Apply stores what they hold. The
// general page then posts a message to the main window, while a style page writes to the
// TTextStyle it was given. Typed numbers pass through ReadLongAuto, where base 0 accepts decimal,
// 0x and leading-zero octal text, so "010" gives 8; text without a number gives 0, and larger
// values are clamped to 32 bits. Measure requests are passed down to the child control concerned.
int32_t ReadLongAuto(const char* text)
{
    if (!text) return 0;
    long long v = std::strtoll(text, nullptr, 0);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return (int32_t)v;
}

namespace {

// Hands a measure request to the child of that id: to its window when it
// has one, else (while the dialog's controls are being made, before they
// are bound) to the control object itself.
void MeasureChild(TWindow* parent, WPARAM ctlId, LPARAM measureInfo)
{
    TWindow* child = parent->ChildWithId((int)ctlId);
    if (!child || !measureInfo) return;
    if (child->HWindow)
        ::SendMessage(child->HWindow, WM_MEASUREITEM, ctlId, measureInfo);
    else if (auto* control = dynamic_cast<TControl*>(child))
        control->MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(measureInfo));
}

// Refers to the live record, not a copy; the application and its IniInfo must exist before a page
// is set up.
TIniInfo& Settings() { return *TVelmoApp::Instance()->IniInfo; }

// The list holds suggestions only: the current value is set as text afterwards, so a stored size
// of 11 shows although no entry matches it.
void FillList(TComboBox* combo, std::initializer_list<const char*> values, int32_t current)
{
    for (const char* v : values) combo->AddString(v);
    combo->SetText(std::to_string(current).c_str());
}

}  // namespace

// ---------------------------------------------------------------- TBPPropertySheet
DEFINE_RESPONSE_TABLE1(TBPPropertySheet, TPropertySheet)
    EV_MESSAGE(WM_MEASUREITEM, EvMeasureItem),
END_RESPONSE_TABLE;

TBPPropertySheet::TBPPropertySheet(TWindow* parent, const char* title, uint startPage, bool isWizard,
                                   uint32_t flags, TModule* module)
    : TPropertySheet(parent, title, startPage, isWizard, flags, module)
{
}

TBPPropertySheet::~TBPPropertySheet() {}

LRESULT TBPPropertySheet::EvMeasureItem(WPARAM ctlId, LPARAM measureInfo)
{
    // The default handling runs first, so what the child then writes into the same structure
    // stands; the default's result is still what is returned.
    LRESULT r = DefWindowProc(WM_MEASUREITEM, ctlId, measureInfo);
    MeasureChild(this, ctlId, measureInfo);
    return r;
}

// ---------------------------------------------------------------- TGeneralPage
DEFINE_RESPONSE_TABLE1(TGeneralPage, TPropertyPage)
    EV_CHILD_NOTIFY(301, BN_CLICKED, BnWordWrap),
    EV_CHILD_NOTIFY(302, BN_CLICKED, BnDosText),
    EV_CHILD_NOTIFY(303, BN_CLICKED, BnDefaultEditor),
    EV_CHILD_NOTIFY(102, BN_CLICKED, BnAutoIndent),
    EV_CHILD_NOTIFY(101, EN_CHANGE, EnUndoLimitChange),
END_RESPONSE_TABLE;

TGeneralPage::TGeneralPage(TPropertySheet* parent, TResId resId, const char* title, TResId iconRes,
                           TModule* module)
    : TPropertyPage(parent, resId, title, iconRes, module)
{
    // These ids are the ones the response table routes notifications by, so a control's id must
    // change in both places.
    WordWrapBox = new TCheckBox(this, 301);
    DosTextBox = new TCheckBox(this, 302);
    DefaultEditorBox = new TCheckBox(this, 303);
    AutoIndentBox = new TCheckBox(this, 102);
    UndoLimitEdit = new TEdit(this, 101);
}

TGeneralPage::~TGeneralPage() {}

void TGeneralPage::SetupWindow()
{
    TPropertyPage::SetupWindow();
    TIniInfo& ini = Settings();
    WordWrapBox->SetCheck(ini.Wrap ? BST_CHECKED : BST_UNCHECKED);
    DosTextBox->SetCheck(ini.Dos ? BST_CHECKED : BST_UNCHECKED);
    DefaultEditorBox->SetCheck(ini.Installed ? BST_CHECKED : BST_UNCHECKED);
    AutoIndentBox->SetCheck(ini.AutoIndent ? BST_CHECKED : BST_UNCHECKED);
    UndoLimitEdit->SetText(std::to_string(ini.UndoLimit).c_str());
}

int TGeneralPage::Apply()
{
    TVelmoApp* app = TVelmoApp::Instance();
    TIniInfo& ini = *app->IniInfo;
    ini.Wrap = WordWrapBox->GetCheck() == BST_CHECKED;
    ini.Dos = DosTextBox->GetCheck() == BST_CHECKED;
    bool installed = DefaultEditorBox->GetCheck() == BST_CHECKED;
    // Registration runs only when the box differs from the record: ticking it calls
    // RegisterFileTypes(true) once, and applying again without a change does not call it.
    if (installed != ini.Installed) {
        ini.Installed = installed;
        app->RegisterFileTypes(installed);
    }
    ini.AutoIndent = AutoIndentBox->GetCheck() == BST_CHECKED;
    char text[50] = {};
    UndoLimitEdit->GetText(text, sizeof text);
    ini.UndoLimit = ReadLongAuto(text);
    // Posted rather than sent, so Apply returns before the main window reacts, and other pages
    // applied in the same pass can store their values first.
    if (TWindow* main = app->GetMainWindow()) main->PostMessage(WM_APPLYOPTIONS, 0, 0);
    return PSNRET_NOERROR;
}

// The click handler changes the check state itself, so the button must not have a style that also
// toggles on a click; the two would cancel out.
void TGeneralPage::Flip(TCheckBox* box)
{
    box->Toggle();
    SetModified();
}

void TGeneralPage::BnWordWrap() { Flip(WordWrapBox); }
void TGeneralPage::BnDosText() { Flip(DosTextBox); }
void TGeneralPage::BnDefaultEditor() { Flip(DefaultEditorBox); }
void TGeneralPage::BnAutoIndent() { Flip(AutoIndentBox); }
void TGeneralPage::EnUndoLimitChange() { SetModified(); }

// ---------------------------------------------------------------- TStyleInfo
DEFINE_RESPONSE_TABLE1(TStyleInfo, TPropertyPage)
    EV_CHILD_NOTIFY(101, CBN_SELCHANGE, PageModified),
    EV_CHILD_NOTIFY(102, CBN_EDITCHANGE, PageModified),
    EV_CHILD_NOTIFY(103, CBN_EDITCHANGE, PageModified),
    EV_CHILD_NOTIFY(104, CBN_EDITCHANGE, PageModified),
    EV_CHILD_NOTIFY(105, CBN_EDITCHANGE, PageModified),
    EV_MESSAGE(WM_MEASUREITEM, EvMeasureItem),
    EV_CHILD_NOTIFY(102, CBN_SELCHANGE, PageModified),
    EV_CHILD_NOTIFY(103, CBN_SELCHANGE, PageModified),
    EV_CHILD_NOTIFY(104, CBN_SELCHANGE, PageModified),
    EV_CHILD_NOTIFY(105, CBN_SELCHANGE, PageModified),
END_RESPONSE_TABLE;

TStyleInfo::TStyleInfo(TPropertySheet* parent, TTextStyle* style, TBulkpanePrinter* printer, TResId resId,
                       const char* title, TResId iconRes, TModule* module)
    : TPropertyPage(parent, resId, title, iconRes, module), Style(style), Printer(printer)
{
    FontCombo = new TFontCombo(this, 101);
    // The combo gets the printer only when its setup names a device; with no printer or no device
    // names it gets null.
    FontCombo->Printer = (printer && printer->GetSetup().HasDevNames()) ? printer : nullptr;
    FontCombo->Fill();
    SizeCombo = new TComboBox(this, 102);
    TabCombo = new TComboBox(this, 103);
    LineSpacingCombo = new TComboBox(this, 104);
    MarginCombo = new TComboBox(this, 105);
}

TStyleInfo::~TStyleInfo() {}

void TStyleInfo::SetupWindow()
{
    TPropertyPage::SetupWindow();
    // The flags are set before this second fill, and the face is selected after it, since a
    // selection needs the entry to be in the list.
    FontCombo->Flags = FC_TRUETYPE | FC_RASTER | FC_DEVICE | FC_FIXEDPITCH;
    FontCombo->Fill();
    FontCombo->SetSelString(Style->FaceName, -1);
    FillList(SizeCombo, {"8", "9", "10", "12", "14"}, Style->FontSize);
    FillList(TabCombo, {"2", "3", "4", "8"}, Style->TabSize);
    FillList(LineSpacingCombo, {"0", "2", "4", "8", "10"}, Style->LineSpacing);
    FillList(MarginCombo, {"0", "2", "5", "10", "15"}, Style->LeftMargin);
}

// Both bounds are inclusive. Empty or non-numeric text reads as 0, which passes where low is 0 but
// is refused for the font size, whose minimum is 8. The value is written even when the check
// fails, so callers use it only after true.
bool TStyleInfo::ReadRanged(TComboBox* combo, int32_t low, int32_t high, const char* message, int32_t& value)
{
    char text[30] = {};
    combo->GetText(text, sizeof text);
    value = ReadLongAuto(text);
    if (value > high || value < low) {
        GetApplication()->MessageBox(HWindow, message, "Error", MB_OK);
        return false;
    }
    return true;
}

// Each value is stored as soon as it passes, in the order face, size, tab, line spacing, margin.
// With size 12 and tab 11, the face and size are already in the style when PSNRET_INVALID reports
// the refused tab.
int TStyleInfo::Apply()
{
    char face[256] = {};
    FontCombo->GetText(face, sizeof face);
    // An empty face field keeps the previous font name.
    if (face[0]) std::strcpy(Style->FaceName, face);
    int32_t v = 0;
    if (!ReadRanged(SizeCombo, 8, 18, "The fontsize must be a value between 8 and 18 pts", v)) return PSNRET_INVALID;
    Style->FontSize = v;
    if (!ReadRanged(TabCombo, 0, 10, "The tab spacing must be a value between 0 and 10 characters", v))
        return PSNRET_INVALID;
    Style->TabSize = (int16_t)v;
    if (!ReadRanged(LineSpacingCombo, 0, 18, "The line spacing must be a value between 0 and 18 pts", v))
        return PSNRET_INVALID;
    Style->LineSpacing = v;
    if (!ReadRanged(MarginCombo, 0, 18, "The margin must be a value between 0 and 18 pts", v)) return PSNRET_INVALID;
    // One field serves both margins; SetupWindow shows the left one, so the two are kept equal
    // here.
    Style->LeftMargin = Style->TopMargin = v;
    return PSNRET_NOERROR;
}

void TStyleInfo::PageModified() { SetModified(); }

LRESULT TStyleInfo::EvMeasureItem(WPARAM ctlId, LPARAM measureInfo)
{
    // Unlike the sheet, the page skips the default handling and answers 1, meaning handled, even
    // when no child has that id.
    MeasureChild(this, ctlId, measureInfo);
    return 1;
}
