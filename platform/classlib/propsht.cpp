// Property sheets and pages over the layer's dialogs: the sheet's template
// is built from its pages' sizes; a tab control switches the pages.
#include "propsht.h"

#include <algorithm>

// Builds a tabbed dialog around a set of page dialogs. Pages register with the sheet as they are
// constructed, Create sizes the sheet to them, and SelectPage makes a page's window on first use
// and hides the others. A page reports changes through SetModified, which makes the sheet look
// over all its pages again to set the Apply button. OK and Apply both run ApplyPages. Pages must
// therefore be constructed before the sheet is created, or they get no tab and no share in its
// size.
void PwFinishCreate(HWND hwnd);

// ---------------------------------------------------------------- TPropertyPage
DEFINE_RESPONSE_TABLE1(TPropertyPage, TDialog)
  EV_COMMAND(IDOK, CmPageOk),
  EV_COMMAND(IDCANCEL, CmPageCancel),
END_RESPONSE_TABLE;

TPropertyPage::TPropertyPage(TPropertySheet* parent, TResId resId, const char* title, TResId, TModule* module)
    : TDialog(parent, resId, module), Sheet(parent), PageTitle(title ? title : ""), PageRes(resId),
      Modified(false) {
  // A resource name is copied into ResName and PageRes is pointed at the copy, so the sheet can
  // still look up the template after the caller's string is gone. ResName must not change after
  // this.
  if (resId.IsString()) {
    ResName = resId.GetString();
    PageRes = TResId(ResName.c_str());
  }
  if (Sheet) Sheet->AddPage(*this);
}

TPropertyPage::~TPropertyPage() {}

int TPropertyPage::Apply() { return PSNRET_NOERROR; }

void TPropertyPage::SetModified(bool changed) {
  // The flag is stored first because PageChanged reads it back through IsModified.
  Modified = changed;
  if (Sheet) Sheet->PageChanged(this, changed);
}

