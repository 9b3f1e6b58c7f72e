// The palette under a real window manager (openbox) on a virtual X display:
// the frame fits the grid inside the manager's frame, and a click on its
// close box closes the owner with IDCANCEL, the palette with it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "e2e_support.h"
#include "pick.h"
#include "testseam.h"

namespace {

void Pump(int ms)
{
    for (int i = 0; i < ms / 10; ++i) {
        PwProcessEvents();
        usleep(10000);
    }
}

} // namespace

// Run by the session below; prints what it saw.
TEST(PaletteUnderX, Child)
{
    if (!std::getenv("PW_PALETTE_X11"))
        GTEST_SKIP() << "runs inside the session of PaletteUnderXSession.CloseBoxAndSize";
    PwTestApp();
    auto* owner = new TFrameWindow(nullptr, "Owner");
    owner->Attr.X = owner->Attr.Y = 20;
    owner->Attr.W = 400;
    owner->Attr.H = 200;
    ASSERT_TRUE(owner->Create());
    owner->ShowWindow(SW_SHOWNORMAL);
    const HWND o = owner->HWindow;
    auto* pick = new TPick(owner, "Characters");
    pick->Attr.X = pick->Attr.Y = 300;
    ASSERT_TRUE(pick->Create());
    const HWND p = pick->HWindow;
    Pump(1500);
    TSize want;
    dynamic_cast<TGadgetWindow*>(pick->GetClientWindow())->GetDesiredSize(want);
    const TRect client = pick->GetClientRect();
    std::printf("fits %d\n", client.Width() == want.cx && client.Height() == want.cy);
    std::fflush(stdout);
    // The close box: at the right end of the caption above the client area.
    ASSERT_EQ(std::system("wid=$(xdotool search --name '^Characters$' | head -1); "
                          "info=$(xwininfo -id \"$wid\"); "
                          "x=$(echo \"$info\" | sed -n 's/.*Absolute upper-left X: *//p'); "
                          "y=$(echo \"$info\" | sed -n 's/.*Absolute upper-left Y: *//p'); "
                          "w=$(echo \"$info\" | sed -n 's/.*Width: *//p'); "
                          "top=$(xprop -id \"$wid\" _NET_FRAME_EXTENTS | sed 's/.*= *//' | cut -d, -f3 | tr -d ' '); "
                          "xdotool mousemove $((x + w - 10)) $((y - top / 2)) click 1"),
              0);
    Pump(1000);
    int result = -1;
    PwGetWindowResult(o, &result);
    std::printf("closed owner %d palette %d result %d\n", !IsWindow(o), !IsWindow(p), result);
    delete owner;
}

TEST(PaletteUnderXSession, CloseBoxAndSize)
{
    if (const char* tool = e2e::MissingTool({"xvfb-run", "xdotool", "xwininfo", "xprop"}))
        GTEST_SKIP() << tool << " is not installed";
    if (!e2e::Have("openbox"))
        GTEST_SKIP() << "no window manager: openbox is not installed (scripts/deps.sh installs it)";
    e2e::XSession s("palette");
    ASSERT_TRUE(s.Run("openbox --sm-disable >wm.log 2>&1 &\n"
                      "wm=$!\n"
                      "n=100; until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; do\n"
                      "  n=$((n - 1)); [ $n -gt 0 ] || break; sleep 0.05\n"
                      "done\n"
                      "PW_PALETTE_X11=1 QT_QPA_PLATFORM=xcb '" PENWRIGHT_BINARY_DIR
                      "/test_palette' --gtest_filter=PaletteUnderX.Child >out 2>err\n"
                      "kill $wm 2>/dev/null; wait $wm 2>/dev/null\n"
                      "exit 0\n",
                      "bash", 120));
    const std::string out = s.Out("out");
    // The client area is the grid's size, the manager's frame around it.
    EXPECT_NE(out.find("fits 1"), std::string::npos) << out;
    EXPECT_NE(out.find("closed owner 1 palette 1 result 2"), std::string::npos) << out << s.Out("err");
}
