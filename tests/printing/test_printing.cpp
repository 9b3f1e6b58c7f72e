// Printing an edit window: page layout, the printing run into PDF files
// (checked with pdfinfo and pdftotext), the window's wrap state around a job,
// margins, and the refusal during a load.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bpprint.h"
#include "bpsearch.h"
#include "bulkpane.h"
#include "pane_support.h"
#include "printer.h"
#include "testseam.h"

namespace fs = std::filesystem;

namespace {

// Prints edit windows into PDF files and reads the files back with command line tools to check
// pages and text. Each test gets a fresh window, printer and output folder; PrintTo sets the
// answer the print dialog will give, runs the job and keeps the layout numbers. Other tests drive
// a printout by hand, without a job, to look at its margins, its page count and the wrapping it
// applies to the window. A job may rewrap the window's text, so many tests take the lines before
// it and compare them afterwards. Run returns a command's output, or an empty string when it
// cannot be started.
std::string Run(const std::string& command)
{
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

int PdfPages(const std::string& file)
{
    const std::string info = Run("pdfinfo '" + file + "' 2>/dev/null");
    const size_t at = info.find("Pages:");
    // Six characters are skipped for "Pages:", and stoi passes over the blanks before the number.
    // The result is -1 when pdfinfo is not installed or cannot read the file, which no expected
    // count matches.
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// The text of the pages first..last, laid out in columns.
std::string PdfText(const std::string& file, int first = 0, int last = 0)
{
    // With first at 0 no range is given and the whole document is read.
    std::string range;
    if (first > 0)
        range = " -f " + std::to_string(first) + " -l " + std::to_string(last);
    return Run("pdftotext -layout" + range + " '" + file + "' - 2>/dev/null");
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    // The comparison includes the end of the text, so a text ending in a line break yields one
    // more, empty line: "a\n" gives "a" and "".
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // pdftotext ends each page with a form feed.
        if (!line.empty() && line[0] == '\f')
            line.erase(0, 1);
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        out.push_back(line);
        start = end + 1;
    }
    return out;
}

class PrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PwTestApp();
        // Recorded message boxes and the prepared dialog answer outlive a test, and some tests
        // expect exactly one box or none.
        PwClearMessageBoxCalls();
        PwClearPrintAnswer();
        // One folder per test name, emptied first, so a PDF left by an earlier run cannot pass for
        // a new one.
        Dir = fs::path(PENWRIGHT_BINARY_DIR) / "printing-out" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        W = new TBulkpane(nullptr);
        W->Attr.W = 400;
        W->Attr.H = 300;
        ASSERT_TRUE(W->Create());
        Printer = std::make_unique<TBulkpanePrinter>(&PwTestApp());
        // The current printer: a PDF file at 300 dpi on A4, portrait.
        DEVMODE dm{};
        dm.dmSize = sizeof dm;
        // dmFields names the members that count; a value set below without its flag here would not
        // be taken as given.
        dm.dmFields = DM_PRINTQUALITY | DM_YRESOLUTION | DM_PAPERSIZE | DM_ORIENTATION;
        dm.dmPrintQuality = dm.dmYResolution = 300;
        dm.dmPaperSize = DMPAPER_A4;
        dm.dmOrientation = DMORIENT_PORTRAIT;
        Printer->GetSetup().SetDevNames("PDF", "PDF", "");
        Printer->GetSetup().SetDevMode(&dm);
    }
    void TearDown() override
    {
        PwClearPrintAnswer();
        // The printer goes before the window it printed.
        Printer.reset();
        delete W;
    }

    void SetText(const std::vector<std::string>& lines)
    {
        panetest::SetLines(*W, lines);
        W->UpdateScrollRanges();
    }

    // Lines "line 1\n" .. "line n\n".
    void NumberedLines(int n)
    {
        std::vector<std::string> lines;
        for (int i = 1; i <= n; ++i)
            lines.push_back("line " + std::to_string(i) + "\n");
        SetText(lines);
    }

    std::string Pdf(const char* name) const { return (Dir / name).string(); }

