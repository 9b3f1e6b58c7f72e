// The run time's text-mode file streams.
#include "textstream.h"
#include "testseam.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <unistd.h>

#include "testseam.h"

namespace {
constexpr char kCtrlZ = 0x1A;

// The read-failure seam (tests): 0 when off.
int gFailReadError = 0;
// Raw file bytes delivered before reads start to fail; looked at only while gFailReadError is
// nonzero.
unsigned long long gFailReadAfter = 0;
}

// With afterBytes 10 and a nonzero error, a stream gets at most 10 bytes and its next read fails
// with that error. The count starts anew at each open.
void PwFailFileReads(unsigned long long afterBytes, int error) {
    gFailReadAfter = afterBytes;
    gFailReadError = error;
}

TextFileBuf::TextFileBuf() = default;

TextFileBuf::~TextFileBuf() { close(); }

// A buffer left by prepare(), setbuf() or an earlier open is kept, so the default size is
// allocated only when there is none.
void TextFileBuf::EnsureBuffer() {
    if (!Buf) {
        OwnBuf.reset(new char[kDefaultBufferSize]);
        Buf = OwnBuf.get();
        BufSize = kDefaultBufferSize;
    }
}

TextFileBuf* TextFileBuf::open(const char* name, std::ios_base::openmode mode) {
    if (is_open() || !name) return nullptr;
    bool in = (mode & std::ios_base::in) != 0;
    bool out = (mode & (std::ios_base::out | std::ios_base::app)) != 0;
    // Equal flags mean both directions or neither; app without out counts as writing.
    if (in == out) return nullptr;
    int flags = in ? O_RDONLY : (O_WRONLY | O_CREAT | ((mode & std::ios_base::app) ? O_APPEND : O_TRUNC));
    int fd;
    do {
        fd = ::open(name, flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return nullptr;
    Fd = fd;
    OwnsFd = true;
    Reading = in;
    Writing = out;
    Binary = (mode & std::ios_base::binary) != 0;
    AtEnd = false;
    ReadError = 0;
    BytesRead = 0;
    LastError = 0;
    // Fd is already set here, so if this or the allocation below throws, the object counts as open
    // and close() or the destructor still releases the descriptor.
    if (out && !Buf && PwFileFault(PwFileOp::Buffer)) throw std::bad_alloc();
    EnsureBuffer();
    ResetAreas();
    return this;
}

TextFileBuf* TextFileBuf::attach(int fd, std::ios_base::openmode mode) {
    if (is_open() || fd < 0 || (mode & std::ios_base::in)) return nullptr;
    Fd = fd;
    OwnsFd = false;
    Reading = false;
    Writing = true;
    Binary = (mode & std::ios_base::binary) != 0;
    AtEnd = false;
    LastError = 0;
    EnsureBuffer();
    ResetAreas();
    return this;
}

bool TextFileBuf::prepare(std::size_t size) {
    if (is_open() || size == 0) return false;
    if (PwFileFault(PwFileOp::Buffer)) {
        errno = ENOMEM;
        return false;
    }
    // Both blocks go into locals first, so a failure leaves the present buffers as they were.
    // Staging is twice the size because a put area full of LFs doubles: 4096 bytes need 8192.
    std::unique_ptr<char[]> buf(new (std::nothrow) char[size]);
    std::unique_ptr<char[]> staging(new (std::nothrow) char[2 * size]);
    if (!buf || !staging) {
        errno = ENOMEM;
        return false;
    }
    OwnBuf = std::move(buf);
    Buf = OwnBuf.get();
    BufSize = size;
    Staging = std::move(staging);
    StagingSize = 2 * size;
    return true;
}

// Empties the get area and, when writing, gives the whole buffer to output.
void TextFileBuf::ResetAreas() {
    setg(Buf, Buf, Buf);
    if (Writing)
        setp(Buf, Buf + BufSize);
    else
        setp(nullptr, nullptr);
}

// The flush must come before the descriptor is closed. The object ends up closed even when either
// step fails, so a second call returns nullptr, while LastError keeps its value for error().
TextFileBuf* TextFileBuf::close() {
    if (!is_open()) return nullptr;
    bool ok = true;
    if (Writing) ok = FlushPut();
    if (OwnsFd && ::close(Fd) != 0 && errno != EINTR) {
        LastError = errno;
        ok = false;
    }
    Fd = -1;
    OwnsFd = true;
    Reading = Writing = false;
    setg(nullptr, nullptr, nullptr);
    setp(nullptr, nullptr);
    return ok ? this : nullptr;
}

std::streambuf* TextFileBuf::setbuf(char* s, std::streamsize n) {
    // Pending output has to leave the old buffer now: the code below frees or abandons that
    // buffer, and ResetAreas() empties the put area.
    if (Writing) FlushPut();
    if (s && n > 0) {
        // With OwnBuf empty, nothing here deletes the caller's memory.
        OwnBuf.reset();
        Buf = s;
        BufSize = static_cast<std::size_t>(n);
    } else if (n > 0) {
        OwnBuf.reset(new char[static_cast<std::size_t>(n)]);
        Buf = OwnBuf.get();
        BufSize = static_cast<std::size_t>(n);
    } else {
        // Back to an own buffer, made now only when a file is open (else at
        // open): detaching after close allocates nothing.
        OwnBuf.reset();
        Buf = nullptr;
        BufSize = 0;
        if (is_open()) EnsureBuffer();
    }
    // Unread text of the old buffer is dropped; set the buffer before reading.
    ResetAreas();
    return this;
}

// Refills the get area with one translated block and returns its first character without consuming
// it. AtEnd is sticky, so once it is set no further read is made, even if the file grows.
TextFileBuf::int_type TextFileBuf::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (!Reading || AtEnd) return traits_type::eof();
    for (;;) {
        std::size_t ask = BufSize;
        ssize_t got;
        if (gFailReadError && BytesRead >= gFailReadAfter) {
            got = -1;
            errno = gFailReadError;
        } else {
            // Shortens the request so the failure falls on the exact byte: with the limit at 100
            // and 90 bytes read, only 10 are asked for.
            if (gFailReadError && gFailReadAfter - BytesRead < ask)
                ask = static_cast<std::size_t>(gFailReadAfter - BytesRead);
            do {
                got = ::read(Fd, Buf, ask);
            } while (got < 0 && errno == EINTR);
        }
        if (got <= 0) {
            // A failed read ends the text as the end of the file does; the
            // reader learns of it through read_error().
            if (got < 0) ReadError = errno ? errno : EIO;
            AtEnd = true;
            setg(Buf, Buf, Buf);
            return traits_type::eof();
        }
        std::size_t n = static_cast<std::size_t>(got);
        // Counts raw bytes, so it must come before translation reduces n.
        BytesRead += n;
        if (!Binary) {
            // The Ctrl-Z cut comes first, so CRs behind it are never looked at. For the five bytes
            // a, CR, b, Ctrl-Z, c, n drops to 3 here and to 2 once the CR is squeezed out, leaving
            // "ab".
            if (const char* z = static_cast<const char*>(std::memchr(Buf, kCtrlZ, n))) {
                n = static_cast<std::size_t>(z - Buf);
                AtEnd = true;
            }
            if (char* cr = static_cast<char*>(std::memchr(Buf, '\r', n))) {
                char* out = cr;
                const char* p = cr + 1;
                const char* e = Buf + n;
                // Moves each run between CRs down over the gap, in place. Source and target may
                // overlap, hence memmove; out never passes p, so unread text is not overwritten.
                while (p < e) {
                    const char* next = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(e - p)));
                    const char* stop = next ? next : e;
                    std::size_t k = static_cast<std::size_t>(stop - p);
                    std::memmove(out, p, k);
                    out += k;
                    p = stop + (next ? 1 : 0);
                }
                n = static_cast<std::size_t>(out - Buf);
            }
        }
        setg(Buf, Buf, Buf + n);
        // A block may translate to nothing. If it held only CRs, the loop reads the next block,
        // since returning here would look like the end of the file; if Ctrl-Z cut it to nothing,
        // AtEnd ends the text.
        if (n) return traits_type::to_int_type(*Buf);
        if (AtEnd) return traits_type::eof();
    }
}

