// Dialogs and controls: dialog templates made into windows, controls as Qt
// widgets hosted by their window records, the control messages, the dialog
// manager's keys (Tab, arrows, Enter, Escape) and the modal run.

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStylePainter>
#include <QTabBar>

#include "dc.h"

#include "internal/gdi_p.h"
#include "internal/wnd_p.h"
#include "lstr.h"
#include "resdata.h"
#include "testseam.h"

HWND PwCreateWindowFor(TWindow* object, HWND parent, const char* title, uint32 style, int x, int y, int w,
                       int h, const WNDCLASS& wc);

namespace pwwin {

enum PwCtlKind { kPush, kCheck, kRadio, kGroupBox, kEdit, kStatic, kCombo, kTabs };

struct PwControl {
  PwCtlKind Kind = kPush;
  QWidget* Widget = nullptr;  // child of the record's host widget
  HFONT Font = nullptr;
  bool Auto = true;          // check box or radio button that checks itself
  bool Default = false;      // BS_DEFPUSHBUTTON
  bool Notifying = false;    // a change made by a message, not by the user
  bool Picture = false;      // a static showing a bitmap
  int Limit = 0;             // edit: EM_LIMITTEXT (0: none)
  std::vector<uintptr_t> ItemData;  // combo box: CB_SETITEMDATA per item
  // Owner-drawn combo box: 0, CBS_OWNERDRAWFIXED or CBS_OWNERDRAWVARIABLE;
  // item heights measured when each item was added (variable) or once at
  // creation (fixed).
  uint32 OwnerDraw = 0;
  int FixedHeight = 0;
  int FieldHeight = 0;  // variable: the selection field's
  std::vector<int> Heights;
};

struct PwDlgState {
  bool Modal = false;
  bool Running = false;
  bool Ended = false;
  int Result = 0;
  QEventLoop* Loop = nullptr;
  HFONT Font = nullptr;         // the template's font, owned
  HFONT SetFont = nullptr;      // WM_SETFONT to the dialog
  std::vector<HWND> Disabled;   // windows disabled by the modal run
};

// A check box or radio button whose click changes its state only when it is
// an automatic one.
template <class B>
class PwStateButton : public B {
 public:
  PwStateButton(PwWnd* rec, QWidget* parent) : B(parent), Rec(rec) {}
  PwWnd* Rec;

