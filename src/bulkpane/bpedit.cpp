// TBulkpane: the operations that change the text, and the clipboard.
//
// Every change edits the line array in place, hands the changed line to
// Reflow, records itself for undo with the offset where its text starts, and
// places the caret by offset (which records the position closing the step).
// The position conversions walk the lines from the top (O(lines) each):
// InsertText makes two (the caret offset, SetCaretOffset) besides the one of
// UpdateCaret's recording.
#include "bulkpane.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "clipboard.h"

namespace {

constexpr const char* kSource = BP_SOURCE_BULKPANE;

// The text without its CR characters; `lfs` gets the count of its LFs.
_string WithoutCR(const char* text, uint32_t length, uint32_t& lfs)
{
    lfs = 0;
    if (!text || !length) return _string();
    uint32_t crs = 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (text[i] == '\r')
            ++crs;
        else if (text[i] == '\n')
            ++lfs;
    }
    if (!crs) return _string(text, text + length);
    _string copy;
    copy.reserve(length - crs + 1);
    uint32_t run = 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (text[i] != '\r') continue;
        if (i > run) copy.append_bytes(text + run, i - run);
        run = i + 1;
    }
    if (length > run) copy.append_bytes(text + run, length - run);
    return copy;
}

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// Closes the clipboard when the operation ends, also by a failure.
class ClipboardScope {
public:
    explicit ClipboardScope(HWND owner) : IsOpen(OpenClipboard(owner)) {}
    ~ClipboardScope()
    {
        if (IsOpen) CloseClipboard();
    }
    ClipboardScope(const ClipboardScope&) = delete;
    ClipboardScope& operator=(const ClipboardScope&) = delete;
    const bool IsOpen;
};

} // namespace

void TBulkpane::OrderedSelection(uint32_t& line1, uint32_t& col1, uint32_t& line2, uint32_t& col2)
{
    const uint32_t last = Lines->size() - 1;
    auto clamp = [&](int32_t line, int32_t col, uint32_t& l, uint32_t& c) {
        l = line < 0 ? 0 : std::min(uint32_t(line), last);
        c = col < 0 ? 0 : std::min(uint32_t(col), (*Lines)[l].length());
    };
    clamp(CaretLine, CaretCol, line1, col1);
    clamp(AnchorLine, AnchorCol, line2, col2);
    if (line2 < line1 || (line2 == line1 && col2 < col1)) {
        std::swap(line1, line2);
        std::swap(col1, col2);
    }
}

// ---------------------------------------------------------------------------
// Inserting and typing over

void TBulkpane::InsertText(const char* text) { InsertText(text, hstrlen(text)); }

void TBulkpane::InsertText(const char* text, uint32_t length)
{
    if (ReadOnly) return;
    BulkpaneGuard(this, kSource, __LINE__, [&] {
        uint32_t lfs = 0;
        const _string copy = WithoutCR(text, length, lfs);

        if (HasSelection) {
            const uint64_t serial = UndoRecordSerial();
            DeleteSelection();
            HasSelection = false;
            if (!Busy) TakeBackDeletion(serial);
        }

        TBPLineArray& lines = *Lines;
        const uint32_t n = uint32_t(std::clamp<int32_t>(CaretLine, 0, int32_t(lines.size() - 1)));
        const uint32_t col = std::min(uint32_t(std::max(CaretCol, 0)), lines[n].length());
        const uint32_t c0 = LineColToOffset(int32_t(n), int32_t(col));
        RecordText(TBPUndoItem::kInserted, copy, c0);

        if (lfs < 2) {
            // Text ending with LF inserted at the very end of the text: the
            // place after that LF is an empty last line (as the insertion of
            // several lines leaves it), so the caret can stand after the LF.
            const bool atEnd = n + 1 == lines.size() && col == lines[n].length();
            lines[n].insert(col, copy);
            if (atEnd && lfs == 1 && copy[copy.length() - 1] == '\n') lines.push_back(_string());
            Reflow(int32_t(n), int32_t(col), false);
        } else {
            // Pieces 1 to k - 1 become lines of their own and piece k goes in
            // front of the line's tail, all inserted into the array at once;
            // the caret line is replaced only when nothing can fail any more.
            const char* p = copy.c_str();
            const uint32_t len = copy.length();
            const _string& line = lines[n];
            uint32_t from = uint32_t(static_cast<const char*>(std::memchr(p, '\n', len)) - p) + 1;
            _string head(line, 0, col);
            head.append_bytes(p, from);
            std::vector<_string> pieces;
            pieces.reserve(lfs);
            for (uint32_t i = 1; i < lfs; ++i) {
                const uint32_t lf = uint32_t(static_cast<const char*>(std::memchr(p + from, '\n', len - from)) - p);
                pieces.emplace_back(p + from, p + lf + 1);
                from = lf + 1;
            }
            _string last(p + from, p + len);
            last.append(line, col, npos);
            pieces.push_back(last);
            lines.insert(lines.begin() + n + 1, pieces.data(), pieces.data() + pieces.size());
            lines[n].swap(head);
            Reflow(int32_t(n), int32_t(col), true);
        }

        SetCaretOffset(c0 + copy.length());
        Modified = true;
    });
}

