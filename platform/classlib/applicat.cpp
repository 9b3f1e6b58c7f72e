// The module and the application object: message loop, idle processing,
// modal loops; message boxes and beeps with their test seam; resource
// loader hooks and cursors.
#include "applicat.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "testseam.h"

// Defined in other files of the layer.
void PwInstallIdleHook();
void PwInitToggleKeysFromServer();
void PwDrainNow();
bool PwQuitPending();
int PwQuitCode();
void PwClearQuit();
void PwSetMainLoop(QEventLoop* loop);
QString PwToQString(const char* text, int len, int codePage);
QString PwWindowText(const char* text, int len);
QWidget* PwWidgetOf(HWND hwnd);

// ---------------------------------------------------------------- TModule
TModule* Module = nullptr;

TModule::TModule(const char* name, HINSTANCE instance) : Name(nullptr), Instance(instance) {
  SetName(name);
  if (!Instance) Instance = (HINSTANCE)this;
}

TModule::~TModule() {
  if (Module == this) Module = nullptr;
  free(Name);
}

void TModule::SetName(const char* name) {
  char* copy = name ? strdup(name) : nullptr;
  free(Name);
  Name = copy;
}

int TModule::LoadString(uint id, char* buffer, int size) const { return ::LoadString(Instance, id, buffer, size); }

int GetModuleFileName(HINSTANCE, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n < 0) n = 0;
  path[n] = 0;
  int m = std::min((int)n, size - 1);
  std::memcpy(buffer, path, (size_t)m);
  buffer[m] = 0;
  return m;
}

int TModule::GetModuleFileName(char* buffer, int size) const { return ::GetModuleFileName(Instance, buffer, size); }

// ---------------------------------------------------------------- resource hooks
namespace {
TPwMenuLoader gMenuLoader = nullptr;
TPwAccelLoader gAccelLoader = nullptr;
TPwCursorLoader gCursorLoader = nullptr;
TPwStringLoader gStringLoader = nullptr;
}  // namespace

void PwSetMenuLoader(TPwMenuLoader loader) { gMenuLoader = loader; }
void PwSetAccelLoader(TPwAccelLoader loader) { gAccelLoader = loader; }
void PwSetCursorLoader(TPwCursorLoader loader) { gCursorLoader = loader; }
void PwSetStringLoader(TPwStringLoader loader) { gStringLoader = loader; }

HMENU LoadMenu(HINSTANCE instance, TResId id) { return gMenuLoader ? gMenuLoader(instance, id) : nullptr; }
HACCEL LoadAccelerators(HINSTANCE instance, TResId id) { return gAccelLoader ? gAccelLoader(instance, id) : nullptr; }

int LoadString(HINSTANCE instance, uint id, char* buffer, int size) {
  if (buffer && size > 0) buffer[0] = 0;
  return gStringLoader ? gStringLoader(instance, id, buffer, size) : 0;
}

// System cursors are handles equal to their IDC_ numbers; others come from
// the cursor loader.
HCURSOR LoadCursor(HINSTANCE instance, TResId id) {
  if (!instance && !id.IsString() && id.GetInt() >= IDC_ARROW && id.GetInt() <= IDC_HELP)
    return (HCURSOR)(uintptr_t)id.GetInt();
  return gCursorLoader ? gCursorLoader(instance, id) : nullptr;
}

HICON LoadIcon(HINSTANCE instance, TResId id) {
  if (!instance && !id.IsString()) return (HICON)(uintptr_t)id.GetInt();
  return (HICON)(uintptr_t)(id.IsString() ? 1 : id.GetInt());
}

namespace {
std::vector<std::pair<HCURSOR, QCursor>>& CustomCursors() {
  static std::vector<std::pair<HCURSOR, QCursor>> v;
  return v;
}
}  // namespace

// Internal: registers a cursor made by the resource part.
void PwRegisterCursor(HCURSOR handle, const QCursor& cursor) { CustomCursors().push_back({handle, cursor}); }

