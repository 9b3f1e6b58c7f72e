// Common dialogs: Open and Save As on OPENFILENAME (GetOpenFileName,
// GetSaveFileName, CommDlgExtendedError), the class library's open/save data
// record, and the modeless Find and Replace dialogs on FINDREPLACE, which
// notify their owner with the registered message "commdlg_FindReplace".
//
// Test seam (bottom of this header): a handler that answers the file dialogs,
// and functions that fill in and press the buttons of the open find/replace
// dialog. Without a file-dialog handler on the offscreen platform a file
// dialog is recorded and cancelled.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "windows.h"

class TWindow;
class TModule;

// ---------------------------------------------------------------- OPENFILENAME
const DWORD OFN_READONLY = 0x00000001;
const DWORD OFN_OVERWRITEPROMPT = 0x00000002;
const DWORD OFN_HIDEREADONLY = 0x00000004;
const DWORD OFN_NOCHANGEDIR = 0x00000008;
const DWORD OFN_SHOWHELP = 0x00000010;
const DWORD OFN_ENABLEHOOK = 0x00000020;
const DWORD OFN_ENABLETEMPLATE = 0x00000040;
const DWORD OFN_ENABLETEMPLATEHANDLE = 0x00000080;
const DWORD OFN_NOVALIDATE = 0x00000100;
const DWORD OFN_ALLOWMULTISELECT = 0x00000200;
const DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
const DWORD OFN_PATHMUSTEXIST = 0x00000800;
const DWORD OFN_FILEMUSTEXIST = 0x00001000;
const DWORD OFN_CREATEPROMPT = 0x00002000;
const DWORD OFN_SHAREAWARE = 0x00004000;
const DWORD OFN_NOREADONLYRETURN = 0x00008000;
const DWORD OFN_NOTESTFILECREATE = 0x00010000;

// Extended error codes (CommDlgExtendedError).
const DWORD CDERR_DIALOGFAILURE = 0xFFFF;
const DWORD CDERR_STRUCTSIZE = 0x0001;
const DWORD CDERR_INITIALIZATION = 0x0002;
const DWORD CDERR_NOTEMPLATE = 0x0003;
const DWORD CDERR_NOHINSTANCE = 0x0004;
const DWORD CDERR_LOADSTRFAILURE = 0x0005;
const DWORD CDERR_FINDRESFAILURE = 0x0006;
const DWORD CDERR_LOADRESFAILURE = 0x0007;
const DWORD CDERR_LOCKRESFAILURE = 0x0008;
const DWORD CDERR_MEMALLOCFAILURE = 0x0009;
const DWORD CDERR_MEMLOCKFAILURE = 0x000A;
const DWORD CDERR_NOHOOK = 0x000B;
const DWORD FNERR_SUBCLASSFAILURE = 0x3001;
const DWORD FNERR_INVALIDFILENAME = 0x3002;
const DWORD FNERR_BUFFERTOOSMALL = 0x3003;
const DWORD FRERR_BUFFERLENGTHZERO = 0x4001;

struct OPENFILENAME {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  const char* lpstrFilter;   // pairs of NUL-terminated description and patterns, then a NUL
  char* lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;        // from 1; out: the pair chosen
  char* lpstrFile;           // in: initial name; out: the chosen full name
  DWORD nMaxFile;            // size of lpstrFile in bytes
  char* lpstrFileTitle;      // out: the name without its folder (optional)
  DWORD nMaxFileTitle;
  const char* lpstrInitialDir;
  const char* lpstrTitle;    // the dialog's caption; null: "Open" / "Save As"
  DWORD Flags;
  WORD nFileOffset;          // out: index of the name after its folder
  WORD nFileExtension;       // out: index of the extension (0: none)
  const char* lpstrDefExt;   // appended to a name typed without extension
  LPARAM lCustData;
  void* lpfnHook;
  const char* lpTemplateName;
};

// Run the modal dialog. TRUE when a name was confirmed (written to lpstrFile);
// FALSE when cancelled (CommDlgExtendedError 0) or failed (its code). A
// chosen name that does not fit nMaxFile fails with FNERR_BUFFERTOOSMALL and
// puts the size needed into the first two bytes of lpstrFile.
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);
DWORD CommDlgExtendedError();

// ---------------------------------------------------------------- FINDREPLACE
const DWORD FR_DOWN = 0x00000001;
const DWORD FR_WHOLEWORD = 0x00000002;
const DWORD FR_MATCHCASE = 0x00000004;
const DWORD FR_FINDNEXT = 0x00000008;
const DWORD FR_REPLACE = 0x00000010;
const DWORD FR_REPLACEALL = 0x00000020;
const DWORD FR_DIALOGTERM = 0x00000040;
const DWORD FR_SHOWHELP = 0x00000080;
const DWORD FR_ENABLEHOOK = 0x00000100;
const DWORD FR_ENABLETEMPLATE = 0x00000200;
const DWORD FR_NOUPDOWN = 0x00000400;
const DWORD FR_NOMATCHCASE = 0x00000800;
const DWORD FR_NOWHOLEWORD = 0x00001000;
const DWORD FR_ENABLETEMPLATEHANDLE = 0x00002000;
const DWORD FR_HIDEUPDOWN = 0x00004000;
const DWORD FR_HIDEMATCHCASE = 0x00008000;
const DWORD FR_HIDEWHOLEWORD = 0x00010000;

#define FINDMSGSTRING "commdlg_FindReplace"

