// Loading documents: line ends, Ctrl-Z, NUL, word-wrapped loads, the pump
// points and what is refused while a load lets messages through.
#include <random>

#include "fixture.h"

DEFINE_RESPONSE_TABLE1(TIdleParent, TWindow)
    EV_WM_ENTERIDLE,
END_RESPONSE_TABLE;

namespace {

struct LoadCase {
    const char* name;
    std::string file;
    std::vector<std::string> lines;
};

std::string S(const char* p, size_t n) { return std::string(p, n); }

} // namespace

TEST_F(FilesTest, LoadsWithoutWrapThroughTheTextStream)
{
    const std::vector<LoadCase> cases = {
        {"crlf", "ab\r\ncd\r\n", {"ab\n", "cd\n"}},
        {"no final line end", "ab\r\ncd", {"ab\n", "cd\n"}},
        {"empty", "", {"\n"}},
        {"cr alone", "ab\rcd\r", {"abcd\n"}},
        {"ctrl-z ends the text", "ab\ncd\x1A" "ef\ngh\n", {"ab\n", "cd\n"}},
        {"nul is a character", S("a\0b\r\n\0\n", 7), {S("a\0b\n", 4), S("\0\n", 2)}},
        {"high bytes", "\x80\xFF\xE9\n", {"\x80\xFF\xE9\n"}},
        {"blank lines", "\n\n", {"\n", "\n"}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Path("a.txt"), c.file);
        W->Open(Path("a.txt").c_str());
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_FALSE(W->Modified);
        EXPECT_STREQ(W->FileData.FileName, Path("a.txt").c_str());
        EXPECT_FALSE(W->ReadOnly);
        EXPECT_FALSE(W->Opening);
    }
    EXPECT_TRUE(PwMessageBoxCalls().empty());
}

TEST_F(FilesTest, LongLineAcrossManyBlocks)
{
    std::string big(3'000'000, 'x');
    big[1'234'567] = '\0';
    WriteFile(Path("big.txt"), "a\r\n" + big + "\r\nb");
    W->Open(Path("big.txt").c_str());
    ASSERT_EQ(W->Lines->size(), 3u);
    EXPECT_EQ(Lines()[1], big + "\n");
    EXPECT_EQ(Lines()[2], "b\n");
}

TEST_F(FilesTest, WrappedLoadSplitsAtBreaksBeforeTheWidth)
{
    const std::vector<LoadCase> cases = {
        {"break before width", "aaaa bbbb cccc\n", {"aaaa bbbb ", "cccc\n"}},
        {"exactly the width", "aaaa bbbb\n", {"aaaa bbbb\n"}},
        {"break early", "aaaa bbbbb cc\n", {"aaaa ", "bbbbb cc\n"}},
        {"long word runs on", "abcdefghijklmno pq\n", {"abcdefghijklmno ", "pq\n"}},
        {"word longer than width", "abcdefghijklmnopqrst\n", {"abcdefghijklmnopqrst\n"}},
        {"no final line end", "ab\r\ncd", {"ab\n", "cd"}},
        {"empty", "", {"\n"}},
        {"hyphen breaks", "aaaa-bbbbbbbb\n", {"aaaa-", "bbbbbbbb\n"}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.file, 10);
        EXPECT_EQ(Lines(), c.lines);
    }
}

TEST_F(FilesTest, WrappedLoadMeasuresTabs)
{
    Load("x\t\tyz\n", 10, 8);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"x\t\t", "yz\n"}));
}

TEST_F(FilesTest, WrappedLoadWithoutWidthTerminates)
{
    W->WordWrap = true;
    W->VisibleCols = 0; // a window narrower than its margins
    std::istringstream in("ab cd\n");
    W->Read(in);
    std::string joined;
    for (const std::string& l : Lines()) joined += l;
    EXPECT_EQ(joined, "ab cd\n");
}

// Random files of the bytes that matter to the text stream against an
// independent model of it; the save writes the model's lines back with CR LF.
TEST_F(FilesTest, RandomBytesLoadAndSaveAsTheTextModeModel)
{
    std::mt19937 rng(12345);
    const std::string alphabet = std::string("\r\n\x1A\0a b\t", 8) + "\x80\xA0\xFF\xE9";
    for (int round = 0; round < 60; ++round) {
        size_t n = rng() % (round < 50 ? 200 : 200000);
        std::string file;
        for (size_t i = 0; i < n; ++i) {
            // Ctrl-Z rarely, so most files run long.
            char c = alphabet[rng() % alphabet.size()];
            if (c == '\x1A' && rng() % 20) c = 'z';
            file.push_back(c);
        }
        // Model: cut at Ctrl-Z, drop CR, split after each LF, give the last
        // piece an LF.
        std::string text = file.substr(0, file.find('\x1A'));
        std::string noCr;
        for (char c : text)
            if (c != '\r') noCr.push_back(c);
        std::vector<std::string> expected;
        size_t start = 0;
        while (start < noCr.size()) {
            size_t lf = noCr.find('\n', start);
            if (lf == std::string::npos) {
                expected.push_back(noCr.substr(start) + "\n");
                break;
            }
            expected.push_back(noCr.substr(start, lf - start + 1));
            start = lf + 1;
        }
        if (expected.empty()) expected.push_back("\n");

        SCOPED_TRACE(round);
        WriteFile(Path("r.txt"), file);
        W->Open(Path("r.txt").c_str());
        ASSERT_EQ(Lines(), expected);

        std::string saved;
        for (const std::string& l : expected)
            for (char c : l) {
                if (c == '\n') saved.push_back('\r');
                saved.push_back(c);
            }
        W->Modified = true;
        W->Save(W->FileData.FileName);
        ASSERT_EQ(ReadFile(Path("r.txt")), saved);
        EXPECT_FALSE(W->Modified);
    }
}

