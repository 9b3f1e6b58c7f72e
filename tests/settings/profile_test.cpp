// The private-profile functions, TProfile and the Windows directory on real
// files in a temporary configuration folder.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "config_fixture.h"
#include "profile.h"

namespace {

using ProfileTest = ConfigFolderTest;

// Tests reading, writing and removing keys through the private-profile functions and TProfile, and
// where the settings folder is looked for. Most tests put exact bytes in the fixture's File, make
// a few calls, and compare the value read or the whole file, so that a change to a line nobody
// asked for shows. Read gives "(default)" for a key that is not found, which keeps it apart from a
// key with an empty value; it returns at most 63 characters. Failures are forced by a fault hook,
// by file modes, and by a FIFO or folder in the file's place.
std::string Read(const char* section, const char* key, const std::string& file)
{
    char buf[64];
    GetPrivateProfileString(section, key, "(default)", buf, sizeof buf, file.c_str());
    return buf;
}

TEST_F(ProfileTest, WindowsDirectoryFollowsTheEnvironmentAndMakesNothing)
{
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    // Only an absolute path counts; a relative, empty or unset one falls back to .config in the
    // home folder. Slashes at the end are dropped before "/penwright" is added.
    struct Case {
        const char* Xdg; // null: unset
        std::string Want;
    } cases[] = {
        {"/srv/cfg", "/srv/cfg/penwright"},
        {"/srv/cfg//", "/srv/cfg/penwright"},
        {"relative/cfg", home + "/.config/penwright"}, // not absolute: ignored
        {"", home + "/.config/penwright"},
        {nullptr, home + "/.config/penwright"},
    };
    for (const Case& c : cases) {
        if (c.Xdg)
            ::setenv("XDG_CONFIG_HOME", c.Xdg, 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        char buf[4096];
        uint n = GetWindowsDirectory(buf, sizeof buf);
        EXPECT_EQ(buf, c.Want) << (c.Xdg ? c.Xdg : "(unset)");
        EXPECT_EQ(n, c.Want.size());
    }

    ::setenv("XDG_CONFIG_HOME", (Root + "/config").c_str(), 1);
    // Filled beforehand, so that the empty text below must have been stored by the call.
    char small[8] = "xxxxxxx";
    // Text that fits gives its length; a buffer too small gives the length plus one for the end
    // mark and is made empty, not filled with a cut path. A result above the buffer's size
    // therefore means failure.
    EXPECT_EQ(GetWindowsDirectory(small, sizeof small), Folder.size() + 1); // the size it needs
    EXPECT_STREQ(small, "");
    char buf[4096];
    EXPECT_EQ(GetWindowsDirectory(buf, sizeof buf), Folder.size());
    EXPECT_FALSE(std::filesystem::exists(Root + "/config")); // asking makes nothing
}

TEST_F(ProfileTest, ReadsSectionsAndKeysWithoutRegardToCase)
{
    const std::string text =
        "; a comment=not a key\n"
        "orphan=before any section\n"
        "[General]\n"
        "Wrap=1\n"
        "  Spaced Key \t=   spaced value  \n"
        "; Commented=1\n"
        "#Hashed=1\n"
        "NoEquals\n"
        "Empty=\n"
        "Dup=first\n"
        "Dup=second\n"
        "[ Position ]\n"
        "X=10\n"
        "[general]\n"
        "Late=in the second General\n";
    // Blanks round names are dropped in the file and in the request alike: "[ Position ]" answers
    // to "position", and " general " finds "[General]". Of two equal keys the first one counts,
    // and a line without '=' is no key.
    struct Case {
        const char* Section;
        const char* Key;
        const char* Want;
    } cases[] = {
        {"General", "Wrap", "1"},
        {"GENERAL", "wRAP", "1"},
        {" general ", "spaced key", "spaced value"},
        {"General", "; Commented", "(default)"},
        {"General", "Commented", "(default)"},
        {"General", "#Hashed", "(default)"},
        {"General", "NoEquals", "(default)"},
        {"General", "Empty", ""},
        {"General", "Dup", "first"},
        {"position", "x", "10"},
        {"General", "Late", "(default)"}, // only the first section of a name counts
        {"General", "orphan", "(default)"},
        {"Missing", "Wrap", "(default)"},
    };
    // As written here (LF), as written by the platform (CR LF), and with the
    // byte-order mark some editors put first.
    for (const std::string& variant : {text, Crlf(text), "\xEF\xBB\xBF[First]\nk=v\n" + text}) {
        WriteFile(variant);
        for (const Case& c : cases) EXPECT_EQ(Read(c.Section, c.Key, File), c.Want) << c.Section << "/" << c.Key;
    }
    // The file still holds the last variant. Unless the byte-order mark is skipped, its first line
    // does not begin with '[' and the section is not found.
    EXPECT_EQ(Read("First", "k", File), "v");
}

TEST_F(ProfileTest, StringReadIsCutToTheBufferAndMissingFileGivesTheDefault)
{
    WriteFile("[S]\nk=spaced value\n");
    char buf[4];
    // Four places hold three characters and the end mark. The result counts the characters stored,
    // not the 12 of the value.
    EXPECT_EQ(GetPrivateProfileString("S", "k", "", buf, sizeof buf, File.c_str()), 3u);
    EXPECT_STREQ(buf, "spa");
    // A null default acts as an empty one.
    EXPECT_EQ(GetPrivateProfileString("S", "missing", nullptr, buf, sizeof buf, File.c_str()), 0u);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(Read("S", "k", Root + "/no such file"), "(default)");
    EXPECT_EQ(Read("S", "k", ""), "(default)");
}

TEST_F(ProfileTest, IntegersReadAsSigned16Bit)
{
    // An optional sign and the digits after it are read up to the first other character, then cut
    // to 16 signed bits: 32768 becomes -32768, and "0x10" stops at the x and gives 0. The longest
    // number is one less than 10 to the 19th, a multiple of 65536, so it gives 65535, read as -1.
    struct Case {
        const char* Text;
        int Want;
    } cases[] = {
        {"-31072", -31072}, {"100000", -31072}, {"32767", 32767}, {"32768", -32768}, {"65535", -1},
        {"65536", 0},       {"-32768", -32768}, {"-0", 0},        {"+5", 5},         {"12abc", 12},
        {"1 2", 1},         {"abc", 0},         {"", 0},          {"-", 0},          {"0x10", 0},
        {"  7  ", 7},       {"9999999999999999999", static_cast<int16_t>(9999999999999999999ull % 65536)},
    };
    for (const Case& c : cases) {
        WriteFile(std::string("[S]\nn=") + c.Text + "\n");
        // No case wants 1234, so a key whose text is no number is seen to give 0 and not the
        // default.
        EXPECT_EQ(GetPrivateProfileInt("S", "n", 1234, File.c_str()), c.Want) << '"' << c.Text << '"';
    }
    // A missing key gives the default as it is, wider than 16 bits or not.
    EXPECT_EQ(GetPrivateProfileInt("S", "missing", -70000, File.c_str()), -70000);
    EXPECT_EQ(GetPrivateProfileInt("S", "n", 500, (Root + "/none").c_str()), 500);
}

TEST_F(ProfileTest, WritesChangeOnlyTheirLinesAndKeepTheRest)
{
    WriteFile("; my settings\n"
              "[General]\n"
              "wrap = 0\n"
              "Other=kept\n"
              "\n"
              "; the styles\n"
              "[WinText]\n"
              "FaceName=Courier New\n"
              "[Mine]\n"
              "x=1\n");
    ASSERT_TRUE(WritePrivateProfileString("GENERAL", "Wrap", "1", File.c_str()));    // the user's spelling stays
    ASSERT_TRUE(WritePrivateProfileString("General", "UndoLimit", "500", File.c_str())); // after the last key
    ASSERT_TRUE(WritePrivateProfileString("wintext", "TabSize", " 4 ", File.c_str()));   // a section without blank after
    ASSERT_TRUE(WritePrivateProfileString("DosText", "TabSize", "8", File.c_str()));     // a new section at the end
    // A write puts its own line in the form key=value without blanks, and the line ends of the
    // whole file become CR LF. The new section gets a blank line before it.
    EXPECT_EQ(ReadFile(), Crlf("; my settings\n"
                               "[General]\n"
                               "wrap=1\n"
                               "Other=kept\n"
                               "UndoLimit=500\n"
                               "\n"
                               "; the styles\n"
                               "[WinText]\n"
                               "FaceName=Courier New\n"
                               "TabSize=4\n"
                               "[Mine]\n"
                               "x=1\n"
                               "\n"
                               "[DosText]\n"
                               "TabSize=8\n"));
    EXPECT_EQ(Read("General", "wrap", File), "1");
    EXPECT_EQ(FolderNames(), std::vector<std::string>{"PENWR.INI"}); // no temporary file left
}

TEST_F(ProfileTest, NullValueRemovesTheKeyAndNullKeyTheSection)
{
    WriteFile("[A]\nk=1\nj=2\n[B]\nk=3\n[C]\nm=4\n");
    ASSERT_TRUE(WritePrivateProfileString("a", "K", nullptr, File.c_str()));
    ASSERT_TRUE(WritePrivateProfileString("b", nullptr, nullptr, File.c_str()));
    // Removing a section that is not there counts as success.
    ASSERT_TRUE(WritePrivateProfileString("Missing", nullptr, nullptr, File.c_str()));
    EXPECT_EQ(ReadFile(), Crlf("[A]\nj=2\n[C]\nm=4\n"));
}

TEST_F(ProfileTest, FirstWriteMakesTheFolderForTheUserOnly)
{
    ASSERT_FALSE(std::filesystem::exists(Root + "/config"));
    ASSERT_TRUE(WritePrivateProfileString("S", "k", "v", File.c_str()));
    // The first section of a new file gets no blank line before it, unlike one added after others.
    EXPECT_EQ(ReadFile(), "[S]\r\nk=v\r\n");
    struct stat st;
    ASSERT_EQ(::stat(Folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Only the configuration folder is made, no other folder of a name.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", (Root + "/other/x.ini").c_str()));
    EXPECT_FALSE(std::filesystem::exists(Root + "/other"));
}

TEST_F(ProfileTest, NamesAndValuesThatWouldBreakTheFileAreRefused)
{
    WriteFile("[S]\nk=v\n");
    // Each of these would read back as something else: a ']' ends the section name early, a line
    // break starts a new line, an '=' in the key splits it in the wrong place, and a key that
    // begins with ';', '#' or '[' turns into a comment or a section line.
    struct Case {
        const char* Section;
        const char* Key;
        const char* Value;
    } cases[] = {
        {"S]x", "k", "v"}, {"S\nT", "k", "v"}, {"S", "a=b", "v"}, {"S", ";k", "v"}, {"S", "[k", "v"},
        {"S", "#k", "v"},  {"S", "  ", "v"},   {"S", "k\r", "v"}, {"S", "k", "v\n[T]"}, {nullptr, "k", "v"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(WritePrivateProfileString(c.Section, c.Key, c.Value, File.c_str())) << c.Key << "=" << c.Value;
    // The line ends are still LF: a refused write does not rewrite the file at all.
    EXPECT_EQ(ReadFile(), "[S]\nk=v\n");
}

TEST_F(ProfileTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    const std::string old = "; hand-made\n[S]\nk=old\n";
    // The new text may take the file's name only when it is complete, so a failure at each step,
    // the rename included, must leave the old bytes.
    for (PwFileOp op : {PwFileOp::Buffer, PwFileOp::Write, PwFileOp::Sync, PwFileOp::Close, PwFileOp::Rename}) {
        WriteFile(old);
        // The hook returns an error number to make a step fail and 0 to let it run, so only the
        // chosen step reports a full disk.
        PwSetFileFaultHook([op](PwFileOp at) { return at == op ? ENOSPC : 0; });
        EXPECT_FALSE(WritePrivateProfileString("S", "k", "new", File.c_str())) << int(op);
        PwClearFileFaultHook();
        EXPECT_EQ(ReadFile(), old) << int(op);
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"PENWR.INI"}) << int(op);
    }
}

TEST_F(ProfileTest, FileThatCannotBeReadIsNeverReplaced)
{
    // File modes do not hold back the superuser, so the read would succeed and the case could not
    // arise.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
    WriteFile("[S]\nk=old\nother=kept\n");
    ::chmod(File.c_str(), 0200); // the user may write it but not read it
    // A write has to read the file first to keep its other lines. Taking an unreadable file for an
    // empty one would lose other=kept.
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "new", File.c_str()));
    ::chmod(File.c_str(), 0600);
    EXPECT_EQ(ReadFile(), "[S]\nk=old\nother=kept\n");
}

TEST_F(ProfileTest, FifoOrFolderOfTheNameReadsAsNoFileAndIsNotWritten)
{
    std::filesystem::create_directories(Folder);
    // A plain open of a FIFO for reading waits until somebody writes to it, so a missing check
    // would hang the test here.
    ASSERT_EQ(::mkfifo(File.c_str(), 0600), 0);
    EXPECT_EQ(Read("S", "k", File), "(default)"); // without waiting for a writer
    EXPECT_EQ(GetPrivateProfileInt("S", "k", 9, File.c_str()), 9);
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", File.c_str()));
    ::unlink(File.c_str());
    std::filesystem::create_directories(File);
    EXPECT_EQ(Read("S", "k", File), "(default)");
    EXPECT_FALSE(WritePrivateProfileString("S", "k", "v", File.c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(File));
}

TEST_F(ProfileTest, ProfileWritesIntegersAsTheirLow16BitsSigned)
{
    struct Case {
        int Value;
        const char* Text;
    } cases[] = {{100000, "-31072"}, {-1, "-1"}, {65535, "-1"}, {32768, "-32768"}, {32767, "32767"}, {0, "0"}};
    TProfile profile("General", File.c_str());
    for (const Case& c : cases) {
        ASSERT_TRUE(profile.WriteInt("n", c.Value));
        EXPECT_EQ(Read("General", "n", File), c.Text);
        // What comes back is the value after the cut, not the one passed in: 65535 returns as -1.
        EXPECT_EQ(profile.GetInt("n", 7), static_cast<int16_t>(c.Value));
    }
    char buf[16];
    EXPECT_FALSE(profile.GetString("missing", buf, sizeof buf));
    // The result tells whether there is text to use, not whether the key was found: the same
    // missing key succeeds once a default is given.
    EXPECT_TRUE(profile.GetString("missing", buf, sizeof buf, "dflt"));
    EXPECT_STREQ(buf, "dflt");
}

} // namespace