QCursor PwQCursorOf(HCURSOR cursor, bool* known) {
  *known = true;
  switch ((uintptr_t)cursor) {
    case IDC_ARROW: return QCursor(Qt::ArrowCursor);
    case IDC_IBEAM: return QCursor(Qt::IBeamCursor);
    case IDC_WAIT: return QCursor(Qt::WaitCursor);
    case IDC_CROSS: return QCursor(Qt::CrossCursor);
    case IDC_UPARROW: return QCursor(Qt::UpArrowCursor);
    case IDC_SIZENWSE: return QCursor(Qt::SizeFDiagCursor);
    case IDC_SIZENESW: return QCursor(Qt::SizeBDiagCursor);
    case IDC_SIZEWE: return QCursor(Qt::SizeHorCursor);
    case IDC_SIZENS: return QCursor(Qt::SizeVerCursor);
    case IDC_SIZEALL: return QCursor(Qt::SizeAllCursor);
    case IDC_NO: return QCursor(Qt::ForbiddenCursor);
    case IDC_HELP: return QCursor(Qt::WhatsThisCursor);
    default: break;
  }
  for (auto& [h, c] : CustomCursors())
    if (h == cursor) return c;
  *known = false;
  return QCursor();
}

// ---------------------------------------------------------------- message boxes, beeps
namespace {
std::function<int(const PwMessageBoxCall&)> gBoxHandler;
std::vector<PwMessageBoxCall> gBoxCalls;
std::vector<uint> gBeeps;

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
const std::vector<PwMessageBoxCall>& PwMessageBoxCalls() { return gBoxCalls; }
void PwClearMessageBoxCalls() { gBoxCalls.clear(); }
const std::vector<uint>& PwBeeps() { return gBeeps; }
void PwClearBeeps() { gBeeps.clear(); }

int MessageBox(HWND owner, const char* text, const char* caption, uint type) {
  PwMessageBoxCall call{owner, text ? text : "", caption ? caption : "Error", type};
  gBoxCalls.push_back(call);
  if (gBoxHandler) return gBoxHandler(call);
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
  size_t def = (type & MB_DEFMASK) >> 8;
  if (def < buttons.size()) box.setDefaultButton(qobject_cast<QPushButton*>(buttons[def].first));
  for (auto& [b, id] : buttons)
    if (id == IDCANCEL) box.setEscapeButton(b);
  box.exec();
  for (auto& [b, id] : buttons)
    if (box.clickedButton() == b) return id;
  for (auto& [b, id] : buttons)
    if (id == IDCANCEL) return IDCANCEL;
  return buttons.empty() ? IDOK : buttons.back().second;
}

BOOL MessageBeep(uint type) {
  gBeeps.push_back(type);
  if (QApplication::instance() && QGuiApplication::platformName() != "offscreen") QApplication::beep();
  return TRUE;
}

// ---------------------------------------------------------------- TApplication
namespace {
TApplication* gApp = nullptr;
// Qt's own command line: the program's name alone. The arguments belong to
// the program (Qt would take out and act on those it knows, such as
// -reverse or -platform, and leave the program's count wrong).
int gQtArgc = 1;
std::string gQtArg0 = "penwright";
char* gQtArgv[] = {gQtArg0.data(), nullptr};

// The loop of BeginModal.
struct ModalState {
  QEventLoop* Loop = nullptr;
  int Result = 0;
};
std::vector<ModalState*> gModal;
}  // namespace

TApplication* GetApplicationObject() { return gApp; }

DEFINE_RESPONSE_TABLE0(TApplication)
END_RESPONSE_TABLE;

TApplication::TApplication(const char* name)
    : TModule(name ? name : "Application"), nCmdShow(SW_SHOWDEFAULT), MainWindow(nullptr), Running(false),
      ExitCode(0), CmdLine(nullptr) {
  // A huge document is millions of small line blocks: grow the heap in large
  // steps instead of one system call per few pages.
  mallopt(M_TOP_PAD, 128 << 20);
  if (!QApplication::instance()) {
    if (PwGetArgc() > 0 && PwGetArgv() && PwGetArgv()[0]) {
      gQtArg0 = PwGetArgv()[0];
      gQtArgv[0] = gQtArg0.data();
    }
    new QApplication(gQtArgc, gQtArgv);
    PwInitToggleKeysFromServer();
  }
  QApplication::setQuitOnLastWindowClosed(false);
  gApp = this;
  Module = this;
  PwInstallIdleHook();
  std::string cl;
  for (int i = 1; i < PwGetArgc(); ++i) {
    if (i > 1) cl += ' ';
    cl += PwGetArgv()[i];
  }
  CmdLine = strdup(cl.c_str());
}

TApplication::~TApplication() {
  delete MainWindow;
  MainWindow = nullptr;
  if (gApp == this) gApp = nullptr;
  free(CmdLine);
}

const char* TApplication::GetCmdLine() const { return CmdLine ? CmdLine : ""; }

TFrameWindow* TApplication::SetMainWindow(TFrameWindow* window) {
  TFrameWindow* old = MainWindow;
  MainWindow = window;
  return old;
}

void TApplication::InitApplication() {}

void TApplication::InitMainWindow() {
  if (!MainWindow) SetMainWindow(new TFrameWindow(nullptr, GetName()));
}

void TApplication::InitInstance() {
  InitMainWindow();
  if (MainWindow) {
    MainWindow->Attr.Style &= ~WS_VISIBLE;
    if (!MainWindow->Create()) return;
    MainWindow->ShowWindow(nCmdShow == SW_SHOWDEFAULT ? SW_SHOWNORMAL : nCmdShow);
  }
}

int TApplication::TermInstance(int status) { return status; }

int TApplication::Run() {
  InitApplication();
  InitInstance();
  if (!MainWindow || !MainWindow->HWindow) return TermInstance(1);
  int status = MessageLoop();
  return TermInstance(status);
}

int TApplication::MessageLoop() {
  Running = true;
  PwDrainNow();
  if (!PwQuitPending()) {
    QEventLoop loop;
    PwSetMainLoop(&loop);
    loop.exec();
    PwSetMainLoop(nullptr);
  }
  Running = false;
  ExitCode = PwQuitCode();
  PwClearQuit();
  return ExitCode;
}

bool TApplication::ProcessAppMsg(MSG& msg) {
  for (HWND h = msg.hwnd; h; h = ::GetParent(h)) {
    TWindow* w = TWindow::GetWindowPtr(h);
    if (w && w->PreProcessMsg(msg)) return true;
  }
  return false;
}

bool TApplication::PumpWaitingMessages() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  PwDrainNow();
  return !PwQuitPending();
}

