// Base types, handles, constants, messages and the window-system API of the
// platform layer. Values are the documented ones of the platform the editor
// was written for. Message parameters use the 32-bit layout (WM_COMMAND:
// wParam = MAKEWPARAM(id, notifyCode), lParam = control handle; WM_ACTIVATE:
// wParam = MAKEWPARAM(state, minimized), lParam = other window; ...), since a
// handle no longer fits into half of a parameter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry.h"

// ---------------------------------------------------------------- base types
typedef unsigned int uint;
typedef unsigned char uint8;
typedef signed char int8;
typedef uint16_t uint16;
typedef int16_t int16;
typedef uint32_t uint32;
typedef int32_t int32;

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint16_t ATOM;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uint32_t COLORREF;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Opaque handles. HWND, HMENU and the GDI handles index the layer's tables;
// a destroyed object's handle is never reused.
typedef struct PwHWND__* HWND;
typedef struct PwHMENU__* HMENU;
typedef struct PwHINSTANCE__* HINSTANCE;
typedef struct PwHACCEL__* HACCEL;
typedef struct PwHCURSOR__* HCURSOR;
typedef struct PwHICON__* HICON;
typedef struct PwHGDIOBJ__* HGDIOBJ;
typedef HGDIOBJ HFONT;
typedef HGDIOBJ HBRUSH;
typedef HGDIOBJ HPEN;
typedef HGDIOBJ HBITMAP;
typedef struct PwHDC__* HDC;

#define LOWORD(l) ((uint16)((uintptr_t)(l) & 0xffff))
#define HIWORD(l) ((uint16)(((uintptr_t)(l) >> 16) & 0xffff))
#define LOBYTE(w) ((uint8)((uintptr_t)(w) & 0xff))
#define HIBYTE(w) ((uint8)(((uintptr_t)(w) >> 8) & 0xff))
#define MAKELONG(lo, hi) ((uint32)(((uint32)(uint16)(lo)) | (((uint32)(uint16)(hi)) << 16)))
#define MAKEWPARAM(lo, hi) ((WPARAM)MAKELONG(lo, hi))
#define MAKELPARAM(lo, hi) ((LPARAM)MAKELONG(lo, hi))
#define MAKELRESULT(lo, hi) ((LRESULT)MAKELONG(lo, hi))

// A resource identified by number or by name. MAKEINTRESOURCE(n) makes a
// numbered one; a plain string names one.
class TResId {
 public:
  TResId() : Num(0), Name(nullptr) {}
  TResId(int id) : Num(id), Name(nullptr) {}
  TResId(const char* name) : Num(0), Name(name) {}
  bool IsString() const { return Name != nullptr; }
  int GetInt() const { return Num; }
  const char* GetString() const { return Name; }
  bool IsNull() const { return !Name && !Num; }
  int Num;
  const char* Name;
};
#define MAKEINTRESOURCE(i) (TResId((int)(uint16)(i)))