    // Prints the window to a PDF file through the print dialog's answer.
    bool PrintTo(const std::string& file, PwPrintAnswer answer = {})
    {
        answer.PdfFile = file;
        // A resolution of 0 means the test did not choose one; 300 matches the current printer set
        // in SetUp.
        if (!answer.Resolution)
            answer.Resolution = 300;
        PwSetPrintAnswer(answer);
        TBulkpanePrintout printout("doc.txt", W);
        const bool ok = Printer->Print(W, printout, true);
        // Copied out because the printout is gone when this returns. They are read after the run,
        // so they show the layout of the printer chosen in the dialog.
        LastLinesPerPage = printout.LinesPerPage;
        LastPageCount = printout.PageCount;
        return ok;
    }

    // Lines per page of the current printer's layout.
    int LinesPerPage()
    {
        TBulkpanePrintout printout("doc.txt", W);
        const TPrintDialog::TData& s = Printer->GetSetup();
        TPrintDC dc(s.GetDriverName(), s.GetDeviceName(), s.GetOutputName(), s.GetDevMode());
        // Lays out the page on a printer context without starting a job. The result depends on the
        // current printer and the window's style, so a test has to ask after changing either.
        printout.SetPrintParams(&dc, TSize(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)));
        return printout.LinesPerPage;
    }

    fs::path Dir;
    TBulkpane* W = nullptr;
    std::unique_ptr<TBulkpanePrinter> Printer;
    int LastLinesPerPage = 0;
    int LastPageCount = 0;
};

// ---------------------------------------------------------------- page count

TEST_F(PrintingTest, PageCountRoundsUpToWholePages)
{
    struct Case {
        int Lines, PerPage, Pages;
    } cases[] = {{120, 60, 2}, {121, 60, 3}, {1, 60, 1}, {60, 60, 1}, {61, 60, 2}, {5, 1, 5}};
    for (const Case& c : cases) {
        NumberedLines(c.Lines);
        TBulkpanePrintout printout("doc.txt", W);
        // The layout is set by hand instead of by SetPrintParams. A width of 100 is more than the
        // longest line here, so wrapping adds no lines and the page count follows from c.Lines
        // alone: 121 lines at 60 a page need 3 pages.
        printout.CharsPerLine = 100;
        printout.LinesPerPage = c.PerPage;
        int minPage = -1, maxPage = -1, selFrom = -1, selTo = -1;
        printout.GetDialogInfo(minPage, maxPage, selFrom, selTo);
        EXPECT_EQ(printout.PageCount, c.Pages) << c.Lines << " lines";
        EXPECT_EQ(minPage, 1);
        EXPECT_EQ(maxPage, c.Pages);
        EXPECT_EQ(selFrom, 0);
        EXPECT_EQ(selTo, 0);
        EXPECT_TRUE(printout.HasPage(c.Pages));
        EXPECT_FALSE(printout.HasPage(c.Pages + 1));
    }
}

TEST_F(PrintingTest, PrintedPagesFollowTheLayout)
{
    const int perPage = LinesPerPage();
    ASSERT_GT(perPage, 10);
    // Exactly two full pages, then one line more, which must open a third page.
    struct Case {
        int Lines, Pages;
    } cases[] = {{2 * perPage, 2}, {2 * perPage + 1, 3}};
    for (const Case& c : cases) {
        NumberedLines(c.Lines);
        const std::string file = Pdf(("n" + std::to_string(c.Lines) + ".pdf").c_str());
        ASSERT_TRUE(PrintTo(file));
        EXPECT_EQ(LastLinesPerPage, perPage);
        EXPECT_EQ(PdfPages(file), c.Pages);
        // The last page holds what is left over, in order.
        const std::string last = PdfText(file, c.Pages, c.Pages);
        EXPECT_NE(last.find("line " + std::to_string(c.Lines)), std::string::npos);
        EXPECT_EQ(last.find("line " + std::to_string((c.Pages - 1) * perPage) + "\n"), std::string::npos);
    }
}

// ---------------------------------------------------------------- page text

TEST_F(PrintingTest, LinesPrintWithoutLfAndWithTabsExpanded)
{
    // Tab stops fall on columns 4 and 8. In "ab\tc\td" the first tab fills two cells up to 4 and
    // the second three cells up to 8, which gives "ab  c   d".
    W->TabSize = 4;
    SetText({"alpha\n", "\n", "a\tb\n", "ab\tc\td\n", "\tx\n", "last"});
    const std::string file = Pdf("text.pdf");
    ASSERT_TRUE(PrintTo(file));
    ASSERT_EQ(PdfPages(file), 1);

    std::vector<std::string> lines = SplitLines(PdfText(file));
    // The printing offset shows as leading blanks common to every line.
    size_t first = 0;
    while (first < lines.size() && lines[first].find("alpha") == std::string::npos)
        ++first;
    // Guards the six lines read below.
    ASSERT_LT(first + 5, lines.size());
    const size_t indent = lines[first].find("alpha");
    std::vector<std::string> got;
    // An empty line comes back shorter than the indent, where substr would throw, so it is taken
    // as empty text.
    for (size_t i = first; i < first + 6; ++i)
        got.push_back(lines[i].size() > indent ? lines[i].substr(indent) : std::string());
    const std::vector<std::string> want = {"alpha", "", "a   b", "ab  c   d", "    x", "last"};
    EXPECT_EQ(got, want);
}