 protected:
  void nextCheckState() override {
    if (!Rec->Ctl || !Rec->Ctl->Auto) return;
    if (Rec->Ctl->Kind == kRadio) B::setChecked(true);
    else B::nextCheckState();
  }
};

// The code page of a control's text: the one of its font's character set.
int CodePageOf(HFONT font) {
  pwgdi::PwFontData* d = font ? pwgdi::FontData(font) : nullptr;
  return d ? d->CodePage : 1252;
}

QString ShownText(PwWnd* w, const std::string& bytes) {
  return PwToQString(bytes.data(), (int)bytes.size(), CodePageOf(w->Ctl->Font));
}

std::string StoredText(PwWnd* w, const QString& text) {
  QByteArray b = PwFromQString(text, CodePageOf(w->Ctl->Font));
  return std::string(b.constData(), (size_t)b.size());
}

// A static's text: "&" marks nothing there, "&&" is one "&".
QString StaticText(const QString& t) {
  QString r;
  for (int i = 0; i < t.size(); ++i) {
    if (t[i] == '&' && i + 1 < t.size()) ++i;
    else if (t[i] == '&') continue;
    r += t[i];
  }
  return r;
}

HWND TopOf(HWND h) {
  while (h) {
    PwWnd* w = Rec(h);
    if (!w || !(w->Style & WS_CHILD) || !w->Parent) return h;
    h = w->Parent;
  }
  return h;
}

// The dialog a control or window belongs to: the nearest ancestor that is a
// dialog (a child dialog counts as one).
PwWnd* DialogOf(HWND h) {
  for (PwWnd* w = Rec(h); w; w = (w->Style & WS_CHILD) ? Rec(w->Parent) : nullptr)
    if (w->Dlg) return w;
  return nullptr;
}

void Notify(PwWnd* w, uint code) {
  if (w->Ctl->Notifying || !w->Parent) return;
  HWND h = w->Handle;
  SendMessage(w->Parent, WM_COMMAND, MAKEWPARAM(w->CtlId, code), (LPARAM)h);
}

std::vector<PwWnd*> ControlsOf(HWND dlg) {
  std::vector<PwWnd*> v;
  for (auto& [k, c] : gWindows)
    if (c->Parent == dlg && (c->Style & WS_CHILD) && !c->Destroying) v.push_back(c);
  std::sort(v.begin(), v.end(), [](PwWnd* a, PwWnd* b) { return a->Order < b->Order; });
  return v;
}

bool Usable(PwWnd* c) { return c->Enabled && (c->Style & WS_VISIBLE) && c->Widget; }

// The controls Tab goes through: a dialog's own, with the controls of each
// shown child dialog (a property page) in its place.
std::vector<PwWnd*> TabOrder(HWND dlg) {
  std::vector<PwWnd*> v;
  for (PwWnd* c : ControlsOf(dlg)) {
    if (!c->Dlg) v.push_back(c);
    else if (Usable(c) && IsWindowVisible(c->Handle))
      for (PwWnd* k : TabOrder(c->Handle)) v.push_back(k);
  }
  return v;
}

// The outermost dialog a dialog sits in (itself unless a child dialog).
PwWnd* OuterDialog(PwWnd* dlg) {
  while (dlg && (dlg->Style & WS_CHILD)) {
    PwWnd* up = DialogOf(dlg->Parent);
    if (!up) break;
    dlg = up;
  }
  return dlg;
}

// The controls of c's group: from the control with WS_GROUP at or before c
// up to the next one with WS_GROUP.
std::vector<PwWnd*> GroupOf(const std::vector<PwWnd*>& all, PwWnd* c) {
  size_t i = std::find(all.begin(), all.end(), c) - all.begin();
  if (i >= all.size()) return {c};
  size_t a = i;
  while (a > 0 && !(all[a]->Style & WS_GROUP)) --a;
  size_t b = i + 1;
  while (b < all.size() && !(all[b]->Style & WS_GROUP)) ++b;
  return std::vector<PwWnd*>(all.begin() + (long)a, all.begin() + (long)b);
}

void Click(PwWnd* c) {
  if (!c || !c->Ctl || !Usable(c)) return;
  if (auto* b = qobject_cast<QAbstractButton*>(c->Ctl->Widget)) b->click();
}

// An automatic radio button that was clicked clears the others of its group.
void RadioClicked(PwWnd* c) {
  if (!c->Ctl->Auto) return;
  for (PwWnd* o : GroupOf(ControlsOf(c->Parent), c))
    if (o != c && o->Ctl && o->Ctl->Kind == kRadio)
      if (auto* b = qobject_cast<QAbstractButton*>(o->Ctl->Widget)) b->setChecked(false);
}

PwWnd* DefaultButton(HWND dlg) {
  PwWnd* ok = nullptr;
  for (PwWnd* c : ControlsOf(dlg)) {
    if (c->Ctl && c->Ctl->Kind == kPush && c->Ctl->Default) return c;
    if (c->CtlId == IDOK && c->Ctl && c->Ctl->Kind == kPush) ok = c;
  }
  return ok;
}

// The dialog manager's keys, from a key press in a dialog or one of its
// controls. True when the key was taken.
bool DialogKey(PwWnd* dlg, PwWnd* from, uint vk, bool shift) {
  HWND d = dlg->Handle;
  std::vector<PwWnd*> all = ControlsOf(d);
  PwControl* fc = from ? from->Ctl : nullptr;
  switch (vk) {
    case VK_ESCAPE: {
      HWND cancel = GetDlgItem(d, IDCANCEL);
      SendMessage(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)cancel);
      return true;
    }
    case VK_RETURN: {
      if (fc && fc->Kind == kPush) {
        Click(from);
        return true;
      }
      PwWnd* def = DefaultButton(d);
      if (def && !def->Enabled) return true;
      int id = def ? def->CtlId : IDOK;
      SendMessage(d, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)(def ? def->Handle : nullptr));
      return true;
    }
    case VK_TAB: {
      all = TabOrder(OuterDialog(dlg)->Handle);
      if (all.empty()) return true;
      long n = (long)all.size();
      long i = from ? (long)(std::find(all.begin(), all.end(), from) - all.begin()) : (shift ? n : -1);
      for (long k = 1; k <= n; ++k) {
        PwWnd* c = all[(size_t)(((i + (shift ? -k : k)) % n + n) % n)];
        if (!(c->Style & WS_TABSTOP) || !Usable(c)) continue;
        // Into a group of radio buttons: at its checked one.
        if (c->Ctl && c->Ctl->Kind == kRadio)
          for (PwWnd* g : GroupOf(all, c))
            if (g->Ctl && g->Ctl->Kind == kRadio && Usable(g) && SendMessage(g->Handle, BM_GETCHECK, 0, 0)) c = g;
        SetFocus(c->Handle);
        return true;
      }
      return true;
    }
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: {
      if (!from || !fc || fc->Kind == kEdit || fc->Kind == kCombo || fc->Kind == kTabs) return false;
      bool back = vk == VK_LEFT || vk == VK_UP;
      std::vector<PwWnd*> g = GroupOf(all, from);
      long n = (long)g.size();
      long i = (long)(std::find(g.begin(), g.end(), from) - g.begin());
      for (long k = 1; k < n; ++k) {
        PwWnd* c = g[(size_t)(((i + (back ? -k : k)) % n + n) % n)];
        if (!Usable(c) || (c->Ctl && (c->Ctl->Kind == kStatic || c->Ctl->Kind == kGroupBox))) continue;
        SetFocus(c->Handle);
        if (c->Ctl && c->Ctl->Kind == kRadio && c->Ctl->Auto) Click(c);
        return true;
      }
      return true;
    }
    default:
      return false;
  }
}

// Watches a control's Qt widget: focus follows into the window system, and
// the dialog manager's keys are taken before the widget sees them.
class PwControlFilter : public QObject {
 public:
  PwControlFilter(HWND h, QObject* parent) : QObject(parent), Handle(h) {}
  HWND Handle;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    PwWnd* w = Rec(Handle);
    if (!w || !w->Ctl) return false;
    if (e->type() == QEvent::FocusIn) {
      if (gFocus != Handle) ::SetFocus(Handle);
      return false;
    }
    if (e->type() == QEvent::ShortcutOverride) {
      // Escape and Enter belong to the dialog, not to a line edit.
      auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) e->accept();
      return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    PwWnd* dlg = DialogOf(w->Parent);
    if (!dlg) return false;
    if (auto* combo = qobject_cast<QComboBox*>(w->Ctl->Widget); combo && combo->view() && combo->view()->isVisible())
      return false;  // an open list takes its own keys
    uint vk = 0;
    switch (k->key()) {
      case Qt::Key_Escape: vk = VK_ESCAPE; break;
      case Qt::Key_Return: case Qt::Key_Enter: vk = VK_RETURN; break;
      case Qt::Key_Tab: vk = VK_TAB; break;
      case Qt::Key_Backtab: vk = VK_TAB; break;
      case Qt::Key_Left: vk = VK_LEFT; break;
      case Qt::Key_Right: vk = VK_RIGHT; break;
      case Qt::Key_Up: vk = VK_UP; break;
      case Qt::Key_Down: vk = VK_DOWN; break;
      default: return false;
    }
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    bool shift = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
    return DialogKey(dlg, w, vk, shift);
  }
};