TEST_F(FilesTest, PumpPointsEvery128Lines)
{
    std::string file;
    for (int i = 0; i < 300; ++i) file += "line " + std::to_string(i) + "\r\n";
    WriteFile(Path("300.txt"), file);
    std::vector<size_t> linesAtPump;
    Parent->OnIdle = [&] { linesAtPump.push_back(W->Lines->size()); };
    W->Open(Path("300.txt").c_str());
    // Before the first line (the empty document's line), after 128 and 256.
    EXPECT_EQ(linesAtPump, (std::vector<size_t>{1, 128, 256}));
    EXPECT_EQ(Parent->EnterIdles, 3);
    EXPECT_EQ(W->Lines->size(), 300u);

    // Exactly 128 lines: the pass after the 128th still pumps once more.
    file.clear();
    for (int i = 0; i < 128; ++i) file += "x\n";
    WriteFile(Path("128.txt"), file);
    Parent->EnterIdles = 0;
    W->Open(Path("128.txt").c_str());
    EXPECT_EQ(Parent->EnterIdles, 2);
}

// The line starts are kept known as the lines come in, so that moving to
// the end during or after the load does not walk the whole text.
TEST_F(FilesTest, LineStartsKeptKnownDuringTheLoad)
{
    std::string file;
    for (int i = 0; i < 1000; ++i) file += std::string(size_t(i % 7), 'a') + "\r\n";
    WriteFile(Path("1000.txt"), file);
    std::vector<uint32_t> unknownAtPump;
    Parent->OnIdle = [&] { unknownAtPump.push_back(W->Lines->size() + 1 - W->Lines->StartsKnown()); };
    W->Open(Path("1000.txt").c_str());
    ASSERT_EQ(W->Lines->size(), 1000u);
    EXPECT_EQ(unknownAtPump, std::vector<uint32_t>(unknownAtPump.size(), 0u));
    EXPECT_GE(W->Lines->StartsKnown(), W->Lines->size() + 1 - 128);
    EXPECT_EQ(W->LineColToOffset(1000, 0), uint32_t(file.size() - 1000));

    // Saving reads the lines only: the starts stay known for the next Ctrl+End.
    W->LineColToOffset(999, 0);
    const uint32_t known = W->Lines->StartsKnown();
    W->Modified = true;
    W->Save(Path("1000.txt").c_str());
    EXPECT_EQ(ReadFile(Path("1000.txt")), file);
    EXPECT_EQ(W->Lines->StartsKnown(), known);
}

TEST_F(FilesTest, WhileLoadingChangesAreRefused)
{
    WriteFile(Path("old.txt"), "old\n");
    W->Open(Path("old.txt").c_str());
    std::string file;
    for (int i = 0; i < 300; ++i) file += "abc\n";
    WriteFile(Path("new.txt"), file);
    WriteFile(Path("other.txt"), "other\n");

    bool checked = false;
    Parent->OnIdle = [&] {
        if (checked || W->Lines->size() != 128) return;
        checked = true;
        EXPECT_TRUE(W->Opening);
        EXPECT_TRUE(W->ReadOnly);
        PwClearMessageBoxCalls();
        W->Open(Path("other.txt").c_str());
        W->Save(Path("saved.txt").c_str());
        W->Open(nullptr);
        ASSERT_EQ(PwMessageBoxCalls().size(), 3u);
        for (const PwMessageBoxCall& call : PwMessageBoxCalls()) {
            EXPECT_EQ(call.Text, "Still opening the current file!");
            EXPECT_EQ(call.Caption, "Penwright");
            EXPECT_EQ(call.Flags, MB_OK | MB_ICONEXCLAMATION);
            EXPECT_EQ(call.Owner, W->HWindow);
        }
        EXPECT_TRUE(PwFileDialogCalls().empty());
        PwClearMessageBoxCalls();
        EXPECT_FALSE(W->CanClose()); // no box
        W->New();                     // nothing
        EXPECT_TRUE(PwMessageBoxCalls().empty());
        EXPECT_EQ(W->Lines->size(), 128u);

        W->InsertText("typed");
        EXPECT_EQ(Str((*W->Lines)[0]), "abc\n");
        W->SetCaret(5, 1); // the caret moves
        EXPECT_EQ(W->CaretLine, 5);

        EXPECT_EQ(W->GetTextLength(), 0);
        char buf[16] = "junk";
        W->GetText(sizeof buf, buf);
        EXPECT_EQ(buf[0], 0);
        EXPECT_THROW(W->WriteToBuffer(buf, sizeof buf), xmsg);
        // The document still carries no name during the load.
        EXPECT_STREQ(W->FileData.FileName, "");
    };
    W->Open(Path("new.txt").c_str());
    EXPECT_TRUE(checked);
    EXPECT_EQ(W->Lines->size(), 300u);
    EXPECT_STREQ(W->FileData.FileName, Path("new.txt").c_str());
    EXPECT_FALSE(W->Modified);
    EXPECT_FALSE(W->ReadOnly);
    EXPECT_EQ(access(Path("saved.txt").c_str(), F_OK), -1);
}

