// TBulkpane's view: painting the visible slice of the document, inverting the
// selection, the scroll ranges, the caret, size changes, scrolling and the
// mouse wheel. The scroller's origin shifting is off: every coordinate is
// computed here from its positions XPos (first display column shown) and
// YPos (first line shown).
#include <algorithm>
#include <cstring>
#include <vector>

#include "bulkpane.h"

#include "scroller.h"

namespace {

// Line steps posted per wheel message.
const int kWheelSteps = 6;

// The display column of column c of a line; c is held within the stored text.
int64_t ColumnOf(const TBPLineArray& lines, int64_t line, int64_t c, int32_t tabSize)
{
    if (c <= 0)
        return 0;
    const uint32_t len = lines[static_cast<uint32_t>(line)].length();
    return BPLineWidth(lines, static_cast<uint32_t>(line), c > len ? len : static_cast<uint32_t>(c), tabSize);
}

// Columns kept for long lines: the display column after every kWidthStep
// characters, for the last few long lines measured.
const uint32_t kWidthStep = 1u << 16;
const uint32_t kWidthLongLine = 1u << 18; // shorter lines are measured whole
const int kWidthLines = 8;

struct TLineWidths {
    bool Used = false;
    uint64_t Stamp = 0;          // the array's handles
    uint32_t Line = 0;
    const _strref* Record = nullptr;
    const char* Text = nullptr;
    uint32_t Length = 0;
    int32_t TabSize = 0;
    std::vector<uint32_t> Steps; // Steps[k]: the column after (k + 1) * kWidthStep characters
};

TLineWidths gWidths[kWidthLines];
int gNextWidths = 0;

// DisplayWidth's walk over [p, e) from column `column`: each character one
// column, a TAB to the next multiple of tab (with the same 32-bit sums).
uint32_t ColumnsOver(const char* p, const char* e, uint32_t column, uint32_t tab)
{
    while (p < e) {
        const char* t = static_cast<const char*>(std::memchr(p, '\t', static_cast<size_t>(e - p)));
        if (!t)
            return column + static_cast<uint32_t>(e - p);
        column += static_cast<uint32_t>(t - p) + 1;
        if (column % tab)
            column += tab - column % tab;
        p = t + 1;
    }
    return column;
}

bool Describes(const TLineWidths& w, const TBPLineArray& lines, uint32_t line, uint64_t stamp)
{
    return w.Used && w.Stamp == stamp && w.Line == line && line < lines.size() &&
           w.Record == lines[line].ref() && w.Text == lines[line].c_str() && w.Length == lines[line].length();
}

} // namespace

uint32_t BPLineWidth(const TBPLineArray& lines, uint32_t line, uint32_t n, int32_t tabSize)
{
    const _string& s = lines[line];
    if (s.length() < kWidthLongLine || n < kWidthStep)
        return DisplayWidth(s.c_str(), n, tabSize);
    const uint32_t tab = static_cast<uint32_t>(EffectiveTabSize(tabSize));
    TLineWidths* w = nullptr;
    for (TLineWidths& e : gWidths)
        if (Describes(e, lines, line, lines.Stamp()) && e.TabSize == int32_t(tab))
            w = &e;
    const uint32_t steps = n / kWidthStep;
    try {
        if (!w) {
            w = &gWidths[gNextWidths];
            gNextWidths = (gNextWidths + 1) % kWidthLines;
            w->Used = false;
            w->Steps.clear();
            w->Steps.reserve(s.length() / kWidthStep);
            *w = TLineWidths{true, lines.Stamp(), line, s.ref(), s.c_str(), s.length(), int32_t(tab),
                             std::move(w->Steps)};
        }
        while (w->Steps.size() < steps) {
            const size_t k = w->Steps.size();
            w->Steps.push_back(ColumnsOver(s.c_str() + k * kWidthStep, s.c_str() + (k + 1) * kWidthStep,
                                           k ? w->Steps[k - 1] : 0, tab));
        }
    } catch (...) {
        // No memory for the steps: the line is measured whole.
        if (w)
            w->Used = false;
        return DisplayWidth(s.c_str(), n, tabSize);
    }
    return ColumnsOver(s.c_str() + size_t(steps) * kWidthStep, s.c_str() + n, steps ? w->Steps[steps - 1] : 0, tab);
}

