// The built editor started with arguments that Qt would take as its own:
// they are the program's, read by its own command-line rules, and the
// program starts, shows the file's window, keeps running and closes cleanly.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_support.h"

namespace {

// Starts the editor with the case's arguments on the virtual display, waits
// for its window, and records whether it still runs, its caption and its
// exit status after Alt+F4 closed it: "NAME|alive|caption|status" per line
// in results (killed when it does not close).
const char* const kRunCase = R"SH(
set -u
run_case() {
    name=$1; shift
    QT_QPA_PLATFORM=xcb "$PENWRIGHT" "$@" >"app-$name.log" 2>&1 &
    app=$!
    wid=""
    for i in $(seq 1 150); do
        wid=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | head -1)
        [ -n "$wid" ] && break
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    sleep 0.5
    caption=""
    [ -n "$wid" ] && caption=$(xdotool getwindowname "$wid" 2>/dev/null)
    alive=no
    kill -0 "$app" 2>/dev/null && alive=yes
    if [ -n "$wid" ]; then
        xdotool mousemove --window "$wid" 200 200 click 1
        xdotool windowfocus --sync "$wid" 2>/dev/null
        xdotool key alt+F4
        for i in $(seq 1 100); do
            kill -0 "$app" 2>/dev/null || break
            sleep 0.05
        done
    fi
    kill -TERM "$app" 2>/dev/null
    wait "$app"
    echo "$name|$alive|$caption|$?" >>results
}
)SH";

std::string Quoted(const std::string& s)
{
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

TEST(CommandLine, QtOptionsAreTheProgramsArguments)
{
    if (const char* tool = e2e::MissingTool({"xvfb-run", "xdotool", "timeout"}))
        GTEST_SKIP() << tool << " is not installed";

    // The program's own reading: an option it does not know is ignored, and
    // a name takes the rest of the line. Had Qt taken an argument, the name
    // (and so the caption) would lack it.
    struct Case {
        const char* Name;
        std::vector<std::string> Args;
        const char* Caption;  // the window's caption: the file opened
    } cases[] = {
        {"reverse", {"-reverse"}, "Penwright"},
        {"geometry", {"-geometry", "300x200"}, "300x200 - Penwright"},
        {"style", {"-style", "fusion"}, "fusion - Penwright"},
        {"platform", {"-platform", "offscreen"}, "offscreen - Penwright"},
        {"after", {"doc.txt", "-reverse"}, "doc.txt -reverse - Penwright"},
        {"several", {"doc.txt", "-geometry", "300x200", "-platform", "offscreen", "-style", "fusion"},
         "doc.txt -geometry 300x200 -platform offscreen -style fusion - Penwright"},
    };
    e2e::XSession s("cmdline");
    std::string script = kRunCase;
    for (const char* file : {"300x200", "fusion", "offscreen", "doc.txt -reverse",
                             "doc.txt -geometry 300x200 -platform offscreen -style fusion"})
        std::ofstream(s.Dir / file) << "text of " << file << "\n";
    for (const Case& c : cases) {
        script += std::string("run_case ") + c.Name;
        for (const std::string& a : c.Args)
            script += " " + Quoted(a);
        script += "\n";
    }
    ASSERT_TRUE(s.Run(script + "exit 0\n", "bash", 180)) << "session in " << s.Dir;

    std::istringstream results(s.Out("results"));
    std::string line;
    for (const Case& c : cases) {
        ASSERT_TRUE(std::getline(results, line)) << "no result for " << c.Name;
        const std::string expected = std::string(c.Name) + "|yes|" + c.Caption + "|0";
        EXPECT_EQ(line, expected) << "log:\n" << s.Out(std::string("app-") + c.Name + ".log");
    }
}
