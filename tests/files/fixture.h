// Shared fixture of the file and find/replace tests: a real TBulkpaneSearch
// as the child of a parent window that counts the WM_ENTERIDLE posts of a
// load, with a scratch folder, message boxes and file dialogs answered by the
// test seams.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "applicat.h"
#include "bpsearch.h"
#include "commdlg.h"
#include "testseam.h"

// The parent window: counts WM_ENTERIDLE and runs a hook when one arrives
// (during a load, since the load lets messages through).
class TIdleParent : public TWindow {
public:
    TIdleParent() : TWindow(nullptr, "parent") {}
    void EvEnterIdle(uint, HWND)
    {
        ++EnterIdles;
        if (OnIdle) OnIdle();
    }
    int EnterIdles = 0;
    std::function<void()> OnIdle;
    DECLARE_RESPONSE_TABLE(TIdleParent);
};

inline std::string Bytes(const _string& s) { return std::string(s.c_str(), s.length()); }

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PwTestApp();
        PwClearMessageBoxCalls();
        PwClearMessageBoxHandler();
        PwClearFileDialogCalls();
        PwClearFileDialogHandler();
        PwResetKeyboardState();
        PwSetCaretBlink(false);
        char tmpl[] = "/tmp/pwfilesXXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        Dir = tmpl;
        Parent = new TIdleParent;
        Parent->Attr.W = 500;
        Parent->Attr.H = 400;
        W = new TBulkpaneSearch(Parent);
        W->Attr.W = 480;
        W->Attr.H = 360;
        ASSERT_TRUE(Parent->Create());
        PwProcessEvents();
    }
    void TearDown() override
    {
        delete Parent; // deletes W
        PwClearMessageBoxHandler();
        PwClearFileDialogHandler();
        std::string cmd = "rm -rf '" + Dir + "'";
        if (std::system(cmd.c_str()) != 0) {}
    }

    std::string Path(const std::string& name) const { return Dir + "/" + name; }

    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> v;
        for (const _string& s : *W->Lines) v.push_back(Bytes(s));
        return v;
    }
    void SetText(const std::vector<std::string>& lines)
    {
        W->Lines->clear();
        for (const std::string& l : lines) W->Lines->push_back(_string(l.data(), l.data() + l.size()));
        W->CaretLine = W->CaretCol = W->AnchorLine = W->AnchorCol = 0;
        W->HasSelection = false;
    }
    // Loads text through Read, optionally word-wrapped at `width` columns.
    void Load(const std::string& text, int width = 0, int16_t tab = 3)
    {
        W->WordWrap = width > 0;
        if (width > 0) W->VisibleCols = width;
        W->TabSize = tab;
        std::istringstream in(text);
        W->Read(in);
    }

    // Answers every message box with `answer`, recording the calls.
    void AnswerBoxes(int answer)
    {
        PwSetMessageBoxHandler([answer](const PwMessageBoxCall&) { return answer; });
    }

    std::string Dir;
    TIdleParent* Parent = nullptr;
    TBulkpaneSearch* W = nullptr;
};
