// TBulkpane: the edit window that holds one document of any size as an array
// of lines of huge strings, and shows, scrolls and edits it.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "hstring.h"
#include "bplines.h"
#include "bpundo.h"

#include "window.h"
#include "dc.h"

// One display style: applied by SetStyle, reported by GetStyle, kept by the
// application's settings and read by printing.
struct TTextStyle {
    uint16_t Mask = 0;        // 0x01 colours, 0x02 face and size, 0x04 margins,
                              // 0x08 tab size, 0x10 line spacing
    TColor TextColor;
    TColor BkColor;
    int32_t LeftMargin = 0;   // pixels
    int32_t TopMargin = 0;    // pixels
    int16_t TabSize = 0;      // character columns
    char FaceName[256] = {};
    int32_t FontSize = 0;     // points
    int32_t LineSpacing = 0;  // points
};

enum : uint16_t {
    TS_COLORS = 0x01,
    TS_FONT = 0x02,
    TS_MARGINS = 0x04,
    TS_TABSIZE = 0x08,
    TS_SPACING = 0x10,
    TS_ALL = 0x1f,
};

// Command ids of the edit commands (those of the main menu).
enum : uint32_t {
    CM_EDITUNDO = 24321,
    CM_EDITCUT = 24322,
    CM_EDITCOPY = 24323,
    CM_EDITPASTE = 24324,
    CM_EDITDELETE = 24325,
    CM_EDITREDO = 1682,
    CM_WORDWRAP = 3233,
};

// Source paths named by the failure box.
#define BP_SOURCE_BULKPANE "src/bulkpane"
#define BP_SOURCE_BPSEAR "src/bpsear"

// Shows the edit control's failure box owned by `owner`: for a message
// exception its text, " In file: ", the source, " line: ", the line and
// ". Type = const xmsg"; for any other failure "Unknown C++ exception".
// Never raises: a box that cannot be shown is left out.
void BulkpaneFailureBox(TWindow* owner, const xmsg* failure, const char* source, int line) noexcept;

// Shows `text` in a box owned by `owner`, captioned as the failure box.
void BulkpaneMessageBox(TWindow* owner, const char* text, uint type);

// The most characters a document holds: offsets are unsigned 32-bit.
constexpr uint64_t kMaxTextLength = 0xFFFFFFFFu;
// Tests: every document counts `extra` characters more than it holds when an
// edit checks the limit above (0: off).
void BPPretendTextLength(uint64_t extra);

// Runs `body`, turning any failure into the failure box. True when it ran
// without failing.
template <class F>
bool BulkpaneGuard(TWindow* owner, const char* source, int line, F&& body)
{
    try {
        body();
        return true;
    } catch (const xmsg& x) {
        BulkpaneFailureBox(owner, &x, source, line);
    } catch (...) {
        BulkpaneFailureBox(owner, nullptr, source, line);
    }
    return false;
}

// DisplayWidth of the first n characters (at most its length) of line
// `line`. For a long line the columns at fixed steps along it are kept while
// the array's handles and the line's record stay as they were, so it is
// measured from the nearest step only.
uint32_t BPLineWidth(const TBPLineArray& lines, uint32_t line, uint32_t n, int32_t tabSize);
// Line `line` was changed in place from column col on, its text before col
// unchanged, and the array's handles were those of `stamp` before: the kept
// columns up to col stay valid for its new text and handles.
void BPLineChangedFrom(const TBPLineArray& lines, uint64_t stamp, uint32_t line, uint32_t col);

class TBulkpane : public TWindow {
public:
    TBulkpane(TWindow* parent = nullptr, const char* title = nullptr, TModule* module = nullptr);
    ~TBulkpane() override;

    // ---- class data and lookup --------------------------------------------
    const char* GetClassName() override;
    void GetWindowClass(WNDCLASS& wndClass) override;
    bool CanClose() override;
    void Paint(TDC& dc, bool erase, TRect& rect) override;

