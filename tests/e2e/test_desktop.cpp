// End to end: the built editor started on a virtual X display shows its
// window, and the screen has something drawn on it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool Have(const char* tool)
{
    const std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(Desktop, EditorWindowAppearsUnderX)
{
    for (const char* tool : {"xvfb-run", "xdotool", "import", "identify"})
        if (!Have(tool))
            GTEST_SKIP() << tool << " is not installed";

    const fs::path dir = fs::temp_directory_path() / ("penwright-e2e-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "run.sh";
    {
        std::ofstream s(script);
        s << "set -u\n"
             "cd '" << dir.string() << "'\n"
             "QT_QPA_PLATFORM=xcb '" PENWRIGHT_BINARY_DIR "/penwright' >app.log 2>&1 &\n"
             "app=$!\n"
             "timeout 30 xdotool search --sync --onlyvisible --name 'Penwright' >wid 2>/dev/null\n"
             "sleep 1\n"
             "import -window root shot.png\n"
             "identify -format '%k' shot.png >colours 2>/dev/null\n"
             "kill $app 2>/dev/null\n"
             "wait $app 2>/dev/null\n"
             "exit 0\n";
    }
    const std::string cmd = "xvfb-run -a -s '-screen 0 1024x768x24' sh '" + script.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    const std::string wid = ReadFile(dir / "wid");
    EXPECT_FALSE(wid.empty()) << "no window titled Penwright; log:\n" << ReadFile(dir / "app.log");
    ASSERT_TRUE(fs::exists(dir / "shot.png"));
    EXPECT_GT(fs::file_size(dir / "shot.png"), 1000u);
    // An empty X screen is one colour; the frame, its caption, the scroll
    // bars and the edit window give several.
    const int colours = std::atoi(ReadFile(dir / "colours").c_str());
    EXPECT_GT(colours, 2);
    fs::remove_all(dir);
}
