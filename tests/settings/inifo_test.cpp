// TIniInfo::Load and Save with the settings file in a temporary
// configuration folder and a real (hidden) main frame.
#include <cstring>
#include <filesystem>
#include <string>

#include "applicat.h"
#include "config_fixture.h"
#include "inifo.h"
#include "window.h"

namespace {

// Tests how Load fills a TIniInfo, the main frame's placement and two globals from the settings
// file, and how Save writes them back. Each test gets a hidden frame as the application's main
// window and a configuration folder that does not exist yet. Tests put text in the file, call
// Load, and compare Ini, the frame's Attr rectangle, FrameMaximized and FilterList; Save is judged
// by the bytes in the file or by a second TIniInfo. The two globals outlive a test, so SetUp
// resets them.
class IniInfoTest : public ConfigFolderTest {
protected:
    void SetUp() override
    {
        // The base goes first: it points XDG_CONFIG_HOME at the new folder before a Load or Save
        // can ask for the settings path.
        ConfigFolderTest::SetUp();
        PwTestApp();
        Frame = new TFrameWindow(nullptr, "Settings");
        Frame->Attr.Style &= ~WS_VISIBLE;
        ASSERT_TRUE(Frame->Create());
        // Load and Save take no frame argument; the frame they place and read is the application's
        // main window.
        GetApplicationObject()->SetMainWindow(Frame);
        FrameMaximized = false;
        // A text no Load produces, so finding the built-in filters afterwards proves that Load
        // built the list.
        std::strcpy(FilterList, "(not built)");
    }

    void TearDown() override
    {
        delete Frame; // no longer the main window
        ConfigFolderTest::TearDown();
    }

    // Turns origin and size into the edges that the file keeps: X 30 with W 500 gives the right
    // edge 530.
    TRect Placement() const
    {
        const TWindowAttr& a = Frame->Attr;
        return TRect(a.X, a.Y, a.X + a.W, a.Y + a.H);
    }

    TFrameWindow* Frame = nullptr;
    TIniInfo Ini;
};

// One margin is compared with both sides, because the file has a single Margin key for LeftMargin
// and TopMargin.
void ExpectStyle(const TTextStyle& s, const char* face, int size, int spacing, int margin, int tab)
{
    EXPECT_EQ(s.Mask, 30);
    EXPECT_STREQ(s.FaceName, face);
    EXPECT_EQ(s.FontSize, size);
    EXPECT_EQ(s.LineSpacing, spacing);
    EXPECT_EQ(s.LeftMargin, margin);
    EXPECT_EQ(s.TopMargin, margin);
    EXPECT_EQ(s.TabSize, tab);
}

TEST_F(IniInfoTest, NoSettingsFileGivesTheDefaultsAndMakesNothing)
{
    // These values differ from the defaults, so the checks below show that Load sets the fields
    // even when there is no file to read.
    Ini.UndoLimit = 7;
    Ini.Wrap = Ini.Dos = Ini.Installed = Ini.AutoIndent = true;
    Ini.FilterIndex = 3;
    Ini.Load();
    EXPECT_EQ(Placement(), TRect(50, 50, 450, 350)); // 400 x 300 at (50, 50)
    EXPECT_FALSE(FrameMaximized);
    EXPECT_FALSE(Ini.Wrap);
    EXPECT_FALSE(Ini.Dos);
    EXPECT_FALSE(Ini.Installed);
    EXPECT_FALSE(Ini.AutoIndent);
    EXPECT_EQ(Ini.UndoLimit, 500);
    EXPECT_EQ(Ini.FilterIndex, 1);
    EXPECT_STREQ(FilterList, BuiltInFilters);
    EXPECT_EQ(std::strlen(BuiltInFilters), 160u);
    ExpectStyle(Ini.WinText, "Courier New", 10, 4, 10, 4);
    ExpectStyle(Ini.DosText, "Terminal", 12, 0, 10, 4);
    EXPECT_FALSE(std::filesystem::exists(Root + "/config"));
}

TEST_F(IniInfoTest, SaveWritesEveryKeyInOrderButFilterMasks)
{
    Ini.Load();
    Frame->SetWindowPos(HWND_TOP, 30, 40, 500, 400, 0);
    Ini.Wrap = true;
    Ini.AutoIndent = true;
    Ini.FilterIndex = 2;
    Ini.WinText.LeftMargin = 12;
    Ini.WinText.TopMargin = 99; // the file keeps the left one only
    std::strcpy(Ini.DosText.FaceName, "Fixed Sans");
    Ini.Save();
    // r and b are edges, not sizes: 30 + 500 and 40 + 400. FilterMasks is absent because Save
    // leaves that key to the user.
    EXPECT_EQ(ReadFile(), Crlf("[Position]\nx=30\ny=40\nr=530\nb=440\nismax=0\n"
                               "\n[General]\nWrap=1\nDos=0\nInstalled=0\nAutoIndent=1\nUndoLimit=500\nFilterIndex=2\n"
                               "\n[WinText]\nMargin=12\nTabSize=4\nFaceName=Courier New\nFontSize=10\nLineSpacing=4\n"
                               "\n[DosText]\nMargin=10\nTabSize=4\nFaceName=Fixed Sans\nFontSize=12\nLineSpacing=0\n"));
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"PENWR.INI"});

    // A fresh object can owe its values to the file alone. Its TopMargin comes back as 12, not the
    // 99 set above.
    TIniInfo again;
    again.Load();
    EXPECT_EQ(Placement(), TRect(30, 40, 530, 440));
    EXPECT_TRUE(again.Wrap);
    EXPECT_TRUE(again.AutoIndent);
    EXPECT_EQ(again.FilterIndex, 2);
    ExpectStyle(again.WinText, "Courier New", 10, 4, 12, 4);
    ExpectStyle(again.DosText, "Fixed Sans", 12, 0, 10, 4);
}