    // ---- virtual operations, in this order --------------------------------
    virtual void Clear();
    virtual void Reflow(int32_t line, int32_t col, bool all);
    virtual void UpdateScrollRanges();
    virtual void InvertRangeDC(TDC& dc, int32_t line1, int32_t col1, int32_t line2, int32_t col2);
    virtual void InvertRange(int32_t line1, int32_t col1, int32_t line2, int32_t col2);
    virtual void DeleteSelection();
    virtual void CopySelection();
    virtual void PasteClipboard();
    virtual void CutSelection();
    virtual void Undo();
    virtual void Redo();
    virtual void InsertText(const char* text);
    virtual void TypeOverText(const char* text);
    virtual uint32_t TextLengthCRLF();
    virtual void MoveLeft();
    virtual void MoveRight();
    virtual void MoveUp();
    virtual void MoveDown();
    virtual void MoveLineEnd();
    virtual void MoveLineStart();
    virtual void SetSelectionOffsets(uint32_t start, uint32_t end);
    virtual void SetCaretOffset(uint32_t offset);
    virtual void SetSelection(int32_t line1, int32_t col1, int32_t line2, int32_t col2);
    virtual void SetCaret(int32_t line, int32_t col);
    virtual void SelectWord();
    virtual void MoveTextEnd();
    virtual void MoveTextStart();
    virtual void MoveParagraphDown();
    virtual void MoveParagraphUp();
    virtual void MoveWordLeft();
    virtual void MoveWordRight();
    virtual void MovePageDown();
    virtual void MovePageUp();
    // Length-carrying forms of the text operations: text may hold NUL bytes.
    // The C-string forms above end their text at its first NUL and forward here.
    virtual void InsertText(const char* text, uint32_t length);
    virtual void TypeOverText(const char* text, uint32_t length);

    // ---- construction and style -------------------------------------------
    void SetStyle(const TTextStyle& style);
    void GetStyle(TTextStyle& style);
    void SyncInsertToggle();
    // True when the last Clear ran out of memory: the old document stayed.
    bool LastClearFailed() const { return ClearOutOfMemory; }
    void EvActivate(uint32_t active, bool minimized, HWND other);

    // ---- positions and queries (forward to the line array's routines) -----
    uint32_t LineColToOffset(int32_t line, int32_t col);
    void OffsetToLineCol(uint32_t offset, int32_t& line, int32_t& col);
    int32_t GetNumLines();
    uint32_t GetLineLength(int32_t line);
    bool GetLine(char* buffer, int32_t size, int32_t line);
    uint32_t GetLineIndex(int32_t line);
    int32_t GetLineFromPos(uint32_t offset);
    void GetSubText(char* buffer, uint32_t start, uint32_t end);
    // The text between two offsets (either order), every byte kept.
    _string GetSubText(uint32_t start, uint32_t end);

    // ---- search primitive (bpsearchprim.cpp) -------------------------------
    // Finds text line by line from an offset (negative: from the caret) in
    // either direction; selects the match and returns its offset, or -1.
    int32_t Search(int32_t from, const char* text, bool matchCase, bool wholeWord, bool up);

    // ---- reflow and word wrap ---------------------------------------------
    void SetWordWrap(bool on);

    // ---- undo and redo ----------------------------------------------------
    void RecordPosition(int32_t offset, int32_t anchor);
    void RecordEdit(int32_t kind, const char* text);
    // Length-carrying form (every byte kept). `start` is the offset at which
    // the text starts in the document: a caller that changes Lines directly
    // passes it, so that its group undoes and redoes wherever the caret stands
    // (-1: unknown; the replay then goes by the caret).
    void RecordEdit(int32_t kind, const char* text, uint32_t length, int32_t start = -1);
    void CmEditUndo();
    void CeEditUndo(TCommandEnabler& ce);
    void CmEditRedo();
    void CeEditRedo(TCommandEnabler& ce);
    void SetUndoLimit(int32_t n);
    int32_t GetUndoLimit();
    bool CanUndo();
    void ClearUndo();

    // ---- editing and clipboard --------------------------------------------
    void UnindentBackspace();
    // Where the caret and the selection stand, as offsets.
    struct TPlace {
        uint32_t Caret = 0, Anchor = 0;
        bool Selected = false;
    };
    TPlace CurrentPlace();
    // Deletes what was selected or moved over since `place`; a deletion that
    // fails puts the caret and the selection back there (recorded unless
    // `quiet`, as the move away was).
    void DeleteFrom(const TPlace& place, bool quiet);
    bool DeleteLine(int32_t line);
    bool DeleteSubText(uint32_t start, uint32_t end);
    bool DeleteSelectionIfAny();
    void CmEditCopy();
    void CmEditCut();
    void CmEditPaste();
    void CmEditDelete();
    void CeSelection(TCommandEnabler& ce);
    void CeEditPaste(TCommandEnabler& ce);