void BPLineChangedFrom(const TBPLineArray& lines, uint64_t stamp, uint32_t line, uint32_t col)
{
    for (TLineWidths& w : gWidths) {
        if (!w.Used || w.Stamp != stamp || w.Line != line)
            continue;
        if (line >= lines.size() || lines[line].length() < kWidthLongLine) {
            w.Used = false;
            continue;
        }
        const _string& s = lines[line];
        w.Stamp = lines.Stamp();
        w.Record = s.ref();
        w.Text = s.c_str();
        w.Length = s.length();
        const size_t valid = std::min<size_t>(col, s.length()) / kWidthStep;
        if (w.Steps.size() > valid)
            w.Steps.resize(valid);
    }
}

void TBulkpane::Paint(TDC& dc, bool, TRect& r)
{
    ::HideCaret(HWindow);
    dc.FillRect(r, TBrush(BkColor));
    dc.SetTextAlign(TA_LEFT | TA_TOP | TA_NOUPDATECP);
    if (Font)
        dc.SelectObject(*Font);
    dc.SetBkColor(BkColor);
    dc.SetTextColor(TextColor);

    if (Lines && LineHeight > 0) {
        const int64_t xPos = Scroller->XPos;
        const int64_t yPos = Scroller->YPos;
        const int64_t n = Lines->size();
        int64_t first = (yPos * LineHeight + r.top - TopMargin) / LineHeight;
        if (first < 0)
            first = 0;
        int64_t last = (yPos * LineHeight + r.bottom - TopMargin) / LineHeight + 1;
        if (last < 1)
            last = 1;
        if (last > n)
            last = n;

        const int32_t tab = EffectiveTabSize(TabSize);
        const int64_t xOrigin = LeftMargin - xPos * CharWidth;
        const int64_t rightCol = xPos + VisibleCols + 5;
        // Stepping back by a view's width; a window narrower than its margins
        // still has to step back.
        const int64_t backStep = std::max<int64_t>(VisibleCols, 1);
        const int tabStop = tab * CharWidth;
        int64_t y = (first - yPos) * LineHeight + TopMargin;

        for (int64_t line = first; line < last; ++line, y += LineHeight) {
            const _string& t = (*Lines)[static_cast<uint32_t>(line)];
            const char* text = t.c_str();
            int64_t len = t.length();
            if (len > 0 && text[len - 1] == '\n')
                --len;
            auto width = [&](int64_t n) { return int64_t(BPLineWidth(*Lines, uint32_t(line), uint32_t(n), tab)); };
            if (width(len) * CharWidth + xOrigin < -CharWidth)
                continue;

            // Start far enough left that the slice begins at least five
            // display columns before the view (or at the line's start).
            int64_t start = std::min(len - VisibleCols - 5, rightCol);
            if (start < 0)
                start = 0;
            while (width(start) > xPos - 5) {
                start -= backStep;
                if (start < 0) {
                    start = 0;
                    break;
                }
            }
            const int64_t stop = std::min(len, rightCol);
            if (stop <= start)
                continue;
            const int64_t x = width(start) * CharWidth + xOrigin;
            const int64_t tabOrigin = (start - start % tab) * CharWidth + xOrigin;
            dc.TabbedTextOut(TPoint(int(x), int(y)), text + start, int(stop - start), 1, &tabStop,
                             int(tabOrigin));
        }
        if (HasSelection)
            InvertRangeDC(dc, CaretLine, CaretCol, AnchorLine, AnchorCol);
    }

    dc.RestoreFont();
    ::ShowCaret(HWindow);
}

