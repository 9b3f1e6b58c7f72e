// The program's resource table: every dialog, menu, accelerator table,
// string table, bitmap, icon, cursor and the version block, by type and id.
#include "resdata.h"
#include "version.h"

extern const PwVersionBlock PwProgramVersion;

extern const PwDlgTemplate PwDlgSortOptions;
extern const PwDlgTemplate PwDlgPick;
extern const PwMenuTemplate PwMenuMain;
extern const PwAccelData PwAccelMain;
extern const PwStringTable PwStrings;

const PwResource PwResourceTable[] = {
    {PW_RT_DIALOG, 485, nullptr, &PwDlgSortOptions, sizeof PwDlgSortOptions},
    {PW_RT_DIALOG, 0, "PICK_DIALOG", &PwDlgPick, sizeof PwDlgPick},
    {PW_RT_MENU, 1000, nullptr, &PwMenuMain, sizeof PwMenuMain},
    {PW_RT_ACCELERATOR, 1000, nullptr, &PwAccelMain, sizeof PwAccelMain},
    {PW_RT_STRING, 0, nullptr, &PwStrings, sizeof PwStrings},
    {PW_RT_VERSION, 1, nullptr, &PwProgramVersion, sizeof PwProgramVersion},
    {0, 0, nullptr, nullptr, 0},
};
