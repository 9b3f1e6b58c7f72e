// Dialogs and controls of the class library: TDialog from a dialog
// template, modal (Execute) or modeless (Create), with transfer buffers; the
// control classes TButton, TCheckBox, TRadioButton, TGroupBox, TEdit,
// TStatic and TComboBox over the layer's control windows. A control made
// with a resource id binds to the template's control of that id when its
// dialog is set up; one made with a position creates its own window.
#pragma once

#include <string>

#include "dc.h"
#include "window.h"

enum TTransferDirection { tdGetData, tdSetData, tdSizeData };

class TDialog : public TWindow {
 public:
  TDialog(TWindow* parent, TResId resId, TModule* module = nullptr);
  ~TDialog() override;

  // Creates, runs and destroys the dialog; its result (IDOK, IDCANCEL, the
  // value given to CloseWindow), or -1 when the dialog could not be made.
  virtual int Execute();
  bool Create() override;  // modeless, or a child dialog for a WS_CHILD template
  void SetupWindow() override;
  // CanClose, then the controls' data into the transfer buffer, then the end.
  void CloseWindow(int retVal = IDCANCEL) override;
  // Ends a modal run with retVal (the window goes when Execute returns);
  // destroys a modeless dialog.
  void Destroy(int retVal = IDCANCEL) override;
  LRESULT EvCommand(uint id, HWND hWndCtl, uint notifyCode) override;
  // WM_MEASUREITEM and WM_DRAWITEM not handled by the dialog's tables go to
  // the control object of that id (its MeasureItem and DrawItem).
  LRESULT DefWindowProc(uint msg, WPARAM wParam, LPARAM lParam) override;

  // Transfer buffers: every control with transfer enabled, in creation
  // order, takes its part of the buffer.
  void SetTransferBuffer(void* buffer) { TransferBuffer = buffer; }
  void* GetTransferBuffer() const { return TransferBuffer; }
  virtual void TransferData(TTransferDirection direction);

  HWND GetDlgItem(int id) const { return ::GetDlgItem(HWindow, id); }
  LRESULT SendDlgItemMessage(int id, uint msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendDlgItemMessage(HWindow, id, msg, wParam, lParam);
  }
  bool IsModal() const { return Modal; }

  void CmOk();
  void CmCancel();
  void EvClose();

  DECLARE_RESPONSE_TABLE(TDialog);

 protected:
  void* TransferBuffer;

 private:
  std::string ResName;  // a named template's name (the TResId points into it)
  TResId Resource;
  bool Modal;
};

class TControl : public TWindow {
 public:
  TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h, TModule* module = nullptr);
  TControl(TWindow* parent, int resourceId, TModule* module = nullptr);

  bool Create() override;
  // The control's part of a transfer buffer: copies in or out and gives its
  // size (0 for a control without transfer).
  virtual uint Transfer(void* buffer, TTransferDirection direction);
  void EnableTransfer() { TransferEnabled = true; }
  void DisableTransfer() { TransferEnabled = false; }
  bool IsTransferEnabled() const { return TransferEnabled; }
  bool IsFromResource() const { return FromResource; }

  // Owner drawing: the item's height, and the item drawn through the DC
  // the record names. WM_MEASUREITEM and WM_DRAWITEM sent to the control
  // come here.
  virtual void MeasureItem(MEASUREITEMSTRUCT& measureInfo);
  virtual void DrawItem(DRAWITEMSTRUCT& drawInfo);
  LRESULT WindowProc(uint msg, WPARAM wParam, LPARAM lParam) override;

 protected:
  virtual const char* ControlClass() const = 0;
  bool TransferEnabled;
  bool FromResource;
};

// A DC given to an owner-draw request: drawn on for the request's length,
// not deleted here.
class TItemDC : public TDC {
 public:
  explicit TItemDC(HDC dc) : TDC(reinterpret_cast<TDCImpl*>(dc)) {}
  ~TItemDC() override { Impl = nullptr; }
};

class TButton : public TControl {
 public:
  TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault = false,
          TModule* module = nullptr);
  TButton(TWindow* parent, int resourceId, TModule* module = nullptr);

 protected:
  const char* ControlClass() const override { return "BUTTON"; }
};

class TGroupBox;

class TCheckBox : public TButton {
 public:
  TCheckBox(TWindow* parent, int id, const char* title, int x, int y, int w, int h, TGroupBox* group = nullptr,
            TModule* module = nullptr);
  TCheckBox(TWindow* parent, int resourceId, TGroupBox* group = nullptr, TModule* module = nullptr);

