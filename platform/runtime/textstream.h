// The run time's text-mode file streams.
//
// Reading drops every CR (0x0D) wherever it stands and stops at the first
// Ctrl-Z (0x1A): that byte and everything after it are not read. Writing puts
// CR LF for every LF and adds nothing else. Both work on whole buffers: the
// get area holds translated text, so get()/sbumpc() are inline buffer reads;
// the put area holds untranslated text, translated in one pass when flushed.
// With std::ios_base::binary nothing is translated.
#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

class TextFileBuf : public std::streambuf {
public:
    static constexpr std::size_t kDefaultBufferSize = 65536;

    TextFileBuf();
    ~TextFileBuf() override; // flushes and closes
    TextFileBuf(const TextFileBuf&) = delete;
    TextFileBuf& operator=(const TextFileBuf&) = delete;

    // mode: in (read), out (create or empty, write), out|app (append);
    // optionally | binary. in|out together is refused. Returns this, or
    // nullptr when the file cannot be opened (or one is already open).
    TextFileBuf* open(const char* name, std::ios_base::openmode mode);
    // Writes to an open file descriptor from its current offset (mode: out,
    // optionally | binary); close() flushes but leaves the descriptor open.
    TextFileBuf* attach(int fd, std::ios_base::openmode mode);
    // Flushes and closes; nullptr when nothing was open or writing failed.
    TextFileBuf* close();
    bool is_open() const { return Fd >= 0; }
    // The error number of a read that failed (reading then ended there as at
    // the end of the file); 0 when none failed since open.
    int read_error() const { return ReadError; }
    // Gets a write buffer of `size` bytes and the room its translation needs,
    // so that writing allocates nothing; false (errno ENOMEM) when the memory
    // is not there. Call it before open or attach.
    bool prepare(std::size_t size);
    // The system's error number of the last write that failed, else 0.
    int error() const { return LastError; }

protected:
    // pubsetbuf(s, n): use the caller's buffer s of n bytes (s null, n > 0:
    // an own buffer of n bytes). Call it before reading or writing; the
    // caller's buffer must outlive the stream's use of it (detach it with
    // pubsetbuf(nullptr, 0), which returns to an own default-size buffer).
    std::streambuf* setbuf(char* s, std::streamsize n) override;
    int_type underflow() override;
    std::streamsize xsgetn(char* s, std::streamsize n) override;
    int_type overflow(int_type c) override;
    int sync() override;
    std::streamsize showmanyc() override;

private:
    bool FlushPut();
    bool WriteAll(const char* p, std::size_t n);
    void EnsureBuffer();
    void ResetAreas();

    int Fd = -1;
    bool OwnsFd = true;
    int LastError = 0;
    bool Reading = false;
    bool Writing = false;
    bool Binary = false;
    bool AtEnd = false; // end of file or Ctrl-Z met: nothing more is read
    int ReadError = 0;
    unsigned long long BytesRead = 0; // from the file since open
    char* Buf = nullptr;
    std::size_t BufSize = 0;
    std::unique_ptr<char[]> OwnBuf;
    std::unique_ptr<char[]> Staging; // CR LF translation of the put area
    std::size_t StagingSize = 0;
};

// Input file stream in text mode (ifstream-like).
class TextIFStream : public std::istream {
public:
    TextIFStream();
    explicit TextIFStream(const char* name, std::ios_base::openmode mode = std::ios_base::in);
    explicit TextIFStream(const std::string& name, std::ios_base::openmode mode = std::ios_base::in)
        : TextIFStream(name.c_str(), mode) {}
    ~TextIFStream() override;

    // Sets failbit when the file cannot be opened.
    void open(const char* name, std::ios_base::openmode mode = std::ios_base::in);
    void close();
    bool is_open() const { return Buf.is_open(); }
    TextFileBuf* rdbuf() const { return const_cast<TextFileBuf*>(&Buf); }

private:
    TextFileBuf Buf;
};

// Output file stream in text mode (ofstream-like).
class TextOFStream : public std::ostream {
public:
    TextOFStream();
    explicit TextOFStream(const char* name, std::ios_base::openmode mode = std::ios_base::out);
    explicit TextOFStream(const std::string& name, std::ios_base::openmode mode = std::ios_base::out)
        : TextOFStream(name.c_str(), mode) {}
    ~TextOFStream() override;

    void open(const char* name, std::ios_base::openmode mode = std::ios_base::out);
    // Flushes and closes; sets failbit when writing failed.
    void close();
    bool is_open() const { return Buf.is_open(); }
    TextFileBuf* rdbuf() const { return const_cast<TextFileBuf*>(&Buf); }

private:
    TextFileBuf Buf;
};
