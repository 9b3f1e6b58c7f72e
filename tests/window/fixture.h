// Shared fixture of the edit window tests: a real TBulkpane on the offscreen
// platform with a chosen client size and a document set up line by line.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bulkpane.h"
#include "pane_support.h"
#include "scroller.h"
#include "testseam.h"

// 0x00rrggbb as the backing image reports it.
constexpr uint32 kWhite = 0xFFFFFF;
constexpr uint32 kBlack = 0x000000;

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        panetest::FreshApp();
        W = new TBulkpane(nullptr);
    }
    void TearDown() override
    {
        delete W;
        PwClearMessageBoxHandler();
    }

    // Creates the window with a client area of exactly cw x ch pixels.
    void Open(int cw, int ch)
    {
        W->Attr.W = cw;
        W->Attr.H = ch;
        ASSERT_TRUE(W->Create());
        Resize(cw, ch);
    }
    void Resize(int cw, int ch)
    {
        int w = cw, h = ch;
        for (int i = 0; i < 3; ++i) {
            TRect c = W->GetClientRect();
            if (c.Width() == cw && c.Height() == ch)
                break;
            w += cw - c.Width();
            h += ch - c.Height();
            W->MoveWindow(0, 0, w, h, true);
            PwProcessEvents();
        }
        TRect c = W->GetClientRect();
        ASSERT_EQ(c.Width(), cw);
        ASSERT_EQ(c.Height(), ch);
    }

    // Black text on white, the given margins in pixels and tab size.
    void PlainStyle(int leftMargin, int topMargin, int16_t tabSize = 3)
    {
        TTextStyle s;
        W->GetStyle(s);
        s.Mask = TS_COLORS | TS_MARGINS | TS_TABSIZE | TS_FONT;
        s.TextColor = TColor(0, 0, 0);
        s.BkColor = TColor(255, 255, 255);
        s.LeftMargin = leftMargin;
        s.TopMargin = topMargin;
        s.TabSize = tabSize;
        s.FontSize = 12;
        W->SetStyle(s);
    }

    void SetText(const std::vector<std::string>& lines) { panetest::SetLines(*W, lines); }

    // Repaints the whole client area now.
    void Repaint()
    {
        W->Invalidate(true);
        W->UpdateWindow();
        PwProcessEvents();
    }

    uint32 Pixel(int x, int y) { return PwGetWindowPixel(W->HWindow, x, y); }

    // True when any pixel of text cell (col, line) in client coordinates
    // differs from white; the cell's outer pixel columns are left out so that
    // a neighbour's anti-aliasing does not count.
    bool Ink(int cellX, int cellY)
    {
        for (int y = cellY; y < cellY + W->LineHeight; ++y)
            for (int x = cellX + 1; x < cellX + W->CharWidth - 1; ++x)
                if (Pixel(x, y) != kWhite)
                    return true;
        return false;
    }

    TBulkpane* W = nullptr;
};
