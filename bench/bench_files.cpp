// Document files and search on huge documents: open with and without word
// wrap (time, peak memory, first screen), typing at the end, save, search for
// an absent word, Replace All of a frequent word and undoing one replacement.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "applicat.h"
#include "bench.h"
#include "scroller.h"
#include "bpsearch.h"
#include "testseam.h"

namespace {

// The editor window, noting when it first paints text during a load.
class TBenchPane : public TBulkpaneSearch {
public:
    using TBulkpaneSearch::TBulkpaneSearch;
    // FirstPaint is stamped before the base class draws, so it marks when the first painting with
    // text begins. Opening limits it to a running load, and a document still without a second line
    // does not count. Once the stamp is not 0, later paints leave it alone.
    void Paint(TDC& dc, bool erase, TRect& rect) override
    {
        if (Opening && FirstPaint == 0 && Lines->size() > 1) FirstPaint = BenchNow();
        TBulkpaneSearch::Paint(dc, erase, rect);
    }
    double FirstPaint = 0;
    // Gives the PumpPoint case below a public way to the pane's PumpPoint.
    void Pump(uint32_t stored) { PumpPoint(stored); }
};

// The sizes are set before Create, and waiting events are handled in the constructor, so the first
// painting of the new window stays out of the timings. The destructor deletes only the frame,
// which the pane was given as its parent.
struct Window {
    Window()
    {
        Frame = new TWindow(nullptr, "bench");
        Frame->Attr.W = 1000;
        Frame->Attr.H = 760;
        Pane = new TBenchPane(Frame);
        Pane->Attr.W = 960;
        Pane->Attr.H = 720;
        Frame->Create();
        PwProcessEvents();
    }
    ~Window() { delete Frame; }
    TWindow* Frame;
    TBenchPane* Pane;
};

// Measures one load. New and the wrap switch come before the baseline, the peak reset and the
// clock, so the switch does not work on the previous text and its cost is in no figure.
void OpenCase(TBenchPane* w, const std::string& path, uint64_t size, bool wrap)
{
    w->New();
    if (wrap != w->WordWrap) w->SetWordWrap(wrap);
    uint64_t before = BenchCurrentRss();
    BenchResetPeakRss();
    w->FirstPaint = 0;
    double t0 = BenchNow();
    w->Open(path.c_str());
    double t1 = BenchNow();
    uint64_t peak = BenchPeakRss();
    const char* what = wrap ? "open, word wrap" : "open, no wrap";
    // The min keeps the unsigned difference from wrapping round: a peak of 90 MB over a baseline
    // of 100 MB gives 0, not a huge number.
    BenchReport(what, size,
                BenchFmt("%.2f s, peak memory %.2f x file", t1 - t0, double(peak - std::min(peak, before)) / double(size)) +
                    BenchFmt(", %.0f lines", double(w->Lines->size())));
    BenchReport(wrap ? "first screen, word wrap" : "first screen, no wrap", size,
                w->FirstPaint ? BenchFmt("%.1f ms after the open began", (w->FirstPaint - t0) * 1e3)
                              : std::string("not painted during the load"));
}

} // namespace