bool TApplication::IdleAction(long idleCount) {
  if (MainWindow && MainWindow->HWindow) return MainWindow->IdleAction(idleCount);
  return false;
}

bool TApplication::CanClose() { return !MainWindow || MainWindow->CanClose(); }

int TApplication::BeginModal(TWindow* window, int) {
  ModalState st;
  QEventLoop loop;
  st.Loop = &loop;
  gModal.push_back(&st);
  HWND h = window ? window->HWindow : nullptr;
  if (h) {
    // Other top-level windows are disabled while the modal loop runs.
    if (MainWindow && MainWindow->HWindow && MainWindow->HWindow != h) ::EnableWindow(MainWindow->HWindow, FALSE);
  }
  loop.exec();
  if (MainWindow && MainWindow->HWindow) ::EnableWindow(MainWindow->HWindow, TRUE);
  gModal.pop_back();
  return st.Result;
}

void TApplication::EndModal(int result) {
  if (gModal.empty()) return;
  gModal.back()->Result = result;
  gModal.back()->Loop->exit(result);
}

int TApplication::MessageBox(HWND owner, const char* text, const char* caption, uint type) {
  return ::MessageBox(owner, text, caption ? caption : GetName(), type);
}

// ---------------------------------------------------------------- tests
TApplication& PwTestApp() {
  if (gApp) return *gApp;
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static TApplication* app = new TApplication("Penwright");
  return *app;
}