void TBulkpane::TakeBackDeletion(uint64_t serial)
{
    if (UndoRecordSerial() == serial) return; // the deletion recorded nothing
    if (!CurrentUndo || !CurrentUndo->IsPosition()) return; // its step was not closed
    const TBPUndoItem* top = UndoStack->Top();
    if (top && top->Offset != TBPUndoItem::kDeleted) return;
    delete CurrentUndo;
    CurrentUndo = UndoStack->Pop(); // none when trimming took it (a tiny limit)
}

void TBulkpane::TypeOverText(const char* text) { TypeOverText(text, hstrlen(text)); }

void TBulkpane::TypeOverText(const char* text, uint32_t length)
{
    if (ReadOnly) return;
    if (HasSelection) {
        InsertText(text, length);
        return;
    }
    BulkpaneGuard(this, kSource, __LINE__, [&] {
        uint32_t lfs = 0;
        const _string copy = WithoutCR(text, length, lfs);
        const uint32_t count = copy.length();
        TBPLineArray& lines = *Lines;
        const uint32_t n = uint32_t(std::clamp<int32_t>(CaretLine, 0, int32_t(lines.size() - 1)));
        const uint32_t col = std::min(uint32_t(std::max(CaretCol, 0)), lines[n].length());
        const uint32_t c = LineColToOffset(int32_t(n), int32_t(col));

        // The characters to overwrite may run on into the following lines.
        while (lines[n].length() - col < count && n + 1 < lines.size()) {
            lines[n].append(lines[n + 1]);
            lines.erase(lines.begin() + n + 1);
        }
        const uint32_t over = std::min(count, lines[n].length() - col);
        const _string overwritten(lines[n], col, over);
        RecordText(TBPUndoItem::kDeleted, overwritten, c);
        RecordText(TBPUndoItem::kInserted, copy, c);
        lines[n].replace(col, over, copy.c_str(), count, 0, count);
        Reflow(int32_t(n), int32_t(col), false);
        SetCaretOffset(c + count);
        Modified = true;
    });
}

// ---------------------------------------------------------------------------
// Deleting

void TBulkpane::DeleteSelection()
{
    if (ReadOnly) return;
    BulkpaneGuard(this, kSource, __LINE__, [&] {
        TBPLineArray& lines = *Lines;
        if (HasSelection) {
            uint32_t l1, c1, l2, c2;
            OrderedSelection(l1, c1, l2, c2);
            const uint32_t s = LineColToOffset(int32_t(l1), int32_t(c1));
            if (l1 == l2) {
                const _string deleted(lines[l1], c1, c2 - c1);
                lines[l1].replace(c1, c2 - c1, "", 0, 0, 0);
                RecordText(TBPUndoItem::kDeleted, deleted, s);
            } else {
                uint64_t total = uint64_t(lines[l1].length() - c1) + c2;
                for (uint32_t i = l1 + 1; i < l2; ++i) total += lines[i].length();
                if (total >= 0xFFFFFFFFu) throw xalloc("string allocation error", size_t(total));
                _string deleted;
                deleted.reserve(uint32_t(total) + 1);
                deleted.append(lines[l1], c1, npos);
                for (uint32_t i = l1 + 1; i < l2; ++i) deleted.append(lines[i]);
                deleted.append(lines[l2], 0, c2);
                _string joined(lines[l1], 0, c1);
                joined.append(lines[l2], c2, npos);
                lines.erase(lines.begin() + l1 + 1, lines.begin() + l2 + 1);
                lines[l1].swap(joined);
                Invalidate(true);
                RecordText(TBPUndoItem::kDeleted, deleted, s);
            }
            HasSelection = false;
            CaretLine = int32_t(l1);
            CaretCol = int32_t(c1);
            Reflow(CaretLine, CaretCol, false);
            Modified = true;
            SetCaretOffset(s);
        } else {
            uint32_t n = uint32_t(std::clamp<int32_t>(CaretLine, 0, int32_t(lines.size() - 1)));
            uint32_t col = uint32_t(std::max(CaretCol, 0));
            const uint32_t c = LineColToOffset(int32_t(n), int32_t(col));
            // The caret after the end of a soft piece stands before the next
            // line's first character.
            while (col >= lines[n].length() && n + 1 < lines.size()) {
                ++n;
                col = 0;
            }
            if (col >= lines[n].length()) return; // the end of the text
            const _string deleted(lines[n], col, 1);
            RecordText(TBPUndoItem::kDeleted, deleted, c);
            lines[n].replace(col, 1, "", 0, 0, 0);
            Reflow(int32_t(n), int32_t(col), false);
            Modified = true;
            SetCaretOffset(c);
        }
        UpdateCaret(true);
    });
}

