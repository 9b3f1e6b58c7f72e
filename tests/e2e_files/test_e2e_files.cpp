// End to end: the editor started on a file under a virtual X display; Replace
// All through the Replace dialog (typed and clicked with xdotool), then a
// save; the file on disk is compared byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "e2e_support.h"

namespace fs = std::filesystem;

TEST(FilesDesktop, ReplaceAllThroughTheDialogAndSave)
{
    if (const char* tool = e2e::MissingTool({"xvfb-run", "xdotool"}))
        GTEST_SKIP() << tool << " is not installed";

    e2e::XSession s("files");
    const fs::path doc = s.Dir / "doc.txt";
    {
        std::ofstream f(doc, std::ios::binary);
        f << "one cat two cat\r\ncatalogue cat\r\n";
    }
    ASSERT_TRUE(s.Run("set -u\n"
                      "QT_QPA_PLATFORM=xcb \"$PENWRIGHT\" doc.txt >app.log 2>&1 &\n"
                      "app=$!\n"
                      "wid=$(timeout 30 xdotool search --sync --onlyvisible --name 'Penwright' | head -1)\n"
                      "echo \"$wid\" >wid\n"
                      "sleep 1\n"
                      "xdotool windowfocus --sync \"$wid\" 2>/dev/null; sleep 0.3\n"
                      // Edit > Replace... ("&Redo" comes first with the same letter).
                      "xdotool key alt+e; sleep 0.3; xdotool key r; sleep 0.2; xdotool key Return\n"
                      "dlg=$(timeout 15 xdotool search --sync --onlyvisible --name '^Replace$' | head -1)\n"
                      "echo \"$dlg\" >dlg\n"
                      "xdotool windowfocus --sync \"$dlg\" 2>/dev/null; sleep 0.3\n"
                      "xdotool type --delay 30 'cat'\n"
                      "xdotool key Tab\n"
                      "xdotool type --delay 30 'dog'\n"
                      // Match whole word only: Alt+W.
                      "xdotool key alt+w\n"
                      "sleep 0.2\n"
                      "xdotool key alt+a\n"
                      "sleep 0.5\n"
                      "xdotool key Escape\n"
                      "sleep 0.3\n"
                      "xdotool windowfocus --sync \"$wid\" 2>/dev/null; sleep 0.3\n"
                      "xdotool key ctrl+s\n"
                      "sleep 1\n"
                      "kill $app 2>/dev/null\n"
                      "wait $app 2>/dev/null\n"
                      "exit 0\n"));
    EXPECT_FALSE(s.Out("wid").empty()) << "no editor window; log:\n" << s.Out("app.log");
    EXPECT_FALSE(s.Out("dlg").empty()) << "no Replace dialog; log:\n" << s.Out("app.log");
    EXPECT_EQ(e2e::ReadFile(doc), "one dog two dog\r\ncatalogue dog\r\n") << s.Out("app.log");
}
