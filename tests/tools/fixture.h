// Shared fixture of the Tools tests: a real TPenwright on the offscreen
// platform with its settings record, a document set up line by line, and
// readers of its state.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pane_support.h"
#include "penwright.h"
#include "testseam.h"

using Lines = std::vector<std::string>;

// Records what an enabler was told.
class RecordingEnabler : public TCommandEnabler {
public:
    explicit RecordingEnabler(uint id = 0) : TCommandEnabler(id) {}
    void Enable(bool enable = true) override
    {
        TCommandEnabler::Enable(enable);
        Enabled = enable;
    }
    void SetText(const char* text) override { Text = text; }
    void SetCheck(int state) override { Check = state; }
    bool Enabled = false;
    std::string Text;
    int Check = -1;
};

class ToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        panetest::FreshApp();
        PwClearBeeps();
        // Modal dialogs (Sort Options) answer OK unless a test says otherwise.
        PwSetDialogHook([](HWND d) { SendMessage(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); });
        SetStyle(Ini.WinText, "Courier New", 10, 4);
        SetStyle(Ini.DosText, "Terminal", 12, 0);
        W = new TPenwright(nullptr, &Ini);
        W->Attr.W = 400;
        W->Attr.H = 300;
        ASSERT_TRUE(W->Create());
        PwProcessEvents();
    }
    void TearDown() override
    {
        delete W;
        PwSetDialogHook(nullptr);
        PwClearMessageBoxHandler();
        HStrFailNthAllocation(0);
    }
    static void SetStyle(TTextStyle& s, const char* face, int size, int spacing)
    {
        s.Mask = 30;
        s.LeftMargin = s.TopMargin = 10;
        s.TabSize = 4;
        std::strcpy(s.FaceName, face);
        s.FontSize = size;
        s.LineSpacing = spacing;
    }

    // Replaces the document; caret at 0, no selection, empty history.
    void SetText(const Lines& lines)
    {
        panetest::SetLines(*W, lines);
        W->ClearUndo();
        delete W->CurrentUndo;
        W->CurrentUndo = new TBPUndoItem(0, 0);
        W->Modified = false;
    }
    // Caret at `caret`, selection to `anchor` unless it is npos.
    void Place(uint32_t caret, uint32_t anchor = npos)
    {
        if (anchor == npos)
            W->SetCaretOffset(caret);
        else
            W->SetSelectionOffsets(caret, anchor);
    }
    Lines Text() const { return panetest::LinesOf(*W); }
    std::string Joined() const { return panetest::TextOf(*W); }
    uint32_t Caret() { return W->LineColToOffset(W->CaretLine, W->CaretCol); }
    uint32_t Anchor() { return W->LineColToOffset(W->AnchorLine, W->AnchorCol); }
    size_t Beeps() const { return PwBeeps().size(); }
    void Command(uint id) { SendMessage(W->HWindow, WM_COMMAND, id, 0); }

    TIniInfo Ini;
    TPenwright* W = nullptr;
};
