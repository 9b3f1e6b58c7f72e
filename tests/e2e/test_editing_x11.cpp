// End to end: the built editor on a virtual X display, driven with synthetic
// key presses and mouse clicks. Text is typed, selected with Shift and the
// arrow keys, copied and pasted with the edit keys, and the X clipboard
// is read and written by another X client (xclip), so that what the editor
// hands out and takes in is checked byte for byte on the X side.
#include <gtest/gtest.h>

#include <string>

#include "e2e_support.h"

namespace {

// Shows control characters, so that a stray CR is visible in a failure.
std::string Visible(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return '"' + out + '"';
}

// Shell helpers for a session on the virtual display. Every wait polls with
// a bound, so a step that never happens fails the test instead of hanging.
//   start            run the editor, wait for its window, focus it
//   keys K...        press keys (xdotool key names) one after the other
//   typed TEXT       type characters
//   copy_to FILE     Copy (Ctrl+Insert); the clipboard goes to FILE
//   offer TEXT       another X client owns the clipboard with TEXT (printf %b)
const char* const kSessionHelpers = R"SH(
set -u
log() { echo "$*" >>steps.log; }
fail() { log "FAILED: $*"; echo "$*" >failed; finish; exit 0; }
finish() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    return 0
}
poll() {  # poll TRIES COMMAND...: up to TRIES x 50 ms until COMMAND succeeds
    local n=$1; shift
    while [ "$n" -gt 0 ]; do
        "$@" && return 0
        sleep 0.05
        n=$((n - 1))
    done
    return 1
}
start() {
    QT_QPA_PLATFORM=xcb "$PENWRIGHT" >app.log 2>&1 &
    app=$!
    wid=$(timeout 15 xdotool search --sync --onlyvisible --name 'Penwright' 2>/dev/null | head -1)
    [ -n "$wid" ] || fail "no editor window"
    # Without a window manager nobody gives the focus: click into the edit
    # window, then set the input focus explicitly.
    xdotool mousemove --window "$wid" 300 300 click 1
    xdotool windowfocus --sync "$wid" || fail "cannot focus the editor"
    poll 100 focused || fail "the editor did not get the focus"
    log "editor window $wid"
}
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ]; }
keys() { xdotool key --delay 30 "$@"; }
typed() { xdotool type --delay 15 "$1"; }
clip() { xclip -selection clipboard -o 2>/dev/null; }
# The comparisons append an x on both sides: $(...) drops final line ends.
clip_is() { [ "$(clip; echo x)" = "$1" ]; }
clip_not() { local c; c=$(clip; echo x); [ "$c" != x ] && [ "$c" != "$1"x ]; }
offer() {
    printf '%b' "$1" | xclip -selection clipboard -i 2>/dev/null
    poll 100 clip_is "$(printf '%bx' "$1")" || fail "xclip did not take the clipboard"
}
copy_to() {
    # A marker owned by xclip first, so the copy is seen when it replaces it.
    offer '@marker@'
    keys ctrl+Insert
    poll 100 clip_not '@marker@' || fail "Copy did not reach the X clipboard ($1)"
    clip >"$1"
    log "copied into $1"
}
)SH";

// Runs the steps after the shell helpers on a fresh virtual display.
struct Session : e2e::XSession {
    bool Ran = false;

    explicit Session(const std::string& name) : XSession(name) {}

    void Run(const std::string& steps)
    {
        Ran = XSession::Run(kSessionHelpers + steps + "\nfinish\nexit 0\n", "bash", 60);
    }

    std::string Report() const
    {
        return "session in " + Dir.string() + "\nsteps:\n" + Out("steps.log") + "editor log:\n" +
               Out("app.log");
    }
};

bool HaveTools()
{
    return e2e::MissingTool({"xvfb-run", "xdotool", "xclip", "timeout"}) == nullptr;
}

} // namespace

// Typed text, a selection made with Shift+Left within a line and one made
// with Shift+Down across a line end, each copied to the X clipboard.
TEST(EditingX11, TypedTextAndShiftSelectionsCopyToTheXClipboard)
{
    if (!HaveTools())
        GTEST_SKIP() << "needs xvfb-run, xdotool, xclip and timeout";

    Session s("copy");
    s.Run(R"SH(
start
typed 'alpha beta'
keys Return
typed 'gamma delta'
keys shift+Left shift+Left shift+Left shift+Left shift+Left
copy_to word
# From before 'beta' down to before 'delta': the line end is inside.
keys ctrl+Home Right Right Right Right Right Right shift+Down
copy_to lines
# The whole document.
keys ctrl+Home ctrl+shift+End
copy_to all
)SH");
    ASSERT_TRUE(s.Ran) << s.Report();
    ASSERT_EQ(s.Out("failed"), "") << s.Report();

    EXPECT_EQ(Visible(s.Out("word")), Visible("delta")) << s.Report();
    EXPECT_EQ(Visible(s.Out("lines")), Visible("beta\ngamma ")) << s.Report();
    EXPECT_EQ(Visible(s.Out("all")), Visible("alpha beta\ngamma delta")) << s.Report();
}

// Text owned by another X client is pasted at the caret; its LF line ends
// arrive as line ends of the document and go back out as LF alone. Typing
// after the paste continues right after the pasted text.
TEST(EditingX11, TextFromAnotherClientPastesAtTheCaret)
{
    if (!HaveTools())
        GTEST_SKIP() << "needs xvfb-run, xdotool, xclip and timeout";

    Session s("paste");
    s.Run(R"SH(
start
typed 'alpha beta'
keys Return
typed 'gamma delta'
offer 'one\ntwo'
# After 'alpha'.
keys ctrl+Home Right Right Right Right Right
keys shift+Insert
typed '+'
keys ctrl+Home ctrl+shift+End
copy_to all
# Only the second line of the paste, which came without a line end of its own.
keys ctrl+Home Down shift+End
copy_to second
# A paste with a final line end and an empty line, at the end of the text.
offer 'x\n\ny\n'
keys ctrl+End
keys ctrl+v
typed 'z'
keys ctrl+Home ctrl+shift+End
copy_to all2
)SH");
    ASSERT_TRUE(s.Ran) << s.Report();
    ASSERT_EQ(s.Out("failed"), "") << s.Report();

    EXPECT_EQ(Visible(s.Out("all")), Visible("alphaone\ntwo+ beta\ngamma delta")) << s.Report();
    EXPECT_EQ(Visible(s.Out("second")), Visible("two+ beta")) << s.Report();
    EXPECT_EQ(Visible(s.Out("all2")), Visible("alphaone\ntwo+ beta\ngamma deltax\n\ny\nz"))
        << s.Report();
}
