// The module and the application: TModule (name, instance, strings) and
// TApplication (main window, message loop with ProcessAppMsg, pumping
// waiting messages, idle processing, modal loops, message boxes).
#pragma once

#include "version.h"
#include "window.h"
#include "windows.h"

class TModule {
 public:
  TModule(const char* name = nullptr, HINSTANCE instance = nullptr);
  virtual ~TModule();
  TModule(const TModule&) = delete;
  TModule& operator=(const TModule&) = delete;

  const char* GetName() const { return Name; }
  void SetName(const char* name);
  HINSTANCE GetInstance() const { return Instance; }
  operator HINSTANCE() const { return Instance; }
  int LoadString(uint id, char* buffer, int size) const;
  // The running program's path.
  int GetModuleFileName(char* buffer, int size) const;

 protected:
  char* Name;
  HINSTANCE Instance;
};

// The module of the program (the application object once made).
extern TModule* Module;

class TApplication : public TModule, public TEventHandler {
 public:
  // One per process. Creates the Qt application when none exists yet; Qt is
  // given the program's name only, never the arguments of PwSetCommandLine.
  explicit TApplication(const char* name = nullptr);
  ~TApplication() override;

  // InitApplication, InitInstance (InitMainWindow, create and show the main
  // window with nCmdShow), the message loop, TermInstance. Returns the exit
  // code (PostQuitMessage's).
  virtual int Run();
  virtual void InitApplication();
  virtual void InitInstance();
  virtual void InitMainWindow();
  virtual int TermInstance(int status);
  virtual int MessageLoop();
  // Offered every queued and input message before dispatch. The base form
  // lets the message's window and its parents pre-process it (frame
  // accelerators). True: consumed, not dispatched.
  virtual bool ProcessAppMsg(MSG& msg);
  // Dispatches every waiting message (each through ProcessAppMsg) and Qt
  // event, then returns. A WM_QUIT found is kept pending for the main loop;
  // returns false when one is pending.
  bool PumpWaitingMessages();
  // Idle processing, run once each time the queue empties; idleCount counts
  // the calls since the last message. The base form runs the main window's
  // idle action (command enablers) on the first call. True asks for more.
  virtual bool IdleAction(long idleCount);
  virtual bool CanClose();
  // Nested message loop until EndModal; returns its result.
  int BeginModal(TWindow* window, int flags = 0);
  void EndModal(int result);
  bool IsRunning() const { return Running; }
  int GetExitCode() const { return ExitCode; }

  TFrameWindow* GetMainWindow() const { return MainWindow; }
  // The application owns the main window (deleted after the loop ends).
  TFrameWindow* SetMainWindow(TFrameWindow* window);
  int MessageBox(HWND owner, const char* text, const char* caption = nullptr, uint type = MB_OK);
  const char* GetCmdLine() const;  // arguments after the program name

  int nCmdShow;

  DECLARE_RESPONSE_TABLE(TApplication);

 protected:
  TFrameWindow* MainWindow;
  bool Running;
  int ExitCode;
  char* CmdLine;
};

// The application object (nullptr before one is made).
TApplication* GetApplicationObject();
