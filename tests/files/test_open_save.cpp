// The close check, New, Open by name and through the dialog, Save (safe
// replacement of the file, failures reported), the text into a buffer.
#include <sys/mount.h>

#include "fixture.h"

namespace {

// Builds the answer of a user who picked a file. Only Ok and FileName are set, so a handler that
// needs another field changes the result before returning it, as OpenThroughTheDialog does with
// FilterIndex.
PwFileDialogAnswer Choose(const std::string& name)
{
    PwFileDialogAnswer a;
    a.Ok = true;
    a.FileName = name;
    return a;
}

} // namespace

TEST_F(FilesTest, CanCloseAnswers)
{
    // Not modified: true without a box.
    EXPECT_TRUE(W->CanClose());
    EXPECT_TRUE(PwMessageBoxCalls().empty());

    // One round of the save question: the button pressed, whether the document has a file name,
    // what CanClose must return and whether the file must be written.
    struct Case {
        int answer;
        bool named;
        bool result;
        bool saved;
    };
    const Case cases[] = {
        {IDNO, true, true, false},
        {IDCANCEL, true, false, false},
        {IDYES, true, true, true},
        {IDYES, false, false, false}, // Save As dialog cancelled: the document stays
    };
    for (const Case& c : cases) {
        // Tells the rounds apart in a failure message: IDYES is 6, so the named round shows 61 and
        // the unnamed one 60.
        SCOPED_TRACE(c.answer * 10 + c.named);
        SetText({"hello\n"});
        std::string path = Path("c.txt");
        // All rounds share this path. Without the removal, the file written in the named IDYES
        // round would still be there in the last round, which expects an empty read. The result is
        // ignored because the file may not exist yet.
        unlink(path.c_str());
        // An empty FileName marks a document without a name, which changes the question's text and
        // sends IDYES on to the Save As dialog.
        std::strcpy(W->FileData.FileName, c.named ? path.c_str() : "");
        W->Modified = true;
        PwClearMessageBoxCalls();
        PwClearFileDialogCalls();
        AnswerBoxes(c.answer);
        EXPECT_EQ(W->CanClose(), c.result);
        ASSERT_EQ(PwMessageBoxCalls().size(), 1u);
        const PwMessageBoxCall& box = PwMessageBoxCalls()[0];
        EXPECT_EQ(box.Text, c.named ? "Save changes to " + path + "?" : "Save changes to document?");
        EXPECT_EQ(box.Caption, "Save File?");
        EXPECT_EQ(box.Flags, 0x33u);
        EXPECT_EQ(box.Owner, W->HWindow);
        // Lines end in "\n" in memory and in "\r\n" on disk, so "hello\n" is read back as
        // "hello\r\n".
        EXPECT_EQ(ReadFile(path), c.saved ? "hello\r\n" : "");
        EXPECT_EQ(PwFileDialogCalls().size(), (c.answer == IDYES && !c.named) ? 1u : 0u);
    }
}

TEST_F(FilesTest, NewEmptiesTheDocument)
{
    SetText({"a\n", "b\n", "c\n"});
    std::strcpy(W->FileData.FileName, Path("x.txt").c_str());
    // The caret starts on the last of three lines, which no longer exists after New, so a caret
    // left alone would point outside the document.
    W->CaretLine = 2;
    W->New();
    // An empty document is one line holding just its line end, not a list of no lines.
    EXPECT_EQ(Lines(), std::vector<std::string>{"\n"});
    EXPECT_STREQ(W->FileData.FileName, "");
    EXPECT_FALSE(W->Modified);
    EXPECT_EQ(W->CaretLine, 0);
    EXPECT_EQ(W->CaretCol, 0);

    // A modified document whose save question is cancelled stays.
    SetText({"keep\n"});
    W->Modified = true;
    AnswerBoxes(IDCANCEL);
    W->New();
    EXPECT_EQ(Lines(), std::vector<std::string>{"keep\n"});
}

