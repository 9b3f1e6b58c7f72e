// Shared helpers of the fixtures that drive a real TBulkpane on the offscreen
// platform: the document's byte strings to and from std::string, and its
// lines set and read back.
#pragma once

#include <string>
#include <vector>

#include "bulkpane.h"
#include "testseam.h"

namespace panetest {

inline _string Bytes(const std::string& s) { return _string(s.data(), s.data() + s.size()); }
inline std::string Str(const _string& s) { return std::string(s.c_str(), s.length()); }

// The application object, with the seams' state of an earlier test cleared:
// no message boxes recorded, no key held, a caret that does not blink.
inline void FreshApp()
{
    PwTestApp();
    PwClearMessageBoxCalls();
    PwResetKeyboardState();
    PwSetCaretBlink(false);
}

// Replaces the stored lines as they are (no reflow); caret at (0, 0), no
// selection.
inline void SetLines(TBulkpane& w, const std::vector<std::string>& lines)
{
    w.Lines->clear();
    for (const std::string& l : lines)
        w.Lines->push_back(Bytes(l));
    w.CaretLine = w.CaretCol = w.AnchorLine = w.AnchorCol = 0;
    w.HasSelection = false;
}

// The stored lines, one string each.
inline std::vector<std::string> LinesOf(const TBulkpane& w)
{
    std::vector<std::string> v;
    for (const _string& s : *w.Lines)
        v.push_back(Str(s));
    return v;
}

// The document as one string.
inline std::string TextOf(const TBulkpane& w)
{
    std::string t;
    for (const _string& s : *w.Lines)
        t += Str(s);
    return t;
}

} // namespace panetest
