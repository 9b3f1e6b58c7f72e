// Profile files (INI files) and the Windows directory.
//
// A profile file is lines of text: "[section]" lines and "key=value" lines
// under them. Sections and keys are found without regard to case (ASCII),
// the first of equal names counting; blanks around names and values do not
// count; lines beginning with ';' or '#' are comments. Writing changes only
// the line of the key written (or adds it after the section's last key, or
// adds the section at the end) and keeps every other line as it was. The
// file is written whole through PwSaveFile: a failure leaves the old file.
//
// The Windows directory is the user's configuration folder of this program,
// $XDG_CONFIG_HOME/penwright (~/.config/penwright when XDG_CONFIG_HOME is
// not an absolute path). Asking for it makes nothing; the first profile
// write into it makes it (and $XDG_CONFIG_HOME), readable by the user only.
#pragma once

#include "windows.h"

// Copies the value of `key` in `section` of `file` (else `defaultValue`,
// "" when null) into `buffer`, cut to size - 1 characters and ended by a
// NUL. Returns the number of characters copied. A missing or unreadable
// file reads as an empty one.
DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                              DWORD size, const char* file);

// The value of `key` read as a signed 16-bit decimal number and widened
// with its sign: an optional sign and the digits that follow it, taken
// modulo 65536 ("100000" reads -31072). A value that does not begin with a
// digit reads 0, one with other characters after its digits reads those
// digits. A missing key gives `defaultValue` as it is.
int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file);

// Sets `key` in `section` to `value`, making the file, the section and the
// key when missing; a null `value` removes the key, a null `key` the whole
// section. Names holding a line break, a section holding ']', a key holding
// '=' or beginning with '[', ';' or '#', and values holding a line break
// are refused. FALSE when refused or when the file could not be written.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file);

// Copies the Windows directory into `buffer` with its NUL and returns its
// length; when it does not fit, returns the size it needs (NUL included)
// and leaves `buffer` empty. 0 when there is no home folder to put it in.
uint GetWindowsDirectory(char* buffer, uint size);
