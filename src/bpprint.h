// Printing of an edit window's text: TBulkpanePrinter, the application's
// printer, and TBulkpanePrintout, one job printing one window's lines in its
// display style (face, size, line spacing, tab size), re-wrapped at the
// printed line width for the duration of the job.
#pragma once

#include <cstdint>

#include "printer.h"

class TBulkpane;

class TBulkpanePrinter : public TPrinter {
public:
    explicit TBulkpanePrinter(TApplication* app = nullptr);
    ~TBulkpanePrinter() override;

    void Setup(TWindow* parent) override;
    // Lays the printout out once on the current printer (so that the print
    // dialog knows the page count), then runs the base printer's printing.
    bool Print(TWindow* parent, TPrintout& printout, bool prompt) override;
    bool ExecPrintDialog(TWindow* parent) override;
};

class TBulkpanePrintout : public TPrintout {
public:
    // Throws xmsg("Still opening current file") while the window loads a file.
    TBulkpanePrintout(const char* title, TBulkpane* window);
    ~TBulkpanePrintout() override;

    void SetPrintParams(TPrintDC* dc, TSize pageSize) override;
    void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) override;
    bool HasPage(int page) override;
    void PrintPage(int page, TRect& rect, uint flags) override;
    void EndPrinting() override;

    // Margins in 1/2500 inch, converted to the device's pixels.
    void SetMargins(const TRect& margins, TDC& dc);

    // ---- fields, in this order --------------------------------------------
    int32_t CharsPerLine = 0;
    int32_t LinesPerPage = 0;
    int32_t PrintCharWidth = 0;
    int32_t PrintLineHeight = 0;
    int32_t SavedWrapWidth = 0;
    int32_t PageCount = 1;
    int16_t MarginLeft = 0;
    int16_t MarginTop = 0;
    int16_t MarginRight = 0;
    int16_t MarginBottom = 0;
    TFont* PrintFont = nullptr;
    bool SavedWordWrap = false;
    TBulkpane* EditWindow = nullptr;
    // The window is re-wrapped for the job and not yet restored. Kept apart
    // from SavedWrapWidth, which may legitimately be 0 or negative (a window
    // never sized, or narrower than its margins).
    bool WrapChanged = false;

private:
    // Sets the window's wrap width and re-wraps every line, keeping the caret
    // and the selection on the same characters.
    void Rewrap(int32_t width);
    // The restore step of EndPrinting and the destructor.
    void RestoreWrap();
};
