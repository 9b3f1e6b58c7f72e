// A real TBulkpane on the offscreen platform, driven by the messages input
// produces, with helpers to set its lines and the key-state table.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "applicat.h"
#include "menu.h"
#include "bulkpane.h"
#include "pane_support.h"
#include "scroller.h"
#include "testseam.h"

namespace pane {

using panetest::Str;

// Modifier keys held while a message is sent.
enum Mods : unsigned { None = 0, Shift = 1, Ctrl = 2 };

// The key-state table with Shift and Ctrl as given; the Insert toggle kept.
inline void SetMods(unsigned mods)
{
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_SHIFT] = (mods & Shift) ? 0x80 : 0;
    state[VK_CONTROL] = (mods & Ctrl) ? 0x80 : 0;
    SetKeyboardState(state);
}

inline void SetInsertToggle(bool on)
{
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_INSERT] = on ? 0x01 : 0;
    SetKeyboardState(state);
}

class Pane {
public:
    explicit Pane(int width = 400, int height = 300)
    {
        PwTestApp();
        PwResetKeyboardState();
        W = new TBulkpane(nullptr);
        W->Attr.W = width;
        W->Attr.H = height;
        W->Create();
        PwProcessEvents();
    }
    ~Pane()
    {
        SetMods(None);
        delete W;
        PwProcessEvents();
    }
    Pane(const Pane&) = delete;
    Pane& operator=(const Pane&) = delete;

    TBulkpane* operator->() const { return W; }
    HWND Hwnd() const { return W->GetHandle(); }

    // Replaces the stored lines as they are (no reflow), caret at (0, 0), no
    // selection, no undo history.
    void SetLines(const std::vector<std::string>& lines, bool wrap = false)
    {
        panetest::SetLines(*W, lines);
        W->WordWrap = wrap;
        W->UpdateScrollRanges();
        W->Invalidate(true);
        W->ClearUndo();
    }

    // The document as one string.
    std::string Text() const { return panetest::TextOf(*W); }
    std::vector<std::string> LinesNow() const { return panetest::LinesOf(*W); }

    void Caret(int32_t line, int32_t col)
    {
        W->HasSelection = false;
        W->CaretLine = line;
        W->CaretCol = col;
        W->UpdateCaret(false);
    }

    // A key pressed and released with the modifiers held.
    void Key(uint vk, unsigned mods = None)
    {
        SetMods(mods);
        SendMessage(Hwnd(), WM_KEYDOWN, vk, 1);
        SendMessage(Hwnd(), WM_KEYUP, vk, MAKELPARAM(1, KF_UP));
        SetMods(None);
    }
    void Char(unsigned code)
    {
        SendMessage(Hwnd(), WM_CHAR, code, 1);
    }
    void Type(const std::string& s)
    {
        for (unsigned char c : s)
            Char(c);
    }
    void Command(uint id)
    {
        SendMessage(Hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }

    // The client point at the left edge of display column d of line l (in
    // view coordinates, the scroller's positions applied).
    TPoint CellPoint(int32_t l, int32_t d, int dx = 0, int dy = 1) const
    {
        const long xPos = W->Scroller ? W->Scroller->XPos : 0;
        const long yPos = W->Scroller ? W->Scroller->YPos : 0;
        return TPoint(int((d - xPos) * W->CharWidth + W->LeftMargin + dx),
                      int((l - yPos) * W->LineHeight + W->TopMargin + dy));
    }

    // A press at `from`, moves through `path` and a release at the last
    // point (or `from`), run through the capture loop as a user's drag is.
    void Drag(TPoint from, const std::vector<TPoint>& path, unsigned mods = None)
    {
        SetMods(mods);
        for (const TPoint& p : path)
            PostMessage(Hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x, p.y));
        const TPoint end = path.empty() ? from : path.back();
        PostMessage(Hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(end.x, end.y));
        SendMessage(Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
        PwProcessEvents();
        SetMods(None);
    }
    void Click(TPoint at, unsigned mods = None) { Drag(at, {}, mods); }

    TBulkpane* W;
};

} // namespace pane