TEST_F(PrintingTest, CopiesAndPageRange)
{
    const int perPage = LinesPerPage();
    NumberedLines(3 * perPage);

    PwPrintAnswer copies;
    copies.Copies = 2;
    const std::string both = Pdf("copies.pdf");
    ASSERT_TRUE(PrintTo(both, copies));
    EXPECT_EQ(PdfPages(both), 6);
    EXPECT_NE(PdfText(both, 4, 4).find("line 1\n"), std::string::npos);

    PwPrintAnswer range;
    range.FromPage = 2;
    range.ToPage = 2;
    const std::string second = Pdf("range.pdf");
    ASSERT_TRUE(PrintTo(second, range));
    EXPECT_EQ(PdfPages(second), 1);
    const std::string text = PdfText(second);
    EXPECT_NE(text.find("line " + std::to_string(perPage + 1) + "\n"), std::string::npos);
    EXPECT_NE(text.find("line " + std::to_string(2 * perPage) + "\n"), std::string::npos);
    EXPECT_EQ(text.find("line " + std::to_string(perPage) + "\n"), std::string::npos);
}

// ---------------------------------------------------------------- wrap state

TEST_F(PrintingTest, WrapOffIsOffAgainWithLinesJoinedBack)
{
    std::string longLine;
    for (int i = 0; i < 60; ++i)
        longLine += "word" + std::to_string(i) + " ";
    longLine += "\n";
    SetText({longLine, "short\n", "\tindented " + longLine});
    const auto before = panetest::LinesOf(*W);
    const int32_t cols = W->VisibleCols;
    W->SetCaretOffset(W->LineColToOffset(2, 5));

    const std::string file = Pdf("wrapoff.pdf");
    ASSERT_TRUE(PrintTo(file));
    EXPECT_GT(PdfPages(file), 0);

    EXPECT_FALSE(W->WordWrap);
    EXPECT_EQ(W->VisibleCols, cols);
    EXPECT_EQ(panetest::LinesOf(*W), before);
    EXPECT_EQ(W->CaretLine, 2);
    EXPECT_EQ(W->CaretCol, 5);
}

TEST_F(PrintingTest, WrapOnIsWrappedAgainAtItsOwnWidth)
{
    std::string para;
    for (int i = 0; i < 80; ++i)
        para += "w" + std::to_string(i) + " ";
    para += "\n";
    SetText({para, para});
    W->SetWordWrap(true);
    const auto before = panetest::LinesOf(*W);
    const int32_t cols = W->VisibleCols;
    // Two paragraphs must have become more than four lines, or the comparison after the job would
    // say nothing about wrapping.
    ASSERT_GT(before.size(), 4u);

    const std::string file = Pdf("wrapon.pdf");
    ASSERT_TRUE(PrintTo(file));
    EXPECT_TRUE(W->WordWrap);
    EXPECT_EQ(W->VisibleCols, cols);
    EXPECT_EQ(panetest::LinesOf(*W), before);
}