// The template font's dialog base units: the average width of the letters
// and the character height, as the old platform measured them.
QSize BaseUnits(HFONT font) {
  pwgdi::PwFontData* d = pwgdi::FontData(font);
  if (!d) return QSize(6, 13);
  QFontMetrics fm(d->Font);
  int w = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return QSize(std::max(1, (w / 26 + 1) / 2), std::max(1, d->Height ? d->Height : fm.height()));
}

QRect ToPixels(QSize base, int x, int y, int cx, int cy) {
  return QRect(MulDiv(x, base.width(), 4), MulDiv(y, base.height(), 8), MulDiv(cx, base.width(), 4),
               MulDiv(cy, base.height(), 8));
}

void ApplyFont(PwWnd* w) {
  pwgdi::PwFontData* d = w->Ctl->Font ? pwgdi::FontData(w->Ctl->Font) : nullptr;
  if (d) w->Ctl->Widget->setFont(d->Font);
}

}  // namespace pwwin

using namespace pwwin;

// ---------------------------------------------------------------- controls
void pwwin::LayoutControl(PwWnd* w) {
  if (w->Ctl && w->Ctl->Widget && w->Widget) w->Ctl->Widget->setGeometry(w->Widget->rect());
}

QWidget* pwwin::ControlWidget(PwWnd* w) { return w->Ctl ? w->Ctl->Widget : nullptr; }

void pwwin::ShowControlText(PwWnd* w) {
  PwControl* c = w->Ctl;
  QString t = ShownText(w, w->Text);
  c->Notifying = c->Kind != kEdit;  // an edit reports EN_CHANGE for a set text too
  if (auto* b = qobject_cast<QAbstractButton*>(c->Widget)) b->setText(t);
  else if (auto* g = qobject_cast<QGroupBox*>(c->Widget)) g->setTitle(t);
  else if (auto* l = qobject_cast<QLabel*>(c->Widget)) {
    if (!c->Picture) l->setText((w->Style & SS_NOPREFIX) ? t : StaticText(t));
  }
  else if (auto* e = qobject_cast<QLineEdit*>(c->Widget)) e->setText(t);
  else if (auto* cb = qobject_cast<QComboBox*>(c->Widget)) {
    if (cb->isEditable()) cb->setEditText(t);
  }
  c->Notifying = false;
}

QString pwwin::PwControlShownText(PwWnd* w) {
  QWidget* q = w->Ctl->Widget;
  if (auto* b = qobject_cast<QAbstractButton*>(q)) return b->text();
  if (auto* g = qobject_cast<QGroupBox*>(q)) return g->title();
  if (auto* l = qobject_cast<QLabel*>(q)) return l->text();
  if (auto* e = qobject_cast<QLineEdit*>(q)) return e->text();
  if (auto* cb = qobject_cast<QComboBox*>(q)) return cb->currentText();
  return QString();
}

void pwwin::SyncControlText(PwWnd* w) {
  PwControl* c = w->Ctl;
  if (auto* e = qobject_cast<QLineEdit*>(c->Widget)) w->Text = StoredText(w, e->text());
  else if (auto* cb = qobject_cast<QComboBox*>(c->Widget)) w->Text = StoredText(w, cb->currentText());
}

void pwwin::FreeDialogParts(PwWnd* w) {
  if (w->Dlg) {
    if (w->Dlg->Loop) w->Dlg->Loop->exit(0);
    if (w->Dlg->Font) DeleteObject(w->Dlg->Font);
    delete w->Dlg;
    w->Dlg = nullptr;
  }
  delete w->Ctl;
  w->Ctl = nullptr;
}

namespace {

PwCtlKind KindOf(const std::string& cls, uint32 style) {
  QString c = QString::fromLatin1(cls.c_str()).toUpper();
  if (c == "EDIT") return kEdit;
  if (c == "STATIC") return kStatic;
  if (c == "COMBOBOX") return kCombo;
  if (c == "PWTABS") return kTabs;
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE: return kCheck;
    case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return kRadio;
    case BS_GROUPBOX: return kGroupBox;
    default: return kPush;
  }
}

// Asks an owner-drawn combo box's parent for an item's height
// (WM_MEASUREITEM); the font's height when the parent leaves it.
int MeasureOwnerItem(PwWnd* w, int item, uintptr_t data) {
  pwgdi::PwFontData* f = w->Ctl->Font ? pwgdi::FontData(w->Ctl->Font) : nullptr;
  MEASUREITEMSTRUCT mis{ODT_COMBOBOX, (uint)w->CtlId, (uint)item, (uint)w->ClientSize.width(),
                        (uint)(f ? f->Height : 13), data};
  HWND h = w->Handle;
  if (w->Parent) SendMessage(w->Parent, WM_MEASUREITEM, (WPARAM)w->CtlId, (LPARAM)&mis);
  (void)h;
  return std::max(1, (int)mis.itemHeight);
}

// Draws one item of an owner-drawn combo box (item -1: the empty selection
// field) by WM_DRAWITEM to its parent, through a DC on the item's image.
QImage DrawOwnerItem(HWND h, int item, QSize size, bool selected) {
  QImage out(std::max(1, size.width()), std::max(1, size.height()), QImage::Format_RGB32);
  out.fill(pwgdi::ToQ(GetSysColor(COLOR_WINDOW)));
  PwWnd* w = Rec(h);
  if (!w || !w->Ctl || !w->Parent) return out;
  TBitmap bmp(PwCreateBitmapFromImage(out), true);
  {
    TMemoryDC dc;
    dc.SelectObject(bmp);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_COMBOBOX;
    dis.CtlID = (uint)w->CtlId;
    dis.itemID = (uint)item;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = selected ? ODS_SELECTED : 0;
    dis.hwndItem = h;
    dis.hDC = dc.GetHDC();
    dis.rcItem = RECT{0, 0, out.width(), out.height()};
    dis.itemData = item >= 0 && (size_t)item < w->Ctl->ItemData.size() ? w->Ctl->ItemData[(size_t)item] : 0;
    SendMessage(w->Parent, WM_DRAWITEM, (WPARAM)w->CtlId, (LPARAM)&dis);
    dc.RestoreBitmap();
  }
  if (QImage* img = PwBitmapImage(bmp)) out = img->copy();
  return out;
}

