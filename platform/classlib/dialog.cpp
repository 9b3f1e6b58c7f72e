// Dialogs and controls of the class library over the layer's dialog windows.
#include "dialog.h"

#include <cstring>

#include "applicat.h"

// Runs dialogs made from templates, together with the control objects inside them. TDialog::Create
// makes the window, and SetupWindow then binds the controls and fills them from the transfer
// buffer; Execute wraps this in a modal run. OK goes through CloseWindow, which asks CanClose and
// copies the data back before Destroy, while Cancel goes straight to Destroy. The controls share
// one buffer without offsets of their own: each Transfer returns the bytes it took, so child order
// and the enabled flags fix the layout.
void PwFinishCreate(HWND hwnd);

// ---------------------------------------------------------------- TDialog
DEFINE_RESPONSE_TABLE1(TDialog, TWindow)
  EV_COMMAND(IDOK, CmOk),
  EV_COMMAND(IDCANCEL, CmCancel),
  EV_WM_CLOSE,
END_RESPONSE_TABLE;

TDialog::TDialog(TWindow* parent, TResId resId, TModule* module)
    : TWindow(parent, nullptr, module), TransferBuffer(nullptr), Resource(resId), Modal(false) {
  // A template name is copied and Resource pointed at the copy, so the caller's string need not
  // outlive the constructor.
  if (resId.IsString()) {
    ResName = resId.GetString();
    Resource = TResId(ResName.c_str());
  }
  // Not a child until its template says so; not created with the parent's
  // children either (a dialog is made by Execute or Create).
  Attr.Style = WS_POPUP;
  if (parent) {
    // The parent owns the object, but its window is made on demand.
  }
}

TDialog::~TDialog() {}

bool TDialog::Create() {
  if (HWindow) return true;
  HWND parent = Parent ? Parent->HWindow : nullptr;
  if (!PwCreateDialogFor(this, parent, Resource)) return false;
  HWND h = HWindow;
  SetupWindow();
  // Set-up code can close the dialog, so the window must still be the one just created before it
  // is used further.
  if (HWindow != h) return false;
  // In a modal run Execute does the finishing itself, after Create has returned.
  if (!Modal) {
    PwFinishCreate(h);
    if (HWindow) {
      ::ShowWindow(h, SW_SHOWNORMAL);
      PwFocusFirstControl(h);
    }
  }
  return HWindow != nullptr;
}

void TDialog::SetupWindow() {
  TWindow::SetupWindow();  // binds the control objects to their windows
  // Has to follow the base set-up: filling a control sends messages to its window, which must be
  // bound by then.
  if (TransferBuffer) TransferData(tdSetData);
}

int TDialog::Execute() {
  // Set before Create, which reads it to leave out the modeless finishing steps.
  Modal = true;
  if (!Create()) {
    Modal = false;
    return -1;
  }
  PwFinishCreate(HWindow);
  // If finishing the creation already closed the window, there is nothing to run and the result is
  // -1.
  int result = HWindow ? PwRunModalDialog(HWindow) : -1;
  // The base version is called because TDialog's own Destroy may merely end the modal run and
  // leave the window standing.
  if (HWindow) TWindow::Destroy(result);
  Modal = false;
  return result;
}

// The caller's structure must match the enabled children in order, without padding. A check box
// followed by an edit with TextLen 20 takes bytes 0-1 and 2-21, and the next control starts at 22.
// Adding, reordering or enabling a control shifts all that come after it.
void TDialog::TransferData(TTransferDirection direction) {
  if (!TransferBuffer) return;
  char* p = static_cast<char*>(TransferBuffer);
  for (TWindow* c = GetFirstChild(); c; c = c->Next()) {
    auto* ctl = dynamic_cast<TControl*>(c);
    if (ctl && ctl->IsTransferEnabled()) p += ctl->Transfer(p, direction);
  }
}

void TDialog::CloseWindow(int retVal) {
  if (!CanClose()) return;
  // The data is read while the control windows still exist; after Destroy they may be gone.
  TransferData(tdGetData);
  Destroy(retVal);
}

void TDialog::Destroy(int retVal) {
  // A dialog the layer does not report as modal is destroyed at once, even while Modal is set.
  if (Modal && HWindow && PwIsModalDialog(HWindow)) {
    PwEndModalDialog(HWindow, retVal);
    return;
  }
  TWindow::Destroy(retVal);
}