// ---------------------------------------------------------------- messages
const uint WM_NULL = 0x0000;
const uint WM_CREATE = 0x0001;
const uint WM_DESTROY = 0x0002;
const uint WM_MOVE = 0x0003;
const uint WM_SIZE = 0x0005;
const uint WM_ACTIVATE = 0x0006;
const uint WM_SETFOCUS = 0x0007;
const uint WM_KILLFOCUS = 0x0008;
const uint WM_ENABLE = 0x000A;
const uint WM_SETREDRAW = 0x000B;
const uint WM_SETTEXT = 0x000C;
const uint WM_GETTEXT = 0x000D;
const uint WM_GETTEXTLENGTH = 0x000E;
const uint WM_PAINT = 0x000F;
const uint WM_CLOSE = 0x0010;
const uint WM_QUERYENDSESSION = 0x0011;
const uint WM_QUIT = 0x0012;
const uint WM_ERASEBKGND = 0x0014;
const uint WM_SYSCOLORCHANGE = 0x0015;
const uint WM_SHOWWINDOW = 0x0018;
const uint WM_ACTIVATEAPP = 0x001C;
const uint WM_SETCURSOR = 0x0020;
const uint WM_MOUSEACTIVATE = 0x0021;
const uint WM_GETMINMAXINFO = 0x0024;
const uint WM_DRAWITEM = 0x002B;
const uint WM_MEASUREITEM = 0x002C;
const uint WM_SETFONT = 0x0030;
const uint WM_GETFONT = 0x0031;
const uint WM_CONTEXTMENU = 0x007B;
const uint WM_NCDESTROY = 0x0082;
const uint WM_KEYDOWN = 0x0100;
const uint WM_KEYUP = 0x0101;
const uint WM_CHAR = 0x0102;
const uint WM_DEADCHAR = 0x0103;
const uint WM_SYSKEYDOWN = 0x0104;
const uint WM_SYSKEYUP = 0x0105;
const uint WM_SYSCHAR = 0x0106;
const uint WM_INITDIALOG = 0x0110;
const uint WM_COMMAND = 0x0111;
const uint WM_SYSCOMMAND = 0x0112;
const uint WM_TIMER = 0x0113;
const uint WM_HSCROLL = 0x0114;
const uint WM_VSCROLL = 0x0115;
const uint WM_INITMENU = 0x0116;
const uint WM_INITMENUPOPUP = 0x0117;
const uint WM_MENUSELECT = 0x011F;
const uint WM_MENUCHAR = 0x0120;
const uint WM_ENTERIDLE = 0x0121;
// WM_ENTERIDLE sources: a dialog box or a menu waits for input.
const uint MSGF_DIALOGBOX = 0;
const uint MSGF_MENU = 2;
// A move over a window's non-client part (the menu bar, the area outside
// the client): wParam the hit-test code, lParam the screen position.
const uint WM_NCMOUSEMOVE = 0x00A0;
const uint HTNOWHERE = 0;
const uint HTCLIENT = 1;
const uint HTMENU = 5;
const uint HTBORDER = 18;
const uint WM_MOUSEFIRST = 0x0200;
const uint WM_MOUSEMOVE = 0x0200;
const uint WM_LBUTTONDOWN = 0x0201;
const uint WM_LBUTTONUP = 0x0202;
const uint WM_LBUTTONDBLCLK = 0x0203;
const uint WM_RBUTTONDOWN = 0x0204;
const uint WM_RBUTTONUP = 0x0205;
const uint WM_RBUTTONDBLCLK = 0x0206;
const uint WM_MBUTTONDOWN = 0x0207;
const uint WM_MBUTTONUP = 0x0208;
const uint WM_MBUTTONDBLCLK = 0x0209;
const uint WM_MOUSEWHEEL = 0x020A;
const uint WM_MOUSELAST = 0x020A;
const uint WM_PARENTNOTIFY = 0x0210;
const uint WM_DROPFILES = 0x0233;
const uint WM_USER = 0x0400;
// Internal to the layer: the command-enabling pseudo message of response
// tables (EV_COMMAND_ENABLE rows). lParam points to the TCommandEnabler.
const uint WM_COMMAND_ENABLE = 0x7FFF;

// Key data of WM_KEYDOWN/WM_CHAR lParam (high word).
const uint KF_EXTENDED = 0x0100;
const uint KF_ALTDOWN = 0x2000;
const uint KF_REPEAT = 0x4000;
const uint KF_UP = 0x8000;

// WM_SIZE size types.
const uint SIZE_RESTORED = 0;
const uint SIZE_MINIMIZED = 1;
const uint SIZE_MAXIMIZED = 2;

// WM_ACTIVATE states.
const uint WA_INACTIVE = 0;
const uint WA_ACTIVE = 1;
const uint WA_CLICKACTIVE = 2;

// Mouse modifier flags (wParam of mouse messages).
const uint MK_LBUTTON = 0x0001;
const uint MK_RBUTTON = 0x0002;
const uint MK_SHIFT = 0x0004;
const uint MK_CONTROL = 0x0008;
const uint MK_MBUTTON = 0x0010;
const int WHEEL_DELTA = 120;

// Scroll-bar request codes (WM_HSCROLL / WM_VSCROLL) and bars.
const uint SB_LINEUP = 0;
const uint SB_LINELEFT = 0;
const uint SB_LINEDOWN = 1;
const uint SB_LINERIGHT = 1;
const uint SB_PAGEUP = 2;
const uint SB_PAGELEFT = 2;
const uint SB_PAGEDOWN = 3;
const uint SB_PAGERIGHT = 3;
const uint SB_THUMBPOSITION = 4;
const uint SB_THUMBTRACK = 5;
const uint SB_TOP = 6;
const uint SB_LEFT = 6;
const uint SB_BOTTOM = 7;
const uint SB_RIGHT = 7;
const uint SB_ENDSCROLL = 8;
const int SB_HORZ = 0;
const int SB_VERT = 1;
const int SB_CTL = 2;
const int SB_BOTH = 3;

// System commands (WM_SYSCOMMAND).
const uint SC_SIZE = 0xF000;
const uint SC_MOVE = 0xF010;
const uint SC_MINIMIZE = 0xF020;
const uint SC_MAXIMIZE = 0xF030;
const uint SC_CLOSE = 0xF060;
const uint SC_RESTORE = 0xF120;

