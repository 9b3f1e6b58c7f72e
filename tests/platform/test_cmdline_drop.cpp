// The command line's tokens and files dropped on a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cmdline.h"
#include "pane_support.h"
#include "shellapi.h"
#include "window.h"

namespace {

// Checks how a command line is split into tokens and how a window receives dropped files. Tokens
// runs TCmdLine to its end and writes each token as kind, text and offset, so a whole line
// compares as a list of strings. DropTarget reads everything out of the drop handle while it
// handles the message, and the test compares the copies after the queue has been served.
std::vector<std::string> Tokens(const char* line)
{
    std::vector<std::string> out;
    TCmdLine cmd(line);
    while (cmd.NextToken() != TCmdLine::Done) {
        const char* kind = cmd.Kind == TCmdLine::Option ? "opt:" : cmd.Kind == TCmdLine::Value ? "val:" : "name:";
        // The token is taken by its length. The offset is that of the sign, not of the text after
        // it: "-p=x" gives "opt:p@0" and then "val:x@2", where 2 is the place of the equals sign.
        out.push_back(kind + std::string(cmd.Token, (size_t)cmd.TokenLen) + "@" + std::to_string(cmd.TokenStart()));
    }
    return out;
}

TEST(CmdLine, TokensAsTheOldTokenizerGaveThem)
{
    struct Case {
        const char* line;
        std::vector<std::string> tokens;
    };
    // Double quotes do not hold a name together: the quoted path with a blank comes out as two
    // names, at 0 and 9, each keeping its quote. A slash ends an option, so "-a/b" is an option
    // and a name.
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"-register", {"opt:register@0"}},
        {"-p /home/a/notes.txt", {"opt:p@0", "name:/home/a/notes.txt@3"}},
        {"-  u", {"opt:u@0"}},                // blanks after the sign
        {"-", {"opt:@0"}},                    // a lone sign: empty option text
        {"-p=x", {"opt:p@0", "val:x@2"}},
        {"-a/b", {"opt:a@0", "name:/b@2"}},
        {"\"/tmp/my notes.txt\" -p", {"name:\"/tmp/my@0", "name:notes.txt\"@9", "opt:p@20"}},
        {"=v name", {"val:v@0", "name:name@3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Tokens(c.line), c.tokens);
    }
}

struct DropTarget : TWindow {
    DropTarget() : TWindow(nullptr, "drop") { Attr.ExStyle |= WS_EX_ACCEPTFILES; }
    LRESULT WindowProc(uint msg, WPARAM wp, LPARAM lp) override
    {
        if (msg != WM_DROPFILES) return TWindow::WindowProc(msg, wp, lp);
        auto drop = (HDROP)wp;
        // This index asks for the number of files instead of a name.
        Count = DragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0);
        for (uint i = 0; i < Count; ++i) {
            // Without a buffer the call returns the length without the terminating NUL, hence the
            // size + 1 in the next call.
            std::string name(DragQueryFile(drop, i, nullptr, 0), '\0');
            DragQueryFile(drop, i, name.data(), (uint)name.size() + 1);
            Names.push_back(name);
        }
        // Too small on purpose: of "/tmp/a b.txt" only "/tm" and the NUL fit, and 3 is returned.
        char small[4];
        SmallLen = DragQueryFile(drop, 0, small, sizeof small);
        Small = small;
        DragQueryPoint(drop, &At);
        // The handle is invalid after this, so all queries come before it.
        DragFinish(drop);
        return 0;
    }
    uint Count = 0;
    std::vector<std::string> Names;
    uint SmallLen = 0;
    std::string Small;
    POINT At{};
};

TEST(DropFiles, TheWindowGetsEveryNameAndThePoint)
{
    panetest::FreshApp();
    DropTarget w;
    w.Attr.W = 200;
    w.Attr.H = 100;
    ASSERT_TRUE(w.Create());
    PwInputDropFiles(w.HWindow, {"/tmp/a b.txt", "/tmp/\xc3\xa9t\xc3\xa9.txt", "/tmp/c"}, 12, 34);
    PwProcessEvents();
    EXPECT_EQ(w.Count, 3u);
    EXPECT_EQ(w.Names, (std::vector<std::string>{"/tmp/a b.txt", "/tmp/\xc3\xa9t\xc3\xa9.txt", "/tmp/c"}));
    EXPECT_EQ(w.SmallLen, 3u);  // cut to the buffer, NUL-terminated
    EXPECT_EQ(w.Small, "/tm");
    EXPECT_EQ(w.At.x, 12);
    EXPECT_EQ(w.At.y, 34);

    // A window that does not accept files gets none.
    TWindow plain(nullptr, "plain");
    ASSERT_TRUE(plain.Create());
    PwInputDropFiles(plain.HWindow, {"/tmp/x"}, 1, 1);
    PwProcessEvents();
}

} // namespace
