// Test seams of the platform layer: the application object for tests, the
// backing image's pixels, what was invalidated, message boxes, beeps, popup
// menus, the caret, failing file operations. Tests run on Qt's offscreen
// platform.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "windows.h"

class TApplication;

// The process's application object: the existing one, or one made for
// tests (QT_QPA_PLATFORM is set to "offscreen" when unset).
TApplication& PwTestApp();

// Dispatches everything waiting (posted messages, Qt events, due paints).
void PwProcessEvents();

// ---- backing image
// 0x00rrggbb of the client pixel (x, y); 0xFFFFFFFF outside the image.
// The caret's XOR is left out unless withCaret.
uint32 PwGetWindowPixel(HWND hwnd, int x, int y, bool withCaret = false);
// The client area's pixels, row by row (width * height values).
std::vector<uint32> PwGetWindowPixels(HWND hwnd, int* width, int* height, bool withCaret = false);

// ---- window texts
// A window's caption as the screen shows it, in UTF-8.
std::string PwShownWindowText(HWND hwnd);
// How the layer shows the bytes of a window text (captions, message boxes,
// dialog titles), in UTF-8.
std::string PwWindowTextAsShown(const char* text);

// ---- invalidation
// The current update region as rectangles (empty when nothing is invalid).
std::vector<TRect> PwGetUpdateRects(HWND hwnd);
// Whether the pending update asks for erasing.
bool PwGetUpdateErase(HWND hwnd);
// Every invalidation since the last clear, in order (including those of
// ScrollWindow's uncovered strips), with the erase flag.
struct PwInvalidation {
  TRect Rect;
  bool Erase;
};
std::vector<PwInvalidation> PwGetInvalidationLog(HWND hwnd);
void PwClearInvalidationLog(HWND hwnd);
// Pixel shifts done by ScrollWindow since the last clear.
struct PwScrollRecord {
  int Dx, Dy;
};
std::vector<PwScrollRecord> PwGetScrollLog(HWND hwnd);
void PwClearScrollLog(HWND hwnd);

// ---- message boxes and beeps
struct PwMessageBoxCall {
  HWND Owner;
  std::string Text;
  std::string Caption;
  uint Flags;
};
// With a handler set, message boxes call it instead of showing (its result
// is the box's result). Without one on the offscreen platform the box is
// recorded and answers its first button (IDOK, IDYES, IDABORT or IDRETRY).
void PwSetMessageBoxHandler(std::function<int(const PwMessageBoxCall&)> handler);
void PwClearMessageBoxHandler();
const std::vector<PwMessageBoxCall>& PwMessageBoxCalls();
void PwClearMessageBoxCalls();

// Modal dialogs: the hook runs once a modal dialog is up, inside its run
// (click its controls, type, end it); a dialog the hook leaves open ends
// with IDCANCEL. Without a hook, on the offscreen platform, a modal dialog
// ends at once with IDCANCEL.
void PwSetDialogHook(std::function<void(HWND dialog)> hook);

// The result a destroyed window got (PwSetWindowResult: the code of its
// close request); false when it had none or still exists.
bool PwGetWindowResult(HWND hwnd, int* result);

// How many GDI objects (fonts, brushes, pens, bitmaps) are alive.
int PwGdiObjectCount();
const std::vector<uint>& PwBeeps();
void PwClearBeeps();

// ---- popup menus
struct PwPopupMenuCall {
  HMENU Menu;
  int X, Y;
  HWND Owner;
  uint Flags;
};
// With a handler, TrackPopupMenu calls it and posts WM_COMMAND with the id it
// returns (0: nothing chosen). Without one on offscreen: recorded, nothing chosen.
void PwSetPopupMenuHandler(std::function<uint(const PwPopupMenuCall&)> handler);
void PwClearPopupMenuHandler();
const std::vector<PwPopupMenuCall>& PwPopupMenuCalls();
void PwClearPopupMenuCalls();

// ---- caret
struct PwCaretState {
  HWND Owner;    // 0 when no caret exists
  int X, Y;
  int Width, Height;
  int HideCount; // 0: shown
  bool Drawn;    // currently XORed into the backing image
};
PwCaretState PwGetCaretState();
// Blinking on or off (off: a shown caret stays drawn). On by default.
void PwSetCaretBlink(bool enabled);

// ---- file reads
// From now on a text-mode file stream's read from its file fails with
// `error` once `afterBytes` bytes of that file have been read since it was
// opened (the bytes before are delivered). An error of 0 switches this off.
void PwFailFileReads(unsigned long long afterBytes, int error);