TEST_F(PrintingTest, JobWrapsAtThePrintedWidthUntilEndPrinting)
{
    // Text wrapped at 80 columns, printed on a page of 100 cells.
    std::string para;
    for (int i = 0; i < 100; ++i)
        para += "abcdefgh ";
    para += "\n";
    SetText({para});
    // The width is set by hand, so the window's real size does not matter; Reflow then wraps the
    // text at these 80 columns.
    W->VisibleCols = 80;
    W->SetWordWrap(true);
    W->Reflow(0, 0, true);
    const auto before = panetest::LinesOf(*W);
    // The caret at the end: the job's wider lines are fewer, and the caret
    // must still name an existing line at the same character.
    W->SetCaretOffset(0xFFFFFFF0u);
    const uint32_t end = W->LineColToOffset(W->CaretLine, W->CaretCol);
    ASSERT_EQ(W->CaretLine, W->GetNumLines() - 1);
    ASSERT_GT(end, 800u);

    {
        TBulkpanePrintout printout("doc.txt", W);
        printout.CharsPerLine = 100;
        printout.LinesPerPage = 60;
        int a, b, c, d;
        // This call rewraps the window at the printed width, so the window itself holds the job's
        // lines from here until EndPrinting.
        printout.GetDialogInfo(a, b, c, d);
        EXPECT_EQ(W->VisibleCols, 100);
        EXPECT_TRUE(W->WordWrap);
        size_t widest = 0;
        for (const std::string& l : panetest::LinesOf(*W))
            widest = std::max(widest, l.size());
        // Eleven words of 9 characters make 99, and a twelfth would not fit in 100. A line longer
        // than 80 proves that the text was joined and wrapped anew, not just split further.
        EXPECT_GT(widest, 80u);
        EXPECT_LE(widest, 100u);
        EXPECT_LT(W->CaretLine, W->GetNumLines());
        // Line and column may differ now, but the offset they stand for may not.
        EXPECT_EQ(W->LineColToOffset(W->CaretLine, W->CaretCol), end);

        printout.EndPrinting();
        EXPECT_EQ(W->VisibleCols, 80);
        EXPECT_EQ(panetest::LinesOf(*W), before);
        EXPECT_EQ(W->LineColToOffset(W->CaretLine, W->CaretCol), end);
        // Zero is what the printout holds once the window has its own width back.
        EXPECT_EQ(printout.SavedWrapWidth, 0);
    }
    // Restored once: the destructor after EndPrinting changes nothing.
    EXPECT_EQ(panetest::LinesOf(*W), before);
}

TEST_F(PrintingTest, NarrowWindowIsRestoredToo)
{
    // A window narrower than its margins has no positive wrap width; the
    // job must still give it back its lines and wrap state.
    W->MoveWindow(0, 0, 40, 200, true);
    PwProcessEvents();
    // The test rests on this: a restore that took only a positive width for a saved one would fail
    // here.
    ASSERT_LE(W->VisibleCols, 0);
    SetText({"one two three four five six seven eight nine ten\n", "b\n"});
    const auto before = panetest::LinesOf(*W);
    const int32_t cols = W->VisibleCols;

    ASSERT_TRUE(PrintTo(Pdf("narrow.pdf")));
    EXPECT_FALSE(W->WordWrap);
    EXPECT_EQ(W->VisibleCols, cols);
    EXPECT_EQ(panetest::LinesOf(*W), before);
}

// ---------------------------------------------------------------- cancelling

TEST_F(PrintingTest, CancelledDialogPrintsNothingAndRestoresTheWindow)
{
    std::string para;
    for (int i = 0; i < 50; ++i)
        para += "cancel" + std::to_string(i) + " ";
    para += "\n";
    SetText({para, "x\n"});
    const auto before = panetest::LinesOf(*W);
    const std::string file = Pdf("cancel.pdf");

    PwPrintAnswer answer;
    answer.Cancel = true;
    PwSetPrintAnswer(answer);
    {
        TBulkpanePrintout printout("doc.txt", W);
        EXPECT_FALSE(Printer->Print(W, printout, true));
    }
    EXPECT_FALSE(fs::exists(file));
    // The answer names no file, so the whole folder is checked and not just the one path.
    EXPECT_TRUE(fs::is_empty(Dir));
    EXPECT_FALSE(W->WordWrap);
    EXPECT_EQ(panetest::LinesOf(*W), before);
    // Cancelling is the user's choice, so it brings up no error message.
    EXPECT_TRUE(PwMessageBoxCalls().empty());
}

TEST_F(PrintingTest, CancelDuringThePagesAbortsTheJob)
{
    NumberedLines(3 * LinesPerPage());
    const auto before = panetest::LinesOf(*W);
    PwPrintAnswer answer;
    // The job has three pages and stops after the first, when output has already begun.
    answer.CancelAfterPage = 1;
    const std::string file = Pdf("abort.pdf");
    EXPECT_FALSE(PrintTo(file, answer));
    // An aborted job must not leave a partial PDF behind.
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Printer->GetError(), SP_USERABORT);
    EXPECT_TRUE(PwMessageBoxCalls().empty());
    EXPECT_EQ(panetest::LinesOf(*W), before);
    // The window has to accept input again on this way out as well.
    EXPECT_TRUE(W->IsWindowEnabled());
}