LRESULT TDialog::EvCommand(uint id, HWND hWndCtl, uint notifyCode) {
  return TWindow::EvCommand(id, hWndCtl, notifyCode);
}

LRESULT TDialog::DefWindowProc(uint msg, WPARAM wp, LPARAM lp) {
  if ((msg == WM_MEASUREITEM || msg == WM_DRAWITEM) && lp) {
    uint id = msg == WM_MEASUREITEM ? reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->CtlID
                                    : reinterpret_cast<DRAWITEMSTRUCT*>(lp)->CtlID;
    for (TWindow* c = GetFirstChild(); c; c = c->Next())
      if (auto* ctl = dynamic_cast<TControl*>(c); ctl && ctl->HWindow && (uint)ctl->GetId() == id) {
        if (msg == WM_MEASUREITEM) ctl->MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lp));
        else ctl->DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
        return 1;
      }
  }
  return TWindow::DefWindowProc(msg, wp, lp);
}

void TDialog::CmOk() { CloseWindow(IDOK); }
// Skips CanClose and the transfer, so the buffer keeps what it held before.
void TDialog::CmCancel() { Destroy(IDCANCEL); }
void TDialog::EvClose() { CmCancel(); }

// ---------------------------------------------------------------- TControl
TControl::TControl(TWindow* parent, int id, const char* title, int x, int y, int w, int h, TModule* module)
    : TWindow(parent, title, module), TransferEnabled(false), FromResource(false) {
  Attr.Id = id;
  Attr.X = x;
  Attr.Y = y;
  Attr.W = w;
  Attr.H = h;
  // Used only when the control creates its own window; derived constructors add to, mask or
  // replace these bits.
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_GROUP | WS_TABSTOP;
}

TControl::TControl(TWindow* parent, int resourceId, TModule* module)
    : TWindow(parent, nullptr, module), TransferEnabled(false), FromResource(true) {
  Attr.Id = resourceId;
}

bool TControl::Create() {
  if (HWindow) return true;
  if (!Parent || !Parent->HWindow) return false;
  HWND h = nullptr;
  if (FromResource) {
    // The template has already made this window, so it is only looked up by id, and Create fails
    // if the id is not there.
    h = ::GetDlgItem(Parent->HWindow, Attr.Id);
  } else {
    h = PwCreateControl(Parent->HWindow, ControlClass(), Title, Attr.Style, Attr.X, Attr.Y, Attr.W, Attr.H, Attr.Id,
                        PwDialogFont(Parent->HWindow));
  }
  if (!h) return false;
  // Binding comes before set-up, since set-up code such as TEdit's sends messages to the control's
  // window.
  PwBindWindowObject(h, this);
  SetupWindow();
  return HWindow != nullptr;
}

// Returning 0 leaves the buffer position unchanged, so a class without its own Transfer does not
// shift the controls after it.
uint TControl::Transfer(void*, TTransferDirection) { return 0; }

void TControl::MeasureItem(MEASUREITEMSTRUCT&) {}
void TControl::DrawItem(DRAWITEMSTRUCT&) {}

LRESULT TControl::WindowProc(uint msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_MEASUREITEM && lp) {
    MeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lp));
    return 1;
  }
  if (msg == WM_DRAWITEM && lp) {
    DrawItem(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
    return 1;
  }
  return TWindow::WindowProc(msg, wp, lp);
}

