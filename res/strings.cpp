// The string table: the hint of every command (the string whose id is the
// command's), the menu groups' hints.
#include "resdata.h"

namespace {

// Rows stand in ascending id order with no id used twice. A command's id also names its
// tool-button bitmap: 24331 is both the hint for a new document and the coloured glyph in the
// resource table. Entry 3234 holds a newline, so its text comes in two parts. Accented letters are
// single bytes of code page 1252, written as escapes: \xe9 is e acute. A hex escape takes in every
// hex digit that follows, so text beginning with a digit or a to f right after one would change
// the character.
const PwStringEntry kStrings[] = {
    {683, "Set the default display options"},
    {1682, "Redo the last action"},
    {2000, "Access online help"},
    {2001, "Help table of contents"},
    {2002, "Help on using online Help"},
    {2009, "About the Velmo application"},
    {3231, "Prints the document"},
    {3232, "Set up the printer for printing"},
    {3233, "Turn word wrap on or off"},
    {3234, "Change between Windows (normal) text, and Dos ANSII text display\nDOS Text"},
    {9070, "Go to Penwright's Web Page."},
    {9071, "Send the text as mail."},
    {9072, "Count the number of words in the document."},
    {9073, "Capitalise the first letter of each word."},
    {9074, "Convert to upper case."},
    {9075, "Convert to lower case."},
    {9076, "Pick a special character."},
    {9077, "Add an acute to the preceeding character eg \xe9"},
    {9078, "Add a grave to the preceeding character eg \xe0"},
    {9079, "Add a circumflex to the preceeding character eg \xee"},
    {9080, "Add a tilde to the preceeding character eg \xf1"},
    {9081, "Add an umlaut to the preceeding character eg \xfc"},
    {9082, "Add a ring to the preceeding character \xe5"},
    {9083, "Add a cedilla to the preceeding character eg \xe7"},
    {9084, "Remove the accent from the previous letter."},
    {9087, "Sort the selected text into alphabetical order."},
    {9095, "Converts the text into the windows (ANSI) character set."},
    {9096, "Converts the text to the Dos (ASCII) character set."},
    {11842, "Select all the text in this document."},
    {24310, "Quits Penwright and prompts to save the document if required"},
    {24320, "Edit operations"},
    {24321, "Reverses the last operation"},
    {24322, "Cuts the selection and puts it on the Clipboard"},
    {24323, "Copies the selection and puts it on the Clipboard"},
    {24324, "Inserts the Clipboard contents at the insertion point"},
    {24325, "Deletes the selection"},
    {24326, "Clears the active document"},
    {24331, "Create a new document"},
    {24332, "Opens a document"},
    {24333, "Saves the document"},
    {24334, "Saves the document with a new name"},
    {24350, "Search/replace operations"},
    {24351, "Finds the specified text"},
    {24352, "Finds the specified text and changes it"},
    {24353, "Finds the next match"},
    {65535, "File/document operations"},
};

}  // namespace

// The count comes from the array itself, 46 rows at present, so adding a row needs no other edit
// and no end marker. The division works only where kStrings is visible as an array, which is why
// it is done here.
extern const PwStringTable PwStrings = {kStrings, int(sizeof kStrings / sizeof kStrings[0])};
