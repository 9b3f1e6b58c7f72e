// Files dropped on a window from the desktop's file manager: a window made
// with WS_EX_ACCEPTFILES (or given DragAcceptFiles) receives WM_DROPFILES
// with a drop handle in wParam; the handle lists the local files dropped
// and lives until DragFinish.
#pragma once

#include <string>
#include <vector>

#include "windows.h"

typedef struct PwDrop* HDROP;

void DragAcceptFiles(HWND hwnd, BOOL accept);
// The name of file `index` (its length without the NUL when buffer is
// null); index 0xFFFFFFFF gives the number of files.
uint DragQueryFile(HDROP drop, uint index, char* buffer, uint size);
// Where the files were dropped, in the window's client coordinates; TRUE
// when that is inside the client area.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);

// Test seam: drops the files on the window as the file manager would.
void PwInputDropFiles(HWND hwnd, const std::vector<std::string>& files, int x, int y);