void TBulkpane::InvertRangeDC(TDC& dc, int32_t line1, int32_t col1, int32_t line2, int32_t col2)
{
    if (!Lines)
        return;
    const int32_t top = std::min(line1, line2);
    const int32_t bottom = std::max(line1, line2);
    int32_t startCol, endCol;
    if (line1 < line2) {
        startCol = col1;
        endCol = col2;
    } else if (line2 < line1) {
        startCol = col2;
        endCol = col1;
    } else {
        startCol = std::min(col1, col2);
        endCol = std::max(col1, col2);
    }
    const int64_t yPos = Scroller->YPos;
    const int64_t xPos = Scroller->XPos;
    if (yPos + VisibleLines < top || yPos - 1 > bottom)
        return;

    ::HideCaret(HWindow);
    const int64_t n = Lines->size();
    auto inView = [&](int64_t line) {
        return line >= 0 && line < n && yPos - 1 <= line && line <= yPos + VisibleLines;
    };
    // Inverts line L from column a to column b (character indexes).
    auto invert = [&](int64_t line, int64_t a, int64_t b) {
        const int64_t xa = (ColumnOf(*Lines, line, a, TabSize) - xPos) * CharWidth + LeftMargin;
        const int64_t xb = (ColumnOf(*Lines, line, b, TabSize) - xPos) * CharWidth + LeftMargin;
        const int64_t y = (line - yPos) * LineHeight + TopMargin;
        // Far-off ends are held where the rectangle's width still fits an int.
        const int64_t limit = int64_t(1) << 28;
        TRect rect(int(std::clamp(xa, -limit, limit)), int(y), int(std::clamp(xb, -limit, limit)),
                   int(y + LineHeight));
        if (rect.left < rect.right)
            dc.InvertRect(rect);
    };
    auto whole = [&](int64_t line) { return int64_t((*Lines)[static_cast<uint32_t>(line)].length()); };

    if (top == bottom) {
        if (inView(top))
            invert(top, startCol, endCol);
    } else {
        if (inView(top))
            invert(top, startCol, whole(top));
        // Only the lines strictly between that are in view.
        const int64_t from = std::max<int64_t>(int64_t(top) + 1, yPos - 1);
        const int64_t to = std::min<int64_t>(int64_t(bottom) - 1, yPos + VisibleLines);
        for (int64_t line = from; line <= to; ++line)
            if (inView(line))
                invert(line, 0, whole(line));
        if (inView(bottom))
            invert(bottom, 0, endCol);
    }
    ::ShowCaret(HWindow);
}

void TBulkpane::InvertRange(int32_t line1, int32_t col1, int32_t line2, int32_t col2)
{
    if (!HWindow)
        return;
    TClientDC dc(HWindow);
    TRect client = GetClientRect();
    Scroller->BeginView(dc, client);
    InvertRangeDC(dc, line1, col1, line2, col2);
    Scroller->EndView();
}

void TBulkpane::UpdateScrollRanges()
{
    if (!Lines)
        return;
    const int64_t n = Lines->size();
    int64_t yRange = n - VisibleLines + 2;
    if (yRange < 1)
        yRange = 1;

    // The widest line in view decides the horizontal range.
    const int64_t yPos = Scroller->YPos;
    int64_t widest = 0;
    auto measure = [&](int64_t line) {
        const uint32_t l = static_cast<uint32_t>(line);
        widest = std::max<int64_t>(widest, BPLineWidth(*Lines, l, (*Lines)[l].length(), TabSize));
    };
    const int64_t lastInView = yPos + VisibleLines;
    for (int64_t line = std::max<int64_t>(yPos, 0); line <= lastInView && line < n; ++line)
        measure(line);
    if (lastInView + 1 < n && lastInView + 1 >= 0 && Scroller->XRange != 0)
        measure(lastInView + 1);
    // The caret's line counts wherever it stands, so that its columns can
    // always be scrolled to.
    if (CaretLine >= 0 && CaretLine < n)
        measure(CaretLine);
    int64_t xRange = widest - VisibleCols;
    if (xRange < 0)
        xRange = 0;

    Scroller->SetRange(long(xRange), long(yRange));
    Scroller->SetPageSize();
    Scroller->TrackMode = xRange <= 65535 && yRange <= 65535;
}

