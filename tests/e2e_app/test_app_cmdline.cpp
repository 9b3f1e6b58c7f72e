// End to end, the program started as the desktop starts it: -p with a full
// path prints the file (to a PDF, as no printer exists) and ends, also when
// the print dialog is cancelled; a full
// path, with blanks in its folder and name, opens that file, quoted as one
// argument or typed unquoted as several; Kill File deletes the open file,
// also when the save prompt it brings is cancelled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app_session.h"
#include "e2e_support.h"

namespace fs = std::filesystem;

// Runs the program five times in one shell session: two -p launches, one answered and one
// cancelled, then three ordinary starts. The script leaves exit codes, captions and file lists as
// small files in the session folder, and the assertions read them once the session is over. The
// order matters: the printing and both ways of naming the report need it on disk, so it is killed
// only in the fourth launch, and the last one uses other.txt.
TEST(AppCommandLine, PrintAndEndOpenNamesWithBlanksAndKillFile)
{
    // Without xwininfo, wait_gone would succeed at once, since a failed query counts as a window
    // that has gone.
    if (const char* tool =
            e2e::MissingTool({"xvfb-run", "xdotool", "xwininfo", "xprop", "import", "openbox", "pdftotext"}))
        GTEST_SKIP() << tool << " is not installed";

    e2e::XSession s("app-cmdline");
    // Blanks in both folder and name make the shell split an unquoted $doc inside each: "my
    // docs/report one.txt" becomes "my", "docs/report" and "one.txt".
    fs::create_directories(s.Dir / "my docs");
    {
        std::ofstream f(s.Dir / "my docs" / "report one.txt", std::ios::binary);
        f << "printed line of the report\r\n";
    }
    {
        std::ofstream f(s.Dir / "other.txt", std::ios::binary);
        f << "other\r\n";
    }
    // The -p launches set app themselves instead of calling start, which would wait for a focused
    // main frame; wait_window and wait_exit both work on $app.
    ASSERT_TRUE(s.Run(std::string(e2eapp::kShell) + R"SH(
start_wm
doc="$PWD/my docs/report one.txt"
# -p: the print dialog for the named file, then the program ends by itself.
QT_QPA_PLATFORM=xcb "$PENWRIGHT" -p "$doc" >>app.log 2>&1 &
app=$!
wait_window '^Print$'
shot print
xdotool key Return
wait_exit
echo "$rc" >print_rc
find . -name '*.pdf' >pdfs
find . -name '*.pdf' -exec pdftotext {} - \; >printed.txt 2>/dev/null
# Print cancelled: nothing printed, the program ends all the same.
QT_QPA_PLATFORM=xcb "$PENWRIGHT" -p "$doc" >>app.log 2>&1 &
app=$!
wait_window '^Print$'
xdotool key Escape
wait_exit
echo "$rc" >cancel_rc
find . -name '*.pdf' >pdfs_after_cancel
# The name as one argument, and as the words of an unquoted command line.
start "$doc"
caption >caption_quoted
xdotool key alt+F4
wait_exit
start $doc
caption >caption_words
# Kill File: Ctrl+K, Yes.
xdotool key ctrl+k
wait_window '^Kill File\.\.\.$'
shot kill
xdotool key alt+y
wait_gone 'Kill File...'
gone() { [ ! -e "$doc" ]; }
poll 100 gone && echo yes >deleted
sleep 0.3
caption >caption_after_kill
xdotool key alt+F4
wait_exit
# Kill File on a changed document, the save prompt cancelled: the file goes
# all the same, the document stays with its name and its changes.
start "$PWD/other.txt"
xdotool type 'changed '
xdotool key ctrl+k
wait_window '^Kill File\.\.\.$'
xdotool key alt+y
wait_window '^Save File\?$'
xdotool key Escape
wait_gone 'Save File?'
other_gone() { [ ! -e other.txt ]; }
poll 100 other_gone && echo yes >other_deleted
caption >caption_after_cancelled_kill
activate
xdotool key alt+F4
has_window '^Save File\?$' || poll 100 has_window '^Save File\?$' && echo yes >still_changed
xdotool key alt+y
wait_exit
finish
exit 0
)SH",
                      "bash", 120));
    // A failed step still exits with 0, so Run alone does not reveal it; the reason is in
    // "failed".
    ASSERT_TRUE(s.Out("failed").empty()) << s.Out("failed") << "\nsteps:\n"
                                         << s.Out("steps.log") << "log:\n"
                                         << s.Out("app.log");

    EXPECT_EQ(e2eapp::Trimmed(s.Out("print_rc")), "0");
    EXPECT_FALSE(e2eapp::Trimmed(s.Out("pdfs")).empty()) << "no PDF printed";
    EXPECT_NE(s.Out("printed.txt").find("printed line of the report"), std::string::npos)
        << "PDFs: " << s.Out("pdfs") << "text: " << s.Out("printed.txt");

    EXPECT_EQ(e2eapp::Trimmed(s.Out("cancel_rc")), "0");
    // Both lists come from the same find command, so an additional PDF shows as a difference.
    EXPECT_EQ(s.Out("pdfs_after_cancel"), s.Out("pdfs")) << "a cancelled print made a PDF";

    EXPECT_EQ(e2eapp::Trimmed(s.Out("caption_quoted")), "report one.txt - Penwright");
    EXPECT_EQ(e2eapp::Trimmed(s.Out("caption_words")), "report one.txt - Penwright");

    EXPECT_FALSE(s.Out("deleted").empty()) << "Kill File left the file";
    // Trimmed removes only trailing characters, so the blank left before the dash by an empty name
    // remains.
    EXPECT_EQ(e2eapp::Trimmed(s.Out("caption_after_kill")), " - Penwright");

    EXPECT_FALSE(s.Out("other_deleted").empty()) << "a cancelled save prompt kept the killed file";
    EXPECT_EQ(e2eapp::Trimmed(s.Out("caption_after_cancelled_kill")), "other.txt - Penwright");
    // Written only if closing brings up the save prompt again, which an unchanged document would
    // not do.
    EXPECT_FALSE(s.Out("still_changed").empty()) << "the document lost its changes";
    // The file was already deleted, so this text can only come from the document: "changed " typed
    // before "other".
    EXPECT_EQ(s.Out("other.txt"), "changed other\r\n") << "Yes at the close saves under the name";
}