// The load stores lines in the form it started with: a word-wrap switch
// meanwhile beeps and changes nothing, so no soft piece outlives word wrap.
TEST_F(FilesTest, WordWrapStaysAsTheLoadFoundIt)
{
    std::string file;
    for (int i = 0; i < 300; ++i) file += "one two three four five six seven eight nine ten\n";
    WriteFile(Path("w.txt"), file);
    W->VisibleCols = 12;
    for (const bool wrap : {true, false}) {
        SCOPED_TRACE(wrap ? "wrapped load" : "plain load");
        W->SetWordWrap(wrap);
        bool switched = false;
        Parent->OnIdle = [&] {
            if (switched || W->Lines->size() < 128) return;
            switched = true;
            PwClearBeeps();
            W->SetWordWrap(!wrap);
            EXPECT_EQ(PwBeeps().size(), 1u);
        };
        W->Open(Path("w.txt").c_str());
        Parent->OnIdle = nullptr;
        EXPECT_TRUE(switched);
        EXPECT_EQ(W->WordWrap, wrap);
        std::string text;
        for (uint32_t i = 0; i < W->Lines->size(); ++i) {
            const std::string line = Str((*W->Lines)[i]);
            if (!wrap) {
                EXPECT_EQ(line.back(), '\n') << "line " << i;
            }
            text += line;
        }
        EXPECT_EQ(text, file);
        W->SetWordWrap(!wrap); // allowed again after the load
        EXPECT_EQ(W->WordWrap, !wrap);
    }
}

// The layer's own reset of a held-back quit (internal to the layer).
void PwClearQuit();

TEST_F(FilesTest, QuitDuringLoadStaysPendingForTheMainLoop)
{
    std::string file;
    for (int i = 0; i < 300; ++i) file += "abc\n";
    WriteFile(Path("q.txt"), file);
    bool posted = false;
    Parent->OnIdle = [&] {
        if (!posted) {
            posted = true;
            PostQuitMessage(3);
        }
    };
    W->Open(Path("q.txt").c_str());
    EXPECT_EQ(W->Lines->size(), 300u); // the load ran to its end
    // The quit is still pending for the main loop.
    EXPECT_FALSE(GetApplicationObject()->PumpWaitingMessages());
    PwClearQuit();
}

TEST_F(FilesTest, ReadKeepsTheReadOnlyStateItFound)
{
    W->ReadOnly = true;
    Load("a\nb\n");
    EXPECT_TRUE(W->ReadOnly);
    W->ReadOnly = false;
    Load("a\nb\n");
    EXPECT_FALSE(W->ReadOnly);
    EXPECT_EQ(W->GetNumLines(), 2);
}

TEST_F(FilesTest, FailureDuringLoadShowsTheBoxAndKeepsTheLinesReadUnnamed)
{
    std::string file;
    for (int i = 0; i < 1000; ++i) file += "line\n";
    WriteFile(Path("f.txt"), file);
    Parent->OnIdle = [&] {
        if (W->Lines->size() == 256) HStrFailNthAllocation(1);
    };
    W->Open(Path("f.txt").c_str());
    HStrFailNthAllocation(0);
    ASSERT_EQ(PwMessageBoxCalls().size(), 1u);
    const std::string& text = PwMessageBoxCalls()[0].Text;
    EXPECT_EQ(text.rfind("Cannot read " + Path("f.txt") + ":\nstring allocation error In file: src/bpsear line: ", 0),
              0u)
        << text;
    EXPECT_NE(text.find("The file was not read completely."), std::string::npos) << text;
    EXPECT_EQ(W->Lines->size(), 256u);
    EXPECT_FALSE(W->Opening);
    EXPECT_FALSE(W->ReadOnly);
    EXPECT_FALSE(W->Modified);
    // Save asks for a name: the part read never replaces the file.
    EXPECT_STREQ(W->FileData.FileName, "");
    W->Save(W->FileData.FileName);
    ASSERT_EQ(PwFileDialogCalls().size(), 1u);
    EXPECT_EQ(PwFileDialogCalls()[0].FileName, Path("f.txt"));
    EXPECT_EQ(ReadFile(Path("f.txt")), file);
}