// The list of an owner-drawn combo box: items at their measured heights,
// drawn by the parent.
class PwOwnerDelegate : public QAbstractItemDelegate {
 public:
  PwOwnerDelegate(HWND h, QObject* parent) : QAbstractItemDelegate(parent), Handle(h) {}
  HWND Handle;
  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
    p->drawImage(opt.rect.topLeft(), DrawOwnerItem(Handle, index.row(), opt.rect.size(),
                                                    opt.state & QStyle::State_Selected));
  }
  QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
    PwWnd* w = Rec(Handle);
    int hgt = 13;
    if (w && w->Ctl) {
      if (w->Ctl->OwnerDraw == CBS_OWNERDRAWFIXED) hgt = w->Ctl->FixedHeight;
      else if ((size_t)index.row() < w->Ctl->Heights.size()) hgt = w->Ctl->Heights[(size_t)index.row()];
    }
    return QSize(opt.rect.width(), hgt);
  }
};

// An owner-drawn combo box: its frame and button by the style, the
// selection field by the parent.
class PwOwnerCombo : public QComboBox {
 public:
  PwOwnerCombo(HWND h, QWidget* parent) : QComboBox(parent), Handle(h) {}
  HWND Handle;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    QRect r = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    p.drawImage(r.topLeft(), DrawOwnerItem(Handle, currentIndex(), r.size(), hasFocus()));
  }
};

QWidget* MakeWidget(PwWnd* rec, PwControl* c, QWidget* host, uint32 style) {
  switch (c->Kind) {
    case kPush: {
      auto* b = new QPushButton(host);
      b->setAutoDefault(false);
      b->setDefault(c->Default);
      QObject::connect(b, &QPushButton::clicked, [h = rec->Handle] {
        if (PwWnd* w = Rec(h)) Notify(w, BN_CLICKED);
      });
      return b;
    }
    case kCheck: {
      uint t = style & BS_TYPEMASK;
      c->Auto = t == BS_AUTOCHECKBOX || t == BS_AUTO3STATE;
      auto* b = new PwStateButton<QCheckBox>(rec, host);
      b->setTristate(t == BS_3STATE || t == BS_AUTO3STATE);
      QObject::connect(b, &QCheckBox::clicked, [h = rec->Handle] {
        if (PwWnd* w = Rec(h)) Notify(w, BN_CLICKED);
      });
      return b;
    }
    case kRadio: {
      c->Auto = (style & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
      auto* b = new PwStateButton<QRadioButton>(rec, host);
      b->setAutoExclusive(false);
      QObject::connect(b, &QRadioButton::clicked, [h = rec->Handle] {
        PwWnd* w = Rec(h);
        if (!w) return;
        RadioClicked(w);
        if ((w = Rec(h))) Notify(w, BN_CLICKED);
      });
      return b;
    }
    case kGroupBox: return new QGroupBox(host);
    case kStatic: {
      auto* l = new QLabel(host);
      if ((style & SS_TYPEMASK) == SS_BITMAP) {
        // A picture: the bitmap whose id the text gives.
        HBITMAP bmp = LoadBitmap(nullptr, MAKEINTRESOURCE(std::atoi(rec->Text.c_str())));
        if (bmp) PwMapUIColors(bmp, PW_MAP_FACE);  // its background is the dialog's face
        if (QImage* img = bmp ? PwBitmapImage(bmp) : nullptr) l->setPixmap(QPixmap::fromImage(*img));
        if (bmp) DeleteObject(bmp);
        c->Picture = true;
        return l;
      }
      uint a = style & 3;
      l->setAlignment((a == SS_CENTER ? Qt::AlignHCenter : a == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft) |
                      Qt::AlignTop);
      l->setWordWrap(a != SS_LEFTNOWORDWRAP);
      return l;
    }
    case kEdit: {
      auto* e = new QLineEdit(host);
      if (style & ES_PASSWORD) e->setEchoMode(QLineEdit::Password);
      if (style & ES_READONLY) e->setReadOnly(true);
      uint a = style & 3;
      e->setAlignment(a == ES_CENTER ? Qt::AlignHCenter : a == ES_RIGHT ? Qt::AlignRight : Qt::AlignLeft);
      QObject::connect(e, &QLineEdit::textChanged, [h = rec->Handle] {
        if (PwWnd* w = Rec(h)) Notify(w, EN_CHANGE);
      });
      return e;
    }
    case kTabs: {
      auto* tabs = new QTabBar(host);
      tabs->setDrawBase(true);
      tabs->setExpanding(false);
      // The user's change of tab, by click or arrow key (not TCM_SETCURSEL).
      QObject::connect(tabs, &QTabBar::currentChanged, [h = rec->Handle](int) {
        if (PwWnd* w = Rec(h)) Notify(w, PW_TCN_SELCHANGE);
      });
      return tabs;
    }
    case kCombo: {
      uint t = style & 3;
      c->OwnerDraw = style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE);
      if (c->OwnerDraw & CBS_OWNERDRAWVARIABLE) c->OwnerDraw = CBS_OWNERDRAWVARIABLE;
      QComboBox* cb = c->OwnerDraw ? new PwOwnerCombo(rec->Handle, host) : new QComboBox(host);
      if (c->OwnerDraw) {
        cb->setItemDelegate(new PwOwnerDelegate(rec->Handle, cb));
        t = CBS_DROPDOWNLIST;  // an owner-drawn field is not editable
      }
      cb->setEditable(t == CBS_DROPDOWN || t == CBS_SIMPLE);
      cb->setInsertPolicy(QComboBox::NoInsert);
      cb->setMaxVisibleItems(12);
      QObject::connect(cb, &QComboBox::activated, [h = rec->Handle] {
        if (PwWnd* w = Rec(h)) Notify(w, CBN_SELCHANGE);
      });
      if (cb->lineEdit())
        QObject::connect(cb->lineEdit(), &QLineEdit::textEdited, [h = rec->Handle] {
          if (PwWnd* w = Rec(h)) Notify(w, CBN_EDITCHANGE);
        });
      return cb;
    }
  }
  return nullptr;
}

