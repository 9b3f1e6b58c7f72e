// End to end: the built editor on a virtual X display with real X key
// events (xdotool). Keys that type nothing leave no byte in the saved file;
// Shift+Tab types a tab; a compose sequence types its character.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e_support.h"

namespace {

// Shows every byte outside printable ASCII as \xNN.
std::string Visible(const std::string& s)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += char(c);
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return '"' + out + '"';
}

// Runs the editor on doc.txt, focuses it, presses the steps' keys (one
// xdotool key list per "keys" line), saves with Ctrl+S after each "save NAME"
// and copies the saved file to NAME.
const char* const kSession = R"SH(
set -u
export LANG=C.UTF-8
QT_QPA_PLATFORM=xcb "$PENWRIGHT" doc.txt >app.log 2>&1 &
app=$!
wid=$(timeout 15 xdotool search --sync --onlyvisible --pid "$app" 2>/dev/null | head -1)
[ -n "$wid" ] || { echo "no editor window" >failed; kill "$app"; exit 0; }
xdotool mousemove --window "$wid" 300 300 click 1
xdotool windowfocus --sync "$wid"
sleep 0.3
keys() { xdotool key --delay 40 "$@"; sleep 0.3; }
save() { xdotool key ctrl+s; sleep 1.5; cp doc.txt "$1"; }
)SH";

} // namespace

TEST(KeyboardX11, KeysThatTypeNothingLeaveNoByteInTheSavedFile)
{
    if (const char* tool = e2e::MissingTool({"xvfb-run", "xdotool", "timeout"}))
        GTEST_SKIP() << tool << " is not installed";

    e2e::XSession s("keyboard");
    std::ofstream(s.Dir / "doc.txt", std::ios::binary) << "abcdef\r\n";
    const std::string steps =
        // Delete at the start, Shift+Tab, Ctrl+Backspace at the end (Ctrl+Delete
        // is Clear All's key in the editor window).
        "keys ctrl+Home Delete shift+Tab End ctrl+BackSpace Home\n"
        // Keys that move or command, and control characters the edit window ignores.
        "keys Insert Insert Escape ctrl+bracketleft F2 F12 shift+F12 Left Right Up Down Prior Next\n"
        // Typed, composed (dead acute, e), and typed through AltGr-like keysyms;
        // omega is not in the code page.
        "keys End x dead_acute e EuroSign ssharp Greek_omega\n"
        "save first.txt\n"
        // A selected word deleted and the deletion undone.
        "keys End ctrl+shift+Left Delete ctrl+z\n"
        "save second.txt\n"
        "kill $app; wait $app\nexit 0\n";
    ASSERT_TRUE(s.Run(kSession + steps, "bash", 90));
    ASSERT_EQ(s.Out("failed"), "");

    const std::string expected = "\tbcdex\xE9\x80\xDF\r\n";
    EXPECT_EQ(Visible(s.Out("first.txt")), Visible(expected)) << "log:\n" << s.Out("app.log");
    EXPECT_EQ(Visible(s.Out("second.txt")), Visible(expected));
}