// ---------------------------------------------------------------- styles
const uint32 WS_OVERLAPPED = 0x00000000;
const uint32 WS_POPUP = 0x80000000;
const uint32 WS_CHILD = 0x40000000;
const uint32 WS_MINIMIZE = 0x20000000;
const uint32 WS_VISIBLE = 0x10000000;
const uint32 WS_DISABLED = 0x08000000;
const uint32 WS_CLIPSIBLINGS = 0x04000000;
const uint32 WS_CLIPCHILDREN = 0x02000000;
const uint32 WS_MAXIMIZE = 0x01000000;
const uint32 WS_CAPTION = 0x00C00000;
const uint32 WS_BORDER = 0x00800000;
const uint32 WS_DLGFRAME = 0x00400000;
const uint32 WS_VSCROLL = 0x00200000;
const uint32 WS_HSCROLL = 0x00100000;
const uint32 WS_SYSMENU = 0x00080000;
const uint32 WS_THICKFRAME = 0x00040000;
const uint32 WS_GROUP = 0x00020000;
const uint32 WS_TABSTOP = 0x00010000;
const uint32 WS_MINIMIZEBOX = 0x00020000;
const uint32 WS_MAXIMIZEBOX = 0x00010000;
const uint32 WS_OVERLAPPEDWINDOW = 0x00CF0000;
const uint32 WS_POPUPWINDOW = 0x80880000;
const uint32 WS_EX_ACCEPTFILES = 0x00000010;

// Class styles.
const uint CS_VREDRAW = 0x0001;
const uint CS_HREDRAW = 0x0002;
const uint CS_DBLCLKS = 0x0008;
const uint CS_OWNDC = 0x0020;
const uint CS_SAVEBITS = 0x0800;

const int CW_USEDEFAULT = (int)0x80000000;

// ShowWindow commands.
const int SW_HIDE = 0;
const int SW_SHOWNORMAL = 1;
const int SW_NORMAL = 1;
const int SW_SHOWMINIMIZED = 2;
const int SW_SHOWMAXIMIZED = 3;
const int SW_MAXIMIZE = 3;
const int SW_SHOWNOACTIVATE = 4;
const int SW_SHOW = 5;
const int SW_MINIMIZE = 6;
const int SW_SHOWMINNOACTIVE = 7;
const int SW_SHOWNA = 8;
const int SW_RESTORE = 9;
const int SW_SHOWDEFAULT = 10;

// SetWindowPos flags and z-order handles.
const uint SWP_NOSIZE = 0x0001;
const uint SWP_NOMOVE = 0x0002;
const uint SWP_NOZORDER = 0x0004;
const uint SWP_NOREDRAW = 0x0008;
const uint SWP_NOACTIVATE = 0x0010;
const uint SWP_SHOWWINDOW = 0x0040;
const uint SWP_HIDEWINDOW = 0x0080;
#define HWND_TOP ((HWND)0)

// ---------------------------------------------------------------- dialogs and controls
// Dialog styles.
const uint32 DS_SETFONT = 0x40;
const uint32 DS_MODALFRAME = 0x80;
const uint32 DS_3DLOOK = 0x0004;
const uint32 DS_CENTER = 0x0800;
// Button styles (the low four bits are the type).
const uint32 BS_PUSHBUTTON = 0x0;
const uint32 BS_DEFPUSHBUTTON = 0x1;
const uint32 BS_CHECKBOX = 0x2;
const uint32 BS_AUTOCHECKBOX = 0x3;
const uint32 BS_RADIOBUTTON = 0x4;
const uint32 BS_3STATE = 0x5;
const uint32 BS_AUTO3STATE = 0x6;
const uint32 BS_GROUPBOX = 0x7;
const uint32 BS_AUTORADIOBUTTON = 0x9;
const uint32 BS_OWNERDRAW = 0xB;
const uint32 BS_TYPEMASK = 0xF;
// Edit, static and combo box styles.
const uint32 ES_LEFT = 0x0;
const uint32 ES_CENTER = 0x1;
const uint32 ES_RIGHT = 0x2;
const uint32 ES_PASSWORD = 0x20;
const uint32 ES_AUTOHSCROLL = 0x80;
const uint32 ES_READONLY = 0x800;
const uint32 ES_NUMBER = 0x2000;
const uint32 SS_LEFT = 0x0;
const uint32 SS_CENTER = 0x1;
const uint32 SS_RIGHT = 0x2;
const uint32 SS_LEFTNOWORDWRAP = 0xC;
const uint32 SS_BITMAP = 0xE;  // the text is the bitmap's resource id
const uint32 SS_TYPEMASK = 0x1F;
const uint32 SS_NOPREFIX = 0x80;
const uint32 CBS_SIMPLE = 0x1;
const uint32 CBS_DROPDOWN = 0x2;
const uint32 CBS_DROPDOWNLIST = 0x3;
const uint32 CBS_OWNERDRAWFIXED = 0x10;
const uint32 CBS_OWNERDRAWVARIABLE = 0x20;
const uint32 CBS_AUTOHSCROLL = 0x40;
const uint32 CBS_SORT = 0x100;
const uint32 CBS_HASSTRINGS = 0x200;
// Notifications (WM_COMMAND's high word of wParam).
const uint BN_CLICKED = 0;
const uint EN_SETFOCUS = 0x100;
const uint EN_KILLFOCUS = 0x200;
const uint EN_CHANGE = 0x300;
const uint CBN_SELCHANGE = 1;
const uint CBN_SETFOCUS = 3;
const uint CBN_KILLFOCUS = 4;
const uint CBN_EDITCHANGE = 5;
// Button, edit and combo box messages.
const uint BM_GETCHECK = 0x00F0;
const uint BM_SETCHECK = 0x00F1;
const uint BM_GETSTATE = 0x00F2;
const uint BM_SETSTATE = 0x00F3;
const uint BM_SETSTYLE = 0x00F4;
const uint BM_CLICK = 0x00F5;
const uint BST_UNCHECKED = 0;
const uint BST_CHECKED = 1;
const uint BST_INDETERMINATE = 2;
const uint EM_GETSEL = 0x00B0;
const uint EM_SETSEL = 0x00B1;
const uint EM_LIMITTEXT = 0x00C5;
const uint CB_LIMITTEXT = 0x0141;
const uint CB_ADDSTRING = 0x0143;
const uint CB_DELETESTRING = 0x0144;
const uint CB_GETCOUNT = 0x0146;
const uint CB_GETCURSEL = 0x0147;
const uint CB_GETLBTEXT = 0x0148;
const uint CB_GETLBTEXTLEN = 0x0149;
const uint CB_INSERTSTRING = 0x014A;
const uint CB_RESETCONTENT = 0x014B;
const uint CB_FINDSTRING = 0x014C;
const uint CB_SELECTSTRING = 0x014D;
const uint CB_SETCURSEL = 0x014E;
const uint CB_SHOWDROPDOWN = 0x014F;
const uint CB_GETITEMDATA = 0x0150;
const uint CB_SETITEMDATA = 0x0151;

