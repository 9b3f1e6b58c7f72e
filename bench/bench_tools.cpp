// The Tools commands on huge documents: Upper Case of the whole text and its
// undo, conversion to DOS and back and its undo, word count (Tools), and the
// line sort of all lines with and without case and its undo (Sort).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "bench.h"
#include "linesort.h"
#include "lstr.h"
#include "penwright.h"
#include "testseam.h"

namespace {

void Style(TTextStyle& s, const char* face, int size)
{
    s.Mask = 30;
    s.LeftMargin = s.TopMargin = 10;
    s.TabSize = 4;
    std::strcpy(s.FaceName, face);
    s.FontSize = size;
}

struct Window {
    // The generated document of about `bytes` bytes, opened, with an
    // unbounded history.
    Window(const BenchOptions& options, uint64_t bytes)
    {
        Style(Ini.WinText, "Courier New", 10);
        Style(Ini.DosText, "Terminal", 12);
        Frame = new TWindow(nullptr, "bench");
        Frame->Attr.W = 1000;
        Frame->Attr.H = 760;
        Pane = new TPenwright(Frame, &Ini);
        Pane->Attr.W = 960;
        Pane->Attr.H = 720;
        Frame->Create();
        PwProcessEvents();
        Pane->ApplyDisplayOptions();
        Pane->Open(BenchDocument(options, bytes).c_str());
        const int32_t last = Pane->GetNumLines() - 1;
        Size = Pane->LineColToOffset(last, int32_t((*Pane->Lines)[uint32_t(last)].length()));
        Pane->SetUndoLimit(-1);
    }
    ~Window() { delete Frame; }
    TIniInfo Ini;
    TWindow* Frame;
    TPenwright* Pane;
    uint64_t Size = 0; // characters of the document
};

// Times one operation; the peak memory above what was resident before, as a
// multiple of the document size.
template <class F>
void Timed(const char* what, uint64_t size, F&& f)
{
    const uint64_t before = BenchCurrentRss();
    BenchResetPeakRss();
    const double t0 = BenchNow();
    f();
    const double t = BenchNow() - t0;
    const uint64_t peak = BenchPeakRss();
    BenchReport(what, size,
                BenchFmt("%.2f s, peak memory +%.2f x document", t, double(peak - std::min(peak, before)) / double(size)));
}

// Text bytes the undo history holds, as a multiple of the document size.
double HistoryText(TPenwright* w, uint64_t size)
{
    uint64_t bytes = w->CurrentUndo ? w->CurrentUndo->Content.length() : 0;
    for (uint32_t i = 0; i < w->UndoStack->Count(); ++i) bytes += w->UndoStack->At(i)->Content.length();
    return double(bytes) / double(size);
}

void SelectAll(TPenwright* w) { w->SetSelectionOffsets(0, 0xFFFFFFFFu); }

} // namespace

PW_BENCH(Tools)
{
    for (uint64_t requested : options.Sizes) {
        Window win(options, requested);
        TPenwright* w = win.Pane;
        const uint64_t size = win.Size;

        // Word count.
        {
            // The best of five runs: the machine may be busy with others.
            int32_t words = 0;
            double t = 1e9;
            for (int i = 0; i < 5; ++i) {
                const double t0 = BenchNow();
                words = w->CountWords();
                t = std::min(t, BenchNow() - t0);
            }
            BenchReport("word count (best of 5)", size,
                        BenchFmt("%.3f s, %.2f GB/s, %.0f words", t, double(size) / t / 1e9, words));
        }

        // Upper Case of the whole text and its undo.
        SelectAll(w);
        Timed("upper case, whole text", size, [&] { w->CmUpperCase(); });
        w->Undo(); // the selection made again
        Timed("undo of upper case", size, [&] { w->Undo(); });
        w->ClearUndo();

        // Conversion to DOS and back, and the undo of the second.
        w->SetCaretOffset(uint32_t(size / 2));
        Timed("convert to DOS", size, [&] { w->ConvertCharSet(false); });
        BenchReport("  undo history after it", size, BenchFmt("%.2f x document", HistoryText(w, size)));
        Timed("convert to Windows", size, [&] { w->ConvertCharSet(true); });
        Timed("undo of a conversion", size, [&] { w->Undo(); });
        w->ClearUndo();
    }
}

PW_BENCH(Sort)
{
    // The Sort Options dialog answers OK with the options as they stand.
    PwSetDialogHook([](HWND d) { SendMessage(d, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); });
    for (uint64_t requested : options.Sizes) {
        Window win(options, requested);
        TPenwright* w = win.Pane;
        const uint64_t size = win.Size;
        // Sort of all lines under the user's collation and, where that is a
        // language's, under the code point order as well.
        const bool language = !PwCollationIsCodePoint();
        for (bool codePoint : {false, true}) {
            if (codePoint && !(language && PwSetCollationLocale("C"))) break;
            for (uint16_t matchCase : {uint16_t(1), uint16_t(0)}) {
                SortOptions = TSortOptions{1, 0, matchCase};
                SelectAll(w);
                char what[64];
                std::snprintf(what, sizeof what, "sort ascending, %s%s", matchCase ? "match case" : "no case",
                              codePoint ? ", C" : "");
                const double lines = w->GetNumLines();
                Timed(what, size, [&] { w->CmSort(); });
                BenchReport("  lines sorted", size,
                            BenchFmt("%.0f lines, collation ", lines) +
                                (PwCollationIsCodePoint() ? "in code point order" : "of the locale"));
                Timed("undo of the sort", size, [&] { w->Undo(); });
                w->ClearUndo();
            }
        }
        PwSetCollationLocale("");
    }
}