void TPropertyPage::CmPageOk() {
  // The message is sent, not posted, so the sheet may already be closed when it returns; nothing
  // is done after it.
  if (Sheet && Sheet->HWindow) ::SendMessage(Sheet->HWindow, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

void TPropertyPage::CmPageCancel() {
  if (Sheet && Sheet->HWindow) ::SendMessage(Sheet->HWindow, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// ---------------------------------------------------------------- TPropertySheet
DEFINE_RESPONSE_TABLE1(TPropertySheet, TDialog)
  EV_COMMAND(IDOK, CmSheetOk),
  EV_COMMAND(ID_APPLY_NOW, CmApplyNow),
  EV_CHILD_NOTIFY(TPropertySheet::IDC_SHEETTABS, PW_TCN_SELCHANGE, TabChanged),
END_RESPONSE_TABLE;

TPropertySheet::TPropertySheet(TWindow* parent, const char* title, uint startPage, bool isWizard, uint32 flags,
                               TModule* module)
    : TDialog(parent, TResId(0), module), Caption(title ? title : ""), StartPage(startPage), Wizard(isWizard),
      Flags(flags), Current(-1), Template{} {}

TPropertySheet::~TPropertySheet() {}

void TPropertySheet::AddPage(TPropertyPage& page) { Pages.push_back(&page); }

TPropertyPage* TPropertySheet::GetPage(int index) const {
  return index >= 0 && index < (int)Pages.size() ? Pages[(size_t)index] : nullptr;
}

// The template: tabs on top, the largest page's room below them, then OK,
// Cancel and Apply at the right (dialog units of "MS Sans Serif" 8).
bool TPropertySheet::Create() {
  if (HWindow) return true;
  int w = 0, h = 0;
  for (TPropertyPage* p : Pages)
    if (const PwResource* r = PwFindResource(PW_RT_DIALOG, p->GetPageResource()); r && r->Data) {
      // Width and height are taken separately, so the room fits pages of different shapes. A page
      // without a dialog resource adds nothing.
      const auto* t = static_cast<const PwDlgTemplate*>(r->Data);
      w = std::max(w, t->Cx);
      h = std::max(h, t->Cy);
    }
  // The minimum of 170 leaves room for the three buttons, which take the last 150 units before
  // `right`.
  w = std::max(w + 8, 170);
  // For a largest page of 200 by 120: w is 208, right is 216 and by is 150, so the buttons start
  // at 66, 116 and 166 and the dialog becomes 220 by 170.
  const int pageX = 8, pageY = 22, by = pageY + h + 8, right = w + 8;
  const uint32 button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  Items = {
      {IDC_SHEETTABS, "PWTABS", "", 4, 4, w, 16, WS_CHILD | WS_VISIBLE | WS_TABSTOP},
      {IDOK, "BUTTON", "OK", right - 150, by, 46, 14, button | BS_DEFPUSHBUTTON},
      {IDCANCEL, "BUTTON", "Cancel", right - 100, by, 46, 14, button | BS_PUSHBUTTON},
      {ID_APPLY_NOW, "BUTTON", "&Apply", right - 50, by, 46, 14, button | BS_PUSHBUTTON | WS_DISABLED},
  };
  // The template points into Caption and Items, so neither may change while it is in use.
  Template = PwDlgTemplate{Caption.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 8,
                           "MS Sans Serif", 0, 0, right + 4, by + 20, Items.data(), (int)Items.size()};
  if (!PwCreateDialogFromTemplate(this, Parent ? Parent->HWindow : nullptr, &Template)) return false;
  RECT r{pageX, pageY, pageX, pageY};
  ::MapDialogRect(HWindow, &r);
  // Must be set before SetupWindow, whose SelectPage places the start page at this point.
  PageOrigin = TPoint(r.left, r.top);
  HWND hw = HWindow;
  SetupWindow();
  // Setup can run page code that closes the sheet, so the handle is compared before it is used
  // again.
  if (HWindow != hw) return false;
  if (!IsModal()) {
    PwFinishCreate(hw);
    if (HWindow) ::ShowWindow(hw, SW_SHOWNORMAL);
  }
  return HWindow != nullptr;
}

// The pages are not made with the sheet: only the start page is, here.
void TPropertySheet::SetupWindow() {
  // Tabs are added in page order, so a tab's index is also the page's index in Pages.
  for (TPropertyPage* p : Pages) SendDlgItemMessage(IDC_SHEETTABS, PW_TCM_ADDTAB, 0, (LPARAM)p->GetPageTitle());
  // A start page out of range falls back to page 0. Without pages Current stays -1.
  if (!Pages.empty()) SelectPage(StartPage < Pages.size() ? (int)StartPage : 0);
}

bool TPropertySheet::SelectPage(int index) {
  TPropertyPage* page = GetPage(index);
  if (!page || !HWindow) return false;
  // The new window keeps its own client size and is only moved below the tabs.
  if (!page->HWindow) {
    if (!page->Create()) return false;
    RECT rc{};
    ::GetClientRect(page->HWindow, &rc);
    ::MoveWindow(page->HWindow, PageOrigin.x, PageOrigin.y, rc.right - rc.left, rc.bottom - rc.top, TRUE);
  }
  for (TPropertyPage* p : Pages)
    if (p != page && p->HWindow) ::ShowWindow(p->HWindow, SW_HIDE);
  ::ShowWindow(page->HWindow, SW_SHOW);
  // Stored before the tab control is told, so a TabChanged that then reads this index does
  // nothing.
  Current = index;
  SendDlgItemMessage(IDC_SHEETTABS, TCM_SETCURSEL, (WPARAM)(intptr_t)index, 0);
  return true;
}

bool TPropertySheet::ApplyPages() {
  for (size_t i = 0; i < Pages.size(); ++i) {
    TPropertyPage* p = Pages[i];
    // A page that was never shown has no controls to read, so it is not asked.
    if (!p->HWindow) continue;
    // If page 1 of three refuses, page 0 has already applied its values, page 2 is not asked, and
    // the Modified flags all stay as they were.
    if (p->Apply() != PSNRET_NOERROR) {
      SelectPage((int)i);
      return false;
    }
  }
  // Each call also refreshes the Apply button, which ends up disabled after the last page.
  for (TPropertyPage* p : Pages) p->SetModified(false);
  return true;
}

void TPropertySheet::PageChanged(TPropertyPage*, bool) {
  // One page turning clean must not disable Apply while another still has changes, so the flags of
  // all pages count.
  bool any = std::any_of(Pages.begin(), Pages.end(), [](TPropertyPage* p) { return p->IsModified(); });
  if (HWND apply = GetDlgItem(ID_APPLY_NOW)) ::EnableWindow(apply, any);
}

void TPropertySheet::CmSheetOk() {
  if (ApplyPages()) CloseWindow(IDOK);
}

// The result is not needed: ApplyPages has already shown a page that refuses.
void TPropertySheet::CmApplyNow() { ApplyPages(); }

void TPropertySheet::TabChanged() {
  int i = (int)SendDlgItemMessage(IDC_SHEETTABS, TCM_GETCURSEL);
  // When the chosen page cannot be shown, the tab goes back to the page still on view.
  if (i != Current && !SelectPage(i)) SendDlgItemMessage(IDC_SHEETTABS, TCM_SETCURSEL, (WPARAM)(intptr_t)Current, 0);
}
