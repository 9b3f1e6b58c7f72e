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
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "applicat.h"
#include "bpsearch.h"
#include "commdlg.h"
#include "pane_support.h"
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

using panetest::Str;

// A 64 KB tmpfs mounted on the folder `path` while the object lives
// (mounting needs root; Error tells why it was not mounted).
struct TSmallFs {
    explicit TSmallFs(const std::string& path) : Path(path)
    {
        Mounted = mount("tmpfs", path.c_str(), "tmpfs", 0, "size=64k") == 0;
        Error = Mounted ? 0 : errno;
    }
    ~TSmallFs()
    {
        if (Mounted) umount(Path.c_str());
    }
    std::string Path;
    bool Mounted;
    int Error;
};

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        panetest::FreshApp();
        PwClearMessageBoxHandler();
        PwClearFileDialogCalls();
        PwClearFileDialogHandler();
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

    // The names in a folder, dot files included, one a line (ls -A).
    static std::string Listing(const std::string& dir)
    {
        std::string listing;
        FILE* ls = popen(("ls -A '" + dir + "'").c_str(), "r");
        char buf[256];
        while (fgets(buf, sizeof buf, ls)) listing += buf;
        pclose(ls);
        return listing;
    }

    std::vector<std::string> Lines() const { return panetest::LinesOf(*W); }
    void SetText(const std::vector<std::string>& lines) { panetest::SetLines(*W, lines); }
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