// Owner-drawn controls: WM_MEASUREITEM and WM_DRAWITEM to the parent.
const uint ODT_COMBOBOX = 3;
const uint ODA_DRAWENTIRE = 0x0001;
const uint ODA_SELECT = 0x0002;
const uint ODA_FOCUS = 0x0004;
const uint ODS_SELECTED = 0x0001;
const uint ODS_DISABLED = 0x0004;
const uint ODS_FOCUS = 0x0010;
struct MEASUREITEMSTRUCT {
  uint CtlType;
  uint CtlID;
  uint itemID;  // -1 (as uint): the selection field
  uint itemWidth;
  uint itemHeight;
  uintptr_t itemData;
};
struct DRAWITEMSTRUCT {
  uint CtlType;
  uint CtlID;
  uint itemID;  // -1 (as uint): an empty selection field
  uint itemAction;
  uint itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  uintptr_t itemData;
};

// The layer's tab control (class "PWTABS"): tabs added at the end, the
// current one; PW_TCN_SELCHANGE comes as WM_COMMAND when the user picks one.
const uint PW_TCM_ADDTAB = 0x1380;  // lParam: the tab's text; answer: its index
const uint TCM_GETCURSEL = 0x130B;
const uint TCM_SETCURSEL = 0x130C;
const uint PW_TCN_SELCHANGE = 1;

// A property page's answer to its sheet's apply request.
const int PSNRET_NOERROR = 0;
const int PSNRET_INVALID = 1;
const int ID_APPLY_NOW = 0x3021;
const uint CB_GETDROPPEDSTATE = 0x0157;
const uint CB_FINDSTRINGEXACT = 0x0158;
const int CB_ERR = -1;
const int CB_ERRSPACE = -2;

// ---------------------------------------------------------------- cursors, icons
// System cursors and icons for LoadCursor(0, ...) / LoadIcon(0, ...).
const int IDC_ARROW = 32512;
const int IDC_IBEAM = 32513;
const int IDC_WAIT = 32514;
const int IDC_CROSS = 32515;
const int IDC_UPARROW = 32516;
const int IDC_SIZENWSE = 32642;
const int IDC_SIZENESW = 32643;
const int IDC_SIZEWE = 32644;
const int IDC_SIZENS = 32645;
const int IDC_SIZEALL = 32646;
const int IDC_NO = 32648;
const int IDC_HELP = 32651;
const int IDI_APPLICATION = 32512;
const int IDI_HAND = 32513;
const int IDI_QUESTION = 32514;
const int IDI_EXCLAMATION = 32515;
const int IDI_ASTERISK = 32516;