// ---- scroll bars
// The thumb of a window's scroll bar (SB_HORZ, SB_VERT) as the bar draws it:
// its offset from the start of the track and its length, and the track's
// length, in pixels; all 0 without that bar.
struct PwThumb {
  int Offset, Length, Track;
};
PwThumb PwGetScrollThumb(HWND hwnd, int bar);
// How many times that bar has painted itself (0 without that bar).
int PwScrollBarPaints(HWND hwnd, int bar);

// ---- time and waiting
// With a clock hook the layer's tick count (GetTickCount, message times)
// reads it. With a wait hook, a wait for messages that finds none waiting
// calls it with the longest time the wait may last instead of blocking, and
// the left button counts as held meanwhile (the hook ends a drag by posting
// the release). An empty function removes a hook.
void PwSetClockHook(std::function<uint32()> now);
void PwSetWaitHook(std::function<void(int timeoutMs)> wait);

// ---- keyboard / mouse
// Clears the key-state table (all keys up, toggles off).
void PwResetKeyboardState();

// Input as the keyboard and mouse give it: a Qt event to the window's widget,
// translated as real input is (key state, ProcessAppMsg, WM_CHAR in code
// page 1252, double clicks per CS_DBLCLKS). mods: MK_SHIFT, MK_CONTROL,
// PW_MK_ALT, PW_MK_KEYPAD (a key of the numeric keypad: VK_RETURN is its
// Enter); text: what Qt gives as the key's text (UTF-8). Shift+Tab comes as
// Qt's back-tab key.
const uint PW_MK_ALT = 0x1000;
const uint PW_MK_KEYPAD = 0x2000;
void PwInputKey(HWND hwnd, uint vk, bool down, const char* text = nullptr, uint mods = 0);
// Text an input method commits (a dead key or compose sequence done), UTF-8.
void PwInputCommit(HWND hwnd, const char* text);
// msg: WM_LBUTTONDOWN/UP/DBLCLK, WM_RBUTTONDOWN/UP, WM_MOUSEMOVE; client point
// (a negative y over a window's menu bar reaches the menu bar).
void PwInputMouse(HWND hwnd, uint msg, int x, int y, uint mods = 0);
// The wheel over the client area, or with bar SB_HORZ / SB_VERT over that
// scroll bar of the window.
void PwInputWheel(HWND hwnd, int delta, int bar = -1);
void PwInputClose(HWND hwnd);  // the window manager's close request

// ---- file faults
// Steps of the layer's file writing that a test can make fail.
enum class PwFileOp {
  Buffer,  // getting a text stream's write buffers, as if memory ran out:
           // prepare() answers false, open() throws std::bad_alloc
  Write,   // one write of a text stream's output to its file
  Reserve, // reserving the new length of a file written in place
  CopyOld, // one write of the copy of a file's old content
  PutBack, // one write putting a file's old content back
  Sync,    // an fsync of a file written (the copy of the old content included)
  Close,   // closing a file written
  Rename,  // renaming a new file over the old one
};
// With a hook set, each of those steps asks it first: an answer other than 0
// makes the step fail with that error number.
void PwSetFileFaultHook(std::function<int(PwFileOp)> hook);
void PwClearFileFaultHook();
// The hook's answer for a step (0 without a hook); the layer's file
// functions call it.
int PwFileFault(PwFileOp op);

// ---- help viewer
// What the help viewer shows: the help window (its topic's key, title and
// body as plain text, links as their text, lines as in the file) and the
// popup (its topic's number, empty for the "no help" text; its rectangle on
// the screen). Texts are UTF-8.
struct PwHelpViewerState {
  bool WindowOpen;
  std::string WindowTopic, WindowCaption, Title, Text;
  bool PopupOpen;
  std::string PopupTopic, PopupTitle, PopupText;
  TRect PopupRect;
};
PwHelpViewerState PwGetHelpViewerState();
// Clicks the first link of the help window's topic with that text, else its
// button ("Contents", "Back"); false when there is none or it is greyed.
bool PwHelpClick(const char* text);
// A left click on the open popup (inside) or beside it, or a key pressed
// while it is open.
void PwHelpPopupClick(bool inside);
void PwHelpPopupKey(uint vk);

// ---- cursors and icons
// The cursor shown over a window: the application's cursor when one is set
// (SetCursor), else the window's own; as its handle (an IDC_ number or the
// loaded cursor), 0 when it is none of those.
HCURSOR PwShownCursor(HWND hwnd);
// Pixels (0x00rrggbb, 0xFFFFFFFF where transparent) of a loaded icon at a
// size, of a window's icon as its top-level Qt window holds it, and of a
// loaded cursor with its hot spot; empty when there is none.
std::vector<uint32> PwIconPixels(HICON icon, int size, int* width, int* height);
std::vector<uint32> PwWindowIconPixels(HWND hwnd, int size, int* width, int* height);
std::vector<uint32> PwCursorPixels(HCURSOR cursor, int* width, int* height, POINT* hot);