PW_BENCH(Files)
{
    for (uint64_t requested : options.Sizes) {
        std::string path = BenchDocument(options, requested);
        // Ratios and rates use the real file size, since the generated document ends on a whole
        // line and may be larger than requested.
        uint64_t size = BenchFileSize(path);
        Window win;
        TBenchPane* w = win.Pane;

        OpenCase(w, path, size, true);
        OpenCase(w, path, size, false);

        // Typing one character at the end of the document.
        {
            w->MoveTextEnd();
            std::vector<double> times;
            for (int i = 0; i < 20; ++i) {
                double t0 = BenchNow();
                // Only the handling of the key is timed; events are not processed between keys, so
                // a repaint still waiting in the queue is not included.
                w->SendMessage(WM_CHAR, 'x', 1);
                times.push_back(BenchNow() - t0);
            }
            std::sort(times.begin(), times.end());
            BenchReport("keystroke at the end", size,
                        BenchFmt("median %.3f ms, worst %.3f ms", times[times.size() / 2] * 1e3, times.back() * 1e3));
        }

        // Save.
        {
            std::string out = options.Dir + "/saved.txt";
            double t0 = BenchNow();
            w->Save(out.c_str());
            double t1 = BenchNow();
            // The rate uses the size of the saved file, which has to be read before the unlink.
            BenchReport("save", size, BenchFmt("%.2f s, %.2f GB/s", t1 - t0, double(BenchFileSize(out)) / (t1 - t0) / 1e9));
            unlink(out.c_str());
        }

        // Search for an absent word, with and without case.
        for (bool matchCase : {true, false}) {
            // Typing left the caret at the end; each round has to start from the top to cover the
            // whole text.
            w->SetCaret(0, 0);
            double t0 = BenchNow();
            int32_t found = w->Search(-1, "qqxyzzy", matchCase, false, false);
            double t1 = BenchNow();
            BenchReport(matchCase ? "search absent word, match case" : "search absent word, any case", size,
                        BenchFmt("%.3f s, %.2f GB/s", t1 - t0, double(size) / (t1 - t0) / 1e9) +
                            (found >= 0 ? " (found?)" : ""));
        }

        // Replace All of a frequent word, then undo one replacement.
        {
            w->SetCaret(0, 0);
            std::strcpy(w->SearchData.FindWhat, "zebra");
            std::strcpy(w->SearchData.ReplaceWith, "zebras");
            w->SearchData.Flags = FR_DOWN | FR_MATCHCASE | FR_WHOLEWORD | FR_REPLACEALL;
            // Replacements are counted by growth: "zebras" is one character longer than "zebra",
            // so 1,000 replacements make the sum of the line lengths 1,000 larger. Another pair of
            // words would need the growth divided by their difference in length.
            uint64_t linesBefore = 0;
            for (const _string& l : static_cast<const TBPLineArray&>(*w->Lines)) linesBefore += l.length();
            double t0 = BenchNow();
            w->DoSearch();
            double t1 = BenchNow();
            uint64_t linesAfter = 0;
            for (const _string& l : static_cast<const TBPLineArray&>(*w->Lines)) linesAfter += l.length();
            double replaced = double(linesAfter - linesBefore);
            BenchReport("replace all of a frequent word", size,
                        BenchFmt("%.2f s for %.0f replacements", t1 - t0, replaced));
            double u0 = BenchNow();
            w->Undo();
            double u1 = BenchNow();
            BenchReport("undo one replacement", size, BenchFmt("%.3f ms", (u1 - u0) * 1e3));
        }
        w->Modified = false;
    }
}

// The cost of one pump point of a load (scroll ranges, WM_ENTERIDLE, the
// platform's pump of waiting messages), away from the start of the text.
PW_BENCH(PumpPoint)
{
    (void)options;
    Window win;
    TBenchPane* w = win.Pane;
    for (int i = 0; i < 2000; ++i) w->Lines->push_back(_string("line of text\n"));
    w->Scroller->ScrollTo(0, 10);
    const int n = 5000;
    double t0 = BenchNow();
    for (int i = 0; i < n; ++i) GetApplicationObject()->PumpWaitingMessages();
    double t1 = BenchNow();
    // Each round also appends a line, so this figure includes the push_back. The value passed to
    // Pump rises from 1,024 to 640,896.
    for (int i = 0; i < n; ++i) {
        w->Lines->push_back(_string("line of text\n"));
        w->Pump(1024 + 128 * uint32_t(i));
    }
    double t2 = BenchNow();
    BenchReport("pump of waiting messages", 0, BenchFmt("%.1f us per call", (t1 - t0) / n * 1e6));
    BenchReport("pump point of a load", 0, BenchFmt("%.1f us per pump point", (t2 - t1) / n * 1e6));
}

// Only the two opens, without wrap first.
PW_BENCH(OpenOnly)
{
    for (uint64_t requested : options.Sizes) {
        std::string path = BenchDocument(options, requested);
        uint64_t size = BenchFileSize(path);
        Window win;
        // Files opens with wrap first; here the load without wrap is the one that meets the new
        // window.
        OpenCase(win.Pane, path, size, false);
        OpenCase(win.Pane, path, size, true);
    }
}
