// End to end: the built editor started on a virtual X display shows its
// window, and the screen has something drawn on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "e2e_support.h"

namespace fs = std::filesystem;

TEST(Desktop, EditorWindowAppearsUnderX)
{
    if (const char* tool = e2e::MissingTool({"xvfb-run", "xdotool", "import", "identify"}))
        GTEST_SKIP() << tool << " is not installed";

    e2e::XSession s("desktop");
    ASSERT_TRUE(s.Run("set -u\n"
                      "QT_QPA_PLATFORM=xcb \"$PENWRIGHT\" >app.log 2>&1 &\n"
                      "app=$!\n"
                      "timeout 30 xdotool search --sync --onlyvisible --name 'Penwright' >wid 2>/dev/null\n"
                      "sleep 1\n"
                      "import -window root shot.png\n"
                      "identify -format '%k' shot.png >colours 2>/dev/null\n"
                      "kill $app 2>/dev/null\n"
                      "wait $app 2>/dev/null\n"
                      "exit 0\n"));

    EXPECT_FALSE(s.Out("wid").empty()) << "no window titled Penwright; log:\n" << s.Out("app.log");
    ASSERT_TRUE(fs::exists(s.Dir / "shot.png"));
    EXPECT_GT(fs::file_size(s.Dir / "shot.png"), 1000u);
    // An empty X screen is one colour; the frame, its caption, the scroll
    // bars and the edit window give several.
    const int colours = std::atoi(s.Out("colours").c_str());
    EXPECT_GT(colours, 2);
}
