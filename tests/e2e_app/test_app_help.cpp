// End to end, help as a user asks for it: F1 opens the help window with the
// contents; Shift+F1 and then a click on the Save tool button shows the
// Save topic in a popup and saves nothing, while the same click after
// Escape has left help mode saves; in help mode a menu item chosen shows
// its topic instead of running.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app_session.h"
#include "e2e_support.h"

TEST(AppHelp, ContentsWithF1AndContextHelpOnTheSaveButton)
{
    if (const char* tool =
            e2e::MissingTool({"xvfb-run", "xdotool", "xwininfo", "xprop", "import", "convert", "openbox"}))
        GTEST_SKIP() << tool << " is not installed";

    e2e::XSession s("app-help");
    {
        std::ofstream f(s.Dir / "doc.txt", std::ios::binary);
        f << "abc\r\n";
    }
    ASSERT_TRUE(s.Run(std::string(e2eapp::kShell) + R"SH(
# The tool bar's first etched groove (a dark column with a light one to its
# right, in most rows of the bar) ends the group New, Open, Save, Print; its
# separator is 10 pixels wide. Prints the middle of the third button: x y.
save_button() {
    import -window "$wid" frame.png 2>/dev/null
    convert frame.png -crop 400x60+0+16 -depth 8 txt:- 2>/dev/null | awk '
        NR > 1 {
            split($1, p, /[,:]/); x = p[1] + 0; y = p[2] + 0
            gsub(/[()]/, "", $2); split($2, c, ","); v[x, y] = c[1] + c[2] + c[3]
            if (x > w) w = x; if (y > h) h = y
        }
        END {
            for (x = 1; x < w; x++) {
                n = 0; top = -1
                for (y = 0; y <= h; y++)
                    if (v[x, y] < v[x - 1, y] - 60 && v[x + 1, y] > v[x - 1, y] + 10) { n++; if (top < 0) top = y }
                if (n >= 18) { print int((x - 5) * 5 / 8), top + 16 + int(n / 2); exit }
            }
        }'
}
start_wm
start "$PWD/doc.txt"
xdotool mousemove 1000 700
xdotool type --delay 20 'zz'
sleep 0.3
xdotool key F1
wait_window '^Penwright Help$'
echo yes >help_window
shot help
xdotool windowminimize "$dlg"
sleep 0.3
activate
read -r bx by <<EOF
$(save_button)
EOF
[ -n "${bx:-}" ] || fail "no separator found on the tool bar"
log "Save button at $bx $by"
xdotool key shift+F1
sleep 0.2
xdotool mousemove --window "$wid" "$bx" "$by"
sleep 0.3
xdotool click 1
poll 60 popup_shown && echo yes >popup
cp popup.png context.png
cp doc.txt after_help
# The popup closes on a click. Shift+F1 again, Escape leaves help mode:
# then the same button saves.
xdotool click 1
sleep 0.5
popup_shown && echo yes >popup_stayed
activate
xdotool key shift+F1
sleep 0.2
xdotool key Escape
sleep 0.2
xdotool mousemove --window "$wid" "$bx" "$by" click 1
saved() { grep -q zz doc.txt; }
poll 100 saved && echo yes >saved_by_click
# Shift+F1, then a menu item chosen: its topic, not the command.
xdotool key shift+F1
sleep 0.2
xdotool key alt+f; sleep 0.4; xdotool key Down; sleep 0.3; xdotool key Return
poll 60 popup_shown && echo yes >menu_popup
has_window '^Open$' && echo yes >open_dialog
xdotool click 1
sleep 0.3
activate
xdotool key alt+F4
wait_exit
finish
exit 0
)SH",
                      "bash", 90));
    ASSERT_TRUE(s.Out("failed").empty()) << s.Out("failed") << "\nsteps:\n"
                                         << s.Out("steps.log") << "log:\n"
                                         << s.Out("app.log");

    EXPECT_FALSE(s.Out("help_window").empty());
    EXPECT_FALSE(s.Out("popup").empty()) << "no help popup after Shift+F1 and a click on Save\n" << s.Out("steps.log");
    EXPECT_EQ(s.Out("after_help"), "abc\r\n") << "the click in help mode saved";
    EXPECT_TRUE(s.Out("popup_stayed").empty()) << "the popup did not close on a click";
    // The click went to the Save button: outside help mode it saves.
    EXPECT_FALSE(s.Out("saved_by_click").empty()) << s.Out("steps.log");
    EXPECT_EQ(s.Out("doc.txt"), "zzabc\r\n");
    EXPECT_FALSE(s.Out("menu_popup").empty()) << "no popup for File > Open... in help mode";
    EXPECT_TRUE(s.Out("open_dialog").empty()) << "the menu command ran in help mode";
}

// F1 held down while a menu item is highlighted: that item's popup topic,
// neither the command (the Open dialog) nor the help contents.
TEST(AppHelp, F1HeldOnAMenuItemShowsItsPopup)
{
    if (const char* tool =
            e2e::MissingTool({"xvfb-run", "xdotool", "xwininfo", "xprop", "import", "convert", "openbox"}))
        GTEST_SKIP() << tool << " is not installed";

    e2e::XSession s("app-menuhelp");
    ASSERT_TRUE(s.Run(std::string(e2eapp::kShell) + R"SH(
start_wm
start
# File, then Open... highlighted.
xdotool key alt+f; sleep 0.4; xdotool key Down; sleep 0.4
xdotool keydown F1
poll 60 popup_shown && echo yes >popup
xdotool keyup F1
sleep 0.5
has_window '^Open$' && echo yes >open_dialog
has_window '^Penwright Help$' && echo yes >contents
shot menuhelp
xdotool click 1
sleep 0.3
xdotool key Escape; sleep 0.2; xdotool key Escape
finish
exit 0
)SH",
                      "bash", 60));
    ASSERT_TRUE(s.Out("failed").empty()) << s.Out("failed") << "\nsteps:\n" << s.Out("steps.log");
    EXPECT_FALSE(s.Out("popup").empty()) << "no popup topic for the highlighted item";
    EXPECT_TRUE(s.Out("open_dialog").empty()) << "the highlighted command ran";
    EXPECT_TRUE(s.Out("contents").empty()) << "the help contents opened instead";
}
