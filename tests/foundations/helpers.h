// Shared helpers of the foundations tests.
#pragma once

#include <string>

#include "hstring.h"

inline std::string Str(const _string& s) { return std::string(s.c_str(), s.length()); }

// True when the text is NUL-terminated at its length.
inline bool Terminated(const _string& s) { return s.c_str()[s.length()] == 0; }

inline _string Bytes(const std::string& b) { return _string(b.data(), b.data() + b.size()); }

// Turns the allocation seam off at scope exit.
struct SeamGuard {
    ~SeamGuard() {
        HStrFailNthAllocation(0);
        HStrSetAllocHook(nullptr);
    }
};
