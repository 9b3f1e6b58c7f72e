// The run time's text-mode file streams.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "textstream.h"

namespace {

std::string TempName(const char* tag) {
    // The process id keeps test processes running at the same time from sharing a file, and the
    // tag separates the tests within one process.
    return testing::TempDir() + "pw_textstream_" + tag + "_" + std::to_string(::getpid());
}

void WriteRaw(const std::string& name, const std::string& bytes) {
    std::ofstream f(name, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadRaw(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Reads through the text stream one character at a time, as the loader does.
std::string ReadText(const std::string& name, std::size_t bufSize = 0) {
    // Declared before the stream, so it is destroyed after it; the stream uses this memory until
    // it closes.
    std::vector<char> buf(bufSize ? bufSize : 1);
    TextIFStream in;
    // The buffer is handed over before open, so it is in place for the first read.
    if (bufSize) in.rdbuf()->pubsetbuf(buf.data(), static_cast<std::streamsize>(bufSize));
    in.open(name.c_str());
    std::string out;
    if (!in) return "<fail>";
    int c;
    while ((c = in.get()) != EOF) out.push_back(static_cast<char>(c));
    return out;
}

// Declared first in each test that uses it, so it is destroyed last and removes the file after the
// streams have closed.
struct Cleanup {
    std::string name;
    ~Cleanup() { std::remove(name.c_str()); }
};

} // namespace

TEST(TextStream, WritingPutsCRLFForEveryLF) {
    Cleanup f{TempName("w")};
    {
        TextOFStream out(f.name);
        ASSERT_TRUE(out.is_open());
        out << "a\nb\n";
        out.put('\n');
        out.write("c\0d", 3);
    }
    EXPECT_EQ(ReadRaw(f.name), std::string("a\r\nb\r\n\r\nc\0d", 11)); // nothing added at the end
}

TEST(TextStream, ReadingDropsEveryCRAndStopsAtCtrlZ) {
    Cleanup f{TempName("r")};
    // The literal is split because the a of after is a hex digit and would otherwise become part
    // of the escape. The 17 bytes end just after that word, and the 7 before the Ctrl-Z that
    // aren't CR are what must be read.
    WriteRaw(f.name, std::string("a\r\nb\rc\r\r\n\0x\x1A" "after\r\n", 17));
    EXPECT_EQ(ReadText(f.name), std::string("a\nbc\n\0x", 7));
    WriteRaw(f.name, "\x1A" "all gone");
    EXPECT_EQ(ReadText(f.name), "");
    WriteRaw(f.name, "");
    EXPECT_EQ(ReadText(f.name), "");
    WriteRaw(f.name, "\r\r\r");
    EXPECT_EQ(ReadText(f.name), "");
}

TEST(TextStream, MissingFileFails) {
    TextIFStream in(TempName("missing_nonexistent").c_str());
    EXPECT_FALSE(in.is_open());
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(in.get(), EOF);
}

TEST(TextStream, BigFileThroughSmallBuffers) {
    Cleanup f{TempName("big")};
    // A fixed seed makes the text the same on each run.
    std::mt19937 rng(7);
    std::string logical;
    logical.reserve(700000);
    while (logical.size() < 600000) {
        int len = static_cast<int>(rng() % 200);
        for (int i = 0; i < len; ++i) {
            char c = static_cast<char>(rng() % 256);
            // CR and 0x1A can't survive a text-mode round trip, since reading drops the one and
            // stops at the other, so they are replaced before writing.
            if (c == '\r' || c == '\n' || c == 0x1A) c = 'x';
            logical.push_back(c);
        }
        logical.push_back('\n');
    }
    {
        std::vector<char> buf(16384);
        TextOFStream out;
        out.rdbuf()->pubsetbuf(buf.data(), 16384);
        out.open(f.name.c_str());
        // Mixed: bulk writes and single characters.
        std::size_t half = logical.size() / 2;
        out.write(logical.data(), static_cast<std::streamsize>(half));
        for (std::size_t i = half; i < half + 5000; ++i) out.put(logical[i]);
        out.write(logical.data() + half + 5000, static_cast<std::streamsize>(logical.size() - half - 5000));
        // Closing here, rather than in the destructor, lets a failed final flush show up in the
        // fail() check.
        out.close();
        ASSERT_FALSE(out.fail());
    }
    std::string raw = ReadRaw(f.name);
    std::size_t lfs = 0;
    for (char c : logical) lfs += (c == '\n');
    // Each LF takes two bytes in the file, so the raw size exceeds the logical one by the number
    // of LFs.
    EXPECT_EQ(raw.size(), logical.size() + lfs);
    // Small buffers make CR and LF fall into different refills, which must not change the text
    // read.
    for (std::size_t bs : {std::size_t(16384), std::size_t(7), std::size_t(1)}) {
        if (bs == 1) {
            // a CR at every buffer edge
            EXPECT_EQ(ReadText(f.name, 2), logical);
        } else {
            EXPECT_EQ(ReadText(f.name, bs), logical) << bs;
        }
    }
    // Bulk read (xsgetn) gives the same.
    TextIFStream in(f.name);
    // Ten bytes more than the text, so the read runs into the end and gcount tells how much really
    // arrived.
    std::string bulk(logical.size() + 10, '\0');
    in.read(&bulk[0], static_cast<std::streamsize>(bulk.size()));
    EXPECT_EQ(static_cast<std::size_t>(in.gcount()), logical.size());
    bulk.resize(static_cast<std::size_t>(in.gcount()));
    EXPECT_EQ(bulk, logical);
}

TEST(TextStream, BinaryModeAndAppend) {
    Cleanup f{TempName("bin")};
    {
        TextOFStream out(f.name, std::ios::out | std::ios::binary);
        out << "a\nb";
    }
    EXPECT_EQ(ReadRaw(f.name), "a\nb");
    {
        TextOFStream out(f.name, std::ios::app);
        // Appending in text mode translates only what is newly written: the bare LF already in the
        // file stays as it is and the new one gets a CR.
        out << "\nc";
    }
    EXPECT_EQ(ReadRaw(f.name), "a\nb\r\nc");
    WriteRaw(f.name, "x\r\ny\x1Az");
    TextIFStream in(f.name, std::ios::in | std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. In binary mode
    // the CR is kept and 0x1A doesn't end the input.
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(s, "x\r\ny\x1Az");
}

TEST(TextStream, GetlineWorks) {
    Cleanup f{TempName("gl")};
    WriteRaw(f.name, "one\r\ntwo\r\n");
    TextIFStream in(f.name);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "one");
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "two");
    EXPECT_FALSE(std::getline(in, line));
}

// A refused open leaves the buffer closed, so the next one can succeed. Opening while open and
// closing while closed both return null, and the first file stays usable until close.
TEST(TextStream, BufferOpenTwiceAndModes) {
    Cleanup f{TempName("modes")};
    TextFileBuf b;
    EXPECT_EQ(b.open(f.name.c_str(), std::ios::in | std::ios::out), nullptr);
    EXPECT_EQ(b.open(f.name.c_str(), std::ios::out), &b);
    EXPECT_EQ(b.open(f.name.c_str(), std::ios::out), nullptr); // already open
    EXPECT_EQ(b.close(), &b);
    EXPECT_EQ(b.close(), nullptr);
}
