// Shared fixture of the editing tests: a real TBulkpane on the offscreen
// platform, a document set up line by line, and readers of its state.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bulkpane.h"
#include "clipboard.h"
#include "pane_support.h"
#include "scroller.h"
#include "testseam.h"

using Lines = std::vector<std::string>;

using panetest::Bytes;
using panetest::Str;

// Records whether a command enabler enabled its command.
class TestEnabler : public TCommandEnabler {
public:
    explicit TestEnabler(uint id) : TCommandEnabler(id) {}
    void Enable(bool enable = true) override
    {
        TCommandEnabler::Enable(enable);
        Enabled = enable;
    }
    bool Enabled = false;
};

class EditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        panetest::FreshApp();
        W = new TBulkpane(nullptr);
        W->Attr.W = 400;
        W->Attr.H = 300;
        ASSERT_TRUE(W->Create());
        PwProcessEvents();
    }
    void TearDown() override
    {
        delete W;
        PwClearMessageBoxHandler();
        HStrFailNthAllocation(0);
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
    Lines Text() const { return panetest::LinesOf(*W); }
    std::string Joined() const { return panetest::TextOf(*W); }
    uint32_t Caret() { return W->LineColToOffset(W->CaretLine, W->CaretCol); }
    uint32_t Anchor() { return W->LineColToOffset(W->AnchorLine, W->AnchorCol); }

    void Type(const std::string& chars)
    {
        for (char c : chars) {
            const char one[2] = {c, 0};
            W->InsertText(one);
        }
    }
    void Key(uint vk) { SendMessage(W->HWindow, WM_KEYDOWN, vk, 1); }

    // Puts text (bytes up to a NUL) on the clipboard as CF_TEXT.
    static void PutClipboard(const std::string& text)
    {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, uint32(text.size() + 1));
        char* p = static_cast<char*>(GlobalLock(h));
        std::copy(text.begin(), text.end(), p);
        p[text.size()] = 0;
        GlobalUnlock(h);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        SetClipboardData(CF_TEXT, h);
        CloseClipboard();
    }
    // The clipboard's CF_TEXT, or "<none>".
    static std::string GetClipboard()
    {
        if (!OpenClipboard(nullptr)) return "<busy>";
        std::string r = "<none>";
        if (HGLOBAL h = GetClipboardData(CF_TEXT)) {
            const char* p = static_cast<const char*>(GlobalLock(h));
            r.assign(p, strnlen(p, GlobalSize(h)));
            GlobalUnlock(h);
        }
        CloseClipboard();
        return r;
    }

    TBulkpane* W = nullptr;
};
