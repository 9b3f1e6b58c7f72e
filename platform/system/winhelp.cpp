#include "winhelp.h"

BOOL WinHelp(HWND, const char*, uint, uintptr_t) { return FALSE; }
