// The module's file name, the version functions over the version block
// embedded in the program, and the OEM-to-ANSI conversion of texts.
//
// The program declares its version block in res/ as data (PwVersionBlock)
// and lists it in the resource table as the record of type PW_RT_VERSION
// and number 1, with Data pointing at the PwVersionBlock. The version
// functions answer for the program's own module only: a file name is the
// module's when it is the module's file name as GetModuleFileName gives it,
// or that name after OemToAnsi (which changes every byte beyond ASCII).
//
// What GetFileVersionInfo copies out is the block in its binary form, all
// numbers little-endian:
//   uint32 Size                  the whole block in bytes, this field too
//   entries, each starting on a 4-byte boundary of the block:
//     uint16 Length              header, key, padding and value in bytes
//     uint16 ValueLength         the value in bytes (a text with its NUL)
//     uint16 Type                0 binary, 1 text
//     char Key[]                 the entry's full query path with its NUL:
//                                "\VarFileInfo\Translation",
//                                "\StringFileInfo\040904E4\ProductName", ...
//     padding to 4 bytes, then the value
// The translation entry's value holds each translation as its language word
// then its code-page word (0x0409, 0x04E4 is the bytes 09 04 E4 04). Its
// value, like every value, starts on a 4-byte boundary, so a reader may take
// it as a 32-bit number in place.
//
// Test seam: a table installed with PwSetResourceOverride (resdata.h) that
// holds a PW_RT_VERSION record gives the module that record's block instead;
// a record whose Data is nullptr gives a module without a version block.
#pragma once

#include "windows.h"

// ---- module file name
// The program's real path (symbolic links resolved), whatever the instance;
// copied into buffer as a NUL-terminated text, cut to size - 1 characters
// when longer. Returns the number of characters copied (0 on failure).
int GetModuleFileName(HINSTANCE instance, char* buffer, int size);
// Test seam: the path GetModuleFileName gives instead (nullptr: the real).
void PwSetModuleFileName(const char* path);

// ---- OEM to ANSI
// Converts a NUL-terminated text from the OEM code page (850) to the ANSI
// code page (1252), byte by byte; '?' for a character 1252 lacks. The two
// buffers may be the same; ansi must hold the whole text and its NUL.
void OemToAnsi(const char* oem, char* ansi);

// ---- the version block as res/ declares it
struct PwVersionTranslation {
  uint16 Language;  // 0x0409 US English
  uint16 CodePage;  // 0x04E4 (1252)
};

struct PwVersionString {
  const char* Key;    // "ProductName", "ProductVersion", "LegalCopyright", ...
  const char* Value;  // in the table's code page
};

// The strings of one translation.
struct PwVersionStringTable {
  PwVersionTranslation Translation;
  const PwVersionString* Strings;
  int Count;
};

struct PwVersionBlock {
  const PwVersionTranslation* Translations;  // the first is the preferred one
  int TranslationCount;                      // 0: no translation entry
  const PwVersionStringTable* Tables;
  int TableCount;
};

// ---- version functions
// The size in bytes of the file's version block, 0 when it has none (or is
// not the program's module). *handle (when given) is set to 0.
DWORD GetFileVersionInfoSize(const char* fileName, DWORD* handle);
// Copies the file's version block into data; FALSE when it has none or size
// is smaller than the block (data is then left as it was).
BOOL GetFileVersionInfo(const char* fileName, DWORD handle, DWORD size, void* data);
// Finds the entry whose key is subBlock, without regard to case, in a block
// that GetFileVersionInfo filled. TRUE: *value points at its value inside
// the block and *length (when given) holds the value's length in bytes (a
// text's with its NUL). FALSE: not there (*value set to nullptr).
BOOL VerQueryValue(const void* block, const char* subBlock, void** value, uint* length);