// ---------------------------------------------------------------- buttons
TButton::TButton(TWindow* parent, int id, const char* text, int x, int y, int w, int h, bool isDefault,
                 TModule* module)
    : TControl(parent, id, text, x, y, w, h, module) {
  Attr.Style |= isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

TButton::TButton(TWindow* parent, int resourceId, TModule* module) : TControl(parent, resourceId, module) {}

TCheckBox::TCheckBox(TWindow* parent, int id, const char* title, int x, int y, int w, int h, TGroupBox* group,
                     TModule* module)
    : TButton(parent, id, title, x, y, w, h, false, module), Group(group) {
  // Button kinds are values in the low style bits, not separate flags, so the old kind is cleared
  // before the new one is set.
  Attr.Style = (Attr.Style & ~BS_TYPEMASK) | BS_AUTOCHECKBOX;
  EnableTransfer();
}

TCheckBox::TCheckBox(TWindow* parent, int resourceId, TGroupBox* group, TModule* module)
    : TButton(parent, resourceId, module), Group(group) {
  EnableTransfer();
}

uint TCheckBox::GetCheck() const { return (uint)::SendMessage(HWindow, BM_GETCHECK, 0, 0); }
void TCheckBox::SetCheck(uint check) { SendMessage(BM_SETCHECK, check, 0); }

// With tdSizeData nothing is copied and only the size, 2 bytes, is returned.
uint TCheckBox::Transfer(void* buffer, TTransferDirection direction) {
  auto* state = static_cast<uint16*>(buffer);
  if (direction == tdGetData) *state = (uint16)GetCheck();
  else if (direction == tdSetData) SetCheck(*state);
  return sizeof(uint16);
}

TRadioButton::TRadioButton(TWindow* parent, int id, const char* title, int x, int y, int w, int h,
                           TGroupBox* group, TModule* module)
    : TCheckBox(parent, id, title, x, y, w, h, group, module) {
  // WS_GROUP is dropped because it would start a new group at each radio button, and automatic
  // unchecking works only within a group. The first button of a set needs the style added by its
  // creator.
  Attr.Style = (Attr.Style & ~(BS_TYPEMASK | WS_GROUP | WS_TABSTOP)) | BS_AUTORADIOBUTTON;
}

TRadioButton::TRadioButton(TWindow* parent, int resourceId, TGroupBox* group, TModule* module)
    : TCheckBox(parent, resourceId, group, module) {}

TGroupBox::TGroupBox(TWindow* parent, int id, const char* text, int x, int y, int w, int h, TModule* module)
    : TControl(parent, id, text, x, y, w, h, module) {
  Attr.Style = (Attr.Style & ~WS_TABSTOP) | BS_GROUPBOX;
}

TGroupBox::TGroupBox(TWindow* parent, int resourceId, TModule* module) : TControl(parent, resourceId, module) {}

// ---------------------------------------------------------------- statics and edits
TStatic::TStatic(TWindow* parent, int id, const char* title, int x, int y, int w, int h, uint textLen,
                 TModule* module)
    : TControl(parent, id, title, x, y, w, h, module), TextLen(textLen) {
  Attr.Style = (Attr.Style & ~(WS_TABSTOP | WS_GROUP)) | SS_LEFT;
}

TStatic::TStatic(TWindow* parent, int resourceId, uint textLen, TModule* module)
    : TControl(parent, resourceId, module), TextLen(textLen) {}

uint TStatic::Transfer(void* buffer, TTransferDirection direction) {
  // A TextLen of 0 means the text takes no part in transfers; otherwise TextLen counts the closing
  // NUL as well.
  if (!TextLen) return 0;
  char* text = static_cast<char*>(buffer);
  if (direction == tdGetData) GetText(text, (int)TextLen);
  else if (direction == tdSetData) SetText(text);
  return TextLen;
}

TEdit::TEdit(TWindow* parent, int id, const char* text, int x, int y, int w, int h, uint textLen, bool multiline,
             TModule* module)
    : TStatic(parent, id, text, x, y, w, h, textLen, module) {
  (void)multiline;  // one-line edits only
  // Replaces the static style completely, as the SS_ and ES_ bits share the same range.
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
  EnableTransfer();
}

TEdit::TEdit(TWindow* parent, int resourceId, uint textLen, TModule* module)
    : TStatic(parent, resourceId, textLen, module) {
  EnableTransfer();
}

void TEdit::SetupWindow() {
  TStatic::SetupWindow();
  // Leaves room for the NUL: a TextLen of 20 lets the user type 19 characters.
  if (TextLen) LimitText(TextLen - 1);
}

// ---------------------------------------------------------------- combo boxes
TComboBox::TComboBox(TWindow* parent, int id, int x, int y, int w, int h, uint32 style, uint textLen,
                     TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module), TextLen(textLen) {
  // The caller's style has to supply the combo box kind, such as CBS_DROPDOWN.
  Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | style;
}

TComboBox::TComboBox(TWindow* parent, int resourceId, uint textLen, TModule* module)
    : TControl(parent, resourceId, module), TextLen(textLen) {}
