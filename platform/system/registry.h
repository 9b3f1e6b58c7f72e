// The registration database: keys under HKEY_CLASSES_ROOT with their
// default text values, and its mirror into the desktop's file associations.
//
// The store is the layer's own plain text file
// $XDG_CONFIG_HOME/penwright/registry.txt (XDG_CONFIG_HOME unset: ~/.config),
// one key a line in brackets with its full path, its default value (when it
// has one) on the next line:
//   [HKEY_CLASSES_ROOT\textfiles\shell\open\command]
//   @="/usr/bin/penwright \"%1\""
// In a value, \\, \", \n, \r, \t and \xHH stand for the backslash, the
// quote, the control characters and other bytes below 32. Every call reads
// the file afresh and every change writes it whole (a temporary file renamed
// over it), so what one program wrote the next one reads. Key names are
// matched without regard to case and keep the case they were made with;
// their parts are separated by backslashes.
//
// The desktop mirror: writing the default value of the key
// "<class>\shell\open\command" mirrors that class onto the desktop for the
// MIME types of the file types whose keys (".txt", ...) point at the class
// (the types as the system's MIME database names them: globs2 under
// $XDG_DATA_HOME/mime and $XDG_DATA_DIRS/mime; text/plain for .txt without
// one). Writing the extension keys first and the open command after them,
// as an association is written, therefore mirrors it at every write, also
// when the store held the same values already.
// - When the open command names this program (begins with its module file
//   name and a blank): the desktop entry penwright.desktop in
//   $XDG_DATA_HOME/applications (XDG_DATA_HOME unset: ~/.local/share) whose
//   Exec is the program's path quoted by the desktop-entry rules and %f,
//   with a Print action (-p %f) and the program's first icon resource
//   (written as penwright.png in $XDG_DATA_HOME/penwright), and that entry
//   made the first default for those types in [Default Applications] of
//   $XDG_CONFIG_HOME/mimeapps.list.
// - Otherwise: the entry is taken out of those types' defaults in
//   mimeapps.list (a line left with none is dropped), every other line of
//   the file staying as it was, and an entry written before is written
//   again without its MimeType (a launcher takes a program that claims a
//   type as that type's default when no other is set).
// No file name ever passes through a shell.
#pragma once

#include <string>

#include "windows.h"

typedef struct PwHKEY__* HKEY;

#define HKEY_CLASSES_ROOT ((HKEY)(uintptr_t)0x80000000u)

const DWORD REG_SZ = 1;

// Results (0 is success).
const LONG ERROR_SUCCESS = 0;
const LONG ERROR_FILE_NOT_FOUND = 2;       // no such key
const LONG ERROR_INVALID_HANDLE = 6;       // not an open key
const LONG ERROR_INVALID_PARAMETER = 87;   // a type other than REG_SZ, a key name with a control character
const LONG ERROR_MORE_DATA = 234;          // the buffer is too small for the value
const LONG ERROR_REGISTRY_IO_FAILED = 1016;  // the store (or the desktop mirror) could not be read or written

// Opens the subkey path of a key (nullptr or "": the key itself) as a new
// handle, creating every missing key on the path (RegCreateKey) or
// answering ERROR_FILE_NOT_FOUND (RegOpenKey). *result is nullptr on failure.
LONG RegCreateKey(HKEY key, const char* subKey, HKEY* result);
LONG RegOpenKey(HKEY key, const char* subKey, HKEY* result);
// Closes a handle (HKEY_CLASSES_ROOT stays open).
LONG RegCloseKey(HKEY key);
// Sets the default value of the subkey (created when missing; nullptr or
// "": the key itself) to the text data, of type REG_SZ: its first `length`
// characters, or up to its NUL when that comes first. A value written to
// the store whose desktop mirror fails answers ERROR_REGISTRY_IO_FAILED.
LONG RegSetValue(HKEY key, const char* subKey, DWORD type, const char* data, DWORD length);
// Copies the default value of the subkey (a key without one: "") with its
// NUL into value, *length being its size in bytes; *length becomes the
// bytes the value takes with its NUL. value nullptr: only the size. A
// value longer than the buffer: ERROR_MORE_DATA, the buffer holding as much
// as fits, terminated.
LONG RegQueryValue(HKEY key, const char* subKey, char* value, LONG* length);

// The store's file (for tests and the user).
std::string PwRegistryFile();
// An Exec argument of a desktop entry that a launcher reads back as `arg`:
// the desktop-entry quoting of the argument, then the escapes of a string
// value. Empty for a text that is not UTF-8 or holds a NUL-free control
// character a desktop entry cannot carry (below 32 other than tab and LF).
std::string PwDesktopExecArg(const std::string& arg);
