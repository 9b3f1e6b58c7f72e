// TBulkpane: construction, destruction, emptying the document, the window
// class data, the response table, and applying and reporting a display style.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "bulkpane.h"

#include "applicat.h"
#include "menu.h"
#include "scroller.h"

namespace {

const char kAppName[] = "Penwright";
const char kFontMetricsFailure[] = "Unable to get font metrics";
const char kFatalOutOfMemory[] = "Fatal out of memory error";

// Points to pixels and back through the screen's vertical pixels per inch,
// rounded to the nearest integer.
int ScreenPixelsPerInch()
{
    TScreenDC dc;
    return dc.GetDeviceCaps(LOGPIXELSY);
}

// Message boxes of the edit control go through the application when there is
// one, so that they are owned and modal as the application's own.
void ShowBox(HWND owner, const char* text, uint type)
{
    if (TApplication* app = GetApplicationObject())
        app->MessageBox(owner, text, kAppName, type);
    else
        ::MessageBox(owner, text, kAppName, type);
}

} // namespace

// The box mostly reports running out of memory, so it must not fail for want
// of memory itself: the text is composed in a fixed buffer when it cannot be
// composed in full, and a box that cannot be shown is given up silently.
void BulkpaneFailureBox(TWindow* owner, const xmsg* failure, const char* source, int line) noexcept
{
    char brief[512] = "Unknown C++ exception";
    std::string text;
    if (failure) {
        std::snprintf(brief, sizeof brief, "%s In file: %s line: %d. Type = const xmsg", failure->why().c_str(),
                      source, line);
        try {
            text = failure->why();
            text += " In file: ";
            text += source;
            text += " line: ";
            text += std::to_string(line);
            text += ". Type = const xmsg";
        } catch (...) {
            text.clear();
        }
    }
    try {
        ShowBox(owner ? owner->GetHandle() : nullptr, text.empty() ? brief : text.c_str(),
                MB_OK | MB_ICONEXCLAMATION);
    } catch (...) {
    }
}

void BulkpaneMessageBox(TWindow* owner, const char* text, uint type)
{
    ShowBox(owner ? owner->GetHandle() : nullptr, text, type);
}

// The wheel row's message is 0 here; InitWheelMessage stores the real number
// at start-up (the static initialiser below).
DEFINE_RESPONSE_TABLE1(TBulkpane, TWindow)
    EV_COMMAND(CM_EDITCOPY, CmEditCopy),
    EV_COMMAND_ENABLE(CM_EDITCOPY, CeSelection),
    EV_COMMAND(CM_EDITCUT, CmEditCut),
    EV_COMMAND_ENABLE(CM_EDITCUT, CeSelection),
    EV_COMMAND(CM_EDITDELETE, CmEditDelete),
    EV_COMMAND(CM_EDITPASTE, CmEditPaste),
    EV_COMMAND_ENABLE(CM_EDITPASTE, CeEditPaste),
    EV_COMMAND(CM_EDITUNDO, CmEditUndo),
    EV_COMMAND_ENABLE(CM_EDITUNDO, CeEditUndo),
    EV_COMMAND(CM_EDITREDO, CmEditRedo),
    EV_COMMAND_ENABLE(CM_EDITREDO, CeEditRedo),
    EV_WM_CHAR,
    EV_WM_KEYDOWN,
    EV_WM_LBUTTONDBLCLK,
    EV_WM_LBUTTONDOWN,
    EV_WM_MOUSEMOVE,
    EV_WM_RBUTTONDOWN,
    EV_WM_RBUTTONUP,
    EV_WM_CONTEXTMENU,
    EV_WM_SIZE,
    EV_WM_LBUTTONUP,
    EV_WM_HSCROLL,
    EV_WM_VSCROLL,
    EV_WM_ACTIVATE,
    EV_WM_KILLFOCUS,
    EV_WM_SETFOCUS,
    EV_WM_KEYUP,
    EV_MESSAGE(0, EvMouseWheel),
END_RESPONSE_TABLE;

namespace {
struct TWheelMessageInit {
    TWheelMessageInit() { InitWheelMessage(); }
} WheelMessageInit;
} // namespace