    // ---- keyboard, mouse and caret movement -------------------------------
    void EvChar(uint32_t key, uint32_t repeatCount, uint32_t flags);
    void EvKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags);
    void EvKeyUp(uint32_t key, uint32_t repeatCount, uint32_t flags);
    void EvLButtonDown(uint32_t modKeys, const TPoint& point);
    void EvMouseMove(uint32_t modKeys, const TPoint& point);
    void EvLButtonUp(uint32_t modKeys, const TPoint& point);
    void EvLButtonDblClk(uint32_t modKeys, const TPoint& point);
    void EvRButtonDown(uint32_t modKeys, const TPoint& point);
    void EvRButtonUp(uint32_t modKeys, const TPoint& point);
    void EvContextMenu(HWND hwnd, int x, int y);
    void PointToLineCol(const TPoint& point, int32_t& line, int32_t& col);
    void ShiftSelect(bool shift);
    void GetSelection(uint32_t& caretOffset, uint32_t& anchorOffset);

    // ---- painting, scrolling and caret ------------------------------------
    void UpdateCaret(bool scroll);
    void EvSize(uint32_t sizeType, const TSize& size);
    void EvHScroll(uint32_t code, uint32_t pos, HWND ctl);
    void EvVScroll(uint32_t code, uint32_t pos, HWND ctl);
    void EvKillFocus(HWND gaining);
    void EvSetFocus(HWND losing);
    LRESULT EvMouseWheel(WPARAM p1, LPARAM p2);

    // ---- fields, in this order --------------------------------------------
    TBPLineArray* Lines = nullptr;
    TColor TextColor;
    TColor BkColor;
    TFont* Font = nullptr;
    bool HasSelection = false;
    bool WordWrap = false;
    bool Modified = false;
    bool Overwrite = false;
    bool Busy = false;
    bool AutoIndent = false;
    bool ReadOnly = false;
    // Set while a load stores lines in the current form: SetWordWrap then
    // beeps and keeps the form.
    bool WrapLocked = false;
    int32_t CaretLine = 0;
    int32_t CaretCol = 0;
    int32_t AnchorLine = 0;
    int32_t AnchorCol = 0;
    int32_t VisibleCols = 0;
    int32_t VisibleLines = 0;
    int32_t CharWidth = 0;
    int32_t LineHeight = 0;
    int32_t LeftMargin = 0;
    int32_t TopMargin = 0;
    int16_t TabSize = 3;
    int16_t FontHeight = 0;
    char FaceName[128] = {};
    TBPUndoStack* UndoStack = nullptr;
    TBPUndoStack* RedoStack = nullptr;
    TBPUndoItem* CurrentUndo = nullptr;