TEST_F(PrintingTest, UnwritableOutputIsReportedAndRestoresTheWindow)
{
    SetText({"a long enough line to be wrapped at the printed width, or not\n"});
    const auto before = panetest::LinesOf(*W);
    // The folder does not exist, so the file cannot be created and the job fails without the user
    // cancelling. This is the case that does show a message box, exactly one.
    EXPECT_FALSE(PrintTo((Dir / "no-such-folder" / "x.pdf").string()));
    EXPECT_EQ(Printer->GetError(), SP_ERROR);
    ASSERT_EQ(PwMessageBoxCalls().size(), 1u);
    EXPECT_EQ(PwMessageBoxCalls()[0].Caption, "Printing Failed");
    EXPECT_NE(PwMessageBoxCalls()[0].Text.find("doc.txt"), std::string::npos);
    EXPECT_FALSE(W->WordWrap);
    EXPECT_EQ(panetest::LinesOf(*W), before);
    EXPECT_TRUE(W->IsWindowEnabled());
}

// ---------------------------------------------------------------- layout

TEST_F(PrintingTest, MarginsComeInUnitsOf2500PerInch)
{
    const TPrintDialog::TData& s = Printer->GetSetup();
    TPrintDC dc(s.GetDriverName(), s.GetDeviceName(), s.GetOutputName(), s.GetDevMode());
    ASSERT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 300);
    ASSERT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 300);
    TBulkpanePrintout printout("doc.txt", W);
    // At 300 dpi a margin is its value * 300 / 2500 pixels: 1250 gives 150 and 5000 gives 600.
    printout.SetMargins(TRect(2500, 1250, 5000, 1), dc);
    EXPECT_EQ(printout.MarginLeft, 300);
    EXPECT_EQ(printout.MarginTop, 150);
    EXPECT_EQ(printout.MarginRight, 600);
    EXPECT_EQ(printout.MarginBottom, 0);  // 300 / 2500 truncates

    // The layout then keeps at least the printing offset from each edge.
    POINT offset{-1, -1};
    ASSERT_GT(dc.Escape(GETPRINTINGOFFSET, 0, nullptr, &offset), 0);
    EXPECT_GE(offset.x, 0);
    EXPECT_LT(offset.x, 300);
    printout.SetPrintParams(&dc, TSize(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)));
    EXPECT_EQ(printout.MarginLeft, 300);
    // The bottom margin of 0 is raised to the printing offset, while the left one of 300 is
    // already larger and stays.
    EXPECT_EQ(printout.MarginBottom, offset.y);
    EXPECT_EQ(printout.CharsPerLine,
              (dc.GetDeviceCaps(HORZRES) - 300 - 600) / printout.PrintCharWidth);
}

TEST_F(PrintingTest, LayoutFollowsTheWindowsStyle)
{
    TTextStyle s;
    W->GetStyle(s);
    // The mask limits the change to the font and the spacing.
    s.Mask = TS_FONT | TS_SPACING;
    s.FontSize = 12;
    s.LineSpacing = 6;
    W->SetStyle(s);
    const TPrintDialog::TData& setup = Printer->GetSetup();
    TPrintDC dc(setup.GetDriverName(), setup.GetDeviceName(), setup.GetOutputName(), setup.GetDevMode());
    TBulkpanePrintout printout("doc.txt", W);
    printout.SetPrintParams(&dc, TSize(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)));
    // 12 points and 6 points of spacing at 300 dpi: 50 + 25 pixels.
    EXPECT_EQ(printout.PrintLineHeight, 75);
    // The width depends on the font, so only a plausible range for a 50 pixel height is checked.
    EXPECT_GT(printout.PrintCharWidth, 20);
    EXPECT_LT(printout.PrintCharWidth, 40);
}