struct FINDREPLACE {
  DWORD lStructSize;
  HWND hwndOwner;            // receives the "commdlg_FindReplace" message
  HINSTANCE hInstance;
  DWORD Flags;
  char* lpstrFindWhat;       // buffer of wFindWhatLen bytes
  char* lpstrReplaceWith;    // buffer of wReplaceWithLen bytes (Replace)
  WORD wFindWhatLen;
  WORD wReplaceWithLen;
  LPARAM lCustData;
  void* lpfnHook;
  const char* lpTemplateName;
};

// ---------------------------------------------------------------- open/save data record
class TOpenSaveDialog {
 public:
  // The data record the open and save dialogs work on. The filter is kept
  // as the record's own copy with every '|' turned into a NUL and one more
  // NUL at the end.
  class TData {
   public:
    TData(uint32 flags = 0, const char* filter = nullptr, char* customFilter = nullptr,
          char* initialDir = nullptr, char* defExt = nullptr, int maxPath = 0, int filterIndex = 0);
    ~TData();
    TData(const TData&) = delete;
    TData& operator=(const TData&) = delete;

    // Replaces the filter list ("Desc|patterns|Desc|patterns|"); null: none.
    void SetFilter(const char* filter = nullptr);

    uint32 Flags;
    uint32 Error;
    char* FileName;      // owned, MaxPath bytes
    char* Filter;        // owned copy, NUL-separated
    char* CustomFilter;
    int16 FilterIndex;
    char* InitialDir;
    char* DefExt;
    int16 MaxPath;
  };
};

// ---------------------------------------------------------------- find/replace dialogs
class TFindReplaceDialogImpl;

// The modeless Find or Replace dialog. Its buttons fill the FINDREPLACE
// record (texts into the data record's buffers, options and the action into
// Flags) and send "commdlg_FindReplace" to the owner with lParam pointing to
// the record. Cancel or closing sends FR_DIALOGTERM and closes the window;
// the object stays until its owner deletes it.
class TFindReplaceDialog {
 public:
  class TData {
   public:
    TData(uint32 flags = 0, int buffSize = 81);
    ~TData();
    TData(const TData&) = delete;
    TData& operator=(const TData&) = delete;

    uint32 Flags;
    uint32 Error;
    char* FindWhat;      // owned, BuffSize bytes
    char* ReplaceWith;   // owned, BuffSize bytes
    int BuffSize;
  };

  virtual ~TFindReplaceDialog();
  TFindReplaceDialog(const TFindReplaceDialog&) = delete;
  TFindReplaceDialog& operator=(const TFindReplaceDialog&) = delete;

  // Shows the dialog (modeless). False when it could not be made.
  virtual bool Create();
  // Closes the window without notifying the owner.
  void Destroy();
  bool IsWindow() const;
  // Takes the record's flags into the data record (lParam: a FINDREPLACE*;
  // 0: the dialog's own record).
  void UpdateData(LPARAM lParam = 0);
  TData& GetData() { return Data; }
  FINDREPLACE& GetFR() { return FR; }
  TWindow* GetParentO() const { return Parent; }

 protected:
  TFindReplaceDialog(TWindow* parent, TData& data, bool replace, TResId templateId,
                     const char* title, TModule* module);

  TWindow* Parent;
  TData& Data;
  FINDREPLACE FR;
  bool Replace;
  char* Title;

 private:
  friend class TFindReplaceDialogImpl;
  friend struct PwFindReplaceAccess;
  TFindReplaceDialogImpl* Impl;
};

class TFindDialog : public TFindReplaceDialog {
 public:
  TFindDialog(TWindow* parent, TData& data, TResId templateId = 0, const char* title = nullptr,
              TModule* module = nullptr);
};

class TReplaceDialog : public TFindReplaceDialog {
 public:
  TReplaceDialog(TWindow* parent, TData& data, TResId templateId = 0, const char* title = nullptr,
                 TModule* module = nullptr);
};

// ---------------------------------------------------------------- test seam
struct PwFileDialogCall {
  bool Save;                           // GetSaveFileName
  HWND Owner;
  std::vector<std::string> Filters;    // description, patterns, description, ...
  DWORD FilterIndex;
  std::string InitialDir;
  std::string FileName;                // the name the dialog starts with
  std::string DefExt;
  DWORD Flags;
  DWORD MaxFile;
};
struct PwFileDialogAnswer {
  bool Ok = false;                     // false: cancelled (or failed with Error)
  std::string FileName;                // the chosen full name
  DWORD FilterIndex = 0;               // 0: keep the one given
  DWORD Error = 0;                     // non-zero: the dialog fails with this code
};
// With a handler, GetOpenFileName/GetSaveFileName call it instead of showing
// a dialog; its answer then goes through the same checks (buffer size, flags
// out). Without one on the offscreen platform the dialog is recorded and
// cancelled.
void PwSetFileDialogHandler(std::function<PwFileDialogAnswer(const PwFileDialogCall&)> handler);
void PwClearFileDialogHandler();
const std::vector<PwFileDialogCall>& PwFileDialogCalls();
void PwClearFileDialogCalls();

// The find/replace dialog shown last and still open, or nullptr.
TFindReplaceDialog* PwOpenFindReplaceDialog();
// Fill in its controls (as a user would type and click).
void PwFindReplaceSetText(const char* findWhat, const char* replaceWith = nullptr);
void PwFindReplaceSetOptions(bool matchCase, bool wholeWord, bool down);
// Press a button: FR_FINDNEXT, FR_REPLACE, FR_REPLACEALL or FR_DIALOGTERM
// (Cancel). False when no dialog is open or the button is disabled/absent.
bool PwFindReplacePress(DWORD button);
