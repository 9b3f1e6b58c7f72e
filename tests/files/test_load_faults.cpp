// Loads that stop part way (read errors, memory running out, also while the
// failure is reported) and files too large for 32-bit offsets: what was read
// may stay, but the file keeps its bytes unless the user picks a name.
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <new>

#include "fixture.h"

// ---- operator new that fails on request (this thread only)
namespace {
thread_local long tNewFailures = 0; // the next this many allocations fail

void* Allocate(std::size_t n)
{
    if (tNewFailures > 0) {
        --tNewFailures;
        throw std::bad_alloc();
    }
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
} // namespace

#include "replace_new.h"

namespace {

const char kIncomplete[] = "The file was not read completely.";

// The text a text-mode read of `bytes` gives: every CR dropped.
std::string WithoutCR(const std::string& bytes)
{
    std::string out;
    for (char c : bytes)
        if (c != '\r') out += c;
    return out;
}

std::string Numbered(int lines, const char* end)
{
    std::string text;
    for (int i = 0; i < lines; ++i) text += "line " + std::to_string(i) + end;
    return text;
}

// The _string allocator: once armed, every allocation fails, and the first
// failure also makes the next `gNewAfter` operator new calls fail.
bool gStringsFail = false;
bool gStringFailed = false;
long gNewAfter = 0;
bool FailOnceArmed(std::size_t)
{
    if (!gStringsFail) return true;
    if (!gStringFailed) tNewFailures = gNewAfter;
    gStringFailed = true;
    return false;
}

} // namespace

class LoadFaultsTest : public FilesTest {
protected:
    void TearDown() override
    {
        PwFailFileReads(0, 0);
        HStrSetAllocHook(nullptr);
        HStrFailNthAllocation(0);
        tNewFailures = 0;
        gStringsFail = gStringFailed = false;
        FilesTest::TearDown();
    }
    std::string Joined() const
    {
        std::string all;
        for (const std::string& line : Lines()) all += line;
        return all;
    }
    // After a load that stopped early: no name, not modified, not loading,
    // and one box naming the file and saying it was not read completely.
    void ExpectStoppedLoad(const std::string& path, const std::string& reason)
    {
        EXPECT_STREQ(W->FileData.FileName, "");
        EXPECT_FALSE(W->Modified);
        EXPECT_FALSE(W->Opening);
        EXPECT_FALSE(W->ReadOnly);
        ASSERT_EQ(PwMessageBoxCalls().size(), 1u);
        const std::string& text = PwMessageBoxCalls()[0].Text;
        EXPECT_EQ(text.rfind("Cannot read " + path + ":\n" + reason, 0), 0u) << text;
        EXPECT_NE(text.find(kIncomplete), std::string::npos) << text;
    }
    // Save (Ctrl+S) asks for a name and offers the file's; cancelled, the
    // file keeps its bytes.
    void ExpectSaveOffersTheName(const std::string& path, const std::string& bytes)
    {
        PwClearFileDialogCalls();
        W->Save(W->FileData.FileName);
        ASSERT_EQ(PwFileDialogCalls().size(), 1u);
        EXPECT_TRUE(PwFileDialogCalls()[0].Save);
        EXPECT_EQ(PwFileDialogCalls()[0].FileName, path);
        EXPECT_EQ(ReadFile(path), bytes);
        EXPECT_STREQ(W->FileData.FileName, "");
    }
};

TEST_F(LoadFaultsTest, ReadErrorEndsTheLoadWithTheBoxAndNoName)
{
    struct Case {
        const char* name;
        int lines;
        unsigned long long failAfter;
        int error;
        bool wrap;
    };
    const Case cases[] = {
        {"first read fails", 100, 0, EIO, false},
        {"mid-line", 2000, 5001, EIO, false},
        {"at a line end", 2000, 11 * 100, ESTALE, false},
        {"second block of a big file", 300000, 2500000, ENOTCONN, false},
        {"word-wrapped, mid-line", 2000, 5001, EIO, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = Numbered(c.lines, "\r\n");
        std::string path = Path("f.txt");
        WriteFile(path, bytes);
        PwClearMessageBoxCalls();
        W->WordWrap = c.wrap;
        W->VisibleCols = 40;
        PwFailFileReads(c.failAfter, c.error);
        W->Open(path.c_str());
        PwFailFileReads(0, 0);

        std::string read = WithoutCR(bytes.substr(0, c.failAfter));
        std::string expect = read.empty() ? "\n" : read;
        if (!c.wrap && expect.back() != '\n') expect += '\n';
        EXPECT_EQ(Joined(), expect);
        ExpectStoppedLoad(path, strerror(c.error));
        ExpectSaveOffersTheName(path, bytes);
    }
}

// A real one: the process's memory file reads as a regular file whose first
// read fails (nothing is mapped at address 0).
TEST_F(LoadFaultsTest, ARealReadErrorIsReportedAsWell)
{
    const std::string path = "/proc/self/mem";
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) GTEST_SKIP() << "no " << path;
    W->Open(path.c_str());
    EXPECT_EQ(Lines(), std::vector<std::string>{"\n"});
    ExpectStoppedLoad(path, strerror(EIO));
}

TEST_F(LoadFaultsTest, SaveAsOffersTheNameUntilTheDocumentHasOne)
{
    std::string path = Path("f.txt");
    WriteFile(path, "abc\ndef\n");
    PwFailFileReads(4, EIO);
    W->Open(path.c_str());
    PwFailFileReads(0, 0);
    EXPECT_EQ(Lines(), std::vector<std::string>{"abc\n"});
    // Edited, the close check asks about the unnamed document.
    W->InsertText("x");
    AnswerBoxes(IDCANCEL);
    EXPECT_FALSE(W->CanClose());
    EXPECT_EQ(PwMessageBoxCalls().back().Text, "Save changes to document?");
    // Saved under a name the user chose, the offer is spent.
    PwSetFileDialogHandler([&](const PwFileDialogCall&) {
        PwFileDialogAnswer a;
        a.Ok = true;
        a.FileName = Path("part.txt");
        return a;
    });
    W->Save(W->FileData.FileName);
    EXPECT_EQ(ReadFile(Path("part.txt")), "xabc\r\n");
    EXPECT_EQ(ReadFile(path), "abc\ndef\n");
    PwClearFileDialogHandler();
    PwClearFileDialogCalls();
    W->Save(nullptr);
    ASSERT_EQ(PwFileDialogCalls().size(), 1u);
    EXPECT_EQ(PwFileDialogCalls()[0].FileName, "");
    // A new document offers nothing either.
    PwFailFileReads(4, EIO);
    W->Open(path.c_str());
    PwFailFileReads(0, 0);
    W->New();
    PwClearFileDialogCalls();
    W->Save(W->FileData.FileName);
    ASSERT_EQ(PwFileDialogCalls().size(), 1u);
    EXPECT_EQ(PwFileDialogCalls()[0].FileName, "");
}

TEST_F(LoadFaultsTest, TheCloseCheckAsksBeforeALoadThatFails)
{
    std::string old = Path("old.txt");
    WriteFile(old, "old\n");
    W->Open(old.c_str());
    W->InsertText("edited ");
    WriteFile(Path("f.txt"), "abc\ndef\n");
    AnswerBoxes(IDYES);
    PwClearMessageBoxCalls();
    PwFailFileReads(4, EIO);
    W->Open(Path("f.txt").c_str());
    PwFailFileReads(0, 0);
    ASSERT_EQ(PwMessageBoxCalls().size(), 2u);
    EXPECT_EQ(PwMessageBoxCalls()[0].Text, "Save changes to " + old + "?");
    EXPECT_EQ(ReadFile(old), "edited old\r\n"); // saved before the load began
    EXPECT_EQ(PwMessageBoxCalls()[1].Text.rfind("Cannot read " + Path("f.txt"), 0), 0u);
}

// Every allocation of the load failing in turn: each Open ends either with
// the whole file under its name or with a prefix of it, no name and the box;
// the file keeps its bytes.
TEST_F(LoadFaultsTest, OutOfMemoryAtEveryAllocationOfTheLoad)
{
    std::string bytes = Numbered(300, "\n");
    std::string path = Path("f.txt");
    WriteFile(path, bytes);
    for (bool wrap : {false, true}) {
        bool completed = false;
        for (unsigned long nth = 1; !completed && nth < 2000; ++nth) {
            SCOPED_TRACE((wrap ? "wrapped, allocation " : "allocation ") + std::to_string(nth));
            W->New();
            W->WordWrap = wrap;
            W->VisibleCols = 8;
            PwClearMessageBoxCalls();
            HStrFailNthAllocation(nth);
            EXPECT_NO_THROW(W->Open(path.c_str()));
            HStrFailNthAllocation(0);
            EXPECT_FALSE(W->Opening);
            EXPECT_FALSE(W->ReadOnly);
            EXPECT_EQ(ReadFile(path), bytes);
            if (W->LastClearFailed()) continue; // the empty document stayed
            if (PwMessageBoxCalls().empty()) {
                EXPECT_STREQ(W->FileData.FileName, path.c_str());
                EXPECT_EQ(Joined(), bytes);
                completed = true;
                continue;
            }
            ExpectStoppedLoad(path, "string allocation error In file: src/bpsear line: ");
            std::string text = Joined();
            if (text != "\n") {
                if (!wrap && text.back() == '\n') text.pop_back();
                EXPECT_EQ(bytes.compare(0, text.size(), text), 0) << text;
            }
        }
        EXPECT_TRUE(completed);
    }
}

// Memory gone from the load's first failure on: every later string
// allocation fails, and so do the next K operator new calls, for each K in
// turn (the last: all of them until Open returns). The load's failure
// handling never throws; the box, when one can be shown at all, says what
// happened, at worst in its fixed form.
TEST_F(LoadFaultsTest, TheFailureBoxCannotThrowOutOfTheLoad)
{
    std::string bytes = Numbered(1000, "\n");
    std::string path = Path("f.txt");
    WriteFile(path, bytes);
    HStrSetAllocHook(&FailOnceArmed);
    std::vector<long> counts;
    for (long k = 0; k <= 64; ++k) counts.push_back(k);
    counts.push_back(1L << 30);
    bool sawFixed = false;
    for (long k : counts) {
        SCOPED_TRACE("operator new failures: " + std::to_string(k));
        gNewAfter = k;
        PwClearMessageBoxCalls();
        Parent->OnIdle = [&] {
            if (W->Lines->size() == 256) gStringsFail = true;
        };
        EXPECT_NO_THROW(W->Open(path.c_str()));
        Parent->OnIdle = nullptr;
        tNewFailures = 0;
        gStringsFail = gStringFailed = false;
        EXPECT_FALSE(W->Opening);
        EXPECT_FALSE(W->ReadOnly);
        EXPECT_STREQ(W->FileData.FileName, "");
        EXPECT_EQ(W->GetNumLines(), 256);
        EXPECT_EQ(ReadFile(path), bytes);
        ASSERT_LE(PwMessageBoxCalls().size(), 1u);
        if (k == 0) ExpectStoppedLoad(path, "string allocation error In file: src/bpsear line: ");
        for (const PwMessageBoxCall& box : PwMessageBoxCalls()) {
            EXPECT_NE(box.Text.find("not read completely"), std::string::npos) << box.Text;
            sawFixed |= box.Text.rfind("Out of memory: ", 0) == 0;
        }
        W->New();
    }
    EXPECT_TRUE(sawFixed);
}

// A sparse file larger than 32-bit offsets allow is refused before anything
// changes: no save question, the document and its name stay.
TEST_F(LoadFaultsTest, FilesBeyondTheOffsetLimitAreRefused)
{
    const long long kLimit = 4294967295LL;
    struct Case {
        const char* name;
        long long size;
        char last; // the file's last byte
        bool wrap;
        std::string why;
    };
    const std::string crs = " bytes; its CR characters count here, although a document does not store them.";
    const Case cases[] = {
        {"one byte over", kLimit + 1, '\n', false, "The file has 4,294,967,296" + crs},
        {"one byte over, word-wrapped", kLimit + 1, '\n', true, "The file has 4,294,967,296" + crs},
        {"far over", 3 * kLimit, 'x', false, "The file has 12,884,901,885" + crs},
        // The load would add an LF after the last line.
        {"at the limit without a final LF", kLimit, 0, false,
         "The file has 4,294,967,295 bytes, and opening it adds a line end after its last line."},
    };
    WriteFile(Path("cur.txt"), "current\n");
    W->Open(Path("cur.txt").c_str());
    W->InsertText("edited ");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = Path("big.txt");
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        bool sparse = ftruncate(fd, c.size) == 0 && pwrite(fd, &c.last, 1, c.size - 1) == 1;
        close(fd);
        if (!sparse) GTEST_SKIP() << "no sparse files here: " << strerror(errno);
        W->WordWrap = c.wrap;
        PwClearMessageBoxCalls();
        W->Open(path.c_str());
        ASSERT_EQ(PwMessageBoxCalls().size(), 1u);
        EXPECT_EQ(PwMessageBoxCalls()[0].Text,
                  path + " is too large to open: a document can hold at most 4,294,967,295 characters.\n\n" +
                      c.why);
        EXPECT_EQ(Lines(), std::vector<std::string>{"edited current\n"});
        EXPECT_STREQ(W->FileData.FileName, Path("cur.txt").c_str());
        EXPECT_TRUE(W->Modified);
        unlink(path.c_str());
    }
}
