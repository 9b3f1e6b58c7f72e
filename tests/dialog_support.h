// Checks shared by the dialog tests: a control where its template puts it.
#pragma once

#include <gtest/gtest.h>

#include "windows.h"

namespace dlgtest {

// The control `id` of dialog `d` lies at (x, y) and measures cx x cy in the
// dialog's units; a closed drop-down list is lower than its template says,
// so its height can be left out.
inline void ExpectAtTemplatePlace(HWND d, int id, int x, int y, int cx, int cy, bool height = true)
{
    SCOPED_TRACE(id);
    HWND c = GetDlgItem(d, id);
    ASSERT_TRUE(c);
    RECT want{x, y, x + cx, y + cy};
    MapDialogRect(d, &want);
    RECT got;
    GetWindowRect(c, &got);
    POINT o{got.left, got.top};
    ScreenToClient(d, &o);
    EXPECT_EQ(o.x, want.left);
    EXPECT_EQ(o.y, want.top);
    EXPECT_EQ(got.right - got.left, want.right - want.left);
    if (height) {
        EXPECT_EQ(got.bottom - got.top, want.bottom - want.top);
    }
}

} // namespace dlgtest
