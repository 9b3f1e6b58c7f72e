// End to end under a real window manager (openbox) on a virtual X display:
// the editor's frame is placed by its outer frame as the settings file
// gives it, caption included, and a
// file name beyond ASCII shows in the caption as the file system spells it.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "e2e_support.h"

namespace {

// The number after `key` in xwininfo's report, or -1.
int Field(const std::string& report, const std::string& key)
{
    const size_t at = report.find(key);
    return at == std::string::npos ? -1 : std::atoi(report.c_str() + at + key.size());
}

const char* const kName = "Gr\xC3\xBC\xC3\x9F" "e \xC3\x84rger.txt";

} // namespace

TEST(FrameUnderWindowManager, OuterFrameAtItsPlaceAndNameInCaption)
{
    if (const char* tool = e2e::MissingTool({"xvfb-run", "xdotool", "xwininfo", "xprop", "import"}))
        GTEST_SKIP() << tool << " is not installed";
    if (!e2e::Have("openbox"))
        GTEST_SKIP() << "no window manager: openbox is not installed (scripts/deps.sh installs it)";

    e2e::XSession s("frame");
    ASSERT_TRUE(s.Run(std::string("set -u\n"
                                  "name='") + kName + "'\n"
                      "printf 'first line\\n' >\"$name\"\n"
                      "mkdir -p \"$XDG_CONFIG_HOME/penwright\"\n"
                      "printf '[Position]\\r\\nx=0\\r\\ny=0\\r\\nr=640\\r\\nb=480\\r\\n' >\"$XDG_CONFIG_HOME/penwright/PENWR.INI\"\n"
                      "openbox --sm-disable >wm.log 2>&1 &\n"
                      "# Ready once it has set up its client list.\n"
                      "wm=$!\n"
                      "n=100; until xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q WINDOW; do\n"
                      "  n=$((n - 1)); [ $n -gt 0 ] || { echo 'window manager did not start' >failed; exit 0; }\n"
                      "  sleep 0.05\n"
                      "done\n"
                      "QT_QPA_PLATFORM=xcb \"$PENWRIGHT\" \"$name\" >app.log 2>&1 &\n"
                      "app=$!\n"
                      "wid=; n=150; while [ -z \"$wid\" ] && [ $n -gt 0 ]; do\n"
                      "  sleep 0.1; n=$((n - 1))\n"
                      "  wid=$(xdotool search --onlyvisible --name 'Penwright' 2>/dev/null | head -1)\n"
                      "done\n"
                      "[ -n \"$wid\" ] || { echo 'no editor window' >failed; kill $app $wm; exit 0; }\n"
                      "n=100; until xprop -id \"$wid\" _NET_FRAME_EXTENTS 2>/dev/null | grep -q =; do\n"
                      "  n=$((n - 1)); [ $n -gt 0 ] || break; sleep 0.05\n"
                      "done\n"
                      "sleep 1\n"
                      "xdotool getwindowname \"$wid\" >caption\n"
                      "xwininfo -id \"$wid\" >geometry\n"
                      "xprop -id \"$wid\" _NET_FRAME_EXTENTS >extents\n"
                      "import -window root shot.png\n"
                      "kill $app 2>/dev/null; wait $app 2>/dev/null\n"
                      "kill $wm 2>/dev/null; wait $wm 2>/dev/null\n"
                      "exit 0\n",
                      "bash", 90));
    ASSERT_TRUE(s.Out("failed").empty()) << s.Out("failed") << "\nlog:\n" << s.Out("app.log");

    // The caption as the window manager has it (UTF-8).
    std::string caption = s.Out("caption");
    while (!caption.empty() && caption.back() == '\n')
        caption.pop_back();
    EXPECT_EQ(caption, std::string(kName) + " - Penwright");

    // The settings place the frame at (0, 0), 640 x 480: the client window
    // sits inside the decoration the window manager put around it.
    int left = 0, right = 0, top = 0, bottom = 0;
    const std::string extents = s.Out("extents");
    ASSERT_EQ(std::sscanf(extents.c_str(), "_NET_FRAME_EXTENTS(CARDINAL) = %d, %d, %d, %d", &left, &right, &top,
                          &bottom),
              4)
        << extents;
    EXPECT_GT(top, 0) << "the window manager gave no caption";
    const std::string g = s.Out("geometry");
    const int x = Field(g, "Absolute upper-left X:"), y = Field(g, "Absolute upper-left Y:");
    const int w = Field(g, "Width:"), h = Field(g, "Height:");
    EXPECT_EQ(x - left, 0) << g;
    EXPECT_EQ(y - top, 0) << "the caption is off the screen\n" << g;
    EXPECT_EQ(w + left + right, 640) << g;
    EXPECT_EQ(h + top + bottom, 480) << g;
}
