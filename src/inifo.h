// TIniInfo: the program's settings record: the display styles of Windows and
// DOS text, the start-up flags, the undo limit and the open dialog's filter
// index. The application owns it; the editor window reads it through a
// pointer and the option pages edit it in place. Load and Save read and
// write it, with the main window's placement, in the settings file PENWR.INI
// of the Windows directory.
#pragma once

#include <cstdint>

#include "bulkpane.h"

class TVelmoApp;

struct TIniInfo {
    explicit TIniInfo(TVelmoApp* app = nullptr) : App(app) {}

    // Reads the whole settings file (a missing file, section or key gives
    // the defaults): places the application's main window, which must exist
    // (created, still hidden), sets FrameMaximized when the file says so,
    // fills the record and builds FilterList.
    void Load();
    // Writes the record, the main window's normal placement and
    // FrameMaximized; FilterMasks is never written. A failed write is not
    // reported and leaves the file as it was.
    void Save();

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

// The filter pairs every open and save dialog offers after the user's own:
// a description and its patterns, each element ended by '|'.
extern const char BuiltInFilters[];

// The main frame was maximized: set by Load and by the frame's close check,
// written by Save.
extern bool FrameMaximized;

// The open and save dialogs' filter list, built by Load: the user's pairs
// (FilterMasks) and then BuiltInFilters, whole pairs only, NUL-terminated.
constexpr int FILTER_LIST_SIZE = 512;
extern char FilterList[FILTER_LIST_SIZE];