int ComboFind(QComboBox* cb, int start, const QString& text, bool exact) {
  int n = cb->count();
  if (n == 0) return CB_ERR;
  int from = (start < 0 || start >= n) ? 0 : start + 1;
  for (int k = 0; k < n; ++k) {
    int i = (from + k) % n;
    QString item = cb->itemText(i);
    if (exact ? item.compare(text, Qt::CaseInsensitive) == 0 : item.startsWith(text, Qt::CaseInsensitive)) return i;
  }
  return CB_ERR;
}

// Where a sorted combo box puts a new string: after the ones that do not
// sort after it.
int SortedPlace(QComboBox* cb, const std::string& bytes, PwWnd* w) {
  int i = 0;
  for (; i < cb->count(); ++i)
    if (lstrcmpi(StoredText(w, cb->itemText(i)).c_str(), bytes.c_str()) > 0) break;
  return i;
}

}  // namespace

LRESULT pwwin::ControlProc(PwWnd* w, uint msg, WPARAM wp, LPARAM lp, bool* handled) {
  PwControl* c = w->Ctl;
  const HWND h = w->Handle;
  *handled = true;
  auto* button = qobject_cast<QAbstractButton*>(c->Widget);
  auto* edit = qobject_cast<QLineEdit*>(c->Widget);
  auto* combo = qobject_cast<QComboBox*>(c->Widget);
  switch (msg) {
    case WM_SETFONT:
      c->Font = (HFONT)wp;
      ApplyFont(w);
      ShowControlText(w);
      if (combo) {
        // Items keep their bytes; they show through the new code page.
        (void)0;
      }
      return 0;
    case WM_GETFONT:
      return (LRESULT)c->Font;
    case WM_SETTEXT:
      SetWindowText(w->Handle, (const char*)lp);
      return 1;
    case WM_GETTEXT:
      return GetWindowText(w->Handle, (char*)lp, (int)wp);
    case WM_GETTEXTLENGTH:
      return GetWindowTextLength(w->Handle);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (c->Kind == kEdit) Notify(w, msg == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS);
      if (c->Kind == kCombo) Notify(w, msg == WM_SETFOCUS ? CBN_SETFOCUS : CBN_KILLFOCUS);
      return 0;
    default:
      break;
  }
  if (button) {
    switch (msg) {
      case BM_GETCHECK: {
        auto* cb = qobject_cast<QCheckBox*>(button);
        if (cb && cb->checkState() == Qt::PartiallyChecked) return BST_INDETERMINATE;
        return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
      }
      case BM_SETCHECK:
        if (auto* cb = qobject_cast<QCheckBox*>(button); cb && wp == BST_INDETERMINATE && cb->isTristate())
          cb->setCheckState(Qt::PartiallyChecked);
        else if (button->isCheckable())
          button->setChecked(wp != 0);
        return 0;
      case BM_GETSTATE:
        return (button->isChecked() ? BST_CHECKED : 0) | (button->isDown() ? 4 : 0) | (button->hasFocus() ? 8 : 0);
      case BM_SETSTATE:
        button->setDown(wp != 0);
        return 0;
      case BM_SETSTYLE:
        if (auto* pb = qobject_cast<QPushButton*>(button)) {
          c->Default = (wp & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
          pb->setDefault(c->Default);
        }
        return 0;
      case BM_CLICK:
        Click(w);
        return 0;
      default:
        break;
    }
  }
  if (edit) {
    switch (msg) {
      case EM_LIMITTEXT:
        c->Limit = (int)wp;
        edit->setMaxLength(wp ? (int)wp : 32767);
        return 0;
      case EM_SETSEL: {
        int a = (int)(intptr_t)wp, b = (int)lp;
        int n = edit->text().size();
        if (a < 0) { edit->deselect(); return 0; }
        if (b < 0 || b > n) b = n;
        edit->setSelection(std::min(a, n), std::min(b, n) - std::min(a, n));
        return 0;
      }
      case EM_GETSEL: {
        int a = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        int b = edit->hasSelectedText() ? a + edit->selectedText().size() : a;
        return MAKELRESULT(a, b);
      }
      default:
        break;
    }
  }
  if (combo) {
    auto text = [&](int i) { return StoredText(w, combo->itemText(i)); };
    switch (msg) {
      case CB_ADDSTRING:
      case CB_INSERTSTRING: {
        std::string s = lp ? (const char*)lp : "";
        int at = msg == CB_ADDSTRING ? ((w->Style & CBS_SORT) ? SortedPlace(combo, s, w) : combo->count())
                                     : ((int)(intptr_t)wp < 0 ? combo->count() : (int)wp);
        if (at > combo->count()) return CB_ERR;
        c->Notifying = true;
        combo->insertItem(at, ShownText(w, s));
        c->Notifying = false;
        c->ItemData.insert(c->ItemData.begin() + at, 0);
        if (c->OwnerDraw == CBS_OWNERDRAWVARIABLE) {
          int hgt = MeasureOwnerItem(w, at, 0);
          if ((w = Rec(h)) == nullptr || !w->Ctl) return at;
          c->Heights.insert(c->Heights.begin() + std::min<long>(at, (long)c->Heights.size()), hgt);
        }
        if (combo->count() == 1 && !combo->isEditable()) combo->setCurrentIndex(-1);
        return at;
      }
      case CB_DELETESTRING:
        if ((int)wp < 0 || (int)wp >= combo->count()) return CB_ERR;
        combo->removeItem((int)wp);
        c->ItemData.erase(c->ItemData.begin() + (long)wp);
        if ((size_t)wp < c->Heights.size()) c->Heights.erase(c->Heights.begin() + (long)wp);
        return combo->count();
      case CB_RESETCONTENT:
        combo->clear();
        c->ItemData.clear();
        c->Heights.clear();
        return 0;
      case CB_GETCOUNT:
        return combo->count();
      case CB_GETCURSEL:
        return combo->currentIndex() < 0 ? CB_ERR : combo->currentIndex();
      case CB_SETCURSEL: {
        int i = (int)(intptr_t)wp;
        combo->setCurrentIndex(i >= 0 && i < combo->count() ? i : -1);
        return combo->currentIndex() == i ? i : CB_ERR;
      }
      case CB_GETLBTEXT: {
        int i = (int)wp;
        if (i < 0 || i >= combo->count() || !lp) return CB_ERR;
        std::string s = text(i);
        std::memcpy((char*)lp, s.c_str(), s.size() + 1);
        return (LRESULT)s.size();
      }
      case CB_GETLBTEXTLEN:
        if ((int)wp < 0 || (int)wp >= combo->count()) return CB_ERR;
        return (LRESULT)text((int)wp).size();
      case CB_FINDSTRING:
      case CB_FINDSTRINGEXACT:
        return ComboFind(combo, (int)(intptr_t)wp, ShownText(w, lp ? (const char*)lp : ""), msg == CB_FINDSTRINGEXACT);
      case CB_SELECTSTRING: {
        int i = ComboFind(combo, (int)(intptr_t)wp, ShownText(w, lp ? (const char*)lp : ""), false);
        if (i != CB_ERR) combo->setCurrentIndex(i);
        return i;
      }
      case CB_SETITEMDATA:
        if ((int)wp < 0 || (int)wp >= combo->count()) return CB_ERR;
        c->ItemData[wp] = (uintptr_t)lp;
        return 0;
      case CB_GETITEMDATA:
        if ((int)wp < 0 || (int)wp >= combo->count()) return CB_ERR;
        return (LRESULT)c->ItemData[wp];
      case CB_LIMITTEXT:
        if (combo->lineEdit()) combo->lineEdit()->setMaxLength(wp ? (int)wp : 32767);
        return 1;
      case CB_SHOWDROPDOWN:
        if (wp) combo->showPopup(); else combo->hidePopup();
        return 1;
      case CB_GETDROPPEDSTATE:
        return combo->view() && combo->view()->isVisible();
      default:
        break;
    }
  }
  if (auto* tabs = qobject_cast<QTabBar*>(c->Widget)) {
    switch (msg) {
      case PW_TCM_ADDTAB: {
        c->Notifying = true;
        int i = tabs->addTab(ShownText(w, lp ? (const char*)lp : ""));
        c->Notifying = false;
        return i;
      }
      case TCM_GETCURSEL:
        return tabs->currentIndex();
      case TCM_SETCURSEL: {
        int old = tabs->currentIndex();
        c->Notifying = true;
        if ((int)(intptr_t)wp >= 0 && (int)(intptr_t)wp < tabs->count()) tabs->setCurrentIndex((int)(intptr_t)wp);
        c->Notifying = false;
        return old;
      }
      default:
        break;
    }
  }
  *handled = false;
  return 0;
}

// A control window: a record without a class-library object (one may bind
// to it later), hosting its Qt widget.
HWND PwCreateControl(HWND parent, const char* cls, const char* text, uint32 style, int x, int y, int w, int h,
                     int id, HFONT font) {
  PwWnd* p = Rec(parent);
  if (!p || !p->Widget) return nullptr;
  auto* rec = new PwWnd();
  rec->Handle = (HWND)(gNextHandle += 4);
  rec->Parent = parent;
  rec->Style = style | WS_CHILD;
  rec->Text = text ? text : "";
  rec->Order = gNextOrder++;
  rec->CtlId = id;
  gWindows[(uintptr_t)rec->Handle] = rec;
  auto* host = new PwWidget(rec->Handle, p->Widget);
  host->setAttribute(Qt::WA_OpaquePaintEvent, false);
  host->setFocusPolicy(Qt::NoFocus);
  rec->Widget = host;
  auto* c = new PwControl();
  rec->Ctl = c;
  c->Kind = KindOf(cls ? cls : "", style);
  c->Default = c->Kind == kPush && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  c->Font = font;
  c->Widget = MakeWidget(rec, c, host, style);
  c->Widget->setFocusPolicy(c->Kind == kStatic || c->Kind == kGroupBox ? Qt::NoFocus : Qt::ClickFocus);
  host->setFocusProxy(c->Kind == kStatic || c->Kind == kGroupBox ? nullptr : c->Widget);
  c->Widget->installEventFilter(new PwControlFilter(rec->Handle, c->Widget));
  if (auto* cb = qobject_cast<QComboBox*>(c->Widget); cb && cb->lineEdit())
    cb->lineEdit()->installEventFilter(new PwControlFilter(rec->Handle, cb->lineEdit()));
  ApplyFont(rec);
  ShowControlText(rec);
  // The parent measures an owner-drawn combo box's items once (fixed) or
  // its selection field (variable) while the control is created.
  if (c->OwnerDraw) {
    rec->ClientSize = QSize(w, h);
    HWND self = rec->Handle;
    int hgt = MeasureOwnerItem(rec, c->OwnerDraw == CBS_OWNERDRAWFIXED ? 0 : -1, 0);
    if (!(rec = Rec(self))) return nullptr;
    if (c->OwnerDraw == CBS_OWNERDRAWFIXED) c->FixedHeight = hgt;
    else c->FieldHeight = hgt;
  }
  if (style & WS_DISABLED) {
    rec->Enabled = false;
    c->Widget->setEnabled(false);
  }
  // A drop-down combo box's height in a template is that of its open list.
  int hh = c->Kind == kCombo ? std::min(h, c->Widget->sizeHint().height()) : h;
  if (c->Kind == kCombo) hh = std::max(hh, c->Widget->minimumSizeHint().height());
  if (c->Kind == kCombo && c->OwnerDraw) {
    // The selection field at the height its parent measured, in the frame.
    const int frame = std::max(0, c->Widget->minimumSizeHint().height() - QFontMetrics(c->Widget->font()).height());
    hh = std::max(hh, std::max(c->FieldHeight, c->FixedHeight) + frame);
  }
  Place(rec, x, y, w, hh);
  LayoutControl(rec);
  rec->Image = QImage(1, 1, QImage::Format_RGB32);
  rec->ClientSize = QSize(w, hh);
  if (style & WS_VISIBLE) host->show();
  return rec->Handle;
}

void PwBindWindowObject(HWND hwnd, TWindow* object) {
  PwWnd* w = Rec(hwnd);
  if (!w) return;
  w->Object = object;
  if (object) object->HWindow = hwnd;
}

// ---------------------------------------------------------------- dialogs
// Makes the window of a dialog object from its template: caption, style,
// size in dialog units of the template's font, and its controls. A WS_CHILD
// template becomes a child dialog of parent.
HWND PwCreateDialogFor(TWindow* object, HWND parent, TResId id) {
  const PwResource* res = PwFindResource(PW_RT_DIALOG, id);
  if (!res || !res->Data) return nullptr;
  return PwCreateDialogFromTemplate(object, parent, static_cast<const PwDlgTemplate*>(res->Data));
}

HWND PwCreateDialogFromTemplate(TWindow* object, HWND parent, const PwDlgTemplate* t) {
  if (!t) return nullptr;
  LOGFONT lf{};
  lf.lfHeight = -MulDiv(t->PointSize ? t->PointSize : 8, 96, 72);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strncpy(lf.lfFaceName, t->FaceName ? t->FaceName : "MS Sans Serif", LF_FACESIZE - 1);
  HFONT font = CreateFontIndirect(&lf);
  QSize base = BaseUnits(font);
  QRect r = ToPixels(base, t->X, t->Y, t->Cx, t->Cy);
  uint32 style = t->Style & ~WS_VISIBLE;
  bool child = style & WS_CHILD;
  WNDCLASS wc{};
  wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_BTNFACE + 1);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  // A popup dialog's size is that of its client area; the caption and
  // border come on top.
  HWND h = PwCreateWindowFor(object, parent, t->Caption, style, r.x(), r.y(), r.width(), r.height(), wc);
  if (!h) {
    DeleteObject(font);
    return nullptr;
  }
  PwWnd* w = Rec(h);
  w->Dlg = new PwDlgState();
  w->Dlg->Font = font;
  if (!child) {
    w->Widget->setFixedSize(r.width(), r.height());
    // A dialog frame: caption, and the close box with the system menu; no
    // minimize or maximize boxes.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (t->Style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    w->Widget->setWindowFlags(flags);
  }
  for (int i = 0; i < t->ItemCount; ++i) {
    const PwDlgItem& it = t->Items[i];
    QRect cr = ToPixels(base, it.X, it.Y, it.Cx, it.Cy);
    PwCreateControl(h, it.Class, it.Text, it.Style | WS_CHILD, cr.x(), cr.y(), cr.width(), cr.height(), it.Id, font);
  }
  return h;
}

