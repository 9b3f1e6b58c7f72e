// The program's version block: US English, code page 1252.
#include "version.h"

namespace {
// Language and code page; 0x04E4 is 1252. The same pair heads the string table in kTables, so
// change both together.
const PwVersionTranslation kTranslations[] = {{0x0409, 0x04E4}};

const PwVersionString kStrings[] = {
    {"CompanyName", "The Penwright developers"},
    {"FileDescription", "Penwright Text Editor"},
    {"FileVersion", "1.12"},
    {"InternalName", "penwright"},
    {"LegalCopyright", "Copyright \xA9 The Penwright developers. Free to use, copy and share."},
    {"OriginalFilename", "penwright"},
    {"ProductName", "Penwright"},
    {"ProductVersion", "1.13"},
};

const PwVersionStringTable kTables[] = {
    {{0x0409, 0x04E4}, kStrings, int(sizeof kStrings / sizeof kStrings[0])},
};
}  // namespace

// Both counts of 1 are written by hand and must follow the lengths of kTranslations and kTables.
extern const PwVersionBlock PwProgramVersion = {kTranslations, 1, kTables, 1};
