// Loads in the window: the untouched open, the open while Ctrl+End is pressed
// during it (the view moves to the end and follows the growing text), Ctrl+End
// in a loaded document, a file of 50 million empty lines; `wc -l` of the same
// file as the floor. Each figure is the median of three runs.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "applicat.h"
#include "bench.h"
#include "bpsearch.h"
#include "scroller.h"
#include "testseam.h"

namespace {

constexpr int kRuns = 3;
constexpr uint kPressTimer = 1;

// A frame that, while its timer runs, presses Ctrl+End in the pane at every
// tick, as the keyboard gives it (the ticks come through the load's pumps).
class TPressFrame : public TWindow {
public:
    using TWindow::TWindow;
    LRESULT WindowProc(uint msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_TIMER && wParam == kPressTimer && Pane) {
            PressCtrlEnd(Pane->HWindow);
            ++Presses;
            return 0;
        }
        return TWindow::WindowProc(msg, wParam, lParam);
    }
    static void PressCtrlEnd(HWND pane)
    {
        PwInputKey(pane, VK_CONTROL, true, nullptr, MK_CONTROL);
        PwInputKey(pane, VK_END, true, nullptr, MK_CONTROL);
        PwInputKey(pane, VK_END, false, nullptr, MK_CONTROL);
        PwInputKey(pane, VK_CONTROL, false, nullptr, 0);
    }
    TWindow* Pane = nullptr;
    int Presses = 0;
};

struct LoadWindow {
    LoadWindow()
    {
        Frame = new TPressFrame(nullptr, "bench");
        Frame->Attr.W = 1000;
        Frame->Attr.H = 760;
        Pane = new TBulkpaneSearch(Frame);
        Pane->Attr.W = 960;
        Pane->Attr.H = 720;
        Frame->Pane = Pane;
        Frame->Create();
        ::SetFocus(Pane->HWindow); // the keys go to the focus
        PwProcessEvents();
    }
    ~LoadWindow() { delete Frame; }
    // Seconds for one open; with pressing, Ctrl+End every `everyMs`.
    double Open(const std::string& path, bool pressing, uint everyMs = 100)
    {
        Pane->New();
        PwProcessEvents();
        Frame->Presses = 0;
        if (pressing) Frame->SetTimer(kPressTimer, everyMs);
        double t0 = BenchNow();
        Pane->Open(path.c_str());
        double t1 = BenchNow();
        if (pressing) Frame->KillTimer(kPressTimer);
        PwProcessEvents();
        if (std::getenv("PW_BENCH_DEBUG"))
            std::fprintf(stderr, "bar paints %d %d\n", PwScrollBarPaints(Pane->HWindow, SB_VERT),
                         PwScrollBarPaints(Pane->HWindow, SB_HORZ));
        return t1 - t0;
    }
    TPressFrame* Frame;
    TBulkpaneSearch* Pane;
};

// Seconds for `wc -l` of the file (read from the page cache like the opens).
double WcSeconds(const std::string& path)
{
    std::string command = "wc -l '" + path + "' > /dev/null";
    double t0 = BenchNow();
    if (std::system(command.c_str()) != 0) return 0;
    return BenchNow() - t0;
}

std::string EmptyLinesDocument(const BenchOptions& options, uint64_t lines)
{
    std::string path = options.Dir + "/empty-" + std::to_string(lines) + ".txt";
    if (BenchFileSize(path) == 2 * lines) return path;
    std::ofstream f(path + ".tmp", std::ios::binary | std::ios::trunc);
    std::string block;
    for (int i = 0; i < (1 << 20); ++i) block += "\r\n";
    for (uint64_t left = lines; left;) {
        uint64_t n = std::min<uint64_t>(left, 1 << 20);
        f.write(block.data(), std::streamsize(2 * n));
        left -= n;
    }
    f.close();
    std::rename((path + ".tmp").c_str(), path.c_str());
    return path;
}

} // namespace

