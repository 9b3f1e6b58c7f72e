// Files dropped on the real application's frame (offscreen platform): the
// drop arrives as the file manager's would, through the frame that accepts
// files, and the application opens the first dropped file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "penwright.h"
#include "shellapi.h"
#include "testseam.h"
#include "velmoapp.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& p, const std::string& bytes)
{
    std::ofstream f(p, std::ios::binary);
    f << bytes;
}

std::string Text(TPenwright& w)
{
    std::string all;
    char buf[256];
    for (int32_t i = 0; i < w.GetNumLines(); ++i)
        if (w.GetLine(buf, sizeof buf, i))
            all += buf;
    return all;
}

} // namespace

TEST(AppDrop, FirstDroppedFileOpensAndAChangedDocumentIsOfferedFirst)
{
    const fs::path dir = fs::temp_directory_path() / ("penwright-e2eapp-drop-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The settings the application writes at the end stay in the scratch folder.
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    Write(dir / "first.txt", "first file\n");
    Write(dir / "second one.txt", "second\n");
    Write(dir / "third.txt", "third\n");

    std::vector<std::string> prompts;
    PwSetMessageBoxHandler([&](const PwMessageBoxCall& c) {
        prompts.push_back(c.Text);
        return IDNO;
    });
    {
        TVelmoApp app;
        app.InitInstance();
        ASSERT_NE(app.GetMainWindow(), nullptr);
        const HWND frame = app.GetMainWindow()->HWindow;
        ASSERT_NE(frame, nullptr);
        PwProcessEvents();

        // Three files at once: the first is opened, the others are ignored.
        PwInputDropFiles(frame, {(dir / "first.txt").string(), (dir / "second one.txt").string(),
                                 (dir / "third.txt").string()},
                         120, 120);
        PwProcessEvents();
        EXPECT_EQ(std::string(app.Client->FileData.FileName), (dir / "first.txt").string());
        EXPECT_EQ(Text(*app.Client), "first file\n");
        EXPECT_EQ(PwShownWindowText(frame), "first.txt - Penwright");
        EXPECT_TRUE(prompts.empty());

        // A changed document: the save prompt comes first (No), then the
        // dropped file, a name with a blank, replaces it; nothing is saved.
        app.Client->InsertText("changed ");
        PwProcessEvents();
        PwInputDropFiles(frame, {(dir / "second one.txt").string()}, 10, 10);
        PwProcessEvents();
        ASSERT_EQ(prompts.size(), 1u);
        EXPECT_NE(prompts[0].find("first.txt"), std::string::npos) << prompts[0];
        EXPECT_EQ(std::string(app.Client->FileData.FileName), (dir / "second one.txt").string());
        EXPECT_EQ(Text(*app.Client), "second\n");
        EXPECT_EQ(PwShownWindowText(frame), "second one.txt - Penwright");
        std::ifstream in(dir / "first.txt", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "first file\n");
    }
    PwClearMessageBoxHandler();
    if (!::testing::Test::HasFailure())
        fs::remove_all(dir);
}