// Copies whole stretches of translated text and calls underflow() when the area runs dry. A count
// below n therefore means the text ended or a read failed, not that one block was short.
std::streamsize TextFileBuf::xsgetn(char* s, std::streamsize n) {
    std::streamsize done = 0;
    while (done < n) {
        std::streamsize avail = egptr() - gptr();
        if (avail == 0) {
            if (traits_type::eq_int_type(underflow(), traits_type::eof())) break;
            avail = egptr() - gptr();
        }
        std::streamsize k = avail < n - done ? avail : n - done;
        std::memcpy(s + done, gptr(), static_cast<std::size_t>(k));
        gbump(static_cast<int>(k));
        done += k;
    }
    return done;
}

// By the streambuf convention, -1 says no more characters will come and 0 says it is not known
// without reading.
std::streamsize TextFileBuf::showmanyc() {
    if (!Reading) return -1;
    std::streamsize avail = egptr() - gptr();
    if (avail) return avail;
    return AtEnd ? -1 : 0;
}

// A write may take only part of the data, so the loop goes on from where it stopped. The fault
// hook is asked before each attempt, including a retry after EINTR.
bool TextFileBuf::WriteAll(const char* p, std::size_t n) {
    while (n) {
        if (int e = PwFileFault(PwFileOp::Write)) {
            LastError = errno = e;
            return false;
        }
        ssize_t put = ::write(Fd, p, n);
        if (put < 0) {
            if (errno == EINTR) continue;
            LastError = errno;
            return false;
        }
        p += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

bool TextFileBuf::FlushPut() {
    if (!Writing) return true;
    const char* p = pbase();
    const char* e = pptr();
    // Resetting the area first only moves pointers; p and e still reach the old bytes in Buf.
    // After a failed write the text is not pending any more, so a later flush does not send it
    // again.
    setp(Buf, Buf + BufSize);
    if (p == e) return true;
    if (Binary) return WriteAll(p, static_cast<std::size_t>(e - p));
    // Room for the worst case, every byte an LF. "a", LF, "b" reserves 6 bytes and fills 4.
    std::size_t need = 2 * static_cast<std::size_t>(e - p);
    if (StagingSize < need) {
        // Sized for a full put area where possible, so a small first flush does not force another
        // allocation at the next, larger one.
        std::size_t size = 2 * BufSize > need ? 2 * BufSize : need;
        Staging.reset(new char[size]);
        StagingSize = size;
    }
    char* out = Staging.get();
    while (p < e) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(e - p)));
        const char* stop = lf ? lf : e;
        std::size_t k = static_cast<std::size_t>(stop - p);
        std::memcpy(out, p, k);
        out += k;
        if (lf) {
            *out++ = '\r';
            *out++ = '\n';
            p = lf + 1;
        } else {
            p = e;
        }
    }
    return WriteAll(Staging.get(), static_cast<std::size_t>(out - Staging.get()));
}