HFONT PwDialogFont(HWND dlg) {
  PwWnd* w = Rec(dlg);
  return (w && w->Dlg) ? (w->Dlg->SetFont ? w->Dlg->SetFont : w->Dlg->Font) : nullptr;
}

void PwSetDialogFont(HWND dlg, HFONT font) {
  if (PwWnd* w = Rec(dlg); w && w->Dlg) w->Dlg->SetFont = font;
}

// The first control that takes the focus with Tab.
void PwFocusFirstControl(HWND dlg) {
  for (PwWnd* c : ControlsOf(dlg))
    if ((c->Style & WS_TABSTOP) && Usable(c) && c->Ctl && c->Ctl->Kind != kStatic) {
      PwWnd* target = c;
      if (c->Ctl->Kind == kRadio)
        for (PwWnd* g : GroupOf(ControlsOf(dlg), c))
          if (g->Ctl && g->Ctl->Kind == kRadio && SendMessage(g->Handle, BM_GETCHECK, 0, 0)) target = g;
      SetFocus(target->Handle);
      return;
    }
  SetFocus(dlg);
}

namespace {
std::function<void(HWND)> gDialogHook;
}

void PwSetDialogHook(std::function<void(HWND)> hook) { gDialogHook = std::move(hook); }

bool PwIsModalDialog(HWND dlg) {
  PwWnd* w = Rec(dlg);
  return w && w->Dlg && w->Dlg->Running;
}

