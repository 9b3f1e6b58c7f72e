// TIniInfo: the program's settings record: the display styles of Windows and
// DOS text, the start-up flags, the undo limit and the open dialog's filter
// index. The application owns it; the editor window reads it through a
// pointer and the option pages edit it in place.
#pragma once

#include <cstdint>

#include "bulkpane.h"

class TVelmoApp;

struct TIniInfo {
    explicit TIniInfo(TVelmoApp* app = nullptr) : App(app) {}

    TVelmoApp* App;          // the application; not owned
    TTextStyle WinText;      // display style of Windows (ANSI) text
    TTextStyle DosText;      // display style of DOS (OEM) text
    bool Wrap = false;       // word wrap at start-up
    bool Dos = false;        // DOS-text display at start-up
    bool Installed = false;  // the text-file association names this program
    bool AutoIndent = false; // automatic indentation of new lines
    int32_t UndoLimit = 500; // depth of the undo and the redo stack
    int16_t FilterIndex = 1; // filter index of the open and save dialogs (1: the first pair)
};
