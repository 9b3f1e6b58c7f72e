// Printing of an edit window's text.
#include "bpprint.h"

#include <algorithm>
#include <climits>

#include "bpsearch.h"
#include "bulkpane.h"

// ---------------------------------------------------------------- TBulkpanePrinter

TBulkpanePrinter::TBulkpanePrinter(TApplication* app) : TPrinter(app) {}

TBulkpanePrinter::~TBulkpanePrinter() = default;

void TBulkpanePrinter::Setup(TWindow* parent)
{
    TPrinter::Setup(parent);
}

bool TBulkpanePrinter::ExecPrintDialog(TWindow* parent)
{
    return TPrinter::ExecPrintDialog(parent);
}

bool TBulkpanePrinter::Print(TWindow* parent, TPrintout& printout, bool prompt)
{
    // The print dialog offers the page range, so the printout is laid out
    // once on the current printer before the run begins.
    try {
        TPrintDialog::TData& setup = GetSetup();
        TPrintDC dc(setup.GetDriverName(), setup.GetDeviceName(), setup.GetOutputName(),
                    setup.GetDevMode());
        SetPageSizes(dc);
        printout.SetPrintParams(&dc, GetPageSize());
        ForgetPrintDC(printout);
    } catch (...) {
        // The run below opens the chosen printer again and reports its own
        // failures.
        ForgetPrintDC(printout);
    }
    return TPrinter::Print(parent, printout, prompt);
}

// ---------------------------------------------------------------- TBulkpanePrintout

TBulkpanePrintout::TBulkpanePrintout(const char* title, TBulkpane* window)
    : TPrintout(title), EditWindow(window)
{
    if (auto* search = dynamic_cast<TBulkpaneSearch*>(window); search && search->Opening)
        throw xmsg("Still opening current file");
}

TBulkpanePrintout::~TBulkpanePrintout()
{
    delete PrintFont;
    PrintFont = nullptr;
    try {
        RestoreWrap();
    } catch (...) {
        // A destructor must not fail; the window keeps the lines it has.
    }
}

void TBulkpanePrintout::SetPrintParams(TPrintDC* dc, TSize pageSize)
{
    TPrintout::SetPrintParams(dc, pageSize);
    if (!dc || !EditWindow)
        return;

    TTextStyle style;
    EditWindow->GetStyle(style);

    const int ppi = dc->GetDeviceCaps(LOGPIXELSY);
    const int fontPx = MulDiv(style.FontSize, ppi, 72);

    delete PrintFont;
    PrintFont = nullptr;
    PrintFont = new TFont(style.FaceName, -fontPx, 0, 0, 0, FW_NORMAL, FIXED_PITCH | FF_DONTCARE,
                          false, false, false, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY);
    dc->SelectObject(*PrintFont);

    // Every division below needs a divisor of at least 1: a font that measures
    // 0 wide or 0 high, or margins that leave no room, still give one
    // character per line and one line per page.
    PrintCharWidth = std::max(1, static_cast<int>(dc->GetTextExtent("a", 1).cx));
    PrintLineHeight = std::max(1, MulDiv(style.LineSpacing, ppi, 72) + fontPx);

    POINT offset{0, 0};
    if (dc->Escape(GETPRINTINGOFFSET, 0, nullptr, &offset) <= 0)
        offset = POINT{0, 0};
    MarginLeft = static_cast<int16_t>(std::max<int>(MarginLeft, offset.x));
    MarginRight = static_cast<int16_t>(std::max<int>(MarginRight, offset.x));
    MarginTop = static_cast<int16_t>(std::max<int>(MarginTop, offset.y));
    MarginBottom = static_cast<int16_t>(std::max<int>(MarginBottom, offset.y));

    CharsPerLine = std::max(1, (pageSize.cx - MarginLeft - MarginRight) / PrintCharWidth);
    LinesPerPage = std::max(1, (pageSize.cy - MarginTop - MarginBottom) / PrintLineHeight);

    dc->RestoreFont();

    // Laid out again for the printer chosen in the print dialog: when its
    // line width differs from the one the text was wrapped at, wrap again and
    // count the pages anew, so that no line falls off the last page.
    if (WrapChanged) {
        if (EditWindow->VisibleCols != CharsPerLine)
            Rewrap(CharsPerLine);
        const int32_t lines = EditWindow->GetNumLines();
        PageCount = lines / LinesPerPage + (lines % LinesPerPage ? 1 : 0);
    }
}

