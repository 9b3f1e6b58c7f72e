// Shell helpers for sessions with the whole program under a real window
// manager (openbox) on a virtual display. Every wait polls with a bound, so
// a step that never happens fails the test instead of hanging; a failure
// leaves its reason in the file "failed" and a screenshot in fail.png.
//   start_wm             openbox, ready once it manages windows
//   start ARGS...        the program with ARGS; $wid is its frame, focused
//   wait_window REGEX    a visible window of the program titled REGEX ($dlg)
//   wait_gone REGEX      until that window ($dlg) has gone (REGEX for the report)
//   wait_exit            until the program has ended; its exit code in $rc
//   caption              the frame's caption (UTF-8)
//   outer                the frame's outer rectangle: x y r b
//   shot NAME            a screenshot of the screen, NAME.png
//   popup_shown          a help popup (its pale yellow) is on the screen
#pragma once

#include <string>

namespace e2eapp {

// A file's text without its final line ends (and form feeds).
inline std::string Trimmed(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == '\f'))
        s.pop_back();
    return s;
}

inline const char* const kShell = R"SH(
set -u
export CUPS_SERVER="$PWD/no-printers"   # no real printer: printing makes a PDF
ini="$XDG_CONFIG_HOME/penwright/PENWR.INI"
log() { echo "$*" >>steps.log; }
shot() { import -window root "$1.png" 2>/dev/null; }
finish() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null && wait "$app" 2>/dev/null
    [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
    return 0
}
fail() { log "FAILED: $*"; echo "$*" >>failed; shot fail; finish; exit 0; }
poll() {  # poll TRIES COMMAND...: up to TRIES x 50 ms until COMMAND succeeds
    local n=$1; shift
    while [ "$n" -gt 0 ]; do
        "$@" && return 0
        sleep 0.05
        n=$((n - 1))
    done
    return 1
}
wm_ready() { xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q WINDOW; }
start_wm() {
    openbox --sm-disable >wm.log 2>&1 &
    wm=$!
    poll 200 wm_ready || fail "the window manager did not start"
}
find_window() { xdotool search --all --onlyvisible --pid "$app" --name "$1" 2>/dev/null | head -1; }
has_window() { [ -n "$(find_window "$1")" ]; }
framed() { xprop -id "$wid" _NET_FRAME_EXTENTS 2>/dev/null | grep -q =; }
focused() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$wid" ]; }
activate() {
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid" 2>/dev/null
    poll 100 focused || fail "the frame did not get the focus"
}
start() {
    QT_QPA_PLATFORM=xcb "$PENWRIGHT" "$@" >>app.log 2>&1 &
    app=$!
    poll 300 has_window 'Penwright$' || fail "no frame for: $*"
    wid=$(find_window 'Penwright$')
    poll 100 framed || fail "the window manager did not frame the window"
    sleep 0.5
    activate
    log "started $* as $wid"
}
wait_window() {
    poll 200 has_window "$1" || fail "no window '$1'"
    dlg=$(find_window "$1")
    xdotool windowactivate --sync "$dlg" >/dev/null 2>&1 || xdotool windowfocus "$dlg" 2>/dev/null
    sleep 0.3
}
# The window that wait_window found is unmapped or destroyed.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
dlg_gone() { ! viewable "$dlg"; }
wait_gone() { poll 200 dlg_gone || fail "window '$1' stayed"; }
alive() { kill -0 "$app" 2>/dev/null; }
ended() { ! alive; }
wait_exit() {
    poll 300 ended || fail "the program did not end"
    wait "$app"; rc=$?
    app=
}
caption() { xprop -id "$wid" _NET_WM_NAME 2>/dev/null | sed -n 's/^[^"]*"\(.*\)"$/\1/p'; }
caption_is() { [ "$(caption)" = "$1" ]; }
wait_caption() { poll 200 caption_is "$1" || fail "caption '$(caption)', not '$1'"; }
field() { xwininfo -id "$wid" | sed -n "s/^ *$1: *//p"; }
outer() {
    local l r t b
    read -r l r t b <<EOF
$(xprop -id "$wid" _NET_FRAME_EXTENTS | sed 's/.*= *//; s/,//g')
EOF
    local x y w h
    x=$(field 'Absolute upper-left X'); y=$(field 'Absolute upper-left Y')
    w=$(field Width); h=$(field Height)
    echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))"
}
maximized() { xprop -id "$wid" _NET_WM_STATE 2>/dev/null | grep -q MAXIMIZED_VERT; }
popup_shown() {
    import -window root popup.png 2>/dev/null
    convert popup.png -format %c histogram:info:- 2>/dev/null | grep -qi 'FFFFE1'
}
# The settings file's placement: x y r b ismax.
ini_place() {
    for k in x y r b ismax; do sed -n "s/^$k=\([-0-9]*\)\r*$/\1/p" "$ini" | head -1; done | tr '\n' ' ' | sed 's/ $//'
}
)SH";

} // namespace e2eapp
