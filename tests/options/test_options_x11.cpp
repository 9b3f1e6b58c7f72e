// End to end on a virtual X display: Tools > Options, another face and size
// on the Text page, OK; the editor redraws its text and the settings file
// holds the style after exit.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"

TEST(OptionsUnderX, FaceAndSizeReachTheEditorAndTheSettingsFile)
{
    if (const char* tool = e2e::MissingTool({"xvfb-run", "xdotool", "import", "md5sum"}))
        GTEST_SKIP() << tool << " is not installed";

    e2e::XSession s("options");
    // Positions are the window's own (no window manager places it): the
    // Tools menu, its last item, the Text tab, the face list, the size.
    ASSERT_TRUE(s.Run("set -u\n"
                      "printf 'hello world\\n' >a.txt\n"
                      "QT_QPA_PLATFORM=xcb \"$PENWRIGHT\" a.txt >app.log 2>&1 &\n"
                      "app=$!\n"
                      "wid=; n=150; while [ -z \"$wid\" ] && [ $n -gt 0 ]; do\n"
                      "  sleep 0.1; n=$((n - 1))\n"
                      "  wid=$(xdotool search --onlyvisible --pid $app 2>/dev/null | tail -1)\n"
                      "done\n"
                      "[ -n \"$wid\" ] || { echo 'no editor window' >failed; kill $app; exit 0; }\n"
                      "sleep 1\n"
                      "m() { xdotool mousemove --window $wid $1 $2 click ${3:-} 1; sleep 0.8; }\n"
                      "import -window $wid before.png; md5sum <before.png >before.sum\n"
                      "m 97 8; m 130 367\n"
                      "m 142 63\n"
                      "m 120 100; xdotool type 'Liberation Mono'; xdotool key Return; sleep 0.5\n"
                      "m 284 100 '--repeat 3'; xdotool type 14; sleep 0.3\n"
                      "m 152 233; sleep 1\n"
                      "import -window $wid after.png; md5sum <after.png >after.sum\n"
                      "xdotool key --window $wid alt+F4; sleep 1.5\n"
                      "kill -0 $app 2>/dev/null && { echo 'still running' >failed; kill $app; }\n"
                      "tr -d '\\r' <\"$XDG_CONFIG_HOME/penwright/PENWR.INI\" >settings 2>/dev/null\n"
                      "exit 0\n",
                      "bash", 90));
    ASSERT_TRUE(s.Out("failed").empty()) << s.Out("failed") << "\nlog:\n" << s.Out("app.log");
    EXPECT_NE(s.Out("before.sum"), s.Out("after.sum"));  // the text is drawn anew
    const std::string settings = s.Out("settings");
    const size_t win = settings.find("[WinText]");
    ASSERT_NE(win, std::string::npos) << settings;
    const std::string section = settings.substr(win, settings.find("[DosText]") - win);
    EXPECT_NE(section.find("FaceName=Liberation Mono\n"), std::string::npos) << section;
    EXPECT_NE(section.find("FontSize=14\n"), std::string::npos) << section;
}