// ---------------------------------------------------------------- virtual keys
const uint VK_LBUTTON = 0x01;
const uint VK_RBUTTON = 0x02;
const uint VK_CANCEL = 0x03;
const uint VK_MBUTTON = 0x04;
const uint VK_BACK = 0x08;
const uint VK_TAB = 0x09;
const uint VK_CLEAR = 0x0C;
const uint VK_RETURN = 0x0D;
const uint VK_SHIFT = 0x10;
const uint VK_CONTROL = 0x11;
const uint VK_MENU = 0x12;
const uint VK_PAUSE = 0x13;
const uint VK_CAPITAL = 0x14;
const uint VK_ESCAPE = 0x1B;
const uint VK_SPACE = 0x20;
const uint VK_PRIOR = 0x21;
const uint VK_NEXT = 0x22;
const uint VK_END = 0x23;
const uint VK_HOME = 0x24;
const uint VK_LEFT = 0x25;
const uint VK_UP = 0x26;
const uint VK_RIGHT = 0x27;
const uint VK_DOWN = 0x28;
const uint VK_SELECT = 0x29;
const uint VK_PRINT = 0x2A;
const uint VK_EXECUTE = 0x2B;
const uint VK_SNAPSHOT = 0x2C;
const uint VK_INSERT = 0x2D;
const uint VK_DELETE = 0x2E;
const uint VK_HELP = 0x2F;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
const uint VK_NUMPAD0 = 0x60;
const uint VK_NUMPAD1 = 0x61;
const uint VK_NUMPAD2 = 0x62;
const uint VK_NUMPAD3 = 0x63;
const uint VK_NUMPAD4 = 0x64;
const uint VK_NUMPAD5 = 0x65;
const uint VK_NUMPAD6 = 0x66;
const uint VK_NUMPAD7 = 0x67;
const uint VK_NUMPAD8 = 0x68;
const uint VK_NUMPAD9 = 0x69;
const uint VK_MULTIPLY = 0x6A;
const uint VK_ADD = 0x6B;
const uint VK_SEPARATOR = 0x6C;
const uint VK_SUBTRACT = 0x6D;
const uint VK_DECIMAL = 0x6E;
const uint VK_DIVIDE = 0x6F;
const uint VK_F1 = 0x70;
const uint VK_F2 = 0x71;
const uint VK_F3 = 0x72;
const uint VK_F4 = 0x73;
const uint VK_F5 = 0x74;
const uint VK_F6 = 0x75;
const uint VK_F7 = 0x76;
const uint VK_F8 = 0x77;
const uint VK_F9 = 0x78;
const uint VK_F10 = 0x79;
const uint VK_F11 = 0x7A;
const uint VK_F12 = 0x7B;
const uint VK_F13 = 0x7C;
const uint VK_F14 = 0x7D;
const uint VK_F15 = 0x7E;
const uint VK_F16 = 0x7F;
const uint VK_NUMLOCK = 0x90;
const uint VK_SCROLL = 0x91;
const uint VK_OEM_1 = 0xBA;       // ;:
const uint VK_OEM_PLUS = 0xBB;    // =+
const uint VK_OEM_COMMA = 0xBC;   // ,<
const uint VK_OEM_MINUS = 0xBD;   // -_
const uint VK_OEM_PERIOD = 0xBE;  // .>
const uint VK_OEM_2 = 0xBF;       // /?
const uint VK_OEM_3 = 0xC0;       // `~
const uint VK_OEM_4 = 0xDB;       // [{
const uint VK_OEM_5 = 0xDC;       // \|
const uint VK_OEM_6 = 0xDD;       // ]}
const uint VK_OEM_7 = 0xDE;       // '"

// ---------------------------------------------------------------- message boxes
const uint MB_OK = 0x0000;
const uint MB_OKCANCEL = 0x0001;
const uint MB_ABORTRETRYIGNORE = 0x0002;
const uint MB_YESNOCANCEL = 0x0003;
const uint MB_YESNO = 0x0004;
const uint MB_RETRYCANCEL = 0x0005;
const uint MB_ICONHAND = 0x0010;
const uint MB_ICONSTOP = 0x0010;
const uint MB_ICONERROR = 0x0010;
const uint MB_ICONQUESTION = 0x0020;
const uint MB_ICONEXCLAMATION = 0x0030;
const uint MB_ICONWARNING = 0x0030;
const uint MB_ICONASTERISK = 0x0040;
const uint MB_ICONINFORMATION = 0x0040;
const uint MB_DEFBUTTON1 = 0x0000;
const uint MB_DEFBUTTON2 = 0x0100;
const uint MB_DEFBUTTON3 = 0x0200;
const uint MB_APPLMODAL = 0x0000;
const uint MB_SYSTEMMODAL = 0x1000;
const uint MB_TASKMODAL = 0x2000;
const uint MB_TYPEMASK = 0x000F;
const uint MB_ICONMASK = 0x00F0;
const uint MB_DEFMASK = 0x0F00;
const int IDOK = 1;
const int IDCANCEL = 2;
const int IDABORT = 3;
const int IDRETRY = 4;
const int IDIGNORE = 5;
const int IDYES = 6;
const int IDNO = 7;