TEST_F(IniInfoTest, FilterMasksGoInFrontOfTheBuiltInFilters)
{
    const std::string builtIn = BuiltInFilters;
    struct Case {
        const char* Masks;
        std::string Want;
    } cases[] = {
        {"Logs|*.log", "Logs|*.log|" + builtIn},
        {"Logs|*.log|", "Logs|*.log|" + builtIn}, // no second '|'
        {"Logs|*.log|Docs|*.doc;*.txt", "Logs|*.log|Docs|*.doc;*.txt|" + builtIn},
        {"", builtIn},
        {"|", builtIn},                              // no pair at all
        {"Logs|*.log|Odd", "Logs|*.log|" + builtIn}, // a description without patterns would shift every pair
    };
    // WriteFile replaces the whole file and Load builds FilterList anew, so no case sees the masks
    // of the one before.
    for (const Case& c : cases) {
        WriteFile(std::string("[General]\nFilterMasks=") + c.Masks + "\n");
        Ini.Load();
        EXPECT_EQ(FilterList, c.Want) << '"' << c.Masks << '"';
    }
}

// Pairs of ten characters: "D00|*.e00|", "D01|*.e01|", ...
std::string Pairs(int count)
{
    std::string s;
    char pair[32];
    for (int i = 0; i < count; ++i) {
        // Two digits keep every pair at ten characters for counts up to 100: "D07|" has 4 and
        // "*.e07|" has 6.
        std::snprintf(pair, sizeof pair, "D%02d|*.e%02d|", i, i);
        s += pair;
    }
    return s;
}

