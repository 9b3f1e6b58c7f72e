// End to end: the editor started on a file under a virtual X display; Replace
// All through the Replace dialog (typed and clicked with xdotool), then a
// save; the file on disk is compared byte for byte.
#include <gtest/gtest.h>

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
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(FilesDesktop, ReplaceAllThroughTheDialogAndSave)
{
    for (const char* tool : {"xvfb-run", "xdotool"})
        if (!Have(tool)) GTEST_SKIP() << tool << " is not installed";

    const fs::path dir = fs::temp_directory_path() / ("penwright-e2e-files-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path doc = dir / "doc.txt";
    {
        std::ofstream f(doc, std::ios::binary);
        f << "one cat two cat\r\ncatalogue cat\r\n";
    }
    const fs::path script = dir / "run.sh";
    {
        std::ofstream s(script);
        s << "set -u\n"
             "cd '" << dir.string() << "'\n"
             "QT_QPA_PLATFORM=xcb '" PENWRIGHT_BINARY_DIR "/penwright' doc.txt >app.log 2>&1 &\n"
             "app=$!\n"
             "wid=$(timeout 30 xdotool search --sync --onlyvisible --name 'Penwright' | head -1)\n"
             "echo \"$wid\" >wid\n"
             "sleep 1\n"
             "xdotool windowfocus --sync \"$wid\" 2>/dev/null; sleep 0.3\n"
             "xdotool key ctrl+h\n"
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
             "exit 0\n";
    }
    const std::string cmd = "xvfb-run -a -s '-screen 0 1024x768x24' sh '" + script.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(ReadFile(dir / "wid").empty()) << "no editor window; log:\n" << ReadFile(dir / "app.log");
    EXPECT_FALSE(ReadFile(dir / "dlg").empty()) << "no Replace dialog; log:\n" << ReadFile(dir / "app.log");
    EXPECT_EQ(ReadFile(doc), "one dog two dog\r\ncatalogue dog\r\n") << ReadFile(dir / "app.log");
    fs::remove_all(dir);
}
