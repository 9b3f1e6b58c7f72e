// The program's resource table: every dialog, menu, accelerator table,
// string table, bitmap, icon, cursor and the version block, by type and id.
#include "resdata.h"

extern const PwDlgTemplate PwDlgSortOptions;
extern const PwDlgTemplate PwDlgPick;

const PwResource PwResourceTable[] = {
    {PW_RT_DIALOG, 485, nullptr, &PwDlgSortOptions, sizeof PwDlgSortOptions},
    {PW_RT_DIALOG, 0, "PICK_DIALOG", &PwDlgPick, sizeof PwDlgPick},
    {0, 0, nullptr, nullptr, 0},
};
