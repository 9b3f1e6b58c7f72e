// The benchmark harness: cases register themselves and run on documents of
// the sizes chosen on the command line; helpers for timing, memory and
// generated documents.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BenchOptions {
    std::vector<uint64_t> Sizes; // document sizes in bytes
    std::string Dir;             // folder for generated documents
};

using BenchFn = void (*)(const BenchOptions&);

struct BenchRegistrar {
    BenchRegistrar(const char* name, BenchFn fn);
};

#define PW_BENCH(name)                                   \
    static void name(const BenchOptions&);               \
    static BenchRegistrar name##Registrar(#name, name);  \
    static void name(const BenchOptions& options)

// Seconds on a monotonic clock.
double BenchNow();
// Peak resident memory (VmHWM) in bytes, and a reset of that peak to the
// current resident size.
uint64_t BenchPeakRss();
uint64_t BenchCurrentRss();
void BenchResetPeakRss();
// A generated document of about `bytes` bytes (CR LF line ends): lines of
// mixed lengths averaging about 70 bytes with tabs and a few very long
// lines; the word "zebra" about once per 900 bytes. Made once per size.
std::string BenchDocument(const BenchOptions& options, uint64_t bytes);
// "100 MB", "1.0 GiB".
std::string BenchSizeName(uint64_t bytes);
// printf of up to three numbers into a figure's text.
std::string BenchFmt(const char* format, double a, double b = 0, double c = 0);
// The median of the values (the upper one of an even count).
double BenchMedian(std::vector<double> v);
// The size of a file in bytes; 0 when it does not exist.
uint64_t BenchFileSize(const std::string& path);
// Prints one figure: the case, the document size, the measurement.
void BenchReport(const char* what, uint64_t size, const std::string& figure);
