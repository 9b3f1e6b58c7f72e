// Editing on huge documents: switching word wrap on and off (time and
// resident memory before, during and after), searching for absent words that
// start with common and rare letters in both case modes, and typing at the end
// of one very long line.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "bench.h"
#include "bpsearch.h"
#include "testseam.h"

namespace {

const int kRuns = 3;

// Resident memory once the allocator has handed back what it keeps.
uint64_t SettledRss()
{
    malloc_trim(0);
    return BenchCurrentRss();
}

struct EditWindow {
    EditWindow()
    {
        Frame = new TWindow(nullptr, "bench");
        Frame->Attr.W = 1000;
        Frame->Attr.H = 760;
        Pane = new TBulkpaneSearch(Frame);
        Pane->Attr.W = 960;
        Pane->Attr.H = 720;
        Frame->Create();
        PwProcessEvents();
    }
    ~EditWindow() { delete Frame; }
    TWindow* Frame;
    TBulkpaneSearch* Pane;
};

// A document of one line of `bytes` bytes of words, blanks and tabs, no LF.
std::string LongLineDocument(const BenchOptions& options, uint64_t bytes)
{
    std::string path = options.Dir + "/line-" + std::to_string(bytes) + ".txt";
    if (BenchFileSize(path) == bytes) return path;
    static const char* words[] = {"the", "long", "line", "of", "text", "without", "any", "end", "tab"};
    std::mt19937 rng(7);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    std::string chunk;
    uint64_t written = 0;
    while (written < bytes) {
        chunk.clear();
        while (chunk.size() < (1u << 20)) {
            chunk += words[rng() % 9];
            chunk.push_back(rng() % 10 == 0 ? '\t' : ' ');
        }
        const uint64_t n = std::min<uint64_t>(chunk.size(), bytes - written);
        f.write(chunk.data(), std::streamsize(n));
        written += n;
    }
    return path;
}

} // namespace

// Word wrap on and off on a loaded document: the time of each switch, the
// resident memory unwrapped, at the peak of the switch, wrapped, and after
// switching off again.
PW_BENCH(WrapSwitch)
{
    for (uint64_t requested : options.Sizes) {
        std::string path = BenchDocument(options, requested);
        const double size = double(BenchFileSize(path));
        EditWindow win;
        TBulkpaneSearch* w = win.Pane;
        w->Open(path.c_str());
        std::vector<double> on, off, plain, peak, wrapped, after;
        double rows = 0;
        for (int run = 0; run < kRuns; ++run) {
            const uint64_t before = SettledRss();
            BenchResetPeakRss();
            double t0 = BenchNow();
            w->SetWordWrap(true);
            double t1 = BenchNow();
            peak.push_back(double(BenchPeakRss()) / size);
            wrapped.push_back(double(SettledRss()) / size);
            rows = double(w->Lines->size());
            double t2 = BenchNow();
            w->SetWordWrap(false);
            double t3 = BenchNow();
            plain.push_back(double(before) / size);
            after.push_back(double(SettledRss()) / size);
            on.push_back(t1 - t0);
            off.push_back(t3 - t2);
        }
        BenchReport("word wrap on", uint64_t(size), BenchFmt("median %.2f s, %.0f rows", BenchMedian(on), rows));
        BenchReport("word wrap off", uint64_t(size), BenchFmt("median %.2f s", BenchMedian(off)));
        BenchReport("memory unwrapped, peak, wrapped", uint64_t(size),
                    BenchFmt("%.2f, %.2f, %.2f x file", BenchMedian(plain), BenchMedian(peak), BenchMedian(wrapped)));
        BenchReport("memory after wrap off", uint64_t(size),
                    BenchFmt("%.2f x file (%+.1f%% of unwrapped)", BenchMedian(after),
                        (BenchMedian(after) / BenchMedian(plain) - 1) * 100));
        w->Modified = false;
    }
}

// Absent words: the search runs over the whole document without a match.
PW_BENCH(SearchAbsent)
{
    // Every word is absent from the generated document in both case modes
    // ("the" and "zebra" occur there only followed by a blank or a tab).
    static const char* words[] = {"needle", "thee", "e-mail-xyz", "Zebras", "qqxyzzy", "\xe9t\xe9"};
    for (uint64_t requested : options.Sizes) {
        std::string path = BenchDocument(options, requested);
        const double size = double(BenchFileSize(path));
        EditWindow win;
        TBulkpaneSearch* w = win.Pane;
        w->Open(path.c_str());
        for (const char* word : words) {
            for (bool matchCase : {true, false}) {
                std::vector<double> t;
                bool found = false;
                for (int run = 0; run < kRuns; ++run) {
                    w->SetCaret(0, 0);
                    double t0 = BenchNow();
                    found |= w->Search(-1, word, matchCase, false, false) >= 0;
                    t.push_back(BenchNow() - t0);
                }
                std::string name = std::string("search \"") + word + (matchCase ? "\", case" : "\", any case");
                BenchReport(name.c_str(), uint64_t(size),
                            BenchFmt("median %.3f s, %.2f GB/s", BenchMedian(t), size / BenchMedian(t) / 1e9) +
                                (found ? " (found)" : ""));
            }
        }
        w->Modified = false;
    }
}

// Typing at the end of a document of one 200 MB line.
PW_BENCH(LongLineTyping)
{
    (void)options;
    const uint64_t bytes = 200'000'000;
    std::string path = LongLineDocument(options, bytes);
    EditWindow win;
    TBulkpaneSearch* w = win.Pane;
    w->Open(path.c_str());
    std::vector<double> medians, worst;
    for (int run = 0; run < kRuns; ++run) {
        w->MoveTextEnd();
        PwProcessEvents();
        std::vector<double> times;
        for (int i = 0; i < 20; ++i) {
            double t0 = BenchNow();
            w->SendMessage(WM_CHAR, 'x', 1);
            PwProcessEvents(); // the repaint the key asked for
            times.push_back(BenchNow() - t0);
        }
        medians.push_back(BenchMedian(times));
        worst.push_back(*std::max_element(times.begin(), times.end()));
    }
    BenchReport("keystroke at the end of one line", bytes,
                BenchFmt("median %.2f ms, worst %.2f ms", BenchMedian(medians) * 1e3, BenchMedian(worst) * 1e3));
    // The same line broken into rows and joined again.
    double t0 = BenchNow();
    w->SetWordWrap(true);
    double t1 = BenchNow();
    const double rows = double(w->Lines->size());
    w->SetWordWrap(false);
    BenchReport("word wrap on and off, one line", bytes,
                BenchFmt("%.2f s on (%.0f rows), %.2f s off", t1 - t0, rows, BenchNow() - t1));
    w->Modified = false;
}