// The untouched open and the open while Ctrl+End is pressed every 100 ms,
// taken in turns; `wc -l` first.
PW_BENCH(LoadWithCtrlEnd)
{
    for (uint64_t requested : options.Sizes) {
        std::string path = BenchDocument(options, requested);
        uint64_t size = BenchFileSize(path);
        std::vector<double> wc, plain, pressed;
        for (int i = 0; i < kRuns; ++i) wc.push_back(WcSeconds(path));
        BenchReport("wc -l (floor)", size, BenchFmt("%.2f s", BenchMedian(wc)));
        LoadWindow win;
        int presses = 0;
        long endPos = 0;
        // Every measured open follows one that filled the heap, as the first
        // open of a fresh process does not.
        win.Open(path, false);
        for (int i = 0; i < kRuns; ++i) {
            plain.push_back(win.Open(path, false));
            const char* every = std::getenv("PW_BENCH_PRESS_MS");
            pressed.push_back(win.Open(path, true, every ? uint(std::atoi(every)) : 100));
            presses = win.Frame->Presses;
            endPos = win.Pane->Scroller->YPos;
        }
        BenchReport("open, no keys", size,
                    BenchFmt("%.2f s, %.0f lines (runs: ", BenchMedian(plain), double(win.Pane->Lines->size())) +
                        BenchFmt("%.2f, %.2f, %.2f s)", plain[0], plain[1], plain[2]));
        BenchReport("open, Ctrl+End every 100 ms", size,
                    BenchFmt("%.2f s (%.2fx the untouched), ", BenchMedian(pressed), BenchMedian(pressed) / BenchMedian(plain)) +
                        BenchFmt("%.0f presses, view at line %.0f", presses, double(endPos)) +
                        BenchFmt(" (runs: %.2f, %.2f, %.2f s)", pressed[0], pressed[1], pressed[2]));
    }
}

// Ctrl+End pressed in a loaded document: at the end already, and after
// Ctrl+Home; every press timed, from the first after the load.
PW_BENCH(CtrlEndLoaded)
{
    for (uint64_t requested : options.Sizes) {
        std::string path = BenchDocument(options, requested);
        uint64_t size = BenchFileSize(path);
        LoadWindow win;
        win.Open(path, false);
        HWND h = win.Pane->HWindow;
        std::vector<double> times;
        double first = 0;
        for (int i = 0; i < 30; ++i) {
            if (i % 2) {
                PwInputKey(h, VK_HOME, true, nullptr, MK_CONTROL);
                PwInputKey(h, VK_HOME, false, nullptr, MK_CONTROL);
                PwProcessEvents();
            }
            double t0 = BenchNow();
            TPressFrame::PressCtrlEnd(h);
            PwProcessEvents();
            double t = BenchNow() - t0;
            if (i == 0) first = t;
            if (std::getenv("PW_BENCH_DEBUG"))
                std::fprintf(stderr, "caret %d of %u, top %ld\n", win.Pane->CaretLine, win.Pane->Lines->size(),
                             win.Pane->Scroller->YPos);
            times.push_back(t);
        }
        BenchReport("Ctrl+End, loaded", size,
                    BenchFmt("first %.2f ms, median %.2f ms, worst %.2f ms", first * 1e3, BenchMedian(times) * 1e3,
                        *std::max_element(times.begin(), times.end()) * 1e3));
    }
}

// A file of 50 million empty lines (CR LF each).
PW_BENCH(LoadEmptyLines)
{
    (void)options;
    const uint64_t lines = 50'000'000;
    std::string path = EmptyLinesDocument(options, lines);
    uint64_t size = BenchFileSize(path);
    std::vector<double> wc, open;
    for (int i = 0; i < kRuns; ++i) wc.push_back(WcSeconds(path));
    BenchReport("wc -l of 50 million empty lines", size, BenchFmt("%.2f s", BenchMedian(wc)));
    LoadWindow win;
    const int runs = std::getenv("PW_BENCH_ONCE") ? 1 : kRuns;
    for (int i = 0; i < runs; ++i) {
        open.push_back(win.Open(path, false));
        BenchReport("open 50 million empty lines", size,
                    BenchFmt("%.2f s, %.0f lines", open.back(), double(win.Pane->Lines->size())));
    }
    BenchReport("open 50 million empty lines", size, BenchFmt("median %.2f s", BenchMedian(open)));
}