TEST_F(FilesTest, OpenOfAMissingFileGivesAnEmptyDocumentThatSaveCreates)
{
    SetText({"old\n"});
    std::string path = Path("new.txt");
    W->Open(path.c_str());
    EXPECT_EQ(Lines(), std::vector<std::string>{"\n"});
    EXPECT_STREQ(W->FileData.FileName, path.c_str());
    EXPECT_FALSE(W->Modified);
    // A name that does not exist yet is no error: Open takes it over quietly and the file first
    // appears on disk with Save.
    EXPECT_TRUE(PwMessageBoxCalls().empty());
    W->InsertText("made");
    W->Save(W->FileData.FileName);
    EXPECT_EQ(ReadFile(path), "made\r\n");
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask can be read only by setting it, so it is set to 0 and put back at once.
    mode_t mask = umask(0);
    umask(mask);
    // A file created by Save has the mode of any newly created file: with a mask of 022, 0666
    // becomes 0644.
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

TEST_F(FilesTest, OpenRefusesAnExistingFileItCannotRead)
{
    // A readable file is opened first so that the refused Open has a name, a text and a Modified
    // flag that it could wrongly replace.
    WriteFile(Path("cur.txt"), "current\n");
    W->Open(Path("cur.txt").c_str());
    ASSERT_EQ(mkdir(Path("folder").c_str(), 0755), 0);
    PwClearMessageBoxCalls();
    // With Modified set, an Open that asked about saving before it tried the file would show a
    // second box. The single box below proves that the file is tried first.
    W->Modified = true;
    W->Open(Path("folder").c_str());
    ASSERT_EQ(PwMessageBoxCalls().size(), 1u); // the refusal, no save question
    EXPECT_NE(PwMessageBoxCalls()[0].Text.find("Cannot open " + Path("folder")), std::string::npos);
    EXPECT_NE(PwMessageBoxCalls()[0].Text.find(strerror(EISDIR)), std::string::npos);
    EXPECT_EQ(Lines(), std::vector<std::string>{"current\n"});
    EXPECT_STREQ(W->FileData.FileName, Path("cur.txt").c_str());
    EXPECT_TRUE(W->Modified);

    // A name under a file (not a folder) is no missing file either.
    PwClearMessageBoxCalls();
    // The system answers ENOTDIR here, not ENOENT. Taking every failed lookup for a new file would
    // replace the current text with an empty document.
    W->Open((Path("cur.txt") + "/x").c_str());
    EXPECT_EQ(PwMessageBoxCalls().size(), 1u);
    EXPECT_EQ(Lines(), std::vector<std::string>{"current\n"});
}

TEST_F(FilesTest, CanCloseKeepsADocumentWhoseSaveFailed)
{
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    SetText({"precious\n"});
    std::strcpy(W->FileData.FileName, Path("sub").c_str()); // a folder: the save fails
    W->Modified = true;
    AnswerBoxes(IDYES);
    // Answering yes is not enough: CanClose must go by the outcome of the save, or the caller
    // would drop a text that is stored nowhere.
    EXPECT_FALSE(W->CanClose());
    EXPECT_TRUE(W->Modified);
    ASSERT_EQ(PwMessageBoxCalls().size(), 2u); // the question, then the failure
    EXPECT_NE(PwMessageBoxCalls()[1].Text.find("Could not save"), std::string::npos);
}

TEST_F(FilesTest, DevicesAndFifosAreNeitherOpenedNorReplaced)
{
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    SetText({"kept\n"});
    W->Open(Path("fifo").c_str()); // would wait for a writer
    W->Open("/dev/zero");          // would never end
    // Modified is not set at this point, so neither box can be a save question; each one is the
    // refusal of one Open.
    ASSERT_EQ(PwMessageBoxCalls().size(), 2u);
    for (const PwMessageBoxCall& c : PwMessageBoxCalls())
        EXPECT_NE(c.Text.find("not a regular file"), std::string::npos);
    EXPECT_EQ(Lines(), std::vector<std::string>{"kept\n"});

    PwClearMessageBoxCalls();
    W->Modified = true;
    W->Save(Path("fifo").c_str());
    ASSERT_EQ(PwMessageBoxCalls().size(), 1u);
    EXPECT_NE(PwMessageBoxCalls()[0].Text.find("not a regular file"), std::string::npos);
    struct stat st;
    // A rename over the name would succeed and turn the FIFO into a regular file, so the file type
    // is checked as well as the message.
    ASSERT_EQ(lstat(Path("fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_TRUE(W->Modified);
}

TEST_F(FilesTest, SaveUnderALongName)
{
    // The last part of the path has 254 characters, one below the usual limit of 255. A temporary
    // name made by adding a few characters to the file's own name would be too long, and the save
    // would fail.
    std::string name = Path(std::string(250, 'l') + ".txt");
    SetText({"x\n"});
    W->Save(name.c_str());
    EXPECT_TRUE(PwMessageBoxCalls().empty());
    EXPECT_EQ(ReadFile(name), "x\r\n");
}

TEST_F(FilesTest, OpenSetsTheDialogsStartingFolder)
{
    WriteFile(Path("a.txt"), "a\n");
    W->Open(Path("a.txt").c_str());
    EXPECT_STREQ(W->InitialDir, Dir.c_str());
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // The working folder belongs to the whole process, so it is put back below for the tests that
    // follow.
    ASSERT_EQ(chdir(Dir.c_str()), 0);
    W->Open("a.txt");
    // A name without a folder part clears InitialDir rather than keeping the folder of the
    // previous Open.
    EXPECT_STREQ(W->InitialDir, "");
    EXPECT_EQ(Lines(), std::vector<std::string>{"a\n"});
    ASSERT_EQ(chdir(cwd), 0);

    // The next dialog starts there.
    W->Open(Path("a.txt").c_str());
    W->Open(nullptr);
    ASSERT_EQ(PwFileDialogCalls().size(), 1u);
    EXPECT_EQ(PwFileDialogCalls()[0].InitialDir, Dir);
}

TEST_F(FilesTest, OpenThroughTheDialog)
{
    WriteFile(Path("d.txt"), "dialog\r\n");
    SetText({"before\n"});
    // Cancelled: nothing changes, no box.
    W->Open(nullptr);
    ASSERT_EQ(PwFileDialogCalls().size(), 1u);
    const PwFileDialogCall& call = PwFileDialogCalls()[0];
    EXPECT_FALSE(call.Save);
    EXPECT_EQ(call.Owner, W->HWindow);
    // The filters are pairs of a label and its pattern, so these four strings make two choices.
    EXPECT_EQ(call.Filters, (std::vector<std::string>{"Text Files (*.txt)", "*.txt", "All Files (*.*)", "*.*"}));
    EXPECT_EQ(call.Flags, 0x1804u);
    EXPECT_EQ(call.DefExt, "txt");
    EXPECT_EQ(call.FileName, "");
    EXPECT_EQ(call.MaxFile, static_cast<DWORD>(BP_MAX_PATH));
    EXPECT_EQ(Lines(), std::vector<std::string>{"before\n"});
    EXPECT_TRUE(PwMessageBoxCalls().empty());

    // Chosen: loaded, the filter index comes back.
    PwSetFileDialogHandler([&](const PwFileDialogCall&) {
        PwFileDialogAnswer a = Choose(Path("d.txt"));
        // The index counts pairs from 1, so 2 is "All Files".
        a.FilterIndex = 2;
        return a;
    });
    W->Open(nullptr);
    EXPECT_EQ(Lines(), std::vector<std::string>{"dialog\n"});
    EXPECT_STREQ(W->FileData.FileName, Path("d.txt").c_str());
    EXPECT_EQ(W->FileData.FilterIndex, 2);
    EXPECT_EQ(W->FileData.Error, 0u);
}

TEST_F(FilesTest, DialogFailuresShowTheirCode)
{
    // A failure code from the dialog.
    PwSetFileDialogHandler([](const PwFileDialogCall&) {
        PwFileDialogAnswer a;
        a.Error = 12291;
        return a;
    });
    SetText({"kept\n"});
    W->Open(nullptr);
    // Set only after Open, so that the two boxes below are one dialog failure each, with no save
    // question between them.
    W->Modified = true;
    W->Save(nullptr);
    ASSERT_EQ(PwMessageBoxCalls().size(), 2u);
    EXPECT_EQ(PwMessageBoxCalls()[0].Text, "GetOpenFileName returned Error #12291");
    EXPECT_EQ(PwMessageBoxCalls()[1].Text, "GetSaveFileName returned Error #12291");
    for (const PwMessageBoxCall& c : PwMessageBoxCalls()) {
        EXPECT_EQ(c.Caption, "WARNING");
        EXPECT_EQ(c.Flags, MB_OK | MB_ICONSTOP);
    }
    EXPECT_EQ(W->FileData.Error, 12291u);
    EXPECT_EQ(Lines(), std::vector<std::string>{"kept\n"});
    EXPECT_STREQ(W->FileData.FileName, "");
    EXPECT_TRUE(W->Modified);

    // A chosen name longer than the buffer: FNERR_BUFFERTOOSMALL.
    PwClearMessageBoxCalls();
    // The name has 4107 characters with its slash when BP_MAX_PATH is 4096. The handler reports
    // success, so the error code comes from the length check and not from the answer.
    std::string longName = "/" + std::string(BP_MAX_PATH + 10, 'n');
    PwSetFileDialogHandler([&](const PwFileDialogCall&) { return Choose(longName); });
    // Modified is still set from above, yet one box is expected: the dialog comes before the save
    // question, and its failure ends Open.
    W->Open(nullptr);
    ASSERT_EQ(PwMessageBoxCalls().size(), 1u);
    EXPECT_EQ(PwMessageBoxCalls()[0].Text, "GetOpenFileName returned Error #12291");
    // Ties the decimal number in the messages to the constant: 0x3003 is 3 * 4096 + 3 = 12291.
    EXPECT_EQ(FNERR_BUFFERTOOSMALL, 0x3003u);
}

TEST_F(FilesTest, NamesLongerThanTheBufferAreRefused)
{
    SetText({"text\n"});
    std::string longName = Dir + "/" + std::string(BP_MAX_PATH, 'n');
    // A name passed in directly takes another path than one from the dialog: it is refused with a
    // message in words instead of an error code.
    W->Open(longName.c_str());
    W->Modified = true;
    W->Save(longName.c_str());
    ASSERT_EQ(PwMessageBoxCalls().size(), 2u);
    for (const PwMessageBoxCall& c : PwMessageBoxCalls())
        EXPECT_NE(c.Text.find("The file name is too long"), std::string::npos);
    EXPECT_EQ(Lines(), std::vector<std::string>{"text\n"});
    EXPECT_STREQ(W->FileData.FileName, "");
    EXPECT_TRUE(W->Modified);

    // A name of 4095 characters fits the buffer (the system may still refuse it).
    std::string fits(BP_MAX_PATH - 1, 'f');
    W->Save(fits.c_str());
    // FileName takes the name although a single path part of 4095 characters is too long for usual
    // file systems, so it does not prove that a save succeeded.
    EXPECT_STREQ(W->FileData.FileName, fits.c_str());
}

TEST_F(FilesTest, SaveAsThroughTheDialog)
{
    SetText({"ab\n", "cd\n"});
    W->Modified = true;
    // Cancelled: no name, nothing written.
    W->Save(nullptr);
    ASSERT_EQ(PwFileDialogCalls().size(), 1u);
    EXPECT_TRUE(PwFileDialogCalls()[0].Save);
    // The save dialog asks before overwriting and allows new names.
    EXPECT_EQ(PwFileDialogCalls()[0].Flags, (0x1804u & ~OFN_FILEMUSTEXIST) | OFN_OVERWRITEPROMPT);
    // The flags changed for the save dialog are put back even after a cancel. Otherwise the next
    // Open dialog would accept missing files and ask about overwriting.
    EXPECT_EQ(W->FileData.Flags, 0x1804u);
    EXPECT_STREQ(W->FileData.FileName, "");
    EXPECT_TRUE(W->Modified);

    PwSetFileDialogHandler([&](const PwFileDialogCall&) { return Choose(Path("as.txt")); });
    W->Save(nullptr);
    EXPECT_EQ(ReadFile(Path("as.txt")), "ab\r\ncd\r\n");
    EXPECT_STREQ(W->FileData.FileName, Path("as.txt").c_str());
    EXPECT_FALSE(W->Modified);
    EXPECT_EQ(W->FileData.Flags & (OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT), OFN_FILEMUSTEXIST);
}

TEST_F(FilesTest, SaveWritesTextModeAndParagraphsWhole)
{
    // The last line has no line end. It must come back from Open and Save without one, even with
    // word wrap on.
    WriteFile(Path("w.txt"), "ab\r\ncd");
    W->WordWrap = true;
    W->VisibleCols = 40;
    W->Open(Path("w.txt").c_str());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ab\n", "cd"}));
    W->Save(W->FileData.FileName);
    EXPECT_EQ(ReadFile(Path("w.txt")), "ab\r\ncd");

    // "aaaa " has no "\n", so it is a wrapped row of the paragraph that ends with "bbbb\n", and
    // Save joins the two without a break. The explicit length 4 keeps the NUL, which would
    // otherwise end the string.
    SetText({"aaaa ", "bbbb\n", std::string("n\0l\n", 4)});
    W->Save(W->FileData.FileName);
    // The 16 bytes are 9 for "aaaa bbbb", 2 for its line end, 3 for "n\0l" and 2 for the last line
    // end.
    EXPECT_EQ(ReadFile(Path("w.txt")), std::string("aaaa bbbb\r\nn\0l\r\n", 16));
}

TEST_F(FilesTest, SaveKeepsPermissionsAndFollowsSymbolicLinks)
{
    WriteFile(Path("real.txt"), "old\r\n");
    // 0640 differs from the 0644 that a new file gets under a mask of 022, so a replacement that
    // did not copy the mode would show.
    ASSERT_EQ(chmod(Path("real.txt").c_str(), 0640), 0);
    ASSERT_EQ(symlink("real.txt", Path("link.txt").c_str()), 0);
    W->Open(Path("link.txt").c_str());
    W->SetCaret(0, 0);
    W->InsertText("new ");
    W->Save(W->FileData.FileName);
    EXPECT_TRUE(PwMessageBoxCalls().empty());
    struct stat st;
    // lstat looks at the link itself. A rename onto the link's name would have left a regular file
    // there and the old text in real.txt.
    ASSERT_EQ(lstat(Path("link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadFile(Path("real.txt")), "new old\r\n");
    ASSERT_EQ(stat(Path("real.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // No temporary file is left behind.
    EXPECT_EQ(Listing(Dir), "link.txt\nreal.txt\n");
}

TEST_F(FilesTest, SaveIntoAFolderFailsAndTellsWhy)
{
    ASSERT_EQ(mkdir(Path("sub").c_str(), 0755), 0);
    SetText({"x\n"});
    W->Modified = true;
    W->Save(Path("sub").c_str());
    ASSERT_EQ(PwMessageBoxCalls().size(), 1u);
    EXPECT_NE(PwMessageBoxCalls()[0].Text.find("Could not save " + Path("sub")), std::string::npos);
    EXPECT_NE(PwMessageBoxCalls()[0].Text.find(strerror(EISDIR)), std::string::npos);
    EXPECT_TRUE(W->Modified);

    PwClearMessageBoxCalls();
    // Save creates a missing file but not a missing folder, so the system's ENOENT reaches the
    // user.
    W->Save(Path("missing/x.txt").c_str());
    ASSERT_EQ(PwMessageBoxCalls().size(), 1u);
    EXPECT_NE(PwMessageBoxCalls()[0].Text.find(strerror(ENOENT)), std::string::npos);
    EXPECT_TRUE(W->Modified);
}

// A full file system: the write fails part way; the old file stays byte for
// byte, the user is told the system's reason and the document stays modified.
TEST_F(FilesTest, SaveOnAFullFileSystemLeavesTheOldFile)
{
    std::string mnt = Path("small");
    ASSERT_EQ(mkdir(mnt.c_str(), 0755), 0);
    TSmallFs fs(mnt);
    if (!fs.Mounted) GTEST_SKIP() << "cannot mount a small tmpfs: " << strerror(fs.Error);

    std::string path = mnt + "/doc.txt";
    std::string original;
    for (int i = 0; i < 300; ++i) original += "original line " + std::to_string(i) + "\r\n";
    WriteFile(path, original);
    W->Open(path.c_str());
    std::vector<std::string> big;
    // As "\r\n" lines this comes to 130890 bytes, against 5590 for the original. The test depends
    // on the small file system having less room than that.
    for (int i = 0; i < 3000; ++i) big.push_back("a much longer replacement line number " + std::to_string(i) + "\n");
    SetText(big);
    W->Modified = true;
    W->Save(W->FileData.FileName);
    ASSERT_EQ(PwMessageBoxCalls().size(), 1u);
    EXPECT_NE(PwMessageBoxCalls()[0].Text.find("Could not save " + path), std::string::npos);
    EXPECT_NE(PwMessageBoxCalls()[0].Text.find(strerror(ENOSPC)), std::string::npos);
    EXPECT_EQ(PwMessageBoxCalls()[0].Caption, "Penwright");
    EXPECT_TRUE(W->Modified);
    EXPECT_EQ(ReadFile(path), original);
    // The unfinished new text must be gone too, or it would go on filling the disk.
    EXPECT_EQ(Listing(mnt), "doc.txt\n");
}

TEST_F(FilesTest, TextIntoABuffer)
{
    Load("ab\ncd\n");
    // The length is no count of what GetText writes, which here is 6 characters and a NUL.
    EXPECT_EQ(W->GetTextLength(), 9);
    char buf[16];
    // The filling makes each byte that was not written visible.
    std::memset(buf, 'x', sizeof buf);
    W->GetText(sizeof buf, buf);
    EXPECT_EQ(std::string(buf, 7), std::string("ab\ncd\n\0", 7));

    // Too small: the first size characters and no NUL.
    std::memset(buf, 'x', sizeof buf);
    W->WriteToBuffer(buf, 4);
    EXPECT_EQ(std::string(buf, 6), "ab\ncxx");
    // Nothing at all for sizes without a usable low word.
    std::memset(buf, 'x', sizeof buf);
    W->WriteToBuffer(buf, 0);
    W->WriteToBuffer(buf, -5);
    W->WriteToBuffer(buf, 0x10000);
    EXPECT_EQ(buf[0], 'x');
    // The low 16 bits give the size: 0x10003 leaves 3, so "ab\n" is written and the fourth byte
    // stays, while 0x10000 above leaves 0.
    W->WriteToBuffer(buf, 0x10003);
    EXPECT_EQ(std::string(buf, 4), "ab\nx");
}