TEST_F(IniInfoTest, FilterListTooLongKeepsWholePairsWithinItsBuffer)
{
    // 400 characters of the user's: the built-in pairs that still fit follow.
    WriteFile("[General]\nFilterMasks=" + Pairs(40) + "\n");
    // The list holds 511 characters. 400 + 25 + 26 + 41 makes 492, and the 20 of "All files" would
    // make 512, one too many.
    Ini.Load();
    EXPECT_EQ(FilterList, Pairs(40) + "Text files (*.txt)|*.txt|Batch files (*.bat)|*.bat|"
                                      "Initialisation files (*.ini)|*.ini;*.inf|");
    // 380: the source-code pair does not fit, the last one still does.
    WriteFile("[General]\nFilterMasks=" + Pairs(38) + "\n");
    // 380 + 92 makes 472. A pair that does not fit is passed over and does not end the list, so
    // the 20 of the last pair still go in, giving 492.
    Ini.Load();
    EXPECT_EQ(FilterList, Pairs(38) + "Text files (*.txt)|*.txt|Batch files (*.bat)|*.bat|"
                                      "Initialisation files (*.ini)|*.ini;*.inf|All files (*.*)|*.*|");
    EXPECT_LE(std::strlen(FilterList), 511u);

    // 600 characters: the read takes the first 511 and more, and the pair
    // cut there is left out.
    WriteFile("[General]\nFilterMasks=" + Pairs(60) + "\n");
    // 51 pairs take 510 of the 511 characters. The one left over is the "D" of the cut pair, and
    // no built-in pair fits in its place.
    Ini.Load();
    EXPECT_EQ(FilterList, Pairs(51));

    // 520 characters without the final '|': cut too, never completed.
    WriteFile("[General]\nFilterMasks=" + Pairs(52).substr(0, 519) + "\n");
    Ini.Load();
    EXPECT_EQ(FilterList, Pairs(51));
}

TEST_F(IniInfoTest, MaximizedFramePlacedAtItsNormalPositionAndRestoredExitWritesIsmax0)
{
    WriteFile("[Position]\nx=120\ny=80\nb=580\nr=720\nismax=1\n");
    Ini.Load();
    EXPECT_TRUE(FrameMaximized);
    EXPECT_EQ(Placement(), TRect(120, 80, 720, 580));

    Frame->ShowWindow(SW_SHOWMAXIMIZED); // as the application shows it
    PwProcessEvents();
    Ini.Save();
    // The default -1 would show a missing key, as it differs from both 0 and 1.
    EXPECT_EQ(GetPrivateProfileInt("Position", "ismax", -1, File.c_str()), 1);
    EXPECT_EQ(GetPrivateProfileInt("Position", "x", -1, File.c_str()), 120); // the normal placement

    Frame->ShowWindow(SW_RESTORE);
    PwProcessEvents();
    FrameMaximized = false; // what the frame's close check records
    Ini.Save();
    EXPECT_EQ(GetPrivateProfileInt("Position", "ismax", -1, File.c_str()), 0);
    EXPECT_EQ(GetPrivateProfileInt("Position", "r", -1, File.c_str()), 720);

    // ismax=0 leaves FrameMaximized as it was.
    FrameMaximized = true;
    // The last Save left ismax=0. Load sets the flag for a nonzero value but does not clear it,
    // which is why SetUp does.
    Ini.Load();
    EXPECT_TRUE(FrameMaximized);
}

TEST_F(IniInfoTest, UndoLimitBeyond16BitsIsWrittenAsItsLow16BitsSigned)
{
    Ini.Load();
    // 100000 is 0x186A0; its low 16 bits, 0x86A0, have the top bit set and read as 100000 - 131072
    // = -31072.
    Ini.UndoLimit = 100000;
    Ini.Save();
    char text[16];
    GetPrivateProfileString("General", "UndoLimit", "", text, sizeof text, File.c_str());
    EXPECT_STREQ(text, "-31072");
    TIniInfo again;
    again.Load();
    EXPECT_EQ(again.UndoLimit, -31072);
}

