// The benchmark executable: `bench [MB ...] [--big] [--only NAME] [--dir DIR]`
// runs every registered case on documents of the given sizes (default
// 100 MB; --big adds 1 GiB).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <time.h>
#include <utility>
#include <vector>

#include "bench.h"
#include "testseam.h"

namespace {

// The list is a local static because registrars in other source files call this during static
// initialization, whose order between files is not fixed; the first call builds the vector.
std::vector<std::pair<std::string, BenchFn>>& Cases()
{
    static std::vector<std::pair<std::string, BenchFn>> cases;
    return cases;
}

// The field name includes its colon, and n + 1 also skips the tab after it; strtoull passes over
// the padding. "VmRSS:" with 1234 kB gives 1234 * 1024 = 1,263,616 bytes. A field that is not
// found gives 0.
uint64_t StatusField(const char* field)
{
    std::ifstream f("/proc/self/status");
    std::string line;
    size_t n = std::strlen(field);
    while (std::getline(f, line))
        if (line.compare(0, n, field) == 0) return std::strtoull(line.c_str() + n + 1, nullptr, 10) * 1024;
    return 0;
}

} // namespace

BenchRegistrar::BenchRegistrar(const char* name, BenchFn fn) { Cases().emplace_back(name, fn); }

double BenchNow()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

uint64_t BenchPeakRss() { return StatusField("VmHWM:"); }
uint64_t BenchCurrentRss() { return StatusField("VmRSS:"); }

void BenchResetPeakRss()
{
    // Writing 5 to clear_refs makes the kernel set VmHWM back to the current resident size. The
    // stream is flushed when it is destroyed, so the reset is done before the caller goes on.
    std::ofstream f("/proc/self/clear_refs");
    f << "5";
}

std::string BenchSizeName(uint64_t bytes)
{
    char buf[32];
    if (bytes >= (1ull << 30))
        std::snprintf(buf, sizeof buf, "%.1f GiB", double(bytes) / double(1ull << 30));
    else
        std::snprintf(buf, sizeof buf, "%.0f MB", double(bytes) / 1e6);
    return buf;
}

// The arguments are passed as doubles, so the format may use only floating-point conversions such
// as %.0f, even for counts; unused arguments are ignored. Text beyond 159 characters is cut off.
std::string BenchFmt(const char* format, double a, double b, double c)
{
    char buf[160];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
}

// Sorts its own copy, so the caller's order stays. The vector must not be empty; {4, 1, 3, 2}
// gives 3.
double BenchMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

uint64_t BenchFileSize(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? uint64_t(st.st_size) : 0;
}

void BenchReport(const char* what, uint64_t size, const std::string& figure)
{
    std::printf("%-34s %9s  %s\n", what, BenchSizeName(size).c_str(), figure.c_str());
    std::fflush(stdout);
}

std::string BenchDocument(const BenchOptions& options, uint64_t bytes)
{
    std::string path = options.Dir + "/doc-" + std::to_string(bytes) + ".txt";
    struct stat st;
    // Accepts a larger file because generation stops only after a whole line, at or past the
    // requested size.
    if (stat(path.c_str(), &st) == 0 && uint64_t(st.st_size) >= bytes) return path;

    // The absent words searched for by the other cases must not appear through this list.
    static const char* words[] = {
        "the", "of", "and", "to", "in", "is", "was", "that", "for", "on", "with", "as", "by",
        "at", "from", "this", "text", "editor", "line", "document", "window", "buffer", "memory",
        "huge", "string", "array", "caret", "column", "offset", "search", "replace", "paragraph",
        "character", "keyboard", "printer", "scroll", "display", "selection", "undo", "redo",
        "cat", "dog", "alpha", "beta", "gamma", "delta", "omega", "north", "south", "river",
    };
    const size_t nwords = sizeof words / sizeof words[0];
    std::mt19937_64 rng(bytes);
    std::string out;
    out.reserve(1u << 24);
    std::ofstream f(path + ".tmp", std::ios::binary | std::ios::trunc);
    uint64_t written = 0;
    uint64_t lineNo = 0;
    uint64_t bytesPerZebra = 890, sinceZebra = 0;
    while (written + out.size() < bytes) {
        ++lineNo;
        // Mostly 0..140 characters (average about 70), a few very long ones.
        size_t target;
        if (lineNo % 500000 == 250000)
            target = 2'000'000;
        else
            target = rng() % 141;
        std::string line;
        if (rng() % 8 == 0) line.push_back('\t');
        while (line.size() < target) {
            // The counter grows only at line ends, so a line holds at most one zebra, even a very
            // long one. After nine lines of 98 characters it stands at 900, and the next line that
            // takes a word starts with it.
            if (sinceZebra >= bytesPerZebra) {
                line += "zebra";
                sinceZebra = 0;
            } else {
                line += words[rng() % nwords];
            }
            line.push_back(rng() % 12 == 0 ? '\t' : ' ');
        }
        sinceZebra += line.size() + 2;
        out += line;
        out += "\r\n";
        if (out.size() >= (1u << 24)) {
            f.write(out.data(), std::streamsize(out.size()));
            written += out.size();
            out.clear();
        }
    }
    f.write(out.data(), std::streamsize(out.size()));
    f.close();
    // The final name appears only after the file is closed, so a run stopped midway leaves just
    // the .tmp file and the next run generates the document again.
    std::rename((path + ".tmp").c_str(), path.c_str());
    return path;
}

int main(int argc, char** argv)
{
    BenchOptions options;
    options.Dir = "/tmp/pwbench";
    std::string only;
    bool big = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--big")
            big = true;
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (a == "--dir" && i + 1 < argc)
            options.Dir = argv[++i];
        else {
            char* end = nullptr;
            double mb = std::strtod(a.c_str(), &end);
            // The whole argument must be a number above zero: 0.5 gives 500,000 bytes, while
            // "10x", 0 or a trailing --only ends with the usage text.
            if (*end != '\0' || !(mb > 0)) {
                std::fprintf(stderr, "usage: bench [MB ...] [--big] [--only NAME] [--dir DIR]\n");
                return 2;
            }
            options.Sizes.push_back(uint64_t(mb * 1e6));
        }
    }
    if (options.Sizes.empty()) options.Sizes.push_back(100'000'000);
    if (big) options.Sizes.push_back(1ull << 30);
    mkdir(options.Dir.c_str(), 0755);
    // This has to be set before PwTestApp starts the application; a platform already chosen in the
    // environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    PwTestApp();
    PwSetMessageBoxHandler([](const PwMessageBoxCall& call) {
        std::fprintf(stderr, "message box: %s\n", call.Text.c_str());
        return IDNO;
    });
    // Any part of a name matches, so "--only Load" runs three cases; a text that matches none runs
    // nothing and still returns 0.
    for (auto& [name, fn] : Cases())
        if (only.empty() || name.find(only) != std::string::npos) fn(options);
    return 0;
}
