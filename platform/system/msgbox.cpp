// Message boxes and beeps, with their test seam.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <functional>
#include <utility>
#include <vector>

#include "testseam.h"
#include "windows.h"

// Defined in other files of the layer.
QString PwWindowText(const char* text, int len);
QWidget* PwWidgetOf(HWND hwnd);

// ---------------------------------------------------------------- message boxes, beeps
namespace {
std::function<int(const PwMessageBoxCall&)> gBoxHandler;
std::vector<PwMessageBoxCall> gBoxCalls;
std::vector<uint> gBeeps;

// Answers for a box nobody can see with the id of the button MessageBox adds first for the same
// type, so the two switches must stay in step. The default-button bits play no part: MB_YESNO with
// MB_DEFBUTTON2 still gives IDYES.
int FirstButton(uint type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return IDOK;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL: case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
  }
}
}  // namespace

void PwSetMessageBoxHandler(std::function<int(const PwMessageBoxCall&)> handler) { gBoxHandler = std::move(handler); }
void PwClearMessageBoxHandler() { gBoxHandler = nullptr; }
// Refers to the live log: later boxes show up in it and PwClearMessageBoxCalls empties it under
// the caller, so copy it to keep a snapshot.
const std::vector<PwMessageBoxCall>& PwMessageBoxCalls() { return gBoxCalls; }
void PwClearMessageBoxCalls() { gBoxCalls.clear(); }
const std::vector<uint>& PwBeeps() { return gBeeps; }
void PwClearBeeps() { gBeeps.clear(); }

int MessageBox(HWND owner, const char* text, const char* caption, uint type) {
  PwMessageBoxCall call{owner, text ? text : "", caption ? caption : "Error", type};
  // Logged before any path returns, so a handler that looks at PwMessageBoxCalls finds its own
  // call last.
  gBoxCalls.push_back(call);
  if (gBoxHandler) return gBoxHandler(call);
  // Without an application no widget can be built, and offscreen exec would wait for a click
  // nobody can make.
  if (!QApplication::instance() || QGuiApplication::platformName() == "offscreen") return FirstButton(type);
  QMessageBox box(PwWidgetOf(owner));
  box.setWindowTitle(PwWindowText(call.Caption.c_str(), -1));
  box.setText(PwWindowText(call.Text.c_str(), -1));
  switch (type & MB_ICONMASK) {
    case MB_ICONSTOP: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  // Kept in the order added, which the default index and the last fallback rely on; Qt may lay the
  // buttons out differently by role.
  std::vector<std::pair<QAbstractButton*, int>> buttons;
  auto add = [&](const char* label, QMessageBox::ButtonRole role, int id) {
    buttons.push_back({box.addButton(QString::fromLatin1(label), role), id});
  };
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: add("OK", QMessageBox::AcceptRole, IDOK); add("Cancel", QMessageBox::RejectRole, IDCANCEL); break;
    case MB_ABORTRETRYIGNORE:
      add("&Abort", QMessageBox::RejectRole, IDABORT); add("&Retry", QMessageBox::AcceptRole, IDRETRY);
      add("&Ignore", QMessageBox::AcceptRole, IDIGNORE); break;
    case MB_YESNOCANCEL:
      add("&Yes", QMessageBox::YesRole, IDYES); add("&No", QMessageBox::NoRole, IDNO);
      add("Cancel", QMessageBox::RejectRole, IDCANCEL); break;
    case MB_YESNO: add("&Yes", QMessageBox::YesRole, IDYES); add("&No", QMessageBox::NoRole, IDNO); break;
    case MB_RETRYCANCEL: add("&Retry", QMessageBox::AcceptRole, IDRETRY); add("Cancel", QMessageBox::RejectRole, IDCANCEL); break;
    default: add("OK", QMessageBox::AcceptRole, IDOK); break;
  }
  // MB_DEFBUTTON2 is 0x100, so the shift gives index 1, the No of a Yes/No box. An index past the
  // end, such as 1 with a lone OK, leaves the default to Qt.
  size_t def = (type & MB_DEFMASK) >> 8;
  if (def < buttons.size()) box.setDefaultButton(qobject_cast<QPushButton*>(buttons[def].first));
  for (auto& [b, id] : buttons)
    if (id == IDCANCEL) box.setEscapeButton(b);
  box.exec();
  for (auto& [b, id] : buttons)
    if (box.clickedButton() == b) return id;
  // Reached when no listed button was clicked: Cancel if the box has one, else the last added, so
  // MB_YESNO gives IDNO.
  for (auto& [b, id] : buttons)
    if (id == IDCANCEL) return IDCANCEL;
  return buttons.empty() ? IDOK : buttons.back().second;
}

BOOL MessageBeep(uint type) {
  // Logged even where no sound is made.
  gBeeps.push_back(type);
  if (QApplication::instance() && QGuiApplication::platformName() != "offscreen") QApplication::beep();
  return TRUE;
}
