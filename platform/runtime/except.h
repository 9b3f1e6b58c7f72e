// The compiler's run-time exceptions: xmsg (an exception carrying a message
// text) and xalloc (the out-of-memory exception, carrying the size asked for).
#pragma once

#include <cstddef>
#include <exception>
#include <string>

// An exception with a message text. The edit control's error handlers catch
// `const xmsg&` and show why().
class xmsg : public std::exception {
public:
    explicit xmsg(const std::string& msg);
    explicit xmsg(const char* msg);
    xmsg(const xmsg&) = default;
    xmsg& operator=(const xmsg&) = default;
    ~xmsg() override;

    // The message text.
    const std::string& why() const noexcept { return Msg; }
    const char* what() const noexcept override;

    // Throws a copy of this exception.
    [[noreturn]] void raise() const;

private:
    std::string Msg;
};

// The out-of-memory exception: a message and the number of bytes requested.
class xalloc : public xmsg {
public:
    xalloc(const std::string& msg, std::size_t size);
    xalloc(const xalloc&) = default;
    xalloc& operator=(const xalloc&) = default;
    ~xalloc() override;

    // The size in bytes that could not be allocated.
    std::size_t requested() const noexcept { return Size; }

    [[noreturn]] void raise() const;

private:
    std::size_t Size;
};