protected:
    // Helpers private to one area of the edit window are declared in the
    // section of that area below.

    // -- class and style --
    // Rebuilds Font from FaceName and FontHeight and measures `probe`; throws
    // the font-metrics failure when measuring fails.
    void MakeFont(char probe);
    // Re-wraps at VisibleCols keeping the caret and selection offsets.
    void RewrapKeepingSelection();
    // Set by Clear: the new document could not be built.
    bool ClearOutOfMemory = false;

    // -- reflow and word wrap --
    // The rectangle of the changed line from the change column to the right.
    TRect ReflowLineRect(int32_t line, int32_t col);
    // The two passes of Reflow; `marked` gets the first changed line.
    void PlainPass(int32_t line, int32_t col, bool all, int32_t& marked);
    void WrapPass(int32_t line, int32_t col, bool all, int32_t& marked);
    // Wrap pass steps: breaks a too-wide line; takes words up into a soft
    // piece with room (true when the next line was used up and removed).
    void WrapBreakLine(uint32_t n, uint32_t width, int32_t& marked);
    bool WrapTakeUp(uint32_t n, int64_t room, int32_t& marked);
    // SetWordWrap's two conversions: the document's other form as a new
    // array (the caller owns it); Lines is left as it was, also on failure.
    // A new line listed in `cuts` (index, length) still holds its whole old
    // line and is cut to that length once the old array is gone.
    TBPLineArray* WrapAllLines(std::vector<std::pair<uint32_t, uint32_t>>& cuts);
    TBPLineArray* UnwrapAllLines();

    // -- undo and redo --
    // Pushes a record (null: nothing); when the push trimmed the stack, also
    // deletes the text records left at its oldest end, so only whole steps
    // remain.
    void PushUndoRecord(TBPUndoStack* stack, TBPUndoItem* item);
    // Records a text record sharing `text`, starting at offset `start`.
    void RecordText(int32_t kind, const _string& text, int64_t start);
    // Records the text records of one change, in order (null: none).
    void RecordItems(std::unique_ptr<TBPUndoItem> first, std::unique_ptr<TBPUndoItem> second);
    // Replays of one record by Undo and by Redo; false when the replay
    // failed and changed nothing. Redo's `next` is the record after item on
    // the redo stack, `newest` the current record before it.
    bool UndoTextRecord(const TBPUndoItem& item);
    bool RedoTextRecord(const TBPUndoItem& item, const TBPUndoItem* next, const TBPUndoItem* newest);
    // Runs one replay, true when its edit neither failed nor was refused.
    template <class F> bool Replayed(F&& replay);
    void ReplayFailed();
    void ReplayPositionRecord(const TBPUndoItem& item);
    // SetSelectionOffsets for a range that a replay deletes: an end at the
    // end of a text ending with LF lies after that LF.
    void SelectForReplay(uint32_t caret, uint32_t anchor);

    // -- editing and clipboard --
    // Which text records an edit makes.
    enum EditRecords { kRecordInsertion = 1, kRecordDeletion = 2, kRecordBoth = 3 };
    // Replaces the text from (l1, c1) to (l2, c2), in text order, by `text`
    // (without CR), records it, reflows and puts the caret after the new
    // text. All or nothing for the lines and the history: a failure is
    // raised before anything changed (a failed re-wrap is reported by
    // Reflow); false when refused by the length limit (the box shown).
    bool ReplaceRange(uint32_t l1, uint32_t c1, uint32_t l2, uint32_t c2, const _string& text, int records);
    // The document's length, kept from edit to edit; counted again only when
    // something else changed the line array.
    uint64_t DocumentLength();
    // The document ends with an empty line after its final LF.
    bool EndsWithEmptyLine() const;
    // Makes it so or not (a replay giving back the lines as they were).
    void SetEmptyEnd(bool on);
    // Runs an editing operation's body under the failure box; true when it
    // neither failed nor was refused.
    template <class F> bool EditGuarded(int line, F&& body);
    // The caret line, clamped to the document.
    uint32_t CaretLineClamped() const;
    // Counts the edits that failed or were refused (a replay checks it).
    uint64_t EditFailures = 0;
    // DocumentLength's count and the line array's stamp it was made for.
    uint64_t KnownLength = 0;
    uint64_t KnownLengthStamp = 0;
    // The selection as CF_TEXT on the clipboard; false when nothing was copied.
    bool CopySelectionToClipboard();
    // The selection's two ends in text order, columns clamped to their lines.
    void OrderedSelection(uint32_t& line1, uint32_t& col1, uint32_t& line2, uint32_t& col2);

    // -- keyboard, mouse and caret movement --
    // The last position record failed and its box was shown.
    bool PositionRecordFailed = false;
    // Caret to (line, col), a shown selection following; UpdateCaret(true).
    void MoveCaretTo(int32_t line, int32_t col);
    // Left/Right: Shift starts a selection; without Shift a shown selection
    // collapses to its earlier or later (toEnd) end. True when collapsed.
    bool CollapseOrExtend(bool toEnd);
    int32_t PageLines();
    void KeyBackspace();
    void KeyReturn();
    void ToggleOverwrite();
    void DragTo(const TPoint& point);
    void EndDrag();

    DECLARE_RESPONSE_TABLE(TBulkpane);
};

// The message number of the mouse wheel: WM_MOUSEWHEEL on version 4 and
// later, else the registered message "MSWHEEL_ROLLMSG".
uint32_t WheelMessageId();
// Stores WheelMessageId() into the wheel row of TBulkpane's response table.
void InitWheelMessage();