void TBulkpanePrintout::GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage)
{
    TBulkpane& w = *EditWindow;
    if (!WrapChanged) {
        SavedWrapWidth = w.VisibleCols;
        SavedWordWrap = w.WordWrap;
        WrapChanged = true;
    }
    w.SetWordWrap(true);
    Rewrap(std::max(1, CharsPerLine));

    const int32_t perPage = std::max(1, LinesPerPage);
    const int32_t lines = w.GetNumLines();
    PageCount = lines / perPage + (lines % perPage ? 1 : 0);

    minPage = 1;
    maxPage = PageCount;
    selFromPage = selToPage = 0;
}

bool TBulkpanePrintout::HasPage(int page)
{
    return page <= PageCount;
}

void TBulkpanePrintout::PrintPage(int page, TRect& rect, uint flags)
{
    (void)rect;
    (void)flags;
    TPrintDC* dc = GetPrintDC();
    if (!dc || !PrintFont || !EditWindow || page < 1)
        return;
    dc->SelectObject(*PrintFont);

    const TBPLineArray& lines = *EditWindow->Lines;
    const int64_t perPage = std::max(1, LinesPerPage);
    const int64_t first = (page - 1) * perPage;
    const int64_t last = std::min<int64_t>(first + perPage, lines.size());

    const int32_t tabSize = EffectiveTabSize(EditWindow->TabSize);
    const int tabStop = tabSize * PrintCharWidth;
    // Text past the paper's edge cannot show: a line (a word longer than the
    // line width stays whole) is drawn only as far as twice the page width.
    const int64_t maxCols = 2 * (int64_t)std::max(1, PageSize.cx / PrintCharWidth) + 16;

    int y = MarginTop;
    for (int64_t i = first; i < last; ++i) {
        const _string& line = lines[static_cast<uint32_t>(i)];
        uint32_t len = line.length();
        if (len && line[len - 1] == '\n')
            --len;
        const char* text = line.c_str();
        if (len > maxCols) {
            uint32_t n = 0;
            int64_t col = 0;
            while (n < len && col < maxCols) {
                col = text[n] == '\t' ? (col / tabSize + 1) * tabSize : col + 1;
                ++n;
            }
            len = n;
        }
        dc->TabbedTextOut(TPoint(MarginLeft, y), text, static_cast<int>(std::min<uint32_t>(len, INT_MAX)),
                          1, &tabStop, MarginLeft);
        y += PrintLineHeight;
    }
    dc->RestoreFont();
}

void TBulkpanePrintout::EndPrinting()
{
    RestoreWrap();
}

void TBulkpanePrintout::SetMargins(const TRect& margins, TDC& dc)
{
    const int32_t px = dc.GetDeviceCaps(LOGPIXELSX);
    const int32_t py = dc.GetDeviceCaps(LOGPIXELSY);
    MarginLeft = static_cast<int16_t>(margins.left * px / 2500);
    MarginRight = static_cast<int16_t>(margins.right * px / 2500);
    MarginTop = static_cast<int16_t>(margins.top * py / 2500);
    MarginBottom = static_cast<int16_t>(margins.bottom * py / 2500);
}

void TBulkpanePrintout::Rewrap(int32_t width)
{
    // Reflow moves text between lines but not the caret, which could then
    // name a line that no longer exists: keep the caret and the selection as
    // offsets, which wrapping does not change, and set them again.
    TBulkpane& w = *EditWindow;
    const uint32_t caret = w.LineColToOffset(w.CaretLine, w.CaretCol);
    const uint32_t anchor = w.LineColToOffset(w.AnchorLine, w.AnchorCol);
    const bool selection = w.HasSelection;
    if (selection)
        w.InvertRange(w.CaretLine, w.CaretCol, w.AnchorLine, w.AnchorCol);
    w.HasSelection = false;
    w.CaretLine = w.CaretCol = 0;

    w.VisibleCols = width;
    w.Reflow(0, 0, true);

    // Re-placing the caret is no user's move: it records nothing for undo.
    const bool busy = w.Busy;
    w.Busy = true;
    if (selection)
        w.SetSelectionOffsets(caret, anchor);
    else
        w.SetCaretOffset(caret);
    w.Busy = busy;
}

void TBulkpanePrintout::RestoreWrap()
{
    if (!WrapChanged || !EditWindow)
        return;
    WrapChanged = false;
    TBulkpane& w = *EditWindow;
    w.VisibleCols = SavedWrapWidth;
    w.SetWordWrap(SavedWordWrap);
    Rewrap(SavedWrapWidth);
    SavedWrapWidth = 0;
}
