// The tool bar under a real X display: the pointer moved by xdotool over a
// button, onto the client, out of the program's window, and a click.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "e2e_support.h"
#include "fixture.h"

using namespace gadgettest;

namespace {

class GadgetsUnderX : public GadgetTest {
protected:
    static void Pump(int ms)
    {
        for (int i = 0; i < ms / 10; ++i) {
            PwProcessEvents();
            usleep(10000);
        }
    }
    static void MoveTo(const TPoint& p, const char* then = "")
    {
        const std::string cmd = "xdotool mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " " + then;
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        Pump(300);
    }
};

} // namespace

// Run by XTest below inside a virtual display; prints what it saw.
TEST_F(GadgetsUnderX, Child)
{
    if (!std::getenv("PW_GADGETS_X11"))
        GTEST_SKIP() << "runs inside the session of GadgetsUnderX.PointerAndClick";
    Pump(500);
    Idle();
    TIEButtonGadget* b = Button(kCmdA);
    TPoint on(b->GetBounds().left + 12, b->GetBounds().top + 12), client(100, 100);
    Bar->ClientToScreen(on);
    Client->ClientToScreen(client);
    const TPoint outside(Frame->GetWindowRect().right + 50, Frame->GetWindowRect().bottom + 50);
    MoveTo(on);
    std::printf("on %d '%s'\n", b->IsHot(), MessageText().c_str());
    MoveTo(client);
    std::printf("client %d '%s'\n", b->IsHot(), MessageText().c_str());
    MoveTo(on);
    MoveTo(outside);
    std::printf("outside %d '%s'\n", b->IsHot(), MessageText().c_str());
    MoveTo(on, "click 1");
    Pump(300);
    std::printf("click %d %d\n", Client->CountA, GetFocus() == Client->HWindow);
}

TEST(GadgetsUnderXSession, PointerAndClick)
{
    if (const char* tool = e2e::MissingTool({"xvfb-run", "xdotool"}))
        GTEST_SKIP() << tool << " is not installed";
    e2e::XSession s("gadgets");
    ASSERT_TRUE(s.Run("PW_GADGETS_X11=1 QT_QPA_PLATFORM=xcb '" PENWRIGHT_BINARY_DIR
                      "/test_gadgets' --gtest_filter=GadgetsUnderX.Child >out 2>err\n",
                      "sh", 120));
    const std::string out = s.Out("out");
    EXPECT_NE(out.find("on 1 'Does the first thing'"), std::string::npos) << out;
    EXPECT_NE(out.find("client 0 ''"), std::string::npos) << out;
    // Leaving the program's window straight from the button ends the hot
    // look and the hint too.
    EXPECT_NE(out.find("outside 0 ''"), std::string::npos) << out;
    // The click posted the command, and the client kept the focus.
    EXPECT_NE(out.find("click 1 1"), std::string::npos) << out;
}