// ---------------------------------------------------------------- menus
const uint MF_INSERT = 0x0000;
const uint MF_CHANGE = 0x0080;
const uint MF_APPEND = 0x0100;
const uint MF_DELETE = 0x0200;
const uint MF_REMOVE = 0x1000;
const uint MF_BYCOMMAND = 0x0000;
const uint MF_BYPOSITION = 0x0400;
const uint MF_SEPARATOR = 0x0800;
const uint MF_ENABLED = 0x0000;
const uint MF_GRAYED = 0x0001;
const uint MF_DISABLED = 0x0002;
const uint MF_UNCHECKED = 0x0000;
const uint MF_CHECKED = 0x0008;
const uint MF_STRING = 0x0000;
const uint MF_BITMAP = 0x0004;
const uint MF_OWNERDRAW = 0x0100;
const uint MF_POPUP = 0x0010;
const uint MF_MENUBARBREAK = 0x0020;
const uint MF_MENUBREAK = 0x0040;
const uint MF_HILITE = 0x0080;
const uint MF_SYSMENU = 0x2000;
const uint MF_HELP = 0x4000;
const uint MF_MOUSESELECT = 0x8000;
const uint TPM_LEFTBUTTON = 0x0000;
const uint TPM_RIGHTBUTTON = 0x0002;
const uint TPM_LEFTALIGN = 0x0000;
const uint TPM_CENTERALIGN = 0x0004;
const uint TPM_RIGHTALIGN = 0x0008;

// Accelerator flags.
const uint8 FVIRTKEY = 0x01;
const uint8 FNOINVERT = 0x02;
const uint8 FSHIFT = 0x04;
const uint8 FCONTROL = 0x08;
const uint8 FALT = 0x10;

// ---------------------------------------------------------------- system metrics, colours
const int SM_CXSCREEN = 0;
const int SM_CYSCREEN = 1;
const int SM_CXVSCROLL = 2;
const int SM_CYHSCROLL = 3;
const int SM_CYCAPTION = 4;
const int SM_CXBORDER = 5;
const int SM_CYBORDER = 6;
const int SM_CXDLGFRAME = 7;
const int SM_CYDLGFRAME = 8;
const int SM_CYVTHUMB = 9;
const int SM_CXHTHUMB = 10;
const int SM_CXICON = 11;
const int SM_CYICON = 12;
const int SM_CXCURSOR = 13;
const int SM_CYCURSOR = 14;
const int SM_CYMENU = 15;
const int SM_CXFULLSCREEN = 16;
const int SM_CYFULLSCREEN = 17;
const int SM_CYVSCROLL = 20;
const int SM_CXHSCROLL = 21;
const int SM_CXFRAME = 32;
const int SM_CYFRAME = 33;
const int SM_CXDOUBLECLK = 36;
const int SM_CYDOUBLECLK = 37;

const int COLOR_SCROLLBAR = 0;
const int COLOR_BACKGROUND = 1;
const int COLOR_ACTIVECAPTION = 2;
const int COLOR_INACTIVECAPTION = 3;
const int COLOR_MENU = 4;
const int COLOR_WINDOW = 5;
const int COLOR_WINDOWFRAME = 6;
const int COLOR_MENUTEXT = 7;
const int COLOR_WINDOWTEXT = 8;
const int COLOR_CAPTIONTEXT = 9;
const int COLOR_ACTIVEBORDER = 10;
const int COLOR_INACTIVEBORDER = 11;
const int COLOR_APPWORKSPACE = 12;
const int COLOR_HIGHLIGHT = 13;
const int COLOR_HIGHLIGHTTEXT = 14;
const int COLOR_BTNFACE = 15;
const int COLOR_BTNSHADOW = 16;
const int COLOR_GRAYTEXT = 17;
const int COLOR_BTNTEXT = 18;
const int COLOR_INACTIVECAPTIONTEXT = 19;
const int COLOR_BTNHIGHLIGHT = 20;

#define RGB(r, g, b) ((COLORREF)(((uint8)(r)) | (((uint32)(uint8)(g)) << 8) | (((uint32)(uint8)(b)) << 16)))
#define GetRValue(c) ((uint8)((c) & 0xff))
#define GetGValue(c) ((uint8)(((c) >> 8) & 0xff))
#define GetBValue(c) ((uint8)(((c) >> 16) & 0xff))

// ---------------------------------------------------------------- records
struct MSG {
  HWND hwnd;
  uint message;
  WPARAM wParam;
  LPARAM lParam;
  uint32 time;
  POINT pt;
};

// Window-class record filled by TWindow::GetWindowClass. The layer uses
// style (CS_DBLCLKS), hCursor and hbrBackground (0: no erasing; a brush
// handle, or a system colour index + 1).
struct WNDCLASS {
  uint style;
  void* lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  const char* lpszMenuName;
  const char* lpszClassName;
};

struct ACCEL {
  uint8 fVirt;
  uint16 key;
  uint16 cmd;
};

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