TEST_F(IniInfoTest, HandEditedFilterMasksExtraSectionsAndCommentsStayOverRuns)
{
    const std::string head = "; written by hand\n"
                             "[Mine]\n"
                             "colour=blue\n"
                             "\n"
                             "[General]\n"
                             "  FilterMasks = Logs|*.log\n"
                             "; my undo limit\n"
                             "UndoLimit=800\n"
                             "Unknown=kept\n";
    WriteFile(head);
    // From the second run on, Load reads a file that Save has rewritten, so a key added twice or a
    // lost line would show.
    for (int run = 0; run < 3; ++run) {
        TIniInfo ini;
        ini.Load();
        EXPECT_EQ(std::string(FilterList).substr(0, 11), "Logs|*.log|");
        EXPECT_EQ(ini.UndoLimit, 800);
        ini.Wrap = run % 2 == 0;
        ini.Save();
    }
    const std::string text = ReadFile();
    // UndoLimit is written back as the 800 that was read, and the missing keys go in below, so the
    // hand-written start changes in its line ends only.
    EXPECT_EQ(text.substr(0, Crlf(head).size()), Crlf(head)) << text;
    EXPECT_EQ(text.find("FilterMasks"), text.rfind("FilterMasks")); // never written
    EXPECT_NE(text.find("\r\nWrap=1\r\n"), std::string::npos);
}

TEST_F(IniInfoTest, HandEditedOddValuesAreTakenAsTheyAre)
{
    WriteFile("[Position]\nx=-100\ny=-50\nr=-10\nb=0\nismax=-2\n"
              "[General]\nWrap=7\nDos=-1\nInstalled=0\nAutoIndent=abc\nUndoLimit=-5\nFilterIndex=99\n"
              "[WinText]\nMargin=-20\nTabSize=0\nFaceName=  No Such Face  \nFontSize=70000\nLineSpacing=-3\n"
              "[DosText]\nMargin=32767\nTabSize=200\nFaceName=\nFontSize=1\nLineSpacing=12x\n");
    Ini.Load();
    EXPECT_EQ(Placement(), TRect(-100, -50, -10, 0));
    EXPECT_TRUE(FrameMaximized);
    EXPECT_TRUE(Ini.Wrap);
    EXPECT_TRUE(Ini.Dos);
    EXPECT_FALSE(Ini.Installed);
    EXPECT_FALSE(Ini.AutoIndent); // no number: 0
    EXPECT_EQ(Ini.UndoLimit, -5);
    EXPECT_EQ(Ini.FilterIndex, 99);
    // The font size is cut to 16 bits, giving 4464, and the blanks round the face name are
    // dropped. Zero and negative values get no correction.
    ExpectStyle(Ini.WinText, "No Such Face", 70000 - 65536, -3, -20, 0);
    // A key with nothing after '=' gives an empty face name, not the default "Terminal", and "12x"
    // reads as 12.
    ExpectStyle(Ini.DosText, "", 1, 12, 32767, 200);
}

// A configuration folder whose name fits the platform's maximum path but
// leaves no room for the file's name: nothing is read or written under a
// shortened name.
TEST_F(IniInfoTest, WindowsDirectoryTooLongForTheFileNameReadsDefaultsAndWritesNothing)
{
    std::string xdg = Root + "/config";
    while (xdg.size() + 201 + std::strlen("/penwright") <= 4090) xdg += "/" + std::string(200, 'd');
    // Fills the path up to 4080 characters, so that "/penwright" makes 4090. With a 30-character
    // start, 20 folders of 201 give 4050, then a '/' and 29 letters follow. The file's name would
    // need ten more characters, past 4096.
    xdg += "/" + std::string(4090 - xdg.size() - std::strlen("/penwright") - 1, 'p');
    const std::string folder = xdg + "/penwright";
    ASSERT_EQ(folder.size(), 4090u);
    std::filesystem::create_directories(folder);
    ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1);
    char dir[4096];
    ASSERT_EQ(GetWindowsDirectory(dir, sizeof dir), 4090u);

    Ini.UndoLimit = 100000;
    Ini.Save();
    // A file written under a cut name would show up here.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    Ini.Load();
    EXPECT_EQ(Ini.UndoLimit, 500);
    EXPECT_STREQ(FilterList, BuiltInFilters);
}

TEST_F(IniInfoTest, FaceNameLongerThanItsBufferIsCut)
{
    WriteFile("[WinText]\nFaceName=" + std::string(300, 'F') + "\n");
    Ini.Load();
    // FaceName is read as a C string, so 255 also shows that the cut text got its end mark.
    EXPECT_EQ(Ini.WinText.FaceName, std::string(255, 'F'));
}

} // namespace
