// The program's resource table: every dialog, menu, accelerator table,
// string table, bitmap, icon, cursor and the version block, by type and id.
#include "resdata.h"

const PwResource PwResourceTable[] = {
    {0, 0, nullptr, nullptr, 0},
};