// ---------------------------------------------------------------- API
// Messages and queue.
LRESULT SendMessage(HWND hwnd, uint msg, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hwnd, uint msg, WPARAM wParam = 0, LPARAM lParam = 0);
void PostQuitMessage(int exitCode);
// Names compare without regard to case; numbers are stable per process,
// from 0xC000 up.
uint RegisterWindowMessage(const char* name);
// PM_REMOVE / PM_NOREMOVE; filter 0,0 takes any message. Only the layer's
// queue of posted messages is looked at (input is delivered directly).
const uint PM_NOREMOVE = 0x0000;
const uint PM_REMOVE = 0x0001;
BOOL PeekMessage(MSG* msg, HWND hwnd, uint filterMin, uint filterMax, uint removeFlags);
// Waits (serving Qt's events) until a message is posted; false for WM_QUIT.
BOOL GetMessage(MSG* msg, HWND hwnd, uint filterMin, uint filterMax);
LRESULT DispatchMessage(const MSG* msg);
BOOL TranslateMessage(const MSG* msg);
uint32 GetMessageTime();
uint32 GetTickCount();

// Windows.
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int cmdShow);
BOOL MoveWindow(HWND hwnd, int x, int y, int w, int h, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int w, int h, uint flags);
BOOL DestroyWindow(HWND hwnd);
HWND GetParent(HWND hwnd);
HWND GetDesktopWindow();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* buffer, int size);
int GetWindowTextLength(HWND hwnd);
int GetDlgCtrlID(HWND hwnd);

// Painting.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL UpdateWindow(HWND hwnd);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
// Shifts the client pixels by (dx, dy) within rect (whole client when 0),
// clipped to clip, and invalidates the uncovered strip (with erasing).
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip);

// Focus, capture, cursor.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
BOOL ScreenToClient(HWND hwnd, POINT* point);
BOOL ClientToScreen(HWND hwnd, POINT* point);
// LoadCursor: a system cursor (no instance, an IDC_ number), else the
// cursor loader hook when it finds one, else the table's PW_RT_CURSOR
// record. A resource cursor is shared: every load gives the same handle,
// and DestroyCursor leaves it alive (it answers TRUE for any cursor known).
HCURSOR LoadCursor(HINSTANCE instance, TResId id);
BOOL DestroyCursor(HCURSOR cursor);
// The application's current cursor, shown over all its windows (menus and
// dialogs included) until IDC_ARROW or 0 is set, which brings back each
// window's class cursor. Answers the previous one.
HCURSOR SetCursor(HCURSOR cursor);
// LoadIcon: a system icon (no instance, an IDI_ number), else every
// PW_RT_ICON record of the id (one image per size). Shared as cursors are.
HICON LoadIcon(HINSTANCE instance, TResId id);
BOOL DestroyIcon(HICON icon);
// A top-level window's large (big) or small icon, as WM_SETICON sets it;
// answers the previous one.
const int ICON_SMALL = 0;
const int ICON_BIG = 1;
HICON PwSetWindowIcon(HWND hwnd, int which, HICON icon);

// Scroll bars of windows with WS_HSCROLL / WS_VSCROLL. Positions are 16-bit
// as the platform's were (at most 32767).
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND hwnd, int bar);
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos);
BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);

// Caret: one for the application.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* point);
uint GetCaretBlinkTime();
BOOL SetCaretBlinkTime(uint ms);

// Keyboard state: bit 0x80 pressed, bit 0x01 toggled (Insert, Caps Lock,
// Num Lock, Scroll Lock flip on each press). GetKeyState is negative while
// the key is down.
int16 GetKeyState(int vk);
int16 GetAsyncKeyState(int vk);
BOOL GetKeyboardState(BYTE* keyState256);
BOOL SetKeyboardState(BYTE* keyState256);

// Timers post WM_TIMER with the id in wParam.
uint SetTimer(HWND hwnd, uint id, uint elapseMs, void* timerProc);
BOOL KillTimer(HWND hwnd, uint id);

// Menus (see menu.h for TMenu/TPopupMenu).
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);
BOOL AppendMenu(HMENU menu, uint flags, uintptr_t idOrPopup, const char* text);
BOOL InsertMenu(HMENU menu, uint position, uint flags, uintptr_t idOrPopup, const char* text);
BOOL ModifyMenu(HMENU menu, uint position, uint flags, uintptr_t idOrPopup, const char* text);
BOOL DeleteMenu(HMENU menu, uint position, uint flags);
BOOL RemoveMenu(HMENU menu, uint position, uint flags);
int EnableMenuItem(HMENU menu, uint item, uint flags);  // previous state or -1
int CheckMenuItem(HMENU menu, uint item, uint flags);   // previous state or -1
int GetMenuItemCount(HMENU menu);
uint GetMenuItemID(HMENU menu, int pos);                // -1 (as uint) for popups and missing
uint GetMenuState(HMENU menu, uint item, uint flags);   // MF_ flags or -1
int GetMenuString(HMENU menu, uint item, char* buffer, int size, uint flags);
HMENU GetSubMenu(HMENU menu, int pos);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
BOOL DrawMenuBar(HWND hwnd);
// Shows the menu at screen point (x, y); the chosen item's WM_COMMAND is
// posted to owner. Returns TRUE unless the menu could not be shown.
BOOL TrackPopupMenu(HMENU menu, uint flags, int x, int y, int reserved, HWND owner, const RECT* rect);
HMENU LoadMenu(HINSTANCE instance, TResId id);
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL accel);
HACCEL LoadAccelerators(HINSTANCE instance, TResId id);
// Turns a key message matching an entry into WM_COMMAND (wParam =
// MAKEWPARAM(cmd, 1)) sent to hwnd; TRUE when it did.
int TranslateAccelerator(HWND hwnd, HACCEL accel, MSG* msg);

