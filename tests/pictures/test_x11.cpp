// The frame's icon and the moves over its menu bar under a real X display:
// the desktop sees the icon as the window's _NET_WM_ICON, and the pointer
// moved by xdotool over the menu bar reaches the filter as WM_NCMOUSEMOVE.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "applicat.h"
#include "e2e_support.h"
#include "menu.h"
#include "testseam.h"
#include "window.h"
#include "windows.h"

namespace {

class TCountingApp : public TApplication {
public:
    TCountingApp() : TApplication("Penwright") {}
    int MenuMoves = 0;
    bool ProcessAppMsg(MSG& msg) override
    {
        if (msg.message == WM_NCMOUSEMOVE && msg.wParam == HTMENU) ++MenuMoves;
        return TApplication::ProcessAppMsg(msg);
    }
};

void Pump(int ms)
{
    for (int i = 0; i < ms / 10; ++i) {
        PwProcessEvents();
        usleep(10000);
    }
}

} // namespace

// Run by the session below inside a virtual display; prints what it saw.
TEST(PicturesUnderX, Child)
{
    if (!std::getenv("PW_PICTURES_X11"))
        GTEST_SKIP() << "runs inside the session of PicturesUnderXSession.IconAndMenuBarMoves";
    auto* app = new TCountingApp;
    TFrameWindow frame(nullptr, "PicturesUnderX");
    frame.Attr.X = 40;
    frame.Attr.Y = 40;
    frame.Attr.W = 300;
    frame.Attr.H = 200;
    ASSERT_TRUE(frame.SetIcon(app, 1001));
    ASSERT_TRUE(frame.SetIconSm(app, 1001));
    ASSERT_TRUE(frame.Create());
    HMENU bar = CreateMenu();
    AppendMenu(bar, MF_STRING, 1, "&File");
    frame.SetMenu(bar);
    frame.ShowWindow(SW_SHOWNORMAL);
    Pump(800);
    std::system("xprop -name PicturesUnderX _NET_WM_ICON > icon 2>&1");
    TPoint p(60, -4);  // over the menu bar, right of its one item
    frame.ClientToScreen(p);
    for (int dx : {0, 6}) {
        const std::string cmd = "xdotool mousemove " + std::to_string(p.x + dx) + " " + std::to_string(p.y);
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        Pump(300);
    }
    std::printf("menu moves %d\n", app->MenuMoves > 0);
}

TEST(PicturesUnderXSession, IconAndMenuBarMoves)
{
    if (const char* tool = e2e::MissingTool({"xvfb-run", "xdotool", "xprop"}))
        GTEST_SKIP() << tool << " is not installed";
    e2e::XSession s("pictures");
    ASSERT_TRUE(s.Run("PW_PICTURES_X11=1 QT_QPA_PLATFORM=xcb '" PENWRIGHT_BINARY_DIR
                      "/test_pictures' --gtest_filter=PicturesUnderX.Child >out 2>err\n",
                      "sh", 120));
    EXPECT_NE(s.Out("out").find("menu moves 1"), std::string::npos) << s.Out("out") << s.Out("err");
    const std::string icon = s.Out("icon");
    EXPECT_NE(icon.find("_NET_WM_ICON(CARDINAL)"), std::string::npos) << icon;
    EXPECT_NE(icon.find("32 x 32"), std::string::npos) << icon;
    EXPECT_NE(icon.find("16 x 16"), std::string::npos) << icon;
}