TBulkpane::TBulkpane(TWindow* parent, const char* title, TModule* module)
    : TWindow(parent, title, module)
{
    Lines = nullptr;
    TextColor = TColor::SysWindowText;
    BkColor = TColor::SysWindow;
    try {
        UndoStack = new TBPUndoStack;
        UndoStack->Limit = 500;
        RedoStack = new TBPUndoStack;
        RedoStack->Limit = 500;
        CurrentUndo = new TBPUndoItem(0, 0);
        std::strcpy(FaceName, "Courier New");
        TBulkpane::Clear();
        // No window without a document: a failed first Clear (its box shown)
        // fails the construction.
        if (ClearOutOfMemory) throw xalloc(kFatalOutOfMemory, 0);
        Attr.Style |= WS_VSCROLL | WS_HSCROLL;
        TabSize = 3;
        FontHeight = static_cast<int16_t>(MulDiv(12, ScreenPixelsPerInch(), 72));
        MakeFont('a');
        LineHeight = FontHeight;
        Scroller = new TScroller(this, CharWidth, LineHeight, 0, 1);
        Scroller->AutoOrg = false;
        LeftMargin = TopMargin = CharWidth;
        WordWrap = Busy = Modified = AutoIndent = ReadOnly = false;

        // Owned here until the window takes it.
        auto menu = std::make_unique<TPopupMenu>();
        menu->AppendMenu(MF_STRING, CM_EDITUNDO, "&Undo");
        menu->AppendMenu(MF_STRING, CM_EDITREDO, "&Redo");
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, CM_EDITCUT, "Cut");
        menu->AppendMenu(MF_STRING, CM_EDITCOPY, "&Copy");
        menu->AppendMenu(MF_STRING, CM_EDITPASTE, "&Paste");
        menu->AppendMenu(MF_STRING, CM_EDITDELETE, "&Delete");
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, CM_WORDWRAP, "&Word Wrap");
        AssignContextMenu(menu.release());
    } catch (...) {
        // The destructor does not run for a failed construction: release what
        // was built so far (the base window deletes the scroller).
        delete Lines;
        Lines = nullptr;
        delete UndoStack;
        UndoStack = nullptr;
        delete RedoStack;
        RedoStack = nullptr;
        delete CurrentUndo;
        CurrentUndo = nullptr;
        delete Font;
        Font = nullptr;
        throw;
    }
}

TBulkpane::~TBulkpane()
{
    if (HWindow && IsWindow())
        Destroy();
    delete Font;
    Font = nullptr;
    delete Lines;
    Lines = nullptr;
    if (UndoStack)
        UndoStack->Flush();
    delete UndoStack;
    UndoStack = nullptr;
    if (RedoStack)
        RedoStack->Flush();
    delete RedoStack;
    RedoStack = nullptr;
    delete CurrentUndo;
    CurrentUndo = nullptr;
}

// Builds a new font from FaceName and FontHeight and measures the probe
// letter on the screen. On success it replaces Font and sets CharWidth; on
// failure the new font is destroyed, Font and CharWidth stay as they were and
// the font-metrics failure is raised.
void TBulkpane::MakeFont(char probe)
{
    auto font = std::make_unique<TFont>(FaceName, -FontHeight, 0, 0, 0, FW_NORMAL, FIXED_PITCH | FF_DONTCARE,
                                        false, false, false, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY);
    TSize size;
    bool measured = false;
    if (font->IsGdiObject()) {
        TScreenDC dc;
        dc.SelectObject(*font);
        measured = dc.GetTextExtent(&probe, 1, size) && size.cx > 0;
        dc.RestoreFont();
    }
    if (!measured)
        throw xmsg(kFontMetricsFailure);
    delete Font;
    Font = font.release();
    CharWidth = size.cx;
}