// Runs a dialog modally: the other windows of the application are disabled
// until it ends; its result is what ended it.
int PwRunModalDialog(HWND dlg) {
  PwWnd* w = Rec(dlg);
  if (!w || !w->Dlg) return -1;
  PwDlgState* st = w->Dlg;
  st->Modal = st->Running = true;
  st->Ended = false;
  HWND oldFocus = gFocus;
  for (auto& [k, o] : gWindows)
    if (o != w && !(o->Style & WS_CHILD) && o->Enabled && !o->Destroying) st->Disabled.push_back(o->Handle);
  for (HWND o : st->Disabled) EnableWindow(o, FALSE);
  // Centred over the owner (or the screen).
  QWidget* q = w->Widget;
  QWidget* owner = PwWidgetOf(TopOf(w->Parent));
  QRect area = owner && owner->isVisible() ? owner->frameGeometry()
                                           : (q->screen() ? q->screen()->availableGeometry() : QRect(0, 0, 800, 600));
  QPoint at = area.center() - QPoint(q->width() / 2, q->height() / 2);
  // Kept on the screen, caption first.
  if (QScreen* screen = owner ? owner->screen() : q->screen()) {
    const QRect avail = screen->availableGeometry();
    at.setX(std::max(avail.left(), std::min(at.x(), avail.right() - q->width())));
    at.setY(std::max(avail.top(), std::min(at.y(), avail.bottom() - q->height())));
  }
  w->Outer.moveTopLeft(at);  // where the frame goes once the window manager framed it
  q->move(at);
  q->setWindowModality(Qt::ApplicationModal);
  ShowWindow(dlg, SW_SHOWNORMAL);
  if ((w = Rec(dlg))) PwFocusFirstControl(dlg);
  QEventLoop loop;
  if ((w = Rec(dlg)) && !st->Ended) {
    st->Loop = &loop;
    if (gDialogHook) {
      QTimer::singleShot(0, &loop, [dlg] {
        if (gDialogHook) gDialogHook(dlg);
        // A hook that leaves the dialog open would leave the run waiting.
        if (PwWnd* d = Rec(dlg); d && d->Dlg && !d->Dlg->Ended) PwEndModalDialog(dlg, IDCANCEL);
      });
    } else if (QGuiApplication::platformName() == "offscreen") {
      QTimer::singleShot(0, &loop, [dlg] { PwEndModalDialog(dlg, IDCANCEL); });
    }
    loop.exec();
  }
  int result = -1;
  std::vector<HWND> disabled;
  if ((w = Rec(dlg)) && w->Dlg) {
    w->Dlg->Loop = nullptr;
    w->Dlg->Running = false;
    result = w->Dlg->Result;
    disabled.swap(w->Dlg->Disabled);
    w->Widget->hide();
  }
  for (HWND o : disabled) EnableWindow(o, TRUE);
  if (oldFocus && Rec(oldFocus)) {
    if (QWidget* top = PwWidgetOf(TopOf(oldFocus))) top->activateWindow();
    SetFocus(oldFocus);
  }
  return result;
}