TEST_F(PrintingTest, MarginsLeavingNoRoomStillGiveOneCellAndOneLine)
{
    SetText({"a b c\n", "d\n"});
    const TPrintDialog::TData& s = Printer->GetSetup();
    TPrintDC dc(s.GetDriverName(), s.GetDeviceName(), s.GetOutputName(), s.GetDevMode());
    TBulkpanePrintout printout("doc.txt", W);
    printout.SetMargins(TRect(30000, 30000, 30000, 30000), dc);  // 12 inches each
    printout.SetPrintParams(&dc, TSize(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES)));
    // Left and right margins take 24 inches from a sheet little more than 8 wide. The room left is
    // negative, and without the lower limit of 1 the page count would divide by zero or less.
    EXPECT_EQ(printout.CharsPerLine, 1);
    EXPECT_EQ(printout.LinesPerPage, 1);
    int a, b, c, d;
    printout.GetDialogInfo(a, b, c, d);
    // Compared before EndPrinting, while the window is still wrapped at one column: with one line
    // a page there are as many pages as wrapped lines.
    EXPECT_EQ(printout.PageCount, W->GetNumLines());
    printout.EndPrinting();
    EXPECT_EQ(panetest::LinesOf(*W), (std::vector<std::string>{"a b c\n", "d\n"}));
}

TEST_F(PrintingTest, ChosenPrinterWithAnotherLayoutLosesNoLine)
{
    // Laid out on portrait A4 before the dialog; the user picks landscape,
    // which holds fewer lines a page: every line still prints.
    const int portrait = LinesPerPage();
    NumberedLines(2 * portrait);
    PwPrintAnswer answer;
    answer.Orientation = DMORIENT_LANDSCAPE;
    const std::string file = Pdf("landscape.pdf");
    ASSERT_TRUE(PrintTo(file, answer));
    ASSERT_LT(LastLinesPerPage, portrait);
    const int pages = PdfPages(file);
    EXPECT_GT(pages, 2);
    // The page count must have been worked out again for the chosen printer; with the portrait
    // count of 2 the job would stop early.
    EXPECT_EQ(pages, LastPageCount);
    const std::string text = PdfText(file);
    EXPECT_NE(text.find("line " + std::to_string(2 * portrait) + "\n"), std::string::npos);
    EXPECT_EQ(panetest::LinesOf(*W).size(), static_cast<size_t>(2 * portrait));
}

// ---------------------------------------------------------------- the run

// Records the calls the printing run makes.
class TRecordingPrintout : public TPrintout {
public:
    explicit TRecordingPrintout(int pages) : TPrintout("rec"), Pages(pages) {}
    void SetPrintParams(TPrintDC* dc, TSize size) override
    {
        // PrintPage below uses GetPageSize and GetPrintDC, which this class leaves to the base, so
        // the base has to receive the context and size first.
        TPrintout::SetPrintParams(dc, size);
        Calls.push_back("params");
    }
    void GetDialogInfo(int& minPage, int& maxPage, int& selFrom, int& selTo) override
    {
        Calls.push_back("info");
        minPage = 1;
        maxPage = Pages;
        selFrom = selTo = 0;
    }
    void BeginPrinting() override { Calls.push_back("begin"); }
    void BeginDocument(int from, int to, uint) override
    {
        Calls.push_back("doc " + std::to_string(from) + "-" + std::to_string(to));
    }
    // A range asked for in the dialog may go past the last page; this is what stops the run.
    bool HasPage(int page) override { return page <= Pages; }
    void PrintPage(int page, TRect& rect, uint) override
    {
        Calls.push_back("page " + std::to_string(page));
        // Taken while the page is being printed, since the text is empty again after the run.
        Progress.push_back(PwPrintProgressText());
        EXPECT_EQ(rect.Width(), GetPageSize().cx);
        GetPrintDC()->TextOut(0, 0, "x", 1);
    }
    void EndDocument() override { Calls.push_back("enddoc"); }
    void EndPrinting() override { Calls.push_back("end"); }
    int Pages;
    std::vector<std::string> Calls;
    std::vector<std::string> Progress;
};