  uint GetCheck() const;
  void SetCheck(uint check);
  void Check() { SetCheck(BST_CHECKED); }
  void Uncheck() { SetCheck(BST_UNCHECKED); }
  void Toggle() { SetCheck(GetCheck() == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); }
  // A uint16 check state.
  uint Transfer(void* buffer, TTransferDirection direction) override;

  TGroupBox* Group;
};

class TRadioButton : public TCheckBox {
 public:
  TRadioButton(TWindow* parent, int id, const char* title, int x, int y, int w, int h, TGroupBox* group = nullptr,
               TModule* module = nullptr);
  TRadioButton(TWindow* parent, int resourceId, TGroupBox* group = nullptr, TModule* module = nullptr);
};

class TGroupBox : public TControl {
 public:
  TGroupBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h, TModule* module = nullptr);
  TGroupBox(TWindow* parent, int resourceId, TModule* module = nullptr);

 protected:
  const char* ControlClass() const override { return "BUTTON"; }
};

class TStatic : public TControl {
 public:
  TStatic(TWindow* parent, int id, const char* title, int x, int y, int w, int h, uint textLen = 0,
          TModule* module = nullptr);
  TStatic(TWindow* parent, int resourceId, uint textLen = 0, TModule* module = nullptr);

  int GetTextLen() const { return GetWindowTextLength(); }
  int GetText(char* buffer, int size) const { return GetWindowText(buffer, size); }
  void SetText(const char* text) { ::SetWindowText(HWindow, text); }
  void Clear() { SetText(""); }
  // char[TextLen], NUL-terminated.
  uint Transfer(void* buffer, TTransferDirection direction) override;

  uint TextLen;

 protected:
  const char* ControlClass() const override { return "STATIC"; }
};

class TEdit : public TStatic {
 public:
  TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, uint textLen = 0,
        bool multiline = false, TModule* module = nullptr);
  TEdit(TWindow* parent, int resourceId, uint textLen = 0, TModule* module = nullptr);

  void SetupWindow() override;
  void LimitText(uint length) { SendMessage(EM_LIMITTEXT, length, 0); }
  void SetSelection(int start, int end) { SendMessage(EM_SETSEL, (WPARAM)(intptr_t)start, end); }

 protected:
  const char* ControlClass() const override { return "EDIT"; }
};

class TComboBox : public TControl {
 public:
  TComboBox(TWindow* parent, int id, int x, int y, int w, int h, uint32 style, uint textLen,
            TModule* module = nullptr);
  TComboBox(TWindow* parent, int resourceId, uint textLen = 0, TModule* module = nullptr);

  int AddString(const char* text) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)text); }
  int InsertString(const char* text, int index) { return (int)SendMessage(CB_INSERTSTRING, (WPARAM)(intptr_t)index, (LPARAM)text); }
  int DeleteString(int index) { return (int)SendMessage(CB_DELETESTRING, (WPARAM)(intptr_t)index, 0); }
  void ClearList() { SendMessage(CB_RESETCONTENT, 0, 0); }
  int GetCount() const { return (int)::SendMessage(HWindow, CB_GETCOUNT, 0, 0); }
  int GetSelIndex() const { return (int)::SendMessage(HWindow, CB_GETCURSEL, 0, 0); }
  int SetSelIndex(int index) { return (int)SendMessage(CB_SETCURSEL, (WPARAM)(intptr_t)index, 0); }
  int GetStringLen(int index) const { return (int)::SendMessage(HWindow, CB_GETLBTEXTLEN, (WPARAM)(intptr_t)index, 0); }
  int GetString(char* buffer, int index) const {
    return (int)::SendMessage(HWindow, CB_GETLBTEXT, (WPARAM)(intptr_t)index, (LPARAM)buffer);
  }
  int FindString(const char* text, int start) const {
    return (int)::SendMessage(HWindow, CB_FINDSTRING, (WPARAM)(intptr_t)start, (LPARAM)text);
  }
  int SetSelString(const char* text, int start) { return (int)SendMessage(CB_SELECTSTRING, (WPARAM)(intptr_t)start, (LPARAM)text); }
  int GetTextLen() const { return GetWindowTextLength(); }
  int GetText(char* buffer, int size) const { return GetWindowText(buffer, size); }
  void SetText(const char* text) { ::SetWindowText(HWindow, text); }
  uintptr_t GetItemData(int index) const { return (uintptr_t)::SendMessage(HWindow, CB_GETITEMDATA, (WPARAM)(intptr_t)index, 0); }
  int SetItemData(int index, uintptr_t data) { return (int)SendMessage(CB_SETITEMDATA, (WPARAM)(intptr_t)index, (LPARAM)data); }

  uint TextLen;

 protected:
  const char* ControlClass() const override { return "COMBOBOX"; }
};