void TBulkpane::UnindentBackspace()
{
    const _string& line = (*Lines)[uint32_t(CaretLine)];
    const uint32_t len = line.length();
    uint32_t b = 0;
    while (b < len && IsBlank(line[b])) ++b;
    const uint32_t col = uint32_t(std::max(CaretCol, 0));
    const bool saved = Busy;
    if (col == 0 || b == len || col > b) {
        Busy = true;
        MoveLeft();
        Busy = saved;
        DeleteSelection();
        return;
    }
    // Inside the leading blanks: back to the previous tab stop.
    const uint32_t tab = uint32_t(EffectiveTabSize(TabSize));
    uint32_t k = col - 1;
    while (k > 0 && DisplayWidth(line.c_str(), k, TabSize) % tab != 0) --k;
    Busy = true;
    SetSelection(CaretLine, int32_t(k), CaretLine, int32_t(col));
    Busy = saved;
    DeleteSelection();
}

bool TBulkpane::DeleteLine(int32_t line)
{
    if (line < 0 || line >= GetNumLines()) return false;
    SetSelection(line, 0, line + 1, 0);
    DeleteSelection();
    return true;
}

bool TBulkpane::DeleteSubText(uint32_t start, uint32_t end)
{
    SetSelectionOffsets(start, end);
    DeleteSelection();
    return true;
}

bool TBulkpane::DeleteSelectionIfAny()
{
    if (!HasSelection) return false;
    DeleteSelection();
    return true;
}

// ---------------------------------------------------------------------------
// Clipboard

bool TBulkpane::CopySelectionToClipboard()
{
    if (!HasSelection) return false;
    uint32_t l1, c1, l2, c2;
    OrderedSelection(l1, c1, l2, c2);

    // CF_TEXT ends at the first NUL: the block holds the text up to it, every
    // LF written as CR LF, then the NUL.
    auto walk = [&](auto&& put) {
        for (uint32_t i = l1; i <= l2; ++i) {
            const _string& s = (*Lines)[i];
            const uint32_t from = i == l1 ? c1 : 0;
            const uint32_t to = i == l2 ? c2 : s.length();
            const char* p = s.c_str();
            for (uint32_t j = from; j < to; ++j) {
                if (p[j] == 0) return;
                if (p[j] == '\n') put('\r');
                put(p[j]);
            }
        }
    };
    uint64_t need = 1;
    walk([&](char) { ++need; });
    if (need > 0xFFFFFFFFu) return false;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, uint32_t(need));
    if (!block) return false;
    char* out = static_cast<char*>(GlobalLock(block));
    walk([&](char ch) { *out++ = ch; });
    *out = 0;
    GlobalUnlock(block);

    ClipboardScope clipboard(HWindow);
    if (!clipboard.IsOpen) {
        GlobalFree(block);
        return false;
    }
    EmptyClipboard();
    if (!SetClipboardData(CF_TEXT, block)) {
        GlobalFree(block);
        return false;
    }
    return true;
}

void TBulkpane::CopySelection() { CopySelectionToClipboard(); }

void TBulkpane::CutSelection()
{
    // A selection that could not be copied is not deleted either.
    if (HasSelection && !CopySelectionToClipboard()) return;
    DeleteSelection();
}

void TBulkpane::PasteClipboard()
{
    ClipboardScope clipboard(HWindow);
    if (!clipboard.IsOpen) return;
    HGLOBAL block = GetClipboardData(CF_TEXT);
    if (!block) return;
    const char* text = static_cast<const char*>(GlobalLock(block));
    if (!text) return;
    InsertText(text, uint32_t(strnlen(text, GlobalSize(block))));
    GlobalUnlock(block);
}

void TBulkpane::CmEditCopy()
{
    CopySelection();
    SyncInsertToggle();
}

void TBulkpane::CmEditCut()
{
    CutSelection();
    SyncInsertToggle();
}

void TBulkpane::CmEditPaste()
{
    PasteClipboard();
    SyncInsertToggle();
}

void TBulkpane::CmEditDelete() { DeleteSelection(); }

void TBulkpane::CeSelection(TCommandEnabler& ce) { ce.Enable(HasSelection); }

void TBulkpane::CeEditPaste(TCommandEnabler& ce) { ce.Enable(IsClipboardFormatAvailable(CF_TEXT)); }
