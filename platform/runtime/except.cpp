/*
 * Carries a message text in exceptions whose raise() is not virtual: an xalloc raised through an
 * xmsg reference is thrown as plain xmsg.
 */
#include "except.h"

xmsg::xmsg(const std::string& msg) : Msg(msg) {}
xmsg::xmsg(const char* msg) : Msg(msg ? msg : "") {}
xmsg::~xmsg() = default;

const char* xmsg::what() const noexcept { return Msg.c_str(); }

void xmsg::raise() const { throw *this; }

xalloc::xalloc(const std::string& msg, std::size_t size) : xmsg(msg), Size(size) {}
xalloc::~xalloc() = default;

void xalloc::raise() const { throw *this; }
