// End to end, as a user works with the program under a window manager:
// started without a settings file, a file opened through File > Open,
// typed into and saved, Find opened, the frame moved and resized, closed
// through the save prompt (Cancel keeps it, Yes saves), started again where
// it was left, closed maximized and started maximized; closed maximized
// but cancelled, then restored and closed: no longer maximized.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app_session.h"
#include "e2e_support.h"

TEST(AppFrame, OpenTypeSaveFindPlaceCloseAndRestart)
{
    if (const char* tool = e2e::MissingTool({"xvfb-run", "xdotool", "xwininfo", "xprop", "import", "openbox"}))
        GTEST_SKIP() << tool << " is not installed";

    e2e::XSession s("app-frame");
    {
        std::ofstream f(s.Dir / "doc.txt", std::ios::binary);
        f << "hello world\r\n";
    }
    ASSERT_TRUE(s.Run(std::string(e2eapp::kShell) + R"SH(
[ -e "$ini" ] && echo yes >ini_before
start_wm
start
# File > Open..., the name typed into the dialog.
xdotool key alt+f; sleep 0.3; xdotool key o
wait_window '^Open$'
xdotool type --delay 10 "$PWD/doc.txt"; xdotool key Return
wait_gone '^Open$'
wait_caption 'doc.txt - Penwright'
activate
xdotool type --delay 20 'typed '
xdotool key ctrl+s
saved() { grep -q typed doc.txt; }
poll 100 saved || fail "Ctrl+S did not save"
cp doc.txt saved1
xdotool key ctrl+f
wait_window '^Find$'
echo yes >find_opened
xdotool key Escape
wait_gone '^Find$'
# Moved and resized by the window manager.
xdotool windowmove "$wid" 130 110; xdotool windowsize "$wid" 520 380
sleep 0.8
outer >placed
activate
xdotool type 'more '
shot typed
xdotool key alt+F4
wait_window '^Save File\?$'
shot prompt
xdotool key Escape
wait_gone '^Save File\?$'
sleep 0.3
alive && echo yes >alive_after_cancel
[ -e "$ini" ] && echo yes >ini_after_cancel
activate
xdotool key alt+F4
wait_window '^Save File\?$'
xdotool key alt+y
wait_exit
echo "$rc" >rc1
cp doc.txt saved2
ini_place >ini1
# Again: the frame comes back where it was.
start
sleep 0.3
outer >restored
# Maximized by a double click on its caption, then closed.
read -r x y r b <placed
xdotool mousemove $((x + (r - x) / 2)) $((y + 8)) click --repeat 2 --delay 80 1
poll 100 maximized || fail "the frame did not maximize"
sleep 0.5
shot maximized
xdotool key alt+F4
wait_exit
ini_place >ini2
start
poll 100 maximized && echo yes >max_restored
# Closed maximized but cancelled, then restored and closed: ismax=0.
xdotool type 'x'
xdotool key alt+F4
wait_window '^Save File\?$'
xdotool key Escape
wait_gone '^Save File\?$'
xdotool mousemove 500 8 click --repeat 2 --delay 80 1
not_maximized() { ! maximized; }
poll 100 not_maximized || fail "the frame did not come back from maximized"
sleep 0.5
outer >unmaximized
activate
xdotool key alt+F4
wait_window '^Save File\?$'
xdotool key alt+n
wait_exit
ini_place >ini3
finish
exit 0
)SH",
                      "bash", 120));
    ASSERT_TRUE(s.Out("failed").empty()) << s.Out("failed") << "\nsteps:\n"
                                         << s.Out("steps.log") << "log:\n"
                                         << s.Out("app.log");

    EXPECT_TRUE(s.Out("ini_before").empty());
    EXPECT_EQ(s.Out("saved1"), "typed hello world\r\n");
    EXPECT_FALSE(s.Out("find_opened").empty());
    EXPECT_FALSE(s.Out("alive_after_cancel").empty()) << "Cancel in the save prompt ended the program";
    EXPECT_TRUE(s.Out("ini_after_cancel").empty()) << "settings written although the close was cancelled";
    EXPECT_EQ(e2eapp::Trimmed(s.Out("rc1")), "0");
    EXPECT_EQ(s.Out("saved2"), "typed more hello world\r\n");

    // The settings hold the outer frame as the window manager placed it.
    const std::string placed = e2eapp::Trimmed(s.Out("placed"));
    EXPECT_EQ(e2eapp::Trimmed(s.Out("ini1")), placed + " 0");
    EXPECT_EQ(e2eapp::Trimmed(s.Out("restored")), placed);
    // Closed maximized: the normal placement stays, with ismax=1.
    EXPECT_EQ(e2eapp::Trimmed(s.Out("ini2")), placed + " 1");
    EXPECT_FALSE(s.Out("max_restored").empty()) << "started from ismax=1, the frame is not maximized";
    EXPECT_EQ(e2eapp::Trimmed(s.Out("unmaximized")), placed);
    EXPECT_EQ(e2eapp::Trimmed(s.Out("ini3")), placed + " 0");
    EXPECT_EQ(s.Out("doc.txt"), "typed more hello world\r\n") << "No in the save prompt saved";
}