// Resource loaders: the resource part of the layer installs these; without
// one, LoadMenu/LoadAccelerators/LoadString find nothing.
typedef HMENU (*TPwMenuLoader)(HINSTANCE instance, TResId id);
typedef HACCEL (*TPwAccelLoader)(HINSTANCE instance, TResId id);
typedef HCURSOR (*TPwCursorLoader)(HINSTANCE instance, TResId id);
typedef int (*TPwStringLoader)(HINSTANCE instance, uint id, char* buffer, int size);
void PwSetMenuLoader(TPwMenuLoader loader);
void PwSetAccelLoader(TPwAccelLoader loader);
void PwSetCursorLoader(TPwCursorLoader loader);
void PwSetStringLoader(TPwStringLoader loader);
int LoadString(HINSTANCE instance, uint id, char* buffer, int size);

// Message boxes and beeps (the test seam is in testseam.h).
int MessageBox(HWND owner, const char* text, const char* caption, uint type);
BOOL MessageBeep(uint type);

// System.
// Low byte of the low word: major version (4); high byte: minor (0).
uint32 GetVersion();
int GetSystemMetrics(int index);
COLORREF GetSysColor(int index);
// a * b / c rounded to the nearest integer, -1 when c is 0.
int MulDiv(int a, int b, int c);

// Code pages of the 8-bit text: the byte of a code page to Unicode and back
// ('?' for a character the code page lacks). 1252 (ANSI) and 850 (OEM).
uint16 PwCharToUnicode(uint8 ch, int codePage);
uint8 PwUnicodeToChar(uint16 u, int codePage);

// Command line handed to the application (call once from main before the
// application object is made). The arguments are the program's alone; Qt
// sees none of them.
void PwSetCommandLine(int argc, char** argv);
int PwGetArgc();
char** PwGetArgv();

// ---------------------------------------------------------------- dialogs
HWND GetDlgItem(HWND dialog, int id);
LRESULT SendDlgItemMessage(HWND dialog, int id, uint msg, WPARAM wParam, LPARAM lParam);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
uint GetDlgItemText(HWND dialog, int id, char* buffer, int size);
BOOL CheckDlgButton(HWND dialog, int id, uint check);
uint IsDlgButtonChecked(HWND dialog, int id);
// Dialog units of the dialog's template font into pixels.
BOOL MapDialogRect(HWND dialog, RECT* rect);

// The layer's dialog functions, for the class library's dialogs and
// controls. A dialog's window comes from its template (found by
// PwFindResource); a WS_CHILD template makes a child dialog of parent.
class TWindow;
HWND PwCreateDialogFor(TWindow* object, HWND parent, TResId id);
// A control window of a class ("BUTTON", "EDIT", "STATIC", "COMBOBOX") as a
// child of parent, with its id; font 0 for the desktop's.
HWND PwCreateControl(HWND parent, const char* className, const char* text, uint32 style, int x, int y, int w,
                     int h, int id, HFONT font);
// Binds a class-library object to an existing window (a template's control).
void PwBindWindowObject(HWND hwnd, TWindow* object);
HFONT PwDialogFont(HWND dialog);
void PwSetDialogFont(HWND dialog, HFONT font);
void PwFocusFirstControl(HWND dialog);
// Runs a dialog modally: the application's other windows are disabled and
// the dialog's input passes no filter of the application until
// PwEndModalDialog gives its result.
int PwRunModalDialog(HWND dialog);
void PwEndModalDialog(HWND dialog, int result);
bool PwIsModalDialog(HWND dialog);
// Sizes a top-level window so that its client area is w x h, whatever frame
// the window manager puts around it.
BOOL PwSetClientSize(HWND hwnd, int w, int h);
// The result a window that is not a dialog is destroyed with (the code of a
// close request); recorded by the class library before the window goes.
void PwSetWindowResult(HWND hwnd, int result);
// Runs a window that is not a dialog modally: the application's other
// top-level windows are disabled until the window is destroyed; its result
// is the one it was destroyed with, -1 when it had none.
int PwRunModalWindow(HWND hwnd);
