// The module and the application object: message loop, idle processing,
// modal loops.
#include "applicat.h"

#include <QApplication>
#include <QEventLoop>

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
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

int TModule::GetModuleFileName(char* buffer, int size) const { return ::GetModuleFileName(Instance, buffer, size); }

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
    : TModule(name ? name : "Application"), nCmdShow(SW_SHOWNORMAL), MainWindow(nullptr), Running(false),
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
  // The arguments joined by single blanks; one that holds a blank or a tab
  // within double quotes, so that a name with blanks stays one name.
  std::string cl;
  for (int i = 1; i < PwGetArgc(); ++i) {
    if (i > 1) cl += ' ';
    const char* a = PwGetArgv()[i];
    const bool quote = std::strpbrk(a, " \t") != nullptr;
    if (quote) cl += '"';
    cl += a;
    if (quote) cl += '"';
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