void TBulkpane::UpdateCaret(bool scroll)
{
    if (!Lines)
        return;
    // A position record that cannot be made costs only that undo step: the
    // caret is placed all the same. Its box is shown once until a record
    // succeeds again, so that the focus coming back after the box, which
    // places the caret again, does not bring up box after box.
    if (!Busy) {
        auto record = [&] {
            RecordPosition(int32_t(LineColToOffset(CaretLine, CaretCol)),
                           HasSelection ? int32_t(LineColToOffset(AnchorLine, AnchorCol)) : -1);
        };
        const bool told = PositionRecordFailed;
        PositionRecordFailed = true;
        bool recorded = true;
        if (!told) {
            recorded = BulkpaneGuard(this, BP_SOURCE_BULKPANE, __LINE__, record);
        } else {
            try {
                record();
            } catch (...) {
                recorded = false;
            }
        }
        PositionRecordFailed = !recorded;
    }

    ::HideCaret(HWindow);
    auto place = [&](int64_t& x, int64_t& y) {
        x = (ColumnOf(*Lines, CaretLine, CaretCol, TabSize) - Scroller->XPos) * CharWidth + LeftMargin;
        y = (int64_t(CaretLine) - Scroller->YPos) * LineHeight + TopMargin;
    };
    int64_t x, y;
    place(x, y);

    if (scroll && HWindow) {
        UpdateScrollRanges(); // the caret's line may be wider than the range
        place(x, y);
        const TRect client = GetClientRect();
        int64_t dx = 0, dy = 0;
        bool outside = false;
        if (y < client.top) {
            dy = y - client.top;
            outside = true;
        }
        if (y > client.bottom - LineHeight) {
            dy = y + LineHeight - client.bottom;
            outside = true;
        }
        if (x < client.left) {
            dx = x - client.left;
            outside = true;
        }
        if (x > client.right - CharWidth) {
            dx = x + CharWidth - client.right;
            outside = true;
        }
        if (outside) {
            // Whole steps, rounded away from the view as the distance asks.
            auto steps = [](int64_t d, int64_t u) {
                return d >= 0 ? (d + d % u) / u : (d - u - d % u) / u;
            };
            Scroller->ScrollTo(long(Scroller->XPos + steps(dx, CharWidth)),
                               long(Scroller->YPos + steps(dy, LineHeight)));
            UpdateScrollRanges(); // the lines now in view decide it too
            place(x, y);
        }
    }

    ::SetCaretPos(int(x), int(y));
    ::ShowCaret(HWindow);
}

void TBulkpane::EvSize(uint32_t sizeType, const TSize& size)
{
    TWindow::EvSize(sizeType, size);
    const int32_t oldCols = VisibleCols;
    VisibleCols = (size.cx - 2 * LeftMargin) / CharWidth;
    VisibleLines = GetClientRect().Height() / LineHeight + 1;
    if (WordWrap && VisibleCols != oldCols)
        RewrapKeepingSelection();
    UpdateScrollRanges();
}

void TBulkpane::EvHScroll(uint32_t code, uint32_t pos, HWND ctl)
{
    TWindow::EvHScroll(code, pos, ctl);
    UpdateCaret(false);
}

// The end of a vertical scroll re-measures the horizontal range over the
// lines now in view.
void TBulkpane::EvVScroll(uint32_t code, uint32_t pos, HWND ctl)
{
    if (code == SB_ENDSCROLL)
        UpdateScrollRanges();
    else
        TWindow::EvVScroll(code, pos, ctl);
    UpdateCaret(false);
}

void TBulkpane::EvKillFocus(HWND gaining)
{
    ::DestroyCaret();
    TWindow::EvKillFocus(gaining);
}

// A block caret one cell wide in overtype mode, the system's thin caret in
// insert mode; both FontHeight pixels high.
void TBulkpane::EvSetFocus(HWND)
{
    DefaultProcessing();
    Overwrite = (::GetKeyState(VK_INSERT) & 0x01) != 0;
    ::CreateCaret(HWindow, nullptr, Overwrite ? CharWidth : 0, FontHeight);
    UpdateCaret(false);
    ::ShowCaret(HWindow);
}

// Six line steps per wheel message: down for a negative distance, up
// otherwise, then the end of the scroll. The platform delivers WM_MOUSEWHEEL in the 32-bit layout, with
// the distance in the high word of the first parameter.
LRESULT TBulkpane::EvMouseWheel(WPARAM p1, LPARAM)
{
    const int16_t distance = static_cast<int16_t>(HIWORD(p1));
    const uint code = distance < 0 ? SB_LINEDOWN : SB_LINEUP;
    for (int i = 0; i < kWheelSteps; ++i)
        PostMessage(WM_VSCROLL, MAKEWPARAM(code, 0), 0);
    // A notch is a scroll of its own: its end re-measures the horizontal
    // range over the lines it brought into view.
    PostMessage(WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    return 1;
}

uint32_t WheelMessageId()
{
    if (LOBYTE(LOWORD(GetVersion())) >= 4)
        return WM_MOUSEWHEEL;
    return RegisterWindowMessage("MSWHEEL_ROLLMSG");
}

void InitWheelMessage()
{
    // The wheel row is the one dispatching to EvMouseWheel.
    const TPwDispatcher wheel = &PwDispatchMessage<&TBulkpane::EvMouseWheel>;
    for (TResponseTableEntry* e = TBulkpane::__entries; e->Dispatcher; ++e)
        if (e->Dispatcher == wheel)
            e->Msg = WheelMessageId();
}
