// Help: WinHelp over the layer's help viewer (placeholder until the viewer).
#pragma once

#include "windows.h"

const uint HELP_QUIT = 2;
const uint HELP_INDEX = 3;
const uint HELP_HELPONHELP = 4;
const uint HELP_CONTEXTPOPUP = 8;

BOOL WinHelp(HWND hwnd, const char* helpFile, uint command, uintptr_t data);