TextFileBuf::int_type TextFileBuf::overflow(int_type c) {
    if (!Writing) return traits_type::eof();
    if (!FlushPut()) return traits_type::eof();
    // An eof argument asks for a flush only; not_eof() gives a value that reports success.
    // Otherwise the emptied area has room for c.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

int TextFileBuf::sync() {
    if (Writing) return FlushPut() ? 0 : -1;
    return 0;
}

// ---------------------------------------------------------------------------

TextIFStream::TextIFStream() : std::istream(nullptr) { std::istream::rdbuf(&Buf); }

// Delegating first installs Buf as the stream buffer; the base was built with null because the
// member did not exist yet.
TextIFStream::TextIFStream(const char* name, std::ios_base::openmode mode) : TextIFStream() {
    open(name, mode);
}

TextIFStream::~TextIFStream() = default;

void TextIFStream::open(const char* name, std::ios_base::openmode mode) {
    if (Buf.open(name, mode | std::ios_base::in))
        clear();
    else
        setstate(std::ios_base::failbit);
}

void TextIFStream::close() {
    if (!Buf.close()) setstate(std::ios_base::failbit);
}

TextOFStream::TextOFStream() : std::ostream(nullptr) { std::ostream::rdbuf(&Buf); }

TextOFStream::TextOFStream(const char* name, std::ios_base::openmode mode) : TextOFStream() {
    open(name, mode);
}

// Destroying Buf flushes and closes, but a write error then goes unreported; call close() first to
// see it in failbit.
TextOFStream::~TextOFStream() = default;

void TextOFStream::open(const char* name, std::ios_base::openmode mode) {
    // Removing in keeps a mode of in|out from being refused by TextFileBuf::open(); app and binary
    // pass through.
    if (Buf.open(name, (mode | std::ios_base::out) & ~std::ios_base::in))
        clear();
    else
        setstate(std::ios_base::failbit);
}

void TextOFStream::close() {
    if (!Buf.close()) setstate(std::ios_base::failbit);
}