// Empties the document to one line "\n" with no selection and no undo
// history. The new document and the new current record are built first and
// swapped in only when both exist: running out of memory for them keeps the
// old document, its caret, selection and history as they were, shows the
// fatal error box and leaves LastClearFailed() true for the caller.
void TBulkpane::Clear()
{
    std::unique_ptr<TBPLineArray> lines;
    std::unique_ptr<TBPUndoItem> current;
    try {
        lines = std::make_unique<TBPLineArray>();
        lines->push_back(_string("\n"));
        current = std::make_unique<TBPUndoItem>(0, 0);
    } catch (...) {
        ClearOutOfMemory = true;
        ShowBox(HWindow, kFatalOutOfMemory, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ClearOutOfMemory = false;
    delete Lines;
    Lines = lines.release();
    HasSelection = false;
    CaretLine = CaretCol = AnchorLine = AnchorCol = 0;
    delete CurrentUndo;
    CurrentUndo = current.release();
    UndoStack->Flush();
    RedoStack->Flush();
}

void TBulkpane::SetStyle(const TTextStyle& s)
{
    const int ppi = ScreenPixelsPerInch();
    if (s.Mask & TS_COLORS) {
        TextColor = s.TextColor;
        BkColor = s.BkColor;
    }
    if (s.Mask & TS_MARGINS) {
        LeftMargin = s.LeftMargin;
        TopMargin = s.TopMargin;
    }
    if (s.Mask & TS_TABSIZE)
        TabSize = s.TabSize;
    if (s.Mask & TS_FONT) {
        // FaceName holds 127 characters; a longer face name is cut there.
        const size_t n = strnlen(s.FaceName, sizeof FaceName - 1);
        std::memcpy(FaceName, s.FaceName, n);
        FaceName[n] = 0;
        FontHeight = static_cast<int16_t>(MulDiv(static_cast<int16_t>(s.FontSize), ppi, 72));
    }
    int spacing = 0;
    if (s.Mask & TS_SPACING)
        spacing = MulDiv(static_cast<int16_t>(s.LineSpacing), ppi, 72);

    MakeFont('x');
    // Every view computation divides by the line height: keep it positive
    // whatever spacing the style asks for.
    LineHeight = FontHeight + spacing;
    if (LineHeight < 1)
        LineHeight = 1;
    Scroller->SetUnits(CharWidth, LineHeight);

    TRect client = GetClientRect();
    VisibleCols = (client.Width() - 2 * LeftMargin) / CharWidth;
    VisibleLines = client.Height() / LineHeight + 1;

    if (WordWrap)
        RewrapKeepingSelection();

    UpdateScrollRanges();
    Invalidate(true);
    UpdateCaret(false);
}

void TBulkpane::GetStyle(TTextStyle& s)
{
    s.Mask = TS_ALL;
    s.TextColor = TextColor;
    s.BkColor = BkColor;
    s.LeftMargin = LeftMargin;
    s.TopMargin = TopMargin;
    s.TabSize = TabSize;
    std::memcpy(s.FaceName, FaceName, sizeof FaceName);
    s.FaceName[sizeof FaceName - 1] = 0;
    const int ppi = ScreenPixelsPerInch();
    s.FontSize = static_cast<int16_t>(MulDiv(FontHeight, 72, ppi));
    s.LineSpacing = static_cast<int16_t>(MulDiv(LineHeight - FontHeight, 72, ppi));
}

// Re-wraps every line at VisibleCols keeping the caret at its character
// offset and the selection at its two offsets.
void TBulkpane::RewrapKeepingSelection()
{
    if (!Lines)
        return;
    const uint32_t caret = LineColToOffset(CaretLine, CaretCol);
    const uint32_t anchor = LineColToOffset(AnchorLine, AnchorCol);
    const bool hadSelection = HasSelection;
    if (hadSelection)
        InvertRange(CaretLine, CaretCol, AnchorLine, AnchorCol);
    HasSelection = false;
    CaretLine = 0;
    CaretCol = 0;
    // The anchor has to index a line of the re-wrapped document too.
    AnchorLine = 0;
    AnchorCol = 0;
    Reflow(0, 0, true);
    if (hadSelection)
        SetSelectionOffsets(caret, anchor);
    else
        SetCaretOffset(caret);
}

// Keeps the Insert key's toggle bit in step with the overtype mode, from
// which the window takes Overwrite whenever it gains the focus.
void TBulkpane::SyncInsertToggle()
{
    BYTE state[256];
    GetKeyboardState(state);
    if (Overwrite)
        state[VK_INSERT] |= 0x01;
    else
        state[VK_INSERT] &= static_cast<BYTE>(~0x01);
    SetKeyboardState(state);
}

const char* TBulkpane::GetClassName()
{
    return "TBulkpane";
}

// Double clicks on, the I-beam cursor, and no background brush: painting
// fills the background itself.
void TBulkpane::GetWindowClass(WNDCLASS& wndClass)
{
    TWindow::GetWindowClass(wndClass);
    wndClass.style |= CS_DBLCLKS;
    wndClass.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    wndClass.hbrBackground = nullptr;
}

bool TBulkpane::CanClose()
{
    return TWindow::CanClose();
}

void TBulkpane::EvActivate(uint32_t, bool, HWND)
{
    DefaultProcessing();
}
