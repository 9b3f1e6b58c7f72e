// Property sheets: TPropertySheet, a modal dialog with one tab per page and
// the buttons OK, Cancel and Apply, and TPropertyPage, a page on a child
// dialog template. A page's window is made when the page is first shown.
// OK and Apply ask the pages made so far, in page order, to apply; the first
// page that refuses (PSNRET_INVALID) is shown and the sheet stays open.
#pragma once

#include <string>
#include <vector>

#include "dialog.h"
#include "resdata.h"

class TPropertySheet;

class TPropertyPage : public TDialog {
 public:
  TPropertyPage(TPropertySheet* parent, TResId resId, const char* title = nullptr, TResId iconRes = TResId(0),
                TModule* module = nullptr);
  ~TPropertyPage() override;

  // The page's answer to an apply request: PSNRET_NOERROR when its values
  // are stored, PSNRET_INVALID to refuse.
  virtual int Apply();
  // Marks the page changed (the sheet's Apply button is enabled).
  void SetModified(bool changed = true);
  bool IsModified() const { return Modified; }
  TPropertySheet* GetSheet() const { return Sheet; }
  const char* GetPageTitle() const { return PageTitle.c_str(); }
  // The page's template (the sheet sizes itself to its pages).
  TResId GetPageResource() const { return PageRes; }

  // Enter and Escape in a page belong to the sheet.
  void CmPageOk();
  void CmPageCancel();

  DECLARE_RESPONSE_TABLE(TPropertyPage);

 private:
  TPropertySheet* Sheet;
  std::string PageTitle;
  std::string ResName;
  TResId PageRes;
  bool Modified;
};

class TPropertySheet : public TDialog {
 public:
  enum { IDC_SHEETTABS = 0x3020 };

  TPropertySheet(TWindow* parent, const char* title, uint startPage = 0, bool isWizard = false, uint32 flags = 0,
                 TModule* module = nullptr);
  ~TPropertySheet() override;

  // Pages add themselves when constructed with the sheet as parent.
  void AddPage(TPropertyPage& page);
  int GetPageCount() const { return (int)Pages.size(); }
  TPropertyPage* GetPage(int index) const;
  int GetCurrentIndex() const { return Current; }
  // Shows a page, making its window the first time.
  bool SelectPage(int index);
  // The apply request to the pages made so far; false at a refusal (that
  // page is then shown).
  bool ApplyPages();
  void PageChanged(TPropertyPage* page, bool changed);

  bool Create() override;
  void SetupWindow() override;

  void CmSheetOk();
  void CmApplyNow();
  void TabChanged();

  DECLARE_RESPONSE_TABLE(TPropertySheet);

 private:
  std::string Caption;
  uint StartPage;
  bool Wizard;
  uint32 Flags;
  int Current;
  std::vector<TPropertyPage*> Pages;  // owned as children
  std::vector<PwDlgItem> Items;        // the sheet's own template
  PwDlgTemplate Template;
  TPoint PageOrigin;                   // pixels
};