void PwEndModalDialog(HWND dlg, int result) {
  PwWnd* w = Rec(dlg);
  if (!w || !w->Dlg || w->Dlg->Ended) return;
  w->Dlg->Ended = true;
  w->Dlg->Result = result;
  if (w->Dlg->Loop) w->Dlg->Loop->exit(0);
}

bool pwwin::DialogInput(MSG& msg) {
  if (!msg.hwnd) return false;
  PwWnd* dlg = DialogOf(msg.hwnd);
  if (!dlg) {
    // Input of a window under a modal dialog is not the application's
    // either while the dialog runs.
    return false;
  }
  PwWnd* top = Rec(TopOf(dlg->Handle));
  bool modal = top && top->Dlg && top->Dlg->Running;
  if (!modal) return false;
  if (msg.message == WM_KEYDOWN) {
    PwWnd* from = Rec(msg.hwnd);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    if (DialogKey(dlg, from && from->Ctl ? from : nullptr, (uint)msg.wParam, shift)) return true;
  }
  DispatchMessage(&msg);
  return true;
}

// ---------------------------------------------------------------- dialog items
HWND GetDlgItem(HWND dlg, int id) {
  for (auto& [k, c] : gWindows)
    if (c->Parent == dlg && (c->Style & WS_CHILD) && GetDlgCtrlID(c->Handle) == id && !c->Destroying) return c->Handle;
  return nullptr;
}

LRESULT SendDlgItemMessage(HWND dlg, int id, uint msg, WPARAM wp, LPARAM lp) {
  HWND h = GetDlgItem(dlg, id);
  return h ? SendMessage(h, msg, wp, lp) : 0;
}

BOOL SetDlgItemText(HWND dlg, int id, const char* text) {
  HWND h = GetDlgItem(dlg, id);
  return h ? (BOOL)SendMessage(h, WM_SETTEXT, 0, (LPARAM)text) : FALSE;
}

uint GetDlgItemText(HWND dlg, int id, char* buffer, int size) {
  HWND h = GetDlgItem(dlg, id);
  if (!h) {
    if (buffer && size > 0) buffer[0] = 0;
    return 0;
  }
  return (uint)SendMessage(h, WM_GETTEXT, (WPARAM)size, (LPARAM)buffer);
}

BOOL CheckDlgButton(HWND dlg, int id, uint check) {
  HWND h = GetDlgItem(dlg, id);
  if (!h) return FALSE;
  SendMessage(h, BM_SETCHECK, check, 0);
  return TRUE;
}

uint IsDlgButtonChecked(HWND dlg, int id) {
  HWND h = GetDlgItem(dlg, id);
  return h ? (uint)SendMessage(h, BM_GETCHECK, 0, 0) : 0;
}

BOOL MapDialogRect(HWND dlg, RECT* rect) {
  PwWnd* w = Rec(dlg);
  if (!w || !w->Dlg || !rect) return FALSE;
  QSize base = BaseUnits(w->Dlg->Font);
  QRect r = ToPixels(base, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  rect->left = r.x();
  rect->top = r.y();
  rect->right = MulDiv(rect->right, base.width(), 4);
  rect->bottom = MulDiv(rect->bottom, base.height(), 8);
  return TRUE;
}