TEST_F(PrintingTest, RunOrderOfThePrinter)
{
    PwPrintAnswer answer;
    answer.PdfFile = Pdf("run.pdf");
    answer.Copies = 2;
    answer.FromPage = 2;
    answer.ToPage = 5;  // beyond the last page: HasPage ends it
    PwSetPrintAnswer(answer);
    TPrinter printer(&PwTestApp());
    TRecordingPrintout printout(3);
    ASSERT_TRUE(printer.Print(W, printout, true));
    // The dialog needs the page range, so "info" comes before a printer is chosen and "params"
    // after it. Each copy is a document of its own inside a single begin and end.
    const std::vector<std::string> want = {"info", "params", "begin", "doc 2-5", "page 2", "page 3",
                                           "enddoc", "doc 2-5", "page 2", "page 3", "enddoc", "end"};
    EXPECT_EQ(printout.Calls, want);
    EXPECT_EQ(printout.Progress[1], "Printing page 3");
    EXPECT_EQ(PwPrintProgressText(), "");
    // Pages 2 and 3, twice.
    EXPECT_EQ(PdfPages(answer.PdfFile), 4);
    // The printer context belongs to the run, so the printout must not keep a pointer to it.
    EXPECT_EQ(printout.GetPrintDC(), nullptr);
    EXPECT_TRUE(W->IsWindowEnabled());

    answer.Cancel = true;
    PwSetPrintAnswer(answer);
    TRecordingPrintout cancelled(3);
    EXPECT_FALSE(printer.Print(W, cancelled, true));
    // A cancelled dialog ends the run before "begin", and so "end" is not called either.
    EXPECT_EQ(cancelled.Calls, std::vector<std::string>{"info"});
}

TEST_F(PrintingTest, WithoutPromptAPdfJobIsNamedAfterItsTitle)
{
    const fs::path old = fs::current_path();
    // Without a dialog no file name is given, and the PDF lands in the current folder under the
    // last part of the title plus ".pdf". The folder is switched for the job and put back before
    // the checks.
    fs::current_path(Dir);
    NumberedLines(3);
    {
        TBulkpanePrintout printout("/some/folder/notes.txt", W);
        EXPECT_TRUE(Printer->Print(W, printout, false));
    }
    fs::current_path(old);
    EXPECT_EQ(PdfPages((Dir / "notes.txt.pdf").string()), 1);
}

TEST_F(PrintingTest, PrintSetupChangesTheCurrentPrinterOnlyWhenConfirmed)
{
    PwPrintAnswer answer;
    answer.PaperSize = DMPAPER_LETTER;
    answer.Orientation = DMORIENT_LANDSCAPE;
    answer.Cancel = true;
    PwSetPrintAnswer(answer);
    Printer->Setup(W);
    // A cancelled setup leaves the A4 paper chosen in SetUp.
    EXPECT_EQ(Printer->GetSetup().GetDevMode()->dmPaperSize, DMPAPER_A4);

    answer.Cancel = false;
    PwSetPrintAnswer(answer);
    const int before = PwPrintDialogCount();
    Printer->Setup(W);
    // Setup must show its dialog once, not just take over the answer.
    EXPECT_EQ(PwPrintDialogCount(), before + 1);
    const DEVMODE* dm = Printer->GetSetup().GetDevMode();
    EXPECT_EQ(dm->dmPaperSize, DMPAPER_LETTER);
    EXPECT_EQ(dm->dmOrientation, DMORIENT_LANDSCAPE);
    // This flag asks for the setup dialog. Left in the shared data, it would turn the next print
    // dialog into a setup dialog.
    EXPECT_FALSE(Printer->GetSetup().Flags & PD_PRINTSETUP);

    // The next printer context has the new paper: landscape Letter is wider
    // than it is high.
    const TPrintDialog::TData& s = Printer->GetSetup();
    TPrintDC dc(s.GetDriverName(), s.GetDeviceName(), s.GetOutputName(), s.GetDevMode());
    EXPECT_GT(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    EXPECT_EQ(dc.GetDeviceCaps(PHYSICALWIDTH), 3300);  // 11 inches at 300 dpi
}

// ---------------------------------------------------------------- refusal

TEST_F(PrintingTest, PrintingDuringALoadIsRefused)
{
    auto* search = new TBulkpaneSearch(nullptr);
    search->Attr.W = 300;
    search->Attr.H = 200;
    ASSERT_TRUE(search->Create());
    // Stands in for a load in progress; no file is being read here.
    search->Opening = true;
    try {
        // The refusal comes from the constructor, before any wrapping, so the window is expected
        // unchanged below.
        TBulkpanePrintout printout("doc.txt", search);
        FAIL() << "the printout was made during a load";
    } catch (const xmsg& x) {
        EXPECT_EQ(x.why(), "Still opening current file");
    }
    EXPECT_FALSE(search->WordWrap);
    EXPECT_EQ(search->GetNumLines(), 1);
    search->Opening = false;
    // The same window is accepted once the flag is down, which shows that the flag alone caused
    // the refusal. The temporary printout is destroyed at once, before the window is deleted.
    EXPECT_NO_THROW(TBulkpanePrintout("doc.txt", search));
    delete search;
}

}  // namespace
