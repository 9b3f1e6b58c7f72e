// Common dialogs on Qt: the Open and Save As dialogs (QFileDialog) and the
// modeless Find and Replace dialogs (a QDialog of line edits, check boxes,
// direction buttons and push buttons).
#include "commdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cstring>

#include "window.h"

// Internal functions of the layer's core.
QWidget* PwWidgetOf(HWND hwnd);
QString PwToQString(const char* text, int len, int codePage);
QString PwWindowText(const char* text, int len);
QByteArray PwFromQString(const QString& s, int codePage);

namespace {

// Holds the outcome of the latest file dialog: RunFileDialog resets it to 0 on entry, so a plain
// cancel reads as 0 and only a failure leaves a code.
DWORD gLastError = 0;
std::function<PwFileDialogAnswer(const PwFileDialogCall&)> gFileHandler;
// Grows by one entry per dialog answered by the handler or cancelled offscreen; dialogs really
// shown are not recorded. It is emptied only by PwClearFileDialogCalls.
std::vector<PwFileDialogCall> gFileCalls;

bool IsOffscreen() {
  return QGuiApplication::platformName() == QLatin1String("offscreen");
}

// The copy comes from new[], so its holder must release it with delete[], as ~TFindReplaceDialog
// does for Title. Null stays null, which Build takes as "use the default caption".
char* DupString(const char* s) {
  if (!s) return nullptr;
  size_t n = std::strlen(s);
  char* p = new char[n + 1];
  std::memcpy(p, s, n + 1);
  return p;
}

// The NUL-separated pairs of a filter as a list of texts.
std::vector<std::string> SplitFilter(const char* filter) {
  std::vector<std::string> items;
  if (!filter) return items;
  // An empty item ends the list, so "Text\0*.txt\0\0" gives two items, and the filter must end
  // with two NULs for the walk to stop inside it.
  while (*filter) {
    items.emplace_back(filter);
    filter += std::strlen(filter) + 1;
  }
  return items;
}

// File names use the file system's encoding through QFile, unlike captions and filter texts, which
// go through the code-page functions.
QString FromName(const std::string& s) { return QFile::decodeName(QByteArray(s.c_str())); }
std::string ToName(const QString& s) { return QFile::encodeName(s).toStdString(); }

// "Desc" + "*.a;*.b" as a Qt name filter: the description as it stands when
// it already names the patterns in parentheses, else with them appended.
QString QtNameFilter(const std::string& desc, const std::string& patterns) {
  QString d = PwToQString(desc.c_str(), (int)desc.size(), 1252);
  QString p = PwToQString(patterns.c_str(), (int)patterns.size(), 1252);
  // Qt separates patterns with spaces, so "*.a;*.b" becomes "*.a *.b". With the description "Text"
  // the result is "Text (*.a *.b)", while "Text (*.txt)" with "*.txt" is returned unchanged.
  p.replace(QLatin1Char(';'), QLatin1Char(' '));
  p = p.simplified();
  if (d.trimmed().endsWith(QLatin1String("(") + p + QLatin1String(")"))) return d;
  return d + QLatin1String(" (") + p + QLatin1String(")");
}

// Shows the real dialog; fills answer. False when cancelled.
bool RunQtFileDialog(const PwFileDialogCall& call, const OPENFILENAME* ofn, PwFileDialogAnswer& answer) {
  QWidget* parent = call.Owner ? PwWidgetOf(call.Owner) : nullptr;
  // The owner may be a child widget; its top-level window becomes the dialog's parent.
  if (parent) parent = parent->window();
  QFileDialog dlg(parent);
  dlg.setOption(QFileDialog::DontUseNativeDialog, true);
  if (ofn->lpstrTitle)
    dlg.setWindowTitle(PwWindowText(ofn->lpstrTitle, -1));
  else
    dlg.setWindowTitle(call.Save ? QStringLiteral("Save As") : QStringLiteral("Open"));
  dlg.setAcceptMode(call.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dlg.setFileMode((call.Flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // Qt asks before overwriting unless told not to, so the option is the inverse of
  // OFN_OVERWRITEPROMPT.
  dlg.setOption(QFileDialog::DontConfirmOverwrite, !(call.Flags & OFN_OVERWRITEPROMPT));
  QStringList filters;
  // Steps through whole pairs; a last description without patterns is dropped, so five items give
  // two filters.
  for (size_t i = 0; i + 1 < call.Filters.size(); i += 2)
    filters << QtNameFilter(call.Filters[i], call.Filters[i + 1]);
  if (!filters.isEmpty()) {
    dlg.setNameFilters(filters);
    DWORD index = call.FilterIndex;
    // The index counts from 1. Both 0 and a value past the last filter fall back to the first,
    // which keeps the subscript below in range.
    if (index < 1 || index > (DWORD)filters.size()) index = 1;
    dlg.selectNameFilter(filters[(int)index - 1]);
  }
  if (!call.InitialDir.empty()) dlg.setDirectory(FromName(call.InitialDir));
  if (!call.DefExt.empty()) dlg.setDefaultSuffix(FromName(call.DefExt));
  // Comes after setDirectory because a name with a full path also changes the folder, and that
  // folder is then the one shown.
  if (!call.FileName.empty()) dlg.selectFile(FromName(call.FileName));
  if (dlg.exec() != QDialog::Accepted) return false;
  QStringList chosen = dlg.selectedFiles();
  if (chosen.isEmpty()) return false;
  answer.Ok = true;
  answer.FileName = ToName(QDir::toNativeSeparators(chosen.first()));
  // Turns the chosen filter text back into an index from 1. If two filters have the same text the
  // first one is reported; if none matches, 0 tells RunFileDialog to leave nFilterIndex alone.
  int sel = filters.indexOf(dlg.selectedNameFilter());
  answer.FilterIndex = sel >= 0 ? (DWORD)(sel + 1) : 0;
  return true;
}

// Shared body of both file dialogs: checks the record, copies it into a PwFileDialogCall, gets an
// answer from the handler, the offscreen cancel or the real dialog, and writes that answer back.
// The same checks and output fields apply whichever source answered.
BOOL RunFileDialog(OPENFILENAME* ofn, bool save) {
  gLastError = 0;
  // A null record is reported with the same code as one of the wrong size.
  if (!ofn || ofn->lStructSize != sizeof(OPENFILENAME)) {
    gLastError = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
    gLastError = FNERR_INVALIDFILENAME;
    return FALSE;
  }
  PwFileDialogCall call;
  call.Save = save;
  call.Owner = ofn->hwndOwner;
  call.Filters = SplitFilter(ofn->lpstrFilter);
  call.FilterIndex = ofn->nFilterIndex;
  call.InitialDir = ofn->lpstrInitialDir ? ofn->lpstrInitialDir : "";
  // The initial name is read no further than nMaxFile bytes, so a buffer without a NUL is not
  // overrun.
  call.FileName = std::string(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
  call.DefExt = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
  call.Flags = ofn->Flags;
  call.MaxFile = ofn->nMaxFile;

  PwFileDialogAnswer answer;
  // The handler comes first, on every platform; the offscreen test matters only without one, where
  // exec() would wait for a user who cannot answer.
  if (gFileHandler) {
    gFileCalls.push_back(call);
    answer = gFileHandler(call);
  } else if (IsOffscreen()) {
    gFileCalls.push_back(call);
    return FALSE;  // cancelled
  } else {
    RunQtFileDialog(call, ofn, answer);
  }
  // Tested before Ok, so an answer that sets both fails with its code.
  if (answer.Error) {
    gLastError = answer.Error;
    return FALSE;
  }
  if (!answer.Ok) return FALSE;

  const std::string& name = answer.FileName;
  // The terminating NUL counts too: a 12-character name needs nMaxFile to be at least 13.
  if (name.size() + 1 > ofn->nMaxFile) {
    // The size needed goes into the first two bytes of the buffer.
    size_t need = name.size() + 1;
    if (ofn->nMaxFile >= 2) {
      // Only two bytes are available for the size, so larger needs are reported as 0xFFFF. A
      // one-byte buffer is left as it was.
      uint16 n16 = need > 0xFFFF ? 0xFFFF : (uint16)need;
      std::memcpy(ofn->lpstrFile, &n16, 2);
    }
    gLastError = FNERR_BUFFERTOOSMALL;
    return FALSE;
  }
  std::memcpy(ofn->lpstrFile, name.c_str(), name.size() + 1);
  size_t slash = name.find_last_of('/');
  size_t offset = slash == std::string::npos ? 0 : slash + 1;
  size_t dot = name.find_last_of('.');
  // A dot before the last slash belongs to a folder and does not count. "/home/u/a.txt" gives
  // offset 8 and extension 10; "/a.b/c" gives offset 5 and extension 0.
  size_t ext = (dot == std::string::npos || dot < offset) ? 0 : dot + 1;
  // Both fields are 16 bits wide. An offset that does not fit is held at 0xFFFF, while an
  // extension index that does not fit is reported as 0, the value for no extension.
  ofn->nFileOffset = (WORD)(offset > 0xFFFF ? 0xFFFF : offset);
  ofn->nFileExtension = (WORD)(ext > 0xFFFF ? 0 : ext);
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle) {
    std::string title = name.substr(offset);
    // The title is cut to leave room for the NUL. The test above rules out a size of 0, so the
    // subtraction cannot wrap round.
    size_t n = title.size() < ofn->nMaxFileTitle - 1 ? title.size() : ofn->nMaxFileTitle - 1;
    std::memcpy(ofn->lpstrFileTitle, title.c_str(), n);
    ofn->lpstrFileTitle[n] = 0;
  }
  if (answer.FilterIndex) ofn->nFilterIndex = answer.FilterIndex;
  // The extension differs from the default one.
  std::string extText = ext ? name.substr(ext) : std::string();
  // Case is ignored, so "A.TXT" matches a default of "txt". A name without extension counts as
  // different from a non-empty default; with no default given the flag is cleared.
  bool differs = ofn->lpstrDefExt && QString::compare(FromName(extText), FromName(ofn->lpstrDefExt),
                                                      Qt::CaseInsensitive) != 0;
  if (differs)
    ofn->Flags |= OFN_EXTENSIONDIFFERENT;
  else
    ofn->Flags &= ~OFN_EXTENSIONDIFFERENT;
  return TRUE;
}

}  // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) { return RunFileDialog(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return RunFileDialog(ofn, true); }
DWORD CommDlgExtendedError() { return gLastError; }

void PwSetFileDialogHandler(std::function<PwFileDialogAnswer(const PwFileDialogCall&)> handler) {
  gFileHandler = std::move(handler);
}
void PwClearFileDialogHandler() { gFileHandler = nullptr; }
// The reference is to the live list: later dialogs add to it and PwClearFileDialogCalls empties
// it, so copy what must last.
const std::vector<PwFileDialogCall>& PwFileDialogCalls() { return gFileCalls; }
void PwClearFileDialogCalls() { gFileCalls.clear(); }

// ---------------------------------------------------------------- TOpenSaveDialog::TData
TOpenSaveDialog::TData::TData(uint32 flags, const char* filter, char* customFilter, char* initialDir,
                              char* defExt, int maxPath, int filterIndex)
    : Flags(flags),
      Error(0),
      FileName(nullptr),
      Filter(nullptr),
      CustomFilter(customFilter),
      FilterIndex((int16)filterIndex),
      InitialDir(initialDir),
      DefExt(defExt),
      MaxPath((int16)maxPath) {
  // At least one byte is allocated, so the terminator below has a place even when maxPath is 0 or
  // negative.
  int size = maxPath > 0 ? maxPath : 1;
  FileName = new char[size];
  FileName[0] = 0;
  SetFilter(filter);
}

// Only the two buffers allocated here are freed. CustomFilter, InitialDir and DefExt are the
// caller's pointers, kept as given.
TOpenSaveDialog::TData::~TData() {
  delete[] FileName;
  delete[] Filter;
}

void TOpenSaveDialog::TData::SetFilter(const char* filter) {
  delete[] Filter;
  Filter = nullptr;
  if (!filter) return;
  size_t n = std::strlen(filter);
  // Two extra bytes hold the copied NUL and one more, so the list ends in a double NUL even
  // without a closing '|': "a|b" is stored as a, NUL, b, NUL, NUL.
  Filter = new char[n + 2];
  std::memcpy(Filter, filter, n + 1);
  for (size_t i = 0; i < n; ++i)
    if (Filter[i] == '|') Filter[i] = 0;
  Filter[n + 1] = 0;
}

// ---------------------------------------------------------------- find/replace
TFindReplaceDialog::TData::TData(uint32 flags, int buffSize)
    : Flags(flags), Error(0), FindWhat(nullptr), ReplaceWith(nullptr), BuffSize(buffSize) {
  int size = buffSize > 0 ? buffSize : 1;
  FindWhat = new char[size];
  ReplaceWith = new char[size];
  FindWhat[0] = ReplaceWith[0] = 0;
}

TFindReplaceDialog::TData::~TData() {
  delete[] FindWhat;
  delete[] ReplaceWith;
}

namespace {
// The dialog the test functions act on. Create sets it; FR_DIALOGTERM, Destroy and the destructor
// clear it, each only if it still points to that dialog, so closing an older one does not hide a
// newer one.
TFindReplaceDialog* gOpenFindReplace = nullptr;
uint FindMessage() {
  // Registered on the first call and kept. The number is known only at run time, so an owner must
  // register the same string to recognise the message.
  static uint msg = RegisterWindowMessage(FINDMSGSTRING);
  return msg;
}
}  // namespace

// Routes every way of cancelling through reject(). Impl is set to null before the owning dialog
// deletes the widget, so a reject() during deletion reaches nothing.
class PwFindReplaceWidget : public QDialog {
 public:
  PwFindReplaceWidget(QWidget* parent, TFindReplaceDialogImpl* impl) : QDialog(parent), Impl(impl) {}
  void reject() override;  // Escape, the close button, Cancel
  TFindReplaceDialogImpl* Impl;
};

// The Qt side of a TFindReplaceDialog. Build creates the controls and loads them from the owner's
// FINDREPLACE; after that a button click runs Notify, which writes the controls back to the record
// and sends the message.
class TFindReplaceDialogImpl {
 public:
  explicit TFindReplaceDialogImpl(TFindReplaceDialog* owner) : Owner(owner) {}

  void Build(QWidget* parent) {
    TFindReplaceDialog* o = Owner;
    Widget = new PwFindReplaceWidget(parent, this);
    // Closing only hides the widget, so its controls stay readable until the owning dialog deletes
    // it.
    Widget->setAttribute(Qt::WA_DeleteOnClose, false);
    Widget->setModal(false);
    Widget->setObjectName(o->Replace ? QStringLiteral("ReplaceDialog") : QStringLiteral("FindDialog"));
    Widget->setWindowTitle(o->Title ? PwWindowText(o->Title, -1)
                                    : (o->Replace ? QStringLiteral("Replace") : QStringLiteral("Find")));
    auto* grid = new QGridLayout;
    auto* findLabel = new QLabel(QStringLiteral("Fi&nd what:"));
    FindEdit = new QLineEdit;
    FindEdit->setObjectName(QStringLiteral("FindWhat"));
    findLabel->setBuddy(FindEdit);
    grid->addWidget(findLabel, 0, 0);
    grid->addWidget(FindEdit, 0, 1);
    // The replace edit and both replace buttons exist only in the Replace dialog. In the Find
    // dialog their pointers stay null, hence the tests on them elsewhere.
    if (o->Replace) {
      auto* replaceLabel = new QLabel(QStringLiteral("Re&place with:"));
      ReplaceEdit = new QLineEdit;
      ReplaceEdit->setObjectName(QStringLiteral("ReplaceWith"));
      replaceLabel->setBuddy(ReplaceEdit);
      grid->addWidget(replaceLabel, 1, 0);
      grid->addWidget(ReplaceEdit, 1, 1);
    }
    WholeWord = new QCheckBox(QStringLiteral("Match &whole word only"));
    MatchCase = new QCheckBox(QStringLiteral("Match &case"));
    auto* dirBox = new QGroupBox(QStringLiteral("Direction"));
    Up = new QRadioButton(QStringLiteral("&Up"));
    Down = new QRadioButton(QStringLiteral("&Down"));
    auto* dirLayout = new QHBoxLayout;
    dirLayout->addWidget(Up);
    dirLayout->addWidget(Down);
    dirBox->setLayout(dirLayout);
    auto* left = new QVBoxLayout;
    left->addLayout(grid);
    left->addWidget(WholeWord);
    left->addWidget(MatchCase);
    left->addWidget(dirBox);
    left->addStretch();

    auto* right = new QVBoxLayout;
    FindNext = new QPushButton(QStringLiteral("&Find Next"));
    FindNext->setDefault(true);
    right->addWidget(FindNext);
    if (o->Replace) {
      ReplaceBtn = new QPushButton(QStringLiteral("&Replace"));
      ReplaceAllBtn = new QPushButton(QStringLiteral("Replace &All"));
      right->addWidget(ReplaceBtn);
      right->addWidget(ReplaceAllBtn);
    }
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    right->addWidget(CancelBtn);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right);
    Widget->setLayout(top);

    // The controls start from the record.
    const FINDREPLACE& fr = o->FR;
    // The texts are loaded before textChanged is connected, so this does not reach UpdateButtons;
    // the call at the end of Build sets the first state.
    FindEdit->setText(PwToQString(fr.lpstrFindWhat, (int)strnlen(fr.lpstrFindWhat, fr.wFindWhatLen), 1252));
    if (ReplaceEdit && fr.lpstrReplaceWith)
      ReplaceEdit->setText(
          PwToQString(fr.lpstrReplaceWith, (int)strnlen(fr.lpstrReplaceWith, fr.wReplaceWithLen), 1252));
    // One byte is kept for the NUL: a buffer of 81 allows 80 characters.
    int maxLen = fr.wFindWhatLen > 0 ? fr.wFindWhatLen - 1 : 0;
    FindEdit->setMaxLength(maxLen);
    if (ReplaceEdit) ReplaceEdit->setMaxLength(fr.wReplaceWithLen > 0 ? fr.wReplaceWithLen - 1 : 0);
    WholeWord->setChecked(fr.Flags & FR_WHOLEWORD);
    MatchCase->setChecked(fr.Flags & FR_MATCHCASE);
    (fr.Flags & FR_DOWN ? Down : Up)->setChecked(true);
    // The FR_NO flags disable a control and the FR_HIDE flags hide it. Either way its checked
    // state is kept, and Notify still reports it.
    if (fr.Flags & (FR_NOWHOLEWORD)) WholeWord->setEnabled(false);
    if (fr.Flags & (FR_HIDEWHOLEWORD)) WholeWord->hide();
    if (fr.Flags & (FR_NOMATCHCASE)) MatchCase->setEnabled(false);
    if (fr.Flags & (FR_HIDEMATCHCASE)) MatchCase->hide();
    if (fr.Flags & (FR_NOUPDOWN)) dirBox->setEnabled(false);
    if (fr.Flags & (FR_HIDEUPDOWN)) dirBox->hide();

    // Naming Widget as the context ends these connections with the widget, so the lambdas do not
    // run after it is gone.
    QObject::connect(FindEdit, &QLineEdit::textChanged, Widget, [this] { UpdateButtons(); });
    QObject::connect(FindNext, &QPushButton::clicked, Widget, [this] { Notify(FR_FINDNEXT); });
    if (ReplaceBtn) QObject::connect(ReplaceBtn, &QPushButton::clicked, Widget, [this] { Notify(FR_REPLACE); });
    if (ReplaceAllBtn)
      QObject::connect(ReplaceAllBtn, &QPushButton::clicked, Widget, [this] { Notify(FR_REPLACEALL); });
    QObject::connect(CancelBtn, &QPushButton::clicked, Widget, [this] { Widget->reject(); });
    UpdateButtons();
  }

  void UpdateButtons() {
    // There is nothing to search for in an empty text, so just Cancel stays enabled.
    bool any = !FindEdit->text().isEmpty();
    FindNext->setEnabled(any);
    if (ReplaceBtn) ReplaceBtn->setEnabled(any);
    if (ReplaceAllBtn) ReplaceAllBtn->setEnabled(any);
  }

  // Copies the controls into the record, sets the action and tells the owner.
  void Notify(DWORD action) {
    FINDREPLACE& fr = Owner->FR;
    QByteArray find = PwFromQString(FindEdit->text(), 1252);
    CopyText(fr.lpstrFindWhat, fr.wFindWhatLen, find);
    if (ReplaceEdit && fr.lpstrReplaceWith)
      CopyText(fr.lpstrReplaceWith, fr.wReplaceWithLen, PwFromQString(ReplaceEdit->text(), 1252));
    // Clears the old options and the previous action, so exactly one action is set, and keeps the
    // other bits. For example 0x10001 (FR_HIDEWHOLEWORD, FR_DOWN) with Down and Match case checked
    // and FR_FINDNEXT becomes 0x1000D.
    DWORD flags = fr.Flags & ~(FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE | FR_FINDNEXT | FR_REPLACE |
                               FR_REPLACEALL | FR_DIALOGTERM);
    if (Down->isChecked()) flags |= FR_DOWN;
    if (WholeWord->isChecked()) flags |= FR_WHOLEWORD;
    if (MatchCase->isChecked()) flags |= FR_MATCHCASE;
    flags |= action;
    fr.Flags = flags;
    // Hidden and unregistered before the message goes out, so an owner handling it already gets
    // false from IsWindow().
    if (action == FR_DIALOGTERM) {
      Widget->hide();
      if (gOpenFindReplace == Owner) gOpenFindReplace = nullptr;
    }
    // The owner handles the message before this returns, and lParam points to the dialog's own
    // record rather than a copy. Without an owner window the record is still updated but nobody is
    // told.
    if (fr.hwndOwner) ::SendMessage(fr.hwndOwner, FindMessage(), 0, (LPARAM)&fr);
  }

  static void CopyText(char* buffer, WORD size, const QByteArray& text) {
    // The zero test also protects the size - 1 below from wrapping to a huge count.
    if (!buffer || size == 0) return;
    size_t n = (size_t)text.size() < (size_t)size - 1 ? (size_t)text.size() : (size_t)size - 1;
    std::memcpy(buffer, text.constData(), n);
    buffer[n] = 0;
  }

  TFindReplaceDialog* Owner;
  // Becomes null if the Qt parent deletes the widget first, so test it before use. The plain
  // control pointers below are valid only as long as this widget lives.
  QPointer<PwFindReplaceWidget> Widget;
  QLineEdit* FindEdit = nullptr;
  QLineEdit* ReplaceEdit = nullptr;
  QCheckBox* WholeWord = nullptr;
  QCheckBox* MatchCase = nullptr;
  QRadioButton* Up = nullptr;
  QRadioButton* Down = nullptr;
  QPushButton* FindNext = nullptr;
  QPushButton* ReplaceBtn = nullptr;
  QPushButton* ReplaceAllBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
};

void PwFindReplaceWidget::reject() {
  // Only a visible dialog notifies. Notify hides it, so a second reject() does not send
  // FR_DIALOGTERM again, and neither does one after Destroy.
  if (isVisible() && Impl) Impl->Notify(FR_DIALOGTERM);
  QDialog::reject();
}

TFindReplaceDialog::TFindReplaceDialog(TWindow* parent, TData& data, bool replace, TResId templateId,
                                       const char* title, TModule* module)
    : Parent(parent), Data(data), Replace(replace), Title(DupString(title)), Impl(nullptr) {
  (void)templateId;
  (void)module;
  std::memset(&FR, 0, sizeof FR);
  FR.lStructSize = sizeof FR;
  FR.Flags = Data.Flags;
  // The record points straight into the data record's buffers, so Notify's texts land in Data
  // without another copy. Data is held by reference and must outlive the dialog.
  FR.lpstrFindWhat = Data.FindWhat;
  FR.lpstrReplaceWith = Data.ReplaceWith;
  // The record's lengths are 16 bits wide: a size of 100000 is given as 65535, and a negative one
  // as 0.
  WORD len = (WORD)(Data.BuffSize > 0xFFFF ? 0xFFFF : (Data.BuffSize > 0 ? Data.BuffSize : 0));
  FR.wFindWhatLen = len;
  FR.wReplaceWithLen = len;
}

TFindReplaceDialog::~TFindReplaceDialog() {
  if (gOpenFindReplace == this) gOpenFindReplace = nullptr;
  if (Impl) {
    if (Impl->Widget) {
      // Cuts the link first so that deleting the widget cannot send a last message through Impl.
      // The widget is deleted here because its Qt parent would otherwise keep it.
      Impl->Widget->Impl = nullptr;
      delete Impl->Widget.data();
    }
    delete Impl;
  }
  delete[] Title;
}

bool TFindReplaceDialog::Create() {
  // A dialog already on screen is left as it is, with its texts and options, and counts as
  // success.
  if (IsWindow()) return true;
  if (Data.BuffSize <= 0) {
    Data.Error = FRERR_BUFFERLENGTHZERO;
    return false;
  }
  // The owner window is looked up at each showing, not in the constructor, so the parent's current
  // handle is used.
  FR.hwndOwner = Parent ? Parent->HWindow : nullptr;
  // Options start from the data record each time. What the user chose earlier comes back only if
  // UpdateData copied it there.
  FR.Flags = Data.Flags;
  QWidget* parentWidget = FR.hwndOwner ? PwWidgetOf(FR.hwndOwner) : nullptr;
  if (parentWidget) parentWidget = parentWidget->window();
  // A closed dialog is built anew instead of shown again, so the controls are reloaded from the
  // record, including the texts the last Notify stored.
  if (Impl) {
    if (Impl->Widget) {
      Impl->Widget->Impl = nullptr;
      delete Impl->Widget.data();
    }
    delete Impl;
  }
  Impl = new TFindReplaceDialogImpl(this);
  Impl->Build(parentWidget);
  Impl->Widget->show();
  Impl->Widget->raise();
  Impl->Widget->activateWindow();
  Impl->FindEdit->setFocus();
  Impl->FindEdit->selectAll();
  gOpenFindReplace = this;
  return true;
}

void TFindReplaceDialog::Destroy() {
  // Hides directly rather than through reject(), which is what keeps the owner from getting
  // FR_DIALOGTERM.
  if (Impl && Impl->Widget) Impl->Widget->hide();
  if (gOpenFindReplace == this) gOpenFindReplace = nullptr;
}

bool TFindReplaceDialog::IsWindow() const { return Impl && Impl->Widget && Impl->Widget->isVisible(); }

void TFindReplaceDialog::UpdateData(LPARAM lParam) {
  const FINDREPLACE* fr = lParam ? reinterpret_cast<const FINDREPLACE*>(lParam) : &FR;
  // Only the flags need copying, since the texts are already in Data's buffers. The action bit
  // comes along, but Build does not look at it.
  Data.Flags = fr->Flags;
}

TFindDialog::TFindDialog(TWindow* parent, TData& data, TResId templateId, const char* title, TModule* module)
    : TFindReplaceDialog(parent, data, false, templateId, title, module) {}

TReplaceDialog::TReplaceDialog(TWindow* parent, TData& data, TResId templateId, const char* title,
                               TModule* module)
    : TFindReplaceDialog(parent, data, true, templateId, title, module) {}

// ---------------------------------------------------------------- find/replace test seam
struct PwFindReplaceAccess {
  // A friend of TFindReplaceDialog, which gives the test functions below its private Impl.
  static TFindReplaceDialogImpl* Impl(TFindReplaceDialog* d) { return d ? d->Impl : nullptr; }
};

TFindReplaceDialog* PwOpenFindReplaceDialog() { return gOpenFindReplace; }

void PwFindReplaceSetText(const char* findWhat, const char* replaceWith) {
  TFindReplaceDialog* d = gOpenFindReplace;
  if (!d || !PwFindReplaceAccess::Impl(d)) return;
  // Setting the text fires textChanged, so the buttons are enabled or disabled as if it had been
  // typed. A null argument leaves that text unchanged.
  if (findWhat) PwFindReplaceAccess::Impl(d)->FindEdit->setText(PwToQString(findWhat, (int)std::strlen(findWhat), 1252));
  if (replaceWith && PwFindReplaceAccess::Impl(d)->ReplaceEdit)
    PwFindReplaceAccess::Impl(d)->ReplaceEdit->setText(PwToQString(replaceWith, (int)std::strlen(replaceWith), 1252));
}

void PwFindReplaceSetOptions(bool matchCase, bool wholeWord, bool down) {
  TFindReplaceDialog* d = gOpenFindReplace;
  if (!d || !PwFindReplaceAccess::Impl(d)) return;
  // These work on disabled or hidden controls too, so options can be set that a user could not
  // reach.
  PwFindReplaceAccess::Impl(d)->MatchCase->setChecked(matchCase);
  PwFindReplaceAccess::Impl(d)->WholeWord->setChecked(wholeWord);
  (down ? PwFindReplaceAccess::Impl(d)->Down : PwFindReplaceAccess::Impl(d)->Up)->setChecked(true);
}

bool PwFindReplacePress(DWORD button) {
  TFindReplaceDialog* d = gOpenFindReplace;
  if (!d || !PwFindReplaceAccess::Impl(d)) return false;
  QPushButton* b = nullptr;
  switch (button) {
    case FR_FINDNEXT: b = PwFindReplaceAccess::Impl(d)->FindNext; break;
    case FR_REPLACE: b = PwFindReplaceAccess::Impl(d)->ReplaceBtn; break;
    case FR_REPLACEALL: b = PwFindReplaceAccess::Impl(d)->ReplaceAllBtn; break;
    case FR_DIALOGTERM: b = PwFindReplaceAccess::Impl(d)->CancelBtn; break;
    default: return false;
  }
  // The replace buttons are null in a Find dialog, and all but Cancel are disabled while the
  // search text is empty; both cases give false.
  if (!b || !b->isEnabled()) return false;
  // The click runs the whole chain before it returns, so the owner has handled its message by
  // then. The dialog is not touched afterwards.
  b->click();
  return true;
}
