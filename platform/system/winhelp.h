// Help: WinHelp over the layer's help viewer and a help file of the layer's
// own format.
//
// The help file is UTF-8 text (a byte-order mark at its start is skipped),
// lines ended by LF or CR LF:
//
//   ; a comment: any line whose first character is ';'
//   [topic contents]      begins a topic; its key is a name (a letter, then
//                         letters, digits, '-' or '_'; case does not matter)
//   [topic 24331]         or a context number (decimal, 0 to 4294967295)
//   New                   the topic's first non-blank line is its title
//   Makes a new, empty    the lines after it, up to the next header, are
//   document.             its body
//
// Lines before the first header are ignored. Of several topics with the same
// key the first counts; a header whose key is neither a name nor a number is
// ignored together with its lines; a topic with neither title nor body counts
// as missing. In a body, blank lines separate paragraphs and the lines of a
// paragraph are joined into one text wrapped to the window; a line beginning
// with "- " is a list item, continued by the indented lines after it; a line
// holding tabs is a row of a table, its cells separated by the tabs, and
// consecutive rows make one table; "{text|key}" is a link to the topic key,
// shown as text.
//
// The topic "contents" is the contents (without one, the file's first topic
// stands in), "using" tells how to use help; popups show topics by number.
#pragma once

#include <cstdint>

#include "windows.h"

const uint HELP_QUIT = 2;          // close the help window and any popup
const uint HELP_INDEX = 3;         // the contents topic in the help window
const uint HELP_HELPONHELP = 4;    // the "using" topic in the help window
const uint HELP_CONTEXTPOPUP = 8;  // the topic numbered data in a popup

// file: the help file; a name without a folder is looked up in the folder of
// the running program. Answers FALSE, showing nothing, when the file is
// missing, unreadable or holds no topic, and when the window's topic is not
// in it. HELP_INDEX and HELP_HELPONHELP show their topic in the one help
// window, opened or raised. HELP_CONTEXTPOPUP shows the topic in a small
// window at the pointer that a click anywhere or Escape closes; for a number
// without a topic it shows "No help is available for this item." there and
// answers FALSE. HELP_QUIT closes the window and the popup and answers TRUE.
BOOL WinHelp(HWND hwnd, const char* file, uint command, uintptr_t data);
