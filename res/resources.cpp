// The program's resource table: every dialog, menu, accelerator table,
// string table, bitmap, icon, cursor and the version block, by type and id.
#include "resdata.h"
#include "version.h"

extern const PwVersionBlock PwProgramVersion;

const PwResource PwResourceTable[] = {
    {PW_RT_VERSION, 1, nullptr, &PwProgramVersion, sizeof PwProgramVersion},
    {0, 0, nullptr, nullptr, 0},
};
